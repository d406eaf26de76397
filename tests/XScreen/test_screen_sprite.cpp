// The screen-copy sprite: both capture modes drawing the scene zoomed about the
// screen centre, nothing done when nothing is asked for, a render texture that
// cannot be made, a device that cannot copy, and the rebuild after a context
// loss in either order.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "ScreenStage.h"
#include "XConfig.h"
#include "XRender/XScrTexture.h"

namespace {

using xtest::rgbNear;

const eng::Color4B kMarker(250, 40, 20, 255);

class ScreenSprite : public xtest::ScreenStage {
protected:
    // A 100 x 100 marker centred at (200, 150), 200 x 150 left and below the
    // screen centre.
    void AddMarker() { AddBlock(kMarker, 200, 150, 100); }
    // A map showing the marker through a screen sprite, in the capture mode.
    XScrSprite& MarkerMap(uint8_t effect) {
        SCR_EFFECT = effect;
        m_pScreen = std::make_unique<XScrSprite>();
        AddMarker();
        ShowMap(*m_pScreen);
        return *m_pScreen;
    }

    std::unique_ptr<XScrSprite> m_pScreen;
};

struct ModeCase {
    const char* name;
    uint8_t effect;  // SCR_EFFECT
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class CaptureModes : public ScreenSprite, public testing::WithParamInterface<ModeCase> {};

TEST_P(CaptureModes, AZoomGrowsThePictureAboutTheScreenCentre) {
    XScrSprite& screen = MarkerMap(GetParam().effect);
    XScrSprite::m_fScrScale = 1.2f;
    Frame();
    const float scale = SCR_EFFECT ? 1.2f * fScrScale : 1.2f;
    EXPECT_FLOAT_EQ(screen.getScaleX(), scale);
    EXPECT_FLOAT_EQ(screen.getScaleY(), -scale);
    // The marker's 150..250 x 100..200 becomes 130..190 x 60..180 about (400, 300).
    EXPECT_TRUE(rgbNear(At(145, 75), kMarker)) << "the zoomed marker reaches further out";
    EXPECT_TRUE(rgbNear(At(215, 195), m_stClear)) << "and no longer covers its own inner corner";
}

INSTANTIATE_TEST_SUITE_P(Modes, CaptureModes,
                         testing::Values(ModeCase{"BackBuffer", 255}, ModeCase{"RenderTexture", 0}),
                         [](const testing::TestParamInfo<ModeCase>& i) { return i.param.name; });

TEST_F(ScreenSprite, BackBufferWithoutZoomOrEffectCopiesAndDrawsNothing) {
    MarkerMap(255);
    // A copy would be the first one checked, and fail at this width.
    XScrTexture::CheckNextCopy();
    SCRPIX_W = 4000;
    EXPECT_EQ(DrawCallsOfFrame(), 1u) << "the scene's marker only";
    EXPECT_EQ(SCR_EFFECT, 255) << "nothing was copied";
    EXPECT_TRUE(rgbNear(At(200, 150), kMarker));
}

TEST_F(ScreenSprite, RenderTextureModeCapturesTheSceneAndShowsIt) {
    XScrSprite& screen = MarkerMap(0);
    EXPECT_EQ(DrawCallsOfFrame(), 2u) << "the marker into the render texture, then the picture";
    EXPECT_EQ(screen.GetRTTState(), 255);
    EXPECT_EQ(screen.getTexture(), screen.GetRTT().getTexture());
    EXPECT_FALSE(screen.GetRTT().isDrawing()) << "the capture ended";
    EXPECT_TRUE(rgbNear(At(200, 150), kMarker));
    EXPECT_TRUE(rgbNear(At(600, 450), m_stClear));
}

TEST_F(ScreenSprite, ARenderTextureThatCannotBeMadeLeavesEverythingAlone) {
    XScrSprite& screen = MarkerMap(0);
    SCR_W = 60000;  // wider than any texture the GPU takes
    xtest::LogCapture quiet;
    EXPECT_EQ(DrawCallsOfFrame(), 1u) << "the marker, straight to the screen; no picture";
    EXPECT_EQ(screen.GetRTTState(), 254);
    EXPECT_FALSE(screen.GetRTT().isDrawing());
    EXPECT_TRUE(rgbNear(At(200, 150), kMarker));
    EXPECT_EQ(DrawCallsOfFrame(), 1u) << "and no further attempt";
    EXPECT_EQ(screen.GetRTTState(), 254);
}

TEST_F(ScreenSprite, ARefusedFirstCopySwitchesTheEffectsOffOnce) {
    XScrSprite screen;
    AddMarker();
    XScrTexture::CheckNextCopy();
    SCRPIX_W = 4000;  // wider than the copy texture: GL refuses the copy
    XScrSprite::m_fScrScale = 1.2f;
    XScrSprite::m_byShaderType = 2;
    xtest::LogCapture log;
    screen.GetScreen();
    EXPECT_EQ(SCR_EFFECT, 0);
    EXPECT_EQ(XConfig::m_byScrEffect, 0);
    EXPECT_EQ(XScrSprite::m_byShaderType, 0);
    EXPECT_TRUE(log.contains("[Screen Effect]Not support[0x0501]."));

    log.clear();
    SCR_EFFECT = 255;
    XScrSprite::m_byShaderType = 2;
    screen.GetScreen();
    while (glGetError() != GL_NO_ERROR) {
    }
    EXPECT_EQ(SCR_EFFECT, 255) << "only the first copy is checked";
    EXPECT_FALSE(log.contains("Not support"));
}

// The sprites' render textures before a loss, held so that a new one cannot
// take an old one's address.
struct Held {
    explicit Held(XScrSprite& sprite) : m_pTexture(sprite.GetRTT().getTexture()) { m_pTexture->retain(); }
    ~Held() { m_pTexture->release(); }
    eng::Texture2D* m_pTexture;
};

struct OrderCase {
    const char* name;
    int first;  // the sprite (1 or 2) whose BeginRTT runs first
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class Rebuild : public ScreenSprite, public testing::WithParamInterface<OrderCase> {
protected:
    void Capture(XScrSprite& sprite) {
        sprite.BeginRTT();
        sprite.GetScreen();
    }
};

TEST_P(Rebuild, EachScreenSpriteRebuildsAtItsNextBeginInEitherOrder) {
    SCR_EFFECT = 0;
    XScrSprite one, two;
    ASSERT_EQ(XScrSprite::m_byScrSprNum, 2);
    XScrSprite* sprites[2] = {&one, &two};
    XScrSprite& first = *sprites[GetParam().first - 1];
    XScrSprite& second = *sprites[2 - GetParam().first];
    EXPECT_EQ(first.GetScrSprID(), GetParam().first);
    Capture(one);
    Capture(two);

    for (int loss = 0; loss < 2; ++loss) {
        Held oldFirst(first), oldSecond(second);
        XScrSprite::m_byReloadID = XScrSprite::m_byScrSprNum;
        Capture(first);
        EXPECT_EQ(XScrSprite::m_byReloadID, 1) << "loss " << loss;
        EXPECT_NE(first.GetRTT().getTexture(), oldFirst.m_pTexture) << "rebuilt, loss " << loss;
        EXPECT_EQ(second.GetRTT().getTexture(), oldSecond.m_pTexture) << "not yet, loss " << loss;
        EXPECT_EQ(first.getTexture(), first.GetRTT().getTexture());

        eng::Texture2D* rebuilt = first.GetRTT().getTexture();
        Capture(first);
        EXPECT_EQ(first.GetRTT().getTexture(), rebuilt) << "once per loss";
        EXPECT_EQ(XScrSprite::m_byReloadID, 1);

        Capture(second);
        EXPECT_EQ(XScrSprite::m_byReloadID, 0) << "loss " << loss;
        EXPECT_NE(second.GetRTT().getTexture(), oldSecond.m_pTexture) << "loss " << loss;
        EXPECT_EQ(second.GetRTTState(), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, Rebuild,
                         testing::Values(OrderCase{"TwoThenOne", 2}, OrderCase{"OneThenTwo", 1}),
                         [](const testing::TestParamInfo<OrderCase>& i) { return i.param.name; });

TEST_F(ScreenSprite, ConstructionShowsTheBackBufferCopyAtTheScreenCentre) {
    const uint8_t before = XScrSprite::m_byScrSprNum;
    {
        XScrSprite screen;
        EXPECT_EQ(XScrSprite::m_byScrSprNum, before + 1);
        EXPECT_EQ(screen.GetScrSprID(), before + 1);
        EXPECT_EQ(screen.GetRTTState(), 0);
        EXPECT_FLOAT_EQ(fScrScale, 10.0f);
        EXPECT_FLOAT_EQ(screen.getScaleX(), 10.0f);
        EXPECT_FLOAT_EQ(screen.getScaleY(), -10.0f);
        EXPECT_EQ(screen.getPosition(), eng::Vec2(400, 300));
        EXPECT_EQ(screen.getTexture(), &screen.GetScrTex());
        EXPECT_EQ(screen.GetScrTex().getContentSize(), eng::Size(80, 60));
    }
    EXPECT_EQ(XScrSprite::m_byScrSprNum, before);
}

}  // namespace
