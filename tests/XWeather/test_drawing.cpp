// The weather's layers on the screen: where they show, in which order, in how
// many draws, and again after the textures are refilled.
#include <vector>

#include "WeatherStage.h"
#include "engine/gl/Texture2D.h"

namespace xtest {
namespace {

using WeatherDrawing = WeatherStage;

const eng::Color4B kRed(255, 0, 0, 255);

// Alpha is ignored, so an opaque black background pixel counts as unlit.
bool Lit(const eng::Color4B& c) { return c.r || c.g || c.b; }

TEST_F(WeatherDrawing, SnowIsOneDrawAndAFlakeShowsAtItsSlot) {
    SeededRandom random(11);
    plat::ScopedRandom scope(random);
    Weather().SetType(1);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(DrawCallsOfFrame(), 1u) << "512 flakes, one batch node";
    unsigned dwShown = XWeather::WEATHER_SLOTS;
    // WEATHER_SLOTS doubles as "none found", and the loop ends at the first match. Without the
    // assert below, that value would go on to index the first spark's sprite, since the sparks'
    // slots follow the weather's.
    for (unsigned i = 0; i < XWeather::WEATHER_SLOTS && dwShown == XWeather::WEATHER_SLOTS; ++i) {
        const eng::Vec2 stPos = SpriteOf(i).getPosition();
        // A flake's scale is at most 2.0, so its radius is at most 8 pixels and the 20 pixel
        // margin keeps the whole dot on the screen.
        if (SpriteOf(i).getScaleX() >= 1.0f && SpriteOf(i).getOpacity() == 255 && stPos.x > 20 && stPos.x < 460 &&
            stPos.y > 20 && stPos.y < 220)
            dwShown = i;
    }
    ASSERT_LT(dwShown, XWeather::WEATHER_SLOTS) << "a large flake on the screen";
    // Only the sprites' opacity is changed, so the flakes stay in their slots and the chosen one
    // is left alone in the picture.
    for (unsigned i = 0; i < XWeather::WEATHER_SLOTS; ++i)
        if (i != dwShown) SpriteOf(i).setOpacity(0);
    StillFrame();
    const eng::Vec2 stPos = SpriteOf(dwShown).getPosition();
    const float fRadius = 4 * SpriteOf(dwShown).getScaleX();
    EXPECT_GE(Pixel(int(stPos.x), int(stPos.y)).r, 150) << "the dot's opaque middle";
    const std::vector<unsigned char> aScreen = Screen();
    // The end column and row are not counted. At x 100.5 with radius 4 the window runs from 95 up
    // to 106, one spare pixel or so beyond the dot on each side.
    const int nInside = CountPixels(aScreen, int(stPos.x - fRadius) - 1, int(stPos.y - fRadius) - 1,
                                    int(stPos.x + fRadius) + 2, int(stPos.y + fRadius) + 2, Lit);
    EXPECT_GT(nInside, 0);
    EXPECT_EQ(LitBytes(aScreen), nInside) << "nothing else shows";
}

TEST_F(WeatherDrawing, SplashesDrawBehindTheObjectsAndDropsInFront) {
    // 101: every drop starts at x 101 over ground 101 and splashes when it lands.
    FixedRandom random(101);
    plat::ScopedRandom scope(random);
    Weather().SetType(3);
    // This frame starts the drops. Positions set before it would be overwritten by the start.
    Frame();
    for (unsigned i = 0; i < XWeather::WEATHER_SLOTS; ++i) {
        if (i < 10) {
            SpriteOf(i).setPosition(eng::Vec2(101, 100));  // lands on the next tick
        } else {
            SpriteOf(i).setPosition(eng::Vec2(101, 141));  // 40 px up in the air
            SpriteOf(i).setOpacity(255);
        }
    }
    Frame();
    ASSERT_EQ(Slot(0).m_byState, XWeather::STATE_SPLASH);
    ASSERT_EQ(Slot(10).m_byState, XWeather::STATE_DROP);
    ASSERT_TRUE(Weather().IsRaining());
    // The two windows share no row (96 to 106 against 126 to 150), so a splash cannot be counted
    // as a drop or the other way round.
    auto Splash = [](const std::vector<unsigned char>& screen, auto test) {
        return CountPixels(screen, 92, 96, 111, 107, test);
    };
    auto Drop = [](const std::vector<unsigned char>& screen, auto test) {
        return CountPixels(screen, 94, 126, 109, 151, test);
    };
    std::vector<unsigned char> aScreen = Screen();
    EXPECT_GT(Splash(aScreen, Lit), 0) << "the splash shows on its own";
    EXPECT_GT(Drop(aScreen, Lit), 0);

    PutObject(80, 90, 50, 70, kRed);
    EXPECT_EQ(DrawCallsOfFrame(), 3u) << "the splash layer, the object, the drops";
    aScreen = Screen();
    auto Red = [](const eng::Color4B& c) { return bool(rgbNear(c, kRed)); };
    // The window is 111 - 92 = 19 columns by 107 - 96 = 11 rows, so all 209 pixels must be the
    // object's red.
    EXPECT_EQ(Splash(aScreen, Red), 19 * 11) << "the object hides the splash";
    // The object has no green, so a pixel with green in it can only come from a drop drawn over
    // it.
    EXPECT_GT(Drop(aScreen, [](const eng::Color4B& c) { return c.g > 0; }), 0) << "the drop shows over it";
}

TEST_F(WeatherDrawing, TheRebuildAfterAContextLossGivesTheSamePixels) {
    SeededRandom random(5);
    plat::ScopedRandom scope(random);
    Weather().SetType(3);
    Weather().Lightning(60000);
    // The bolt is set by hand, so the test does not wait for one to start by chance.
    Weather().m_byBoltFrames = 8;
    Weather().m_wBoltX = 300;
    // Eight drawn frames use up the bolt, while a bright spark lasts about 30 ticks, so after 20
    // frames only sparks are left of the lightning.
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_EQ(Weather().m_byBoltFrames, 0);
    ASSERT_NE(Weather().m_bySparksAlive, 0) << "the sparks show";
    StillFrame();
    const std::vector<unsigned char> aBefore = Screen();
    EXPECT_GT(LitBytes(aBefore), 0);
    std::vector<size_t> aChildren;
    // The counts are taken in the same batch order as in the last loop, which pairs them up by
    // index.
    for (eng::SpriteBatchNode* pBatch : {Weather().m_apTypeBatch[3], Weather().m_pSplashBatch, Weather().m_pLightningBatch})
        aChildren.push_back(pBatch->getChildren().size());

    eng::Texture2D::contextLost();
    // A still frame draws without a tick, so any difference between the pictures comes from the
    // textures and not from movement.
    StillFrame();
    EXPECT_NE(Screen(), aBefore) << "the textures are gone";
    const uint32_t dwBuilt = Weather().m_dwBuiltReloading;
    Weather().Rebuild();
    EXPECT_EQ(Weather().m_dwBuiltReloading, dwBuilt + 2) << "the lightning and the rain, in place";
    StillFrame();
    EXPECT_EQ(Screen(), aBefore);
    size_t i = 0;
    for (eng::SpriteBatchNode* pBatch : {Weather().m_apTypeBatch[3], Weather().m_pSplashBatch, Weather().m_pLightningBatch})
        EXPECT_EQ(pBatch->getChildren().size(), aChildren[i++]) << "the batch nodes keep their sprites";
}

}  // namespace
}  // namespace xtest
