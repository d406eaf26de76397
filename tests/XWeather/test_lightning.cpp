// The lightning: bolt starts, glow and sparks, the screen flash read back.
#include <cstdlib>

#include "WeatherStage.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/RenderStats.h"
#include "platform/ScriptedRandom.h"
#include "support/LogCapture.h"

namespace xtest {
namespace {

// Checks the lightning with chosen random numbers, comparing the bolt, the sparks and the pixels
// with values worked out by hand. A tick through Run may start a bolt and, while one runs, fills a
// glow and three sparks, whereas each drawn frame uses up one of the bolt's eight frames. The
// tests therefore keep the two apart, calling Run to change the particles and StillFrame or
// DrawFront to move the bolt on. Where a bolt is needed at a known place, its frame count and
// position are written straight into the weather after Lightning has been called.
class WeatherLightning : public WeatherStage {
protected:
    // A white pixel in the row near the bolt's column (x 400, drifting left).
    bool CoreCrosses(int y) const {
        // The flash alone adds at most 128 * 32 / 255, about 16, to the red, so a red of 200 or
        // more has to be the bolt itself.
        for (int x = 350; x <= 410; ++x)
            if (Pixel(x, y).r >= 200) return true;
        return false;
    }
};

TEST_F(WeatherLightning, SettingOneStartsABoltOnEveryTickWithoutOne) {
    FixedRandom random(250);
    plat::ScopedRandom scope(random);
    Weather().Lightning(1);
    Weather().Run(0, 0.03f);
    EXPECT_EQ(Weather().m_byBoltFrames, 8);
    // 250 % 72 is 34, which gives x 238; the next line gives y 10.
    EXPECT_EQ(Weather().m_wBoltX, 250 % 72 + 204);
    EXPECT_EQ(Weather().m_wBoltY, 250 % 120);
    // The new value would put a fresh bolt at x 216, so an x still at 238 proves that none was
    // started.
    random.m_nValue = 300;
    Weather().Run(0, 0.03f);
    EXPECT_EQ(Weather().m_wBoltX, 250 % 72 + 204) << "a bolt runs: none starts";
    // Drawing alone counts the bolt down. No tick runs here, so no new bolt can start in between.
    for (int i = 0; i < 8; ++i) StillFrame();
    EXPECT_EQ(Weather().m_byBoltFrames, 0) << "eight drawn frames";
    Weather().Run(0, 0.03f);
    EXPECT_EQ(Weather().m_byBoltFrames, 8);
    EXPECT_EQ(Weather().m_wBoltX, 300 % 72 + 204);
    Weather().Lightning(0);
    EXPECT_EQ(Weather().m_byBoltFrames, 0) << "switching off ends the bolt";
    // A tick with a bolt running also draws numbers for the glow and sparks, so a difference of
    // zero shows that the ended bolt fills nothing more.
    const uint32_t dwDraws = random.m_dwDraws;
    Weather().Run(0, 0.03f);
    EXPECT_EQ(Weather().m_byBoltFrames, 0);
    EXPECT_EQ(random.m_dwDraws - dwDraws, 0u) << "no chance is drawn when off, the sparks are out";
}

TEST_F(WeatherLightning, TheFlashAwayFromTheBoltFollowsItsEightFrames) {
    plat::ScriptedRandom random{0};  // a bolt of size 100 without branches, 4 wide
    plat::ScopedRandom scope(random);
    Weather().Lightning(60000);
    Weather().m_byBoltFrames = 8;
    Weather().m_wBoltX = 400;
    Weather().m_wBoltY = 60;
    // One entry for each drawn frame: the flash fades to nothing by the fourth and is at its
    // strongest on the last.
    const int aOpacities[] = {24, 16, 8, 0, 8, 16, 24, 32};
    for (int nOpacity : aOpacities) {
        SCOPED_TRACE(nOpacity);
        StillFrame();
        // The flash is the colour (128, 192, 255) blended over black, and adding 0.5 rounds to the
        // nearest value. Opacity 24 gives (12, 18, 24).
        const eng::Color4B stExpected(uint8_t(128 * nOpacity / 255.0 + 0.5), uint8_t(192 * nOpacity / 255.0 + 0.5),
                                      uint8_t(nOpacity), 255);
        EXPECT_TRUE(rgbNear(Pixel(20, 200), stExpected));
        EXPECT_TRUE(rgbNear(Pixel(460, 10), stExpected));
        EXPECT_TRUE(CoreCrosses(150)) << "the bolt's white core";
    }
    // Drawing the bolt stores its place as the strike point, which is where a later tick puts the
    // glow and sparks.
    EXPECT_EQ(Weather().m_wStrikeX, 400);
    EXPECT_EQ(Weather().m_wStrikeY, 60);
    StillFrame();
    EXPECT_TRUE(rgbNear(Pixel(20, 200), eng::Color4B(0, 0, 0, 255))) << "the bolt is over";
    EXPECT_FALSE(CoreCrosses(150));
}

TEST_F(WeatherLightning, ABoltFillsAGlowAndThreeSparksATickThatFadeAndMove) {
    // Glow: scale 40 % 41 + 10, opacity 15 + 14; sparks: vx, vy, scale, opacity.
    plat::ScriptedRandom random{40, 14, 0, 0, 5, 0, 400, 500, 0, 63, 601, 1, 2, 100};
    plat::ScopedRandom scope(random);
    Weather().Lightning(0);  // built, and no bolt starts on its own
    Weather().m_byBoltFrames = 8;
    Weather().m_wStrikeX = 100;
    Weather().m_wStrikeY = 50;
    Weather().Run(0, 0.03f);
    // Two numbers for the glow and four for each of the three sparks.
    EXPECT_EQ(random.drawCount(), 14u);
    // A tick that fills sets the count to 32 although only four slots are in use. The next tick
    // without a bolt brings it down to the real 4.
    EXPECT_EQ(Weather().m_bySparksAlive, 32);
    // The sparks' values follow from the script. For the third, 601 % 401 = 200 gives vx 200 - 200
    // = 0, and 100 % 64 - 65 = -29 wraps to opacity 227 in eight bits.
    struct Expected {
        int16_t shGround;
        float fVx, fVy, fScale;
        uint8_t byOpacity;
        eng::Color3B stColour;
    } const aExpected[] = {
        {0, 0, 0, 50, 29, eng::Color3B(255, 255, 255)},
        {50, 200, 500, 1.0f, 191, eng::Color3B(176, 208, 255)},
        {50, -200, 1000, 0.5f, 254, eng::Color3B(176, 208, 255)},
        {50, 0, 501, 0.5f + 0.1f * 2, uint8_t(100 % 64 - 65), eng::Color3B(176, 208, 255)},
    };
    for (unsigned i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The sparks sit behind the weather's slots in the same array, so the glow is at
        // WEATHER_SLOTS and the first spark one after it.
        const XWeather::XParticle& st = Slot(XWeather::WEATHER_SLOTS + i);
        eng::Sprite& sprite = SpriteOf(XWeather::WEATHER_SLOTS + i);
        EXPECT_EQ(st.m_byState, XWeather::STATE_SPARK);
        EXPECT_EQ(st.m_shGround, aExpected[i].shGround);
        EXPECT_EQ(st.m_fVx, aExpected[i].fVx);
        EXPECT_EQ(st.m_fVy, aExpected[i].fVy);
        EXPECT_FLOAT_EQ(sprite.getScaleY(), aExpected[i].fScale);
        EXPECT_EQ(sprite.getOpacity(), aExpected[i].byOpacity);
        EXPECT_EQ(sprite.getColor(), aExpected[i].stColour);
        EXPECT_EQ(sprite.getPosition(), eng::Vec2(100, 50));
        EXPECT_EQ(sprite.getBatchNode(), Weather().m_pLightningBatch);
    }
    EXPECT_EQ(Slot(XWeather::WEATHER_SLOTS + 4).m_byState, XWeather::STATE_FREE);

    // Without this the next tick would fill four more slots and the count would not be 4.
    Weather().m_byBoltFrames = 0;
    Weather().Run(-10, 0.03f);
    EXPECT_EQ(Weather().m_bySparksAlive, 4);
    eng::Sprite& glow = SpriteOf(XWeather::WEATHER_SLOTS);
    // The opacity drops by 8 a tick, here from 29 to 21, and the scale shrinks to 0.8 of 50.
    EXPECT_EQ(glow.getOpacity(), 21);
    EXPECT_EQ(glow.getPosition(), eng::Vec2(90, 50)) << "the glow moves with the scroll only";
    EXPECT_FLOAT_EQ(glow.getScaleY(), 0.8f * 50);
    eng::Sprite& spark = SpriteOf(XWeather::WEATHER_SLOTS + 1);
    EXPECT_EQ(spark.getOpacity(), 183);
    // 100 + 6 - 10 = 96: the spark moves by its own velocity and by the scroll.
    EXPECT_FLOAT_EQ(spark.getPosition().x, 100 + 0.03f * 200 - 10);
    // The fall takes 90 off vy before the move, so the spark rises by 0.03 * 410 = 12.3 and not by
    // 15.
    EXPECT_FLOAT_EQ(spark.getPosition().y, 50 + 0.03f * (500 - 90));
    EXPECT_FLOAT_EQ(spark.getScaleY(), 0.98f);
    // The glow goes from 21 to 13 to 5. It is still in use at 5, because the test against 9 comes
    // at the start of the following tick.
    for (int i = 0; i < 2; ++i) Weather().Run(0, 0.03f);
    EXPECT_EQ(glow.getOpacity(), 5);
    Weather().Run(0, 0.03f);
    EXPECT_EQ(Slot(XWeather::WEATHER_SLOTS).m_byState, XWeather::STATE_FREE) << "below 9: freed";
    EXPECT_EQ(glow.getBatchNode(), nullptr);
    EXPECT_EQ(Weather().m_bySparksAlive, 3);
    // Four ticks have run since the fill. The spark at 254 is down to 6 after 31 ticks and is
    // freed on the 32nd; the limit of 100 only keeps a failure from looping for ever.
    int nTicks = 4;
    while (Weather().m_bySparksAlive && nTicks < 100) {
        Weather().Run(0, 0.03f);
        ++nTicks;
    }
    EXPECT_EQ(nTicks, 32) << "the brightest, at 254, fades by 8 a tick and is freed below 9";
    EXPECT_EQ(Weather().m_pLightningBatch->getChildren().size(), 0u);
}

TEST_F(WeatherLightning, ABoltFrameIsItsLinesTheFlashAndTheSparksInThreeDrawCalls) {
    SeededRandom random(11);  // a bolt of many strokes
    plat::ScopedRandom scope(random);
    Weather().Lightning(60000);
    Weather().m_byBoltFrames = 8;
    Weather().m_wBoltX = 400;
    Weather().m_wBoltY = 20;
    Weather().Run(0, 0.03f);  // the sparks fill
    ASSERT_GT(Weather().m_bySparksAlive, 0);
    // Flushing before each reading keeps earlier pending draws out of the difference and gets
    // those of DrawFront into it.
    eng::GLStateCache::flush();
    const uint32_t dwBefore = eng::RenderStats::getDrawCalls();
    Weather().DrawFront();
    eng::GLStateCache::flush();
    EXPECT_EQ(eng::RenderStats::getDrawCalls() - dwBefore, 3u);
    EXPECT_EQ(Weather().m_byBoltFrames, 7);
    int nCore = 0;
    for (int x = 0; x < kWide; ++x) nCore += Pixel(x, 130).r >= 200;
    EXPECT_GT(nCore, 0) << "the bolt's white core crosses the screen's middle";
}

TEST_F(WeatherLightning, AScreenTooNarrowOrLowForTheBoltRangeGivesItsNearestPoint) {
    // At 480 wide the columns are 204 to 275, and at 408 none are left, so x stays at 204 there
    // and below. A height of 1 likewise leaves only y 0. Used as a divisor, an empty range would
    // be a division by zero.
    struct Case {
        uint16_t wW, wH;
        uint16_t wX, wY;
    } const aCases[] = {{408, 240, 204, 77 % 120}, {300, 240, 204, 77 % 120}, {480, 1, 77 % 72 + 204, 0}};
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.wW);
        SCR_W = c.wW;
        SCR_H = c.wH;
        // A weather of its own for each case, so no bolt from the case before is still running.
        XWeather weather;
        FixedRandom random(77);
        plat::ScopedRandom scope(random);
        weather.Lightning(1);
        weather.Run(0, 0.03f);
        EXPECT_EQ(weather.m_wBoltX, c.wX);
        EXPECT_EQ(weather.m_wBoltY, c.wY);
        // The numbers for x and y are drawn even when the range is empty, so the random sequence
        // does not depend on the screen's size.
        EXPECT_EQ(random.m_dwDraws, 3u + 14u) << "the start's three draws, then the glow's and sparks'";
    }
}

TEST_F(WeatherLightning, ATypeAboveRainIsRefused) {
    LogCapture log;
    Weather().SetType(3);
    Weather().SetType(9);
    // A refused type leaves the one set before in force.
    EXPECT_EQ(Weather().m_byType, 3);
    EXPECT_TRUE(log.contains("XWeather::SetType type 9"));
}

}  // namespace
}  // namespace xtest
