// The engine director: scene switching, the frame, end and purge.
#include "EngineStage.h"
#include "engine/base/NotificationCenter.h"
#include "engine/2d/StatsDisplay.h"
#include "engine/base/TouchDispatcher.h"
#include "support/LogCapture.h"

namespace {

using eng::Director;
using eng::PurgeStep;
using xtest::EngineStage;
using xtest::Journal;
using xtest::RecordingScene;

// Differs from a plain recording scene only in this answer, so any difference in the journal comes
// from how the director treats transitions.
class Transition : public RecordingScene {
public:
    using RecordingScene::RecordingScene;
    bool isTransition() const override { return true; }
};

class DirectorTest : public EngineStage {
protected:
    // A scene whose only reference goes to the director.
    template <class T = RecordingScene>
    T* scene(const char* name) {
        T* made = make<T>(&m_aJournal, name);
        // Once the pool drops its reference, the scene lives by the director's alone, so its
        // "dtor" entry marks the moment the director let go.
        made->autorelease();
        return made;
    }
    // Runs one pass of the main loop and returns a copy of what that pass recorded; earlier
    // entries are cleared first.
    Journal frame() {
        m_aJournal.clear();
        director().mainLoop();
        return m_aJournal;
    }
};

TEST_F(DirectorTest, RunThenReplaceCleansTheOldSceneUp) {
    RecordingScene* a = scene("a");
    director().runWithScene(a);
    EXPECT_EQ(nullptr, director().getRunningScene());  // switched in the next frame
    EXPECT_EQ((Journal{"a.enter", "a.enterDone", "a.draw"}), frame());
    EXPECT_EQ(a, director().getRunningScene());
    EXPECT_FALSE(director().isSendCleanupToScene());

    director().replaceScene(scene("b"));
    EXPECT_TRUE(director().isSendCleanupToScene());
    // The old scene has exited, been cleaned up and been destroyed before the new one enters, so
    // the two are not on the stage together.
    EXPECT_EQ((Journal{"a.exit", "a.cleanup", "a.dtor", "b.enter", "b.enterDone", "b.draw"}), frame());
    EXPECT_EQ(1u, director().getScenesStackSize());

    eng::Scene* b = director().getRunningScene();
    director().replaceScene(b);  // with itself: exits, cleans up, enters again, stays alive
    EXPECT_EQ((Journal{"b.exit", "b.cleanup", "b.enter", "b.enterDone", "b.draw"}), frame());
    EXPECT_EQ(2u, b->getReferenceCount());  // the stack's and the running scene's
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopCleansTheTopUp) {
    director().runWithScene(scene("a"));
    frame();
    director().pushScene(scene("b"));
    EXPECT_FALSE(director().isSendCleanupToScene());
    // The scene below exits but is neither cleaned up nor destroyed, which is what lets it enter
    // again after the pop.
    EXPECT_EQ((Journal{"a.exit", "b.enter", "b.enterDone", "b.draw"}), frame());
    EXPECT_EQ(2u, director().getScenesStackSize());

    director().popScene();
    EXPECT_TRUE(director().isSendCleanupToScene());
    EXPECT_EQ((Journal{"b.exit", "b.cleanup", "b.dtor", "a.enter", "a.enterDone", "a.draw"}), frame());

    director().popScene();  // the last one: the director ends
    EXPECT_TRUE(director().isPurgeDirectorInNextLoop());
    // Ending sends exitStart, which the scene switches above do not, and this frame draws nothing.
    EXPECT_EQ((Journal{"a.exitStart", "a.exit", "a.cleanup", "a.dtor"}), frame());
    EXPECT_FALSE(director().isPurgeDirectorInNextLoop());
    EXPECT_EQ(nullptr, director().getRunningScene());
}

TEST_F(DirectorTest, TransitionScenesSwitchWithoutTheirExitAndEnter) {
    director().runWithScene(scene("a"));
    frame();
    // The old scene is destroyed without exit or cleanup entries, since the director leaves both
    // out when the next scene is a transition.
    director().replaceScene(scene<Transition>("t"));
    // A transition keeps the old scene on the stage; the transition itself enters.
    EXPECT_EQ((Journal{"a.dtor", "t.enter", "t.enterDone", "t.draw"}), frame());
    director().replaceScene(scene("b"));
    // Leaving a transition: the transition exits, the new scene does not enter here.
    EXPECT_EQ((Journal{"t.exit", "t.cleanup", "t.dtor", "b.draw"}), frame());
}

// Counts the director's calls and draws nothing itself.
class Stats : public eng::StatsDisplay {
public:
    void update(float dt) override { m_aUpdates.push_back(dt); }
    void draw() override { ++m_nDraws; }
    void releaseLabels() override { ++m_nReleases; }
    std::vector<float> m_aUpdates;
    int m_nDraws = 0;
    int m_nReleases = 0;
};

class Ticker : public eng::Node {
public:
    void update(float dt) override { m_aDeltas.push_back(dt); }
    std::vector<float> m_aDeltas;
};

TEST_F(DirectorTest, FrameAdvancesTheSchedulerByTheMeasuredDeltaUnlessPaused) {
    Stats stats;
    director().setStatsDisplay(&stats);
    director().setDisplayStats(true);
    eng::Scene* root = scene("root");
    auto* ticker = new Ticker();
    root->addChild(ticker);
    // The node starts with one reference and the parent takes another; after this release the
    // scene alone keeps it.
    ticker->release();
    // Scheduled while off the stage, so the updates stay paused until the scene enters.
    ticker->scheduleUpdate();
    director().runWithScene(root);

    m_oClock.advanceMillis(20);
    frame();  // the scheduler runs before the scene enters: the ticker is still paused
    m_oClock.advanceMillis(30);
    frame();
    director().pause();
    m_oClock.advanceMillis(40);
    // A paused frame still draws and swaps but gives the ticker no update.
    frame();
    director().resume();
    m_oClock.advanceMillis(50);
    frame();  // the delta after a resume is 0
    m_oClock.advanceMillis(10);
    frame();
    // Five frames give three updates: the first comes before the scene enters and the third is
    // paused, which leaves the frames of 30 ms, 50 ms (passed on as 0) and 10 ms.
    ASSERT_EQ(3u, ticker->m_aDeltas.size());
    EXPECT_NEAR(0.030f, ticker->m_aDeltas[0], 1e-4);
    EXPECT_EQ(0.0f, ticker->m_aDeltas[1]);
    EXPECT_NEAR(0.010f, ticker->m_aDeltas[2], 1e-4);
    EXPECT_EQ(5u, director().getTotalFrames());
    EXPECT_EQ(5, m_oView.m_nClears);
    EXPECT_EQ(5, m_oView.m_nSwaps);
    EXPECT_EQ(5, stats.m_nDraws);
    // Unlike the ticker, the statistics are updated in the paused frame too.
    EXPECT_EQ(5u, stats.m_aUpdates.size());
    // The display is a local variable, so the director must drop its pointer before the test
    // returns.
    director().setStatsDisplay(nullptr);
}

TEST_F(DirectorTest, ConvertToGLFlipsYInTheDesignArea) {
    EXPECT_EQ(eng::Size(800, 600), director().getWinSize());
    // The height is 600, so y = 10 measured from the top becomes 600 - 10 = 590 from the bottom; x
    // is unchanged.
    EXPECT_EQ(eng::Vec2(10, 590), director().convertToGL(eng::Vec2(10, 10)));
    EXPECT_EQ(eng::Vec2(10, 10), director().convertToUI(eng::Vec2(10, 590)));
}

// Records every purge step and restores the engine's own hooks afterwards.
class PurgeTest : public DirectorTest {
protected:
    PurgeTest() {
        for (unsigned step = 0; step < static_cast<unsigned>(PurgeStep::Count); ++step)
            Director::setPurgeHook(static_cast<PurgeStep>(step),
                                   [this, step] { m_aSteps.push_back(step); });
        // Reports an error at each query, so the purge has something to log.
        Director::setGLErrorHook([] { return 0x0502u; });
    }
    // The hooks are static and would outlast this test. The loop clears them first and the
    // notification centre's own hook is set after it, since the other order would wipe it out.
    ~PurgeTest() override {
        for (unsigned step = 0; step < static_cast<unsigned>(PurgeStep::Count); ++step)
            Director::setPurgeHook(static_cast<PurgeStep>(step), nullptr);
        Director::setPurgeHook(PurgeStep::NotificationCenter, &eng::NotificationCenter::purgeNotificationCenter);
        Director::setGLErrorHook(nullptr);
    }
    std::vector<unsigned> m_aSteps;
};

class Pinned : public eng::Node {
public:
    void tick(float) { ++m_nTicks; }
    int m_nTicks = 0;
};

TEST_F(PurgeTest, EndPurgesOnTheNextFrameInOrderAndEndsTheView) {
    xtest::LogCapture log;
    Stats stats;
    director().setStatsDisplay(&stats);
    eng::Scene* root = scene("root");
    auto* layer = new eng::Layer();
    layer->init();
    layer->setTouchEnabled(true);
    root->addChild(layer);
    layer->release();
    director().runWithScene(root);
    frame();
    Pinned pinned;  // off the stage, scheduled: unscheduled by the purge
    pinned.schedule(schedule_selector(Pinned::tick));
    // Called by hand because the node has no scene to enter with; it puts the scheduled tick in
    // force.
    pinned.onEnter();
    // The layer registered for touches when its scene entered, which gives the purge a delegate to
    // remove.
    EXPECT_EQ(1u, director().getTouchDispatcher()->delegateCount());

    director().end();
    EXPECT_TRUE(director().isPurgeDirectorInNextLoop());
    EXPECT_EQ(1, m_oView.m_nSwaps);  // nothing happens before the next frame
    EXPECT_EQ((Journal{"root.exitStart", "root.exit", "root.cleanup", "root.dtor"}), frame());

    std::vector<unsigned> inOrder;
    for (unsigned step = 0; step < static_cast<unsigned>(PurgeStep::Count); ++step) inOrder.push_back(step);
    // Equality with 0 to Count - 1 shows that each step ran once and in the order of the enum.
    EXPECT_EQ(inOrder, m_aSteps);
    EXPECT_TRUE(log.contains("OpenGL error 0x0502 in "));
    EXPECT_EQ(1, m_oView.m_nEnds);
    EXPECT_EQ(nullptr, director().getOpenGLView());
    EXPECT_EQ(1, stats.m_nReleases);
    EXPECT_EQ(0u, director().getScenesStackSize());
    EXPECT_EQ(0u, director().getTouchDispatcher()->delegateCount());
    // The node is a local variable that is still alive here, so it is the purge and not its
    // destructor that unscheduled it.
    EXPECT_FALSE(director().getScheduler()->isScheduled(schedule_selector(Pinned::tick), &pinned));
    EXPECT_FALSE(director().isAnimationRunning());
    EXPECT_FALSE(director().isPurgeDirectorInNextLoop());

    frame();  // stopped: nothing more is drawn
    // The total stays at the one frame drawn before end(): neither the purging pass nor this one
    // counts.
    EXPECT_EQ(1u, director().getTotalFrames());
    director().setStatsDisplay(nullptr);
}

TEST_F(DirectorTest, InitResetsTheFrameStateAndIntervalRestartsARunningAnimation) {
    // The three calls change the interval, the pending end and the statistics flag, so init() has
    // something to reset in each.
    director().setAnimationInterval(0.5);
    director().end();
    director().setDisplayStats(true);
    ASSERT_TRUE(director().init());
    EXPECT_EQ(Director::kDefaultAnimationInterval, director().getAnimationInterval());
    EXPECT_FALSE(director().isPurgeDirectorInNextLoop());
    EXPECT_FALSE(director().isDisplayStats());

    director().startAnimation();
    m_oClock.advanceMillis(100);
    director().setAnimationInterval(1.0 / 30);  // restarting reads the time again
    EXPECT_TRUE(director().isAnimationRunning());
    // The last update must equal the clock's present time and not the time 100 ms earlier, when
    // the animation was started. Otherwise the next delta would include that gap.
    EXPECT_EQ(eng::TimeVal::fromMicros(m_oClock.nowMicros()).tv_sec, director().getLastUpdate().tv_sec);
    EXPECT_EQ(eng::TimeVal::fromMicros(m_oClock.nowMicros()).tv_usec, director().getLastUpdate().tv_usec);
}

TEST(DirectorInstance, InstalledDirectorReplacesTheEnginesOwnUntilItGoes) {
    Director* own = Director::getInstance();
    {
        // Its destructor runs at the end of the block and must withdraw it as the installed
        // instance, or getInstance() would return a dead object.
        Director replacement;
        Director::setInstance(&replacement);
        EXPECT_EQ(&replacement, Director::getInstance());
    }
    EXPECT_EQ(own, Director::getInstance());
}

}  // namespace
