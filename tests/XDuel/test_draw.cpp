// The map draws what the fight did, read back from the headless view (y from
// the bottom, one design unit a pixel): shadows first, each at its role's
// ground point, smaller and fainter as the role flies; here the brute's
// death throws it up and its shadow follows it.
#include "DuelStage.h"

#include "XBase/XScreenGlobals.h"
#include "XCamera/XCamera.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/TextureCache.h"

namespace {

using namespace xtest::duel;

constexpr int kGround = 20;  // the depth both stand at, the shadow's row on the screen

class DuelDraw : public xtest::DuelStage {
protected:
    DuelDraw() : DuelStage(200, 64), m_wOldScrH(SCR_H) {
        SCR_H = 600;  // the shadow is gone at 450
        g_wChannelNum = 0;
        XCamera* camera = XCamera::Instance();
        camera->m_fX = camera->m_fY = camera->m_fShakeX = camera->m_fShakeY = 0;
        const std::string png = AddPng("shadow.png", xtest::Picture("size 20 20\nblock 0 0 20 20 255 255 255\n"));
        StartPacks();
        eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(png.c_str());
        EXPECT_NE(texture, nullptr);
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(
            eng::SpriteFrame::create(texture, eng::Rect(0, 0, 20, 20)), "shadow.png");
        EXPECT_TRUE(XRole::InitializeShodow("shadow.png"));
        m_pMapLayer->m_bDraw = true;
    }
    ~DuelDraw() override {
        m_pMapLayer->m_bDraw = false;
        if (XRole::m_pShadowSprite) static_cast<XSprite*>(XRole::m_pShadowSprite)->cleanup();
        XRole::m_pShadowSprite = nullptr;
        eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName("shadow.png");
        SCR_H = m_wOldScrH;
    }

    // The shadow in the screen row of the ground: its lit width and its
    // brightest grey.
    struct Shade {
        int width = 0;
        int grey = 0;
    };
    Shade ShadowRow() const {
        Shade shade;
        for (int x = 0; x < 200; ++x) {
            const int grey = Pixel(x, kGround).r;
            if (grey > 8) ++shade.width;
            if (grey > shade.grey) shade.grey = grey;
        }
        return shade;
    }

private:
    uint16_t m_wOldScrH;
};

TEST_F(DuelDraw, AThrownBrutesShadowShrinksAndFadesWithItsHeightAndComesBack) {
    XRole* hero = Enter("hero", kHero, 3, 0, -10, true);  // its shadow off the screen
    XRole* brute = Enter("brute", kBrute, 9, 1, 60);
    Lua("brute:SetMaxHp(5) brute:SetHp(5) brute:SetFlipX(true) hero:SetAttPhy(300) hero:SetCriMul(1)"
        " hero:SetPosition(-10, 20, 0) brute:SetPosition(60, 20, 0)");
    xtest::LogCapture quiet;  // the act frames have no pictures of their own
    Ticks(1);
    const Shade ground = ShadowRow();
    EXPECT_NEAR(ground.width, 20, 1);
    EXPECT_GT(ground.grey, 245);
    Send(hero, XRoleCmd::SKILL, 0);
    TicksUntil([&] { return brute->m_fH > 0.0f; }, 60);
    ASSERT_GT(brute->m_fH, 0.0f) << "the death's knock-up";
    float top = 0;
    Shade highest;
    TicksUntil([&] {
        if (brute->m_fH > top) {
            top = brute->m_fH;
            highest = ShadowRow();
        }
        return brute->m_fH == 0.0f;
    });
    ASSERT_GT(top, 20.0f);
    const float k = 1.0f - top / 450.0f;
    EXPECT_NEAR(highest.width, 20 * k, 1.5f) << "at height " << top;
    EXPECT_NEAR(highest.grey, 255 * k, 12) << "at height " << top;
    EXPECT_LT(highest.width, ground.width);
    const Shade landed = ShadowRow();
    EXPECT_NEAR(landed.width, 20, 1);
    EXPECT_GT(landed.grey, 245);
}

}  // namespace
