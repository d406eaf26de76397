/*
 * Checks that the clock and the log sink in use can be replaced for a scope and come back
 * afterwards, and that the manual clock keeps its own time. The free functions of plat go to
 * whichever object is installed, so the tests call those functions and then look into the
 * replacement. Scopes nest, and the innermost one receives the calls. The current clock and sink
 * are shared state, so each test leaves the defaults in place.
 */
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/ManualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ManualClockTest, SleepAdvancesAndCountsAdvanceOnlyAdvances) {
    plat::ManualClock clock(5'000);
    plat::ScopedClock scope(clock);
    EXPECT_EQ(plat::nowMicros(), 5'000u);

    // 50 ms are 50,000 microseconds; with the 7 below, the clock has slept 50,007 and stands at
    // 55,007.
    plat::sleepMillis(50);
    plat::sleepMicros(7);
    EXPECT_EQ(plat::nowMicros(), 5'000u + 50'000u + 7u);
    EXPECT_EQ(clock.sleepCount(), 2u);
    EXPECT_EQ(clock.sleptMicros(), 50'007u);

    // Advancing moves the time to 58,007 but is no sleep, so the two sleep counters stay as they
    // were.
    clock.advanceMillis(3);
    EXPECT_EQ(plat::nowMicros(), 58'007u);
    // The time may also be set backwards.
    clock.setMicros(10);
    EXPECT_EQ(plat::nowMicros(), 10u);
    EXPECT_EQ(clock.sleepCount(), 2u);
    EXPECT_EQ(clock.sleptMicros(), 50'007u);
}

TEST(ManualClockTest, ScopedClocksNestAndRestore) {
    // Kept so that the end of the test can tell that the same object is back, not merely some
    // other clock.
    plat::Clock* const system = &plat::clock();
    plat::ManualClock outer, inner;
    {
        plat::ScopedClock outerScope(outer);
        EXPECT_EQ(&plat::clock(), &outer);
        {
            plat::ScopedClock innerScope(inner);
            EXPECT_EQ(&plat::clock(), &inner);
            plat::sleepMillis(1);
        }
        EXPECT_EQ(&plat::clock(), &outer);
    }
    EXPECT_EQ(&plat::clock(), system);
    EXPECT_EQ(inner.sleepCount(), 1u);
    EXPECT_EQ(outer.sleepCount(), 0u);

    // setClock reports the system clock as null and null brings it back.
    EXPECT_EQ(plat::setClock(&outer), nullptr);
    EXPECT_EQ(plat::setClock(nullptr), &outer);
    EXPECT_EQ(&plat::clock(), system);
}

struct XRecordSink final : plat::LogSink {
    struct Line {
        plat::LogPriority priority;
        std::string tag, text;
    };
    std::vector<Line> lines;
    void write(plat::LogPriority priority, std::string_view tag, std::string_view text) override {
        // Tag and text are copied, since a string_view does not own its characters and the lines
        // are read after the call.
        lines.push_back({priority, std::string(tag), std::string(text)});
    }
};

TEST(LogSinkTest, ScopedSinksTakeTheLinesAndRestore) {
    XRecordSink outer, inner;
    {
        plat::ScopedLogSink outerScope(outer);
        plat::logPrint(plat::LogPriority::Warn, "Tag", "n=%d", 5);
        {
            plat::ScopedLogSink innerScope(inner);
            plat::logWrite(plat::LogPriority::Error, "T2", "inner");
        }
        plat::logPrint(plat::LogPriority::Info, nullptr, "%s", std::string(2000, 'x').c_str());
    }
    ASSERT_EQ(outer.lines.size(), 2u);
    EXPECT_EQ(outer.lines[0].priority, plat::LogPriority::Warn);
    EXPECT_EQ(outer.lines[0].tag, "Tag");
    EXPECT_EQ(outer.lines[0].text, "n=5");
    // Formatted lines are cut at 1,023 bytes; a null tag becomes empty.
    EXPECT_EQ(outer.lines[1].tag, "");
    EXPECT_EQ(outer.lines[1].text, std::string(1023, 'x'));
    ASSERT_EQ(inner.lines.size(), 1u);
    EXPECT_EQ(inner.lines[0].text, "inner");

    // The standard-error sink is reported as null, and null restores it.
    EXPECT_EQ(plat::setLogSink(&outer), nullptr);
    EXPECT_EQ(plat::setLogSink(nullptr), &outer);
    // Neither scope nor setter holds outer any more, so its count must stay at two.
    plat::logWrite(plat::LogPriority::Debug, "T", "to stderr");
    EXPECT_EQ(outer.lines.size(), 2u);
}

}  // namespace
