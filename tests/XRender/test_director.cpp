#include <gtest/gtest.h>

#include <set>

#include "XHelper/XFileUtils.h"
#include "XRenderStage.h"
#include "engine/io/FileUtils.h"
#include "engine/2d/Scene.h"
#include "support/LogCapture.h"

namespace {

using xtest::Probe;
using xtest::TickLayer;
using DirectorFrame = xtest::XRenderStage;

TEST_F(DirectorFrame, TicksFallDueWithTheAccumulatedTimeAndRunAcrossFrames) {
    XScene* scene = RunScene();
    TickLayer* layer = AddLayer(scene, "a");

    FrameAt(0);  // the scene starts running in this frame's draw step
    EXPECT_EQ(director().getRunningScene(), scene);
    EXPECT_TRUE(director().IsSceneLogic());
    EXPECT_EQ(layer->m_nTicks, 0);

    struct Step {
        double ms;
        uint32_t ticksDue;
    };
    for (const Step& step : {Step{10, 0}, Step{20, 1}, Step{55, 3}, Step{1010, 60}}) {
        FrameAt(step.ms);
        EXPECT_EQ(director().GetTicksDue(), step.ticksDue) << step.ms;
        EXPECT_EQ(director().GetTicksRun(), step.ticksDue) << step.ms;
        EXPECT_EQ(layer->m_nTicks, int(step.ticksDue)) << step.ms;
    }
    EXPECT_FLOAT_EQ(director().GetLogicTime(), 1.01f);
    EXPECT_EQ(m_oView.m_nClears, 5);
    EXPECT_EQ(m_oView.m_nSwaps, 5);
}

// Logic time is kept exactly: after days of uptime a frame of 1/60 s still adds
// one tick, 1/60 s of logic time and 16 or 17 ms of game clock (a float sum of
// the steps runs fast after about three days and stands still after six).
TEST_F(DirectorFrame, TicksKeepTheirRateAfterDaysOfUptime) {
    const double kDay = 86400.0 * 1000.0;
    for (double days : {1.0, 3.0, 4.5, 6.0, 7.0, 30.0}) {
        const double start = days * kDay;
        FrameAt(start);  // no scene runs: the ticks of the jump are only counted
        const uint32_t ticks = director().GetTicksDue();
        const double logic = director().GetLogicSeconds();
        const uint32_t clock = director().GetGameClock();
        for (int frame = 1; frame <= 120; ++frame) {
            FrameAt(start + frame * 1000.0 / 60.0);
            EXPECT_NEAR(double(director().GetTicksDue() - ticks), frame, 1.0) << days << " days, frame " << frame;
        }
        EXPECT_NEAR(director().GetLogicSeconds() - logic, 2.0, 0.001) << days << " days";
        EXPECT_NEAR(double(director().GetGameClock() - clock), 2000.0, 1.0) << days << " days";
        EXPECT_NEAR(double(director().GetLogicTime()), days * 86400.0 + 2.0, 0.07) << days << " days";
    }
}

TEST_F(DirectorFrame, FrameWithoutATickDrawsButLeavesTheAutoreleasePool) {
    XScene* scene = RunScene();
    AddLayer(scene, "a");
    FrameAt(0);
    FrameAt(20);  // tick 1
    EXPECT_EQ(director().run(At(25)), 0);

    bool gone = false;
    (new Probe(&gone))->autorelease();
    const int swaps = m_oView.m_nSwaps;
    FrameAt(30);  // still tick 1 due
    EXPECT_FALSE(gone);
    EXPECT_EQ(m_oView.m_nSwaps, swaps + 1);
    FrameAt(40);  // tick 2
    EXPECT_TRUE(gone);
}

TEST_F(DirectorFrame, NothingHappensBeforeTheSdkGateAndTheWaitIsNotRunAfter) {
    XDirector::m_bySDKInit = 0;
    XScene* scene = RunScene();
    TickLayer* layer = AddLayer(scene, "a");
    for (double ms : {0.0, 500.0, 1005.0}) FrameAt(ms);
    EXPECT_EQ(m_oView.m_nClears, 0);
    EXPECT_EQ(m_oClock.sleepCount(), 0u);
    EXPECT_EQ(director().GetLoaderCalls(), 0u);
    EXPECT_EQ(director().GetTicksRun(), 0u);
    EXPECT_EQ(director().getRunningScene(), nullptr);

    XDirector::m_bySDKInit = 255;
    FrameAt(1010);  // the wait's ticks are counted, none runs: the scene only starts now
    EXPECT_EQ(director().GetTicksRun(), 60u);
    EXPECT_EQ(layer->m_nTicks, 0);
    EXPECT_EQ(director().getRunningScene(), scene);
    FrameAt(1030);
    EXPECT_EQ(director().GetTicksRun(), 61u);
    EXPECT_EQ(layer->m_nTicks, 1);
}

struct BudgetCase {
    double interval;
    uint64_t logicMicros;  // what the one tick of the measured frame takes
    bool budget;           // the loader is called
    float expectedBudget;
    uint32_t expectedSleep;  // micros, within 1
};

const double kFrame = 1.0 / 60.0;

class LoaderBudget : public xtest::XRenderStage, public testing::WithParamInterface<BudgetCase> {};

TEST_P(LoaderBudget, LoaderGetsTheRestOfTheIntervalAndTheFrameSleepsTheRest) {
    const BudgetCase& c = GetParam();
    XScene* scene = RunScene();
    TickLayer* layer = AddLayer(scene, "a");
    layer->m_fnTick = [&](TickLayer&) { m_oClock.advanceMicros(c.logicMicros); };
    FrameAt(0);
    FrameAt(20);
    director().setAnimationInterval(c.interval);
    const uint32_t calls = director().GetLoaderCalls();
    const uint64_t slept = m_oClock.sleptMicros();
    const uint32_t due = director().GetTicksDue();
    FrameAt(40);
    EXPECT_EQ(director().GetLoaderCalls(), calls + (c.budget ? 1u : 0u));
    if (c.budget) {
        EXPECT_FLOAT_EQ(director().GetLoaderBudget(), c.expectedBudget);
    }
    EXPECT_NEAR(double(m_oClock.sleptMicros() - slept), double(c.expectedSleep), 1.0);
    if (!c.budget) {
        FrameAt(5000);  // no further ticks fall due
        EXPECT_EQ(director().GetTicksDue(), due);
    }
}

INSTANTIATE_TEST_SUITE_P(Intervals, LoaderBudget,
                         testing::Values(BudgetCase{kFrame, 5000, true, float(kFrame - double(0.005f)), 11667},
                                         // Logic overran the interval: about 1.67 ms, no sleep.
                                         BudgetCase{kFrame, 25000, true, float(kFrame - double(0.015f)), 0},
                                         BudgetCase{0.001, 0, false, 0.0f, 0},
                                         BudgetCase{0.0005, 0, false, 0.0f, 0}));

TEST_F(DirectorFrame, FirstFrameAfterTwoSecondsAwayRunsEveryMissedTickInOnePass) {
    XScene* scene = RunScene();
    TickLayer* layer = AddLayer(scene, "a");
    std::set<float> clocks;
    layer->m_fnTick = [&](TickLayer&) { clocks.insert(director().GetLogicTime()); };
    FrameAt(0);
    FrameAt(20);
    ASSERT_EQ(layer->m_nTicks, 1);
    clocks.clear();

    director().stopAnimation();  // the application goes to the background; the GL thread waits
    director().startAnimation();
    FrameAt(2020);
    EXPECT_EQ(layer->m_nTicks, 121);
    EXPECT_EQ(clocks.size(), 1u);  // every tick of the pass reads the same logic time
}

TEST_F(DirectorFrame, TimeOfDayThatStepsBackCountsAsNoTime) {
    XScene* scene = RunScene();
    TickLayer* layer = AddLayer(scene, "a");
    FrameAt(0);
    FrameAt(100);
    ASSERT_EQ(layer->m_nTicks, 6);

    EXPECT_EQ(director().run(At(40)), 0);  // the clock was set back by 60 ms
    EXPECT_FLOAT_EQ(director().GetLogicTime(), 0.1f);
    FrameAt(60);  // from the new reading on, time counts again
    EXPECT_FLOAT_EQ(director().GetLogicTime(), 0.12f);
    EXPECT_EQ(layer->m_nTicks, 7);
}

TEST_F(DirectorFrame, StoppedDirectorTicksButDoesNotDrawAndSleepsOneMillisecond) {
    XScene* scene = RunScene();
    TickLayer* layer = AddLayer(scene, "a");
    FrameAt(0);
    director().stopAnimation();
    const int clears = m_oView.m_nClears;
    const uint32_t sleeps = m_oClock.sleepCount();
    const uint64_t slept = m_oClock.sleptMicros();
    FrameAt(40);
    EXPECT_EQ(layer->m_nTicks, 2);
    EXPECT_EQ(m_oView.m_nClears, clears);
    EXPECT_EQ(m_oClock.sleepCount(), sleeps + 1);
    EXPECT_EQ(m_oClock.sleptMicros(), slept + 1000);

    director().startAnimation();
    FrameAt(60);
    EXPECT_EQ(m_oView.m_nClears, clears + 1);
}

TEST_F(DirectorFrame, OnlyAnXSceneIsTickedOtherScenesAreDrawn) {
    eng::Scene* plain = eng::Scene::create();
    TickLayer* plainLayer = AddLayer(plain, "plain");
    director().runWithScene(plain);
    FrameAt(0);
    FrameAt(100);
    EXPECT_FALSE(director().IsSceneLogic());
    EXPECT_EQ(plainLayer->m_nTicks, 0);
    EXPECT_EQ(plainLayer->m_nDraws, 2);
    EXPECT_EQ(director().GetTicksRun(), 6u);  // counted as run all the same

    XScene* scene = XScene::create();
    TickLayer* layer = AddLayer(scene, "x");
    director().replaceScene(scene);
    FrameAt(110);  // the switch: the new scene is ticked from the next pass on
    EXPECT_TRUE(director().IsSceneLogic());
    EXPECT_EQ(layer->m_nTicks, 0);
    FrameAt(155);
    EXPECT_EQ(layer->m_nTicks, 3);
}

TEST_F(DirectorFrame, EndRequestPurgesOnTheNextFrameAndEndsTheView) {
    XScene* scene = RunScene();
    TickLayer* layer = AddLayer(scene, "a");
    bool layerGone = false;
    layer->m_pbGone = &layerGone;
    FrameAt(0);
    FrameAt(20);
    director().end();

    xtest::LogCapture log;
    const uint32_t sleeps = m_oClock.sleepCount();
    const uint64_t slept = m_oClock.sleptMicros();
    FrameAt(40);
    EXPECT_TRUE(log.contains("【 - 游戏结束 - 】"));
    EXPECT_EQ(m_oView.m_nEnds, 1);
    EXPECT_EQ(director().getOpenGLView(), nullptr);
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getScenesStackSize(), 0u);
    EXPECT_TRUE(director().IsStopped());
    EXPECT_FALSE(director().isPurgeDirectorInNextLoop());
    // The logic pass still ran, with nothing to tick, and the frame slept 1 ms.
    EXPECT_EQ(director().GetTicksRun(), 2u);
    EXPECT_TRUE(layerGone);
    EXPECT_EQ(m_oClock.sleepCount(), sleeps + 1);
    EXPECT_EQ(m_oClock.sleptMicros(), slept + 1000);
    EXPECT_EQ(m_oView.m_nSwaps, 2);
}

TEST_F(DirectorFrame, SchedulerAdvancesOncePerDrawnFrameWithTheFrameTime) {
    XScene* scene = RunScene();
    FrameAt(0);
    struct Updated : eng::Node {
        void update(float dt) override { m_aDeltas.push_back(dt); }
        std::vector<float> m_aDeltas;
    };
    Updated* node = new Updated;
    scene->addChild(node);
    node->release();
    node->scheduleUpdate();
    FrameAt(50);  // three ticks, one update
    FrameAt(60);
    ASSERT_EQ(node->m_aDeltas.size(), 2u);
    EXPECT_FLOAT_EQ(node->m_aDeltas[0], 0.05f);
    EXPECT_NEAR(node->m_aDeltas[1], 0.01f, 1e-6);
}

TEST(SharedDirector, MadeOnceInstalledWithThePackFileUtility) {
    XDirector* director = XDirector::sharedDirector();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(XDirector::sharedDirector(), director);
    EXPECT_EQ(XDirector::m_bInited, 1);
    EXPECT_EQ(eng::Director::getInstance(), director);
    EXPECT_EQ(eng::FileUtils::getXPFFileUtils(), XSingleton<XFileUtils>::InstancePtr());
}

}  // namespace
