// The scheduler: per-frame updates with the delta, interval callbacks, pausing,
// and changes made from inside callbacks.
#include "EngineStage.h"
#include "engine/base/Scheduler.h"

namespace {

using eng::Node;
using eng::Scheduler;
using xtest::EngineStage;
using xtest::Journal;

// Writes "<name>.<callback>:<seconds>" and runs an optional action inside the
// callback.
class Clockwork : public Node {
public:
    Clockwork(Journal* journal, std::string name) : m_pJournal(journal), m_szName(std::move(name)) {}

    void update(float dt) override { record("update", dt); }
    void tick(float dt) { record("tick", dt); }
    void tock(float dt) { record("tock", dt); }

    std::function<void()> m_fnDuring;

private:
    void record(const char* what, float dt) {
        // The number is in whole milliseconds, rounded by adding 0.5 before the truncating cast:
        // 0.016f gives about 16.5 and is written as 16. Without the 0.5, a product just below a
        // whole number would lose one.
        m_pJournal->push_back(m_szName + "." + what + ":" + std::to_string(static_cast<int>(dt * 1000.0f + 0.5f)));
        // The entry is written first, so a callback that unschedules itself still shows in the
        // journal.
        if (m_fnDuring) m_fnDuring();
    }

    Journal* m_pJournal;
    std::string m_szName;
};

class SchedulerTest : public EngineStage {
protected:
    SchedulerTest() : a(&m_aJournal, "a"), b(&m_aJournal, "b") {
        // Entries of a node that has not entered stay paused, as the last test shows, so both
        // nodes enter before any test schedules on them.
        a.onEnter();
        b.onEnter();
    }
    ~SchedulerTest() override {
        a.cleanup();
        b.cleanup();
    }
    Scheduler& scheduler() { return *director().getScheduler(); }
    // Clearing first and returning a copy makes each result the callbacks of one frame alone.
    Journal frame(float dt) {
        m_aJournal.clear();
        scheduler().update(dt);
        return m_aJournal;
    }

    Clockwork a;
    Clockwork b;
};

TEST_F(SchedulerTest, UpdatesRunEveryFrameByPriorityBeforeIntervalCallbacks) {
    a.schedule(schedule_selector(Clockwork::tick));  // every frame
    a.scheduleUpdateWithPriority(5);
    b.scheduleUpdateWithPriority(-1);
    // The lower priority runs first although it was scheduled later, and the tick, scheduled
    // before both updates, still follows them.
    EXPECT_EQ((Journal{"b.update:16", "a.update:16", "a.tick:16"}), frame(0.016f));
}

TEST_F(SchedulerTest, IntervalCallbackGetsTheElapsedTimeOnceItIsDue) {
    a.schedule(schedule_selector(Clockwork::tick), 0.1f);
    EXPECT_TRUE(frame(0.04f).empty());
    EXPECT_TRUE(frame(0.04f).empty());
    // 0.08 was short of 0.1; the third frame makes 0.12, and the callback gets all of it, not the
    // interval.
    EXPECT_EQ((Journal{"a.tick:120"}), frame(0.04f));
    EXPECT_TRUE(frame(0.05f).empty());  // counting starts again
    a.schedule(schedule_selector(Clockwork::tick), 0.02f);  // again: new interval only
    // The 0.05 already counted survives the second call: 0.05 + 0.02 = 0.07. A fresh start would
    // have reported 20.
    EXPECT_EQ((Journal{"a.tick:70"}), frame(0.02f));
}

TEST_F(SchedulerTest, UnscheduleInsideACallbackStopsTheEntryAtOnce) {
    a.scheduleUpdate();
    b.scheduleUpdate();
    b.schedule(schedule_selector(Clockwork::tick));
    // a's update takes b's update and a's own away; b's tick stays.
    a.m_fnDuring = [&] {
        b.unscheduleUpdate();
        a.unscheduleUpdate();
    };
    // b's update was still due in this frame when a's callback removed it, so it must not appear
    // even once.
    EXPECT_EQ((Journal{"a.update:10", "b.tick:10"}), frame(0.01f));
    EXPECT_EQ((Journal{"b.tick:10"}), frame(0.01f));

    // A callback that unschedules everything of its own target, itself included.
    b.m_fnDuring = [&] { b.unscheduleAllSelectors(); };
    EXPECT_EQ((Journal{"b.tick:10"}), frame(0.01f));
    EXPECT_TRUE(frame(0.01f).empty());
}

TEST_F(SchedulerTest, EntriesScheduledInsideACallbackStartNextFrame) {
    a.schedule(schedule_selector(Clockwork::tick));
    a.m_fnDuring = [&] {
        b.scheduleUpdateWithPriority(-10);
        a.schedule(schedule_selector(Clockwork::tock));
        a.m_fnDuring = nullptr;
    };
    EXPECT_EQ((Journal{"a.tick:10"}), frame(0.01f));
    // The tock reports 20, not 30: the frame in which it was added does not count towards its
    // time.
    EXPECT_EQ((Journal{"b.update:20", "a.tick:20", "a.tock:20"}), frame(0.02f));
}

TEST_F(SchedulerTest, UnscheduleAllInsideACallbackAndRescheduleAfter) {
    a.scheduleUpdate();
    b.scheduleUpdate();
    a.m_fnDuring = [&] {
        // This also drops b's update, which is still waiting in the same frame; only what is
        // scheduled afterwards survives.
        scheduler().unscheduleAll();
        b.schedule(schedule_selector(Clockwork::tock));  // waits for the next frame
    };
    EXPECT_EQ((Journal{"a.update:10"}), frame(0.01f));
    a.m_fnDuring = nullptr;
    EXPECT_EQ((Journal{"b.tock:10"}), frame(0.01f));
}

TEST_F(SchedulerTest, NodeOffTheStageIsPausedAndResumesOnEnter) {
    Clockwork off(&m_aJournal, "off");
    off.scheduleUpdate();
    // An interval of zero fires on every frame.
    off.schedule(schedule_selector(Clockwork::tick), 0.0f);
    EXPECT_TRUE(scheduler().isTargetPaused(&off));
    EXPECT_TRUE(frame(0.01f).empty());
    off.onEnter();
    EXPECT_EQ((Journal{"off.update:10", "off.tick:10"}), frame(0.01f));
    off.onExit();
    EXPECT_TRUE(frame(0.01f).empty());
}

}  // namespace
