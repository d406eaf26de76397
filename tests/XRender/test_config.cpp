/*
 * Checks that the game clock is the director's logic time in milliseconds on top of 1000, and that
 * it holds still during a catch-up pass. The director is a process-wide singleton, so the first
 * test needs its logic time still at zero and puts the view back when done. Time reaches the
 * director first through an explicit run(), then through a manual clock read by mainLoop().
 */
#include <gtest/gtest.h>

#include <set>

#include "XConfig.h"
#include "XRenderStage.h"

namespace {

using xtest::TickLayer;

uint64_t Micros(const eng::TimeVal& time) { return uint64_t(time.tv_sec) * 1000000u + uint64_t(time.tv_usec); }

// `seconds` must not be negative: it is cast to an unsigned type.
eng::TimeVal Later(const eng::TimeVal& time, double seconds) {
    return eng::TimeVal::fromMicros(Micros(time) + uint64_t(seconds * 1e6));
}

// The game clock reads the director singleton, which no other test here drives.
TEST(GameClock, StartsAt1000AndFollowsTheLogicTime) {
    XDirector* director = XDirector::sharedDirector();
    ASSERT_NE(director, nullptr);
    ASSERT_EQ(director->GetLogicTime(), 0.0f) << "the singleton's clock has been driven before";
    XConfig* config = XSingleton<XConfig>::InstancePtr();
    EXPECT_EQ(config->GetTickCount(), 1000u);

    // 2.5 s of logic time gives 1000 + 2500 = 3500.
    director->run(Later(director->GetLastRun(), 2.5));
    EXPECT_EQ(config->GetTickCount(), 3500u);

    // Every tick of one catch-up pass reads the same clock.
    XScene* scene = XScene::create();
    director->runWithScene(scene);
    eng::GLViewBase* view = director->getOpenGLView();
    xtest::FakeGLView fake;
    director->setOpenGLView(&fake);
    XDirector::m_bySDKInit = 255;
    plat::ManualClock clock;
    {
        plat::ScopedClock scope(clock);
        // With the clock at the last run time, the first mainLoop() sees no time pass. The layer's
        // ticks then come from the one-second step alone: about 60, with 59 allowing for rounding.
        clock.setMicros(Micros(director->GetLastRun()));
        director->mainLoop();  // the scene starts running
        TickLayer* layer = new TickLayer(nullptr, "clock");
        layer->init();
        scene->addChild(layer);
        layer->release();
        std::set<uint32_t> readings;
        layer->m_fnTick = [&](TickLayer&) { readings.insert(config->GetTickCount()); };
        clock.advanceMicros(1000000);
        director->mainLoop();
        EXPECT_GE(layer->m_nTicks, 59);
        EXPECT_EQ(readings.size(), 1u);
        EXPECT_EQ(*readings.begin(), config->GetTickCount());
        scene->removeChild(layer, true);
    }
    XDirector::m_bySDKInit = 0;
    // `fake` is a local, so the director must let go of it before the test returns.
    director->setOpenGLView(view);
}

TEST(GameClock, ScreenEffectSwitchStartsOn) { EXPECT_EQ(XConfig::m_byScrEffect, 255); }

}  // namespace
