// A role's drawing read back from the headless view (y from the bottom): the
// shadow's size and alpha by height, the outline's yellow-white edge, the
// after-image and soul passes through the soul shader.
#include <gtest/gtest.h>

#include "AfterImage.h"
#include "Role/XRole.h"
#include "XAniDraw/AniDrawStage.h"
#include "XBase/XScreenGlobals.h"
#include "XCamera/XCamera.h"
#include "XMap/XMap.h"
#include "engine/2d/SpriteFrameCache.h"
#include "support/ShadowFrame.h"

namespace {

using xtest::rgbNear;

const eng::Color4B kBlack(0, 0, 0, 255), kRed(255, 0, 0, 255);
constexpr int kTolerance = 12;

class RoleDrawPixels : public xtest::AniDrawStage {
protected:
    RoleDrawPixels() : AniDrawStage(200, 64), m_wOldScrH(SCR_H) {
        SCR_H = 600;
        m_stRow.m_wShadow = 1000;
        m_oRole.m_wRoleID = 1;
        m_oRole.m_pRoleT = &m_stRow;
        m_oRole.m_byAct = 0;
        XCamera* camera = XCamera::Instance();
        camera->m_fX = camera->m_fY = camera->m_fShakeX = camera->m_fShakeY = 0;
    }
    ~RoleDrawPixels() override {
        SCR_H = m_wOldScrH;
        if (XRole::m_pShadowSprite) static_cast<XSprite*>(XRole::m_pShadowSprite)->cleanup();
        XRole::m_pShadowSprite = nullptr;
        if (m_bShadowFrame) eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName("shadow.png");
        if (m_pTex) m_pTex->DelRef();
        m_oRole.Reset();
    }

    // The shared shadow, made by InitializeShodow from the sprite frame
    // "shadow.png": a white 20 x 20 square.
    void WhiteShadow() {
        const std::string png = AddPng("shadow.png", xtest::Picture("size 20 20\nblock 0 0 20 20 255 255 255\n"));
        StartPacks();
        ASSERT_TRUE(xtest::AddShadowFrame(png, 20, 20));
        m_bShadowFrame = true;
        ASSERT_TRUE(XRole::InitializeShodow("shadow.png"));
        ASSERT_NE(XRole::m_pShadowSprite, nullptr);
        EXPECT_EQ(XRole::m_pShadowSprite->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        eng::Sprite* made = XRole::m_pShadowSprite;
        EXPECT_TRUE(XRole::InitializeShodow("other.png")) << "made once";
        EXPECT_EQ(XRole::m_pShadowSprite, made);
    }
    // The acts given play animation 21: one frame of a 20 x 10 picture,
    // opaque red on its left half, clear on its right.
    void RedActs(std::initializer_list<uint8_t> acts) {
        const std::string png = AddPng("half.png", xtest::Picture("size 20 10\nblock 0 0 10 10 255 0 0\n"));
        LoadTextures({"3\t" + png + "\t20\t10\t0"});
        StartPacks();
        m_pTex = MakeTex(3, 20, 10);
        MakeAni(21, 1, 3);
        m_pTex->AddRef();
        Drain();
        for (uint8_t act : acts) {
            m_oRole.m_astAct[act].m_wAniID = 21;
            m_oRole.m_astAct[act].OnFrame();
        }
    }
    void DrawFrame(std::function<void()> draw) {
        m_fnDraw = std::move(draw);
        Frame();
    }
    testing::AssertionResult Shows(int x, int y, const eng::Color4B& colour) const {
        return rgbNear(Pixel(x, y), colour, kTolerance) << " at (" << x << ", " << y << ")";
    }

    XRoleT m_stRow{};
    XRole m_oRole;
    XDrawTex* m_pTex = nullptr;
    bool m_bShadowFrame = false;

private:
    uint16_t m_wOldScrH;
};

TEST_F(RoleDrawPixels, TheShadowShrinksAndFadesWithHeightAndIsGoneAt450) {
    WhiteShadow();
    m_oRole.m_fX = 100;
    m_oRole.m_fY = 32;
    struct Case {
        float h;
        int inside;  // a pixel column inside the square, at its grey
        uint8_t grey;
    };
    // k = 1 - h / (300 + 150): the side is 20 k, the alpha 255 k.
    const Case cases[] = {{0, 109, 255}, {225, 104, 127}, {450, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        m_oRole.m_fH = c.h;
        DrawFrame([&] { m_oRole.OnDrawShadow(); });
        EXPECT_TRUE(Shows(c.inside, 32, eng::Color4B(c.grey, c.grey, c.grey, 255)));
        EXPECT_TRUE(Shows(c.inside + 2, 32, kBlack)) << "just outside";
    }
    m_oRole.m_fH = 0;
    m_stRow.m_wShadow = 0;
    DrawFrame([&] { m_oRole.OnDrawShadow(); });
    EXPECT_TRUE(Shows(100, 32, kBlack)) << "no shadow size";
}

TEST_F(RoleDrawPixels, SuperArmourOutlinesTheEdgeInYellowWhite) {
    RedActs({0});
    m_oRole.m_fX = 100;
    m_oRole.m_fY = 4;
    DrawFrame([&] { m_oRole.OnDraw(); });
    EXPECT_TRUE(Shows(98, 8, kRed)) << "no outline without super armour";

    m_oRole.m_astAct[0].m_byHurtBreak = 1;
    DrawFrame([&] { m_oRole.OnDraw(); });
    // Texels 7-9 see a clear one three to their right.
    EXPECT_TRUE(Shows(98, 8, eng::Color4B(255, 255, 102, 255))) << "(1, 1, 0.4)";
    EXPECT_TRUE(Shows(92, 8, kRed)) << "inside the body";
    EXPECT_EQ(m_oRole.m_byStroke, 1);
}

TEST_F(RoleDrawPixels, AfterImagesAndTheSoulDrawThroughTheSoulShader) {
    RedActs({4, 14});
    xtest::OneAfterImage(m_oRole, 50, 4, 4, 254);
    DrawFrame([&] { m_oRole.RG_OnDraw(); });
    const eng::Color4B image = Pixel(45, 8);
    EXPECT_GT(image.b, 200) << "bluish, as the soul shader colours an unhurt image";

    m_oRole.m_byMapKind = XMap::TYPE_IZ;
    m_oRole.m_byLifeState = 7;
    m_oRole.m_byMoveMode = 2;
    m_oRole.m_byAlpha = 255;
    m_oRole.m_fX = 150;
    DrawFrame([&] { m_oRole.OnDrawSoul(); });
    EXPECT_TRUE(rgbNear(Pixel(145, 8), image, kTolerance)) << "the soul: the same colouring at full alpha";
    EXPECT_TRUE(Shows(45, 8, kBlack));
}

TEST_F(RoleDrawPixels, AnAfterImageFadesWithItsAlpha) {
    // The soul shader's colour carries no alpha of its own: the additive blend
    // must weigh it by the entry's alpha, also on a premultiplied picture.
    RedActs({4});
    xtest::OneAfterImage(m_oRole, 50, 4, 4, 254);
    DrawFrame([&] { m_oRole.RG_OnDraw(); });
    const int nearlyOpaque = Pixel(45, 8).b;
    xtest::OneAfterImage(m_oRole, 50, 4, 4, 64);
    DrawFrame([&] { m_oRole.RG_OnDraw(); });
    const int faint = Pixel(45, 8).b;
    EXPECT_GT(nearlyOpaque, 200);
    EXPECT_NEAR(faint, nearlyOpaque * 64 / 254, kTolerance) << "a quarter of the alpha, a quarter of the light";
}

}  // namespace
