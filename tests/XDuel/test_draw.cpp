// The map draws what the fight did, read back from the headless view (y from
// the bottom, one design unit a pixel): the brute's death throws it up and
// its shadow, at its ground point, shrinks and fades as it flies; the hero,
// knocked down, gets up blinking at half alpha every other frame.
#include "DuelStage.h"

#include "Role/Animation/XDrawTex.h"
#include "XBase/XScreenGlobals.h"
#include "XCamera/XCamera.h"
#include "engine/2d/SpriteFrameCache.h"
#include "support/ShadowFrame.h"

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
        m_pMapLayer->m_bDraw = true;
    }
    ~DuelDraw() override {
        m_pMapLayer->m_bDraw = false;
        LeaveAll();
        Drain();
        XDrawTex::ClearTable();
        XTableFile::stTblXSpr.Clear();
        if (XRole::m_pShadowSprite) static_cast<XSprite*>(XRole::m_pShadowSprite)->cleanup();
        XRole::m_pShadowSprite = nullptr;
        eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName("shadow.png");
        SCR_H = m_wOldScrH;
    }

    // The shared shadow from the sprite frame "shadow.png": a white 20 x 20 square.
    void WhiteShadow() {
        const std::string png = AddPng("shadow.png", xtest::Picture("size 20 20\nblock 0 0 20 20 255 255 255\n"));
        StartPacks();
        ASSERT_TRUE(xtest::AddShadowFrame(png, 20, 20));
        ASSERT_TRUE(XRole::InitializeShodow("shadow.png"));
    }
    // The role frames' texture: a red 20 x 40 picture of Texture.xls, loaded
    // as the roles that show it take their act sets.
    void RedBodies() {
        const std::string png = AddPng("body.png", xtest::Picture("size 20 40\nblock 0 0 20 40 255 0 0\n"));
        StartPacks();
        const std::string source = "DTD\tSTRING\tWORD\tWORD\tBYTE\nNAM\tszFile\twWidth\twHeight\tbyScale\n"
                                   "RAN\t[0,0]\t[0,65535]\t[0,65535]\t[0,255]\n" +
                                   std::to_string(kBodyTex) + "\t" + png + "\t20\t40\t0\n";
        std::string bytes, error;
        ASSERT_TRUE(xtable::writeTable(source, {}, bytes, error)) << error;
        ASSERT_EQ(XTableFile::stTblXSpr.LoadTableFromMemory(&bytes[0], bytes.size()), 1);
        XDrawTex::m_oapTex[kBodyTex] = new XDrawTex(kBodyTex, 20, 40);
    }
    // The brightest red of the view's pure reds.
    int Reddest() const {
        int red = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 200; ++x) {
                const eng::Color4B pixel = Pixel(x, y);
                if (pixel.g < 16 && pixel.r > red) red = pixel.r;
            }
        return red;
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
    WhiteShadow();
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

class Blink : public DuelDraw {
protected:
    // The reddest pixel and the blink count of each of four frames after the
    // knocked-down hero got up.
    std::vector<std::pair<int, int>> GetUpAndBlink() {
        std::vector<std::pair<int, int>> seen;
        RedBodies();
        XRole* hero = Enter("hero", kHero, 3, 0, 120, true);
        XRole* brute = Enter("brute", kBrute, 9, 1, 900);  // out of sight
        Lua("hero:SetPosition(120, 10, 0) hero:SetMaxHp(1000) hero:SetHp(1000)");
        Drain();
        xtest::LogCapture quiet;  // the effects' frames have no pictures
        Ticks(1);
        EXPECT_GT(Reddest(), 245) << "the hero stands in full";
        XEffect* knock = brute->SpawnEffect(kKnockUp, 255);
        if (!knock) return seen;
        tolua_pushusertype(L, knock, "XEffect");
        lua_setglobal(L, "knock");
        EXPECT_EQ(LuaText("hero:OnHurt(knock)"), "true");
        TicksUntil([&] { return hero->m_byAct == 18; });
        TicksUntil([&] { return hero->m_byAct != 18; });
        EXPECT_GT(hero->m_byBlink, 4) << "invincible after getting up";
        // The hit's after-images would add to the reddest pixel.
        for (XRole::tagAfterImage& img : hero->m_astAfterImg) img.m_byAct = XRole::kNoAct;
        hero->m_byAfterImgCount = 0;
        for (int frame = 0; frame < 4; ++frame) {
            Ticks(1);
            seen.emplace_back(Reddest(), hero->m_byBlink);
        }
        return seen;
    }
};

// Drawn at alpha 127 on the blink's odd counts, in full on the even ones.
TEST_F(Blink, TheKnockedDownHeroGetsUpDimmerEveryOtherFrame) {
    const auto seen = GetUpAndBlink();
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& [red, blink] : seen) {
        SCOPED_TRACE(blink);
        if (blink & 1) {
            EXPECT_LT(red, 160);
            EXPECT_GT(red, 24);
        } else {
            EXPECT_GT(red, 245);
        }
    }
}

// A role's frame drawn at an alpha shows at that alpha: the premultiplied
// picture's colour is scaled by the opacity once, not again by the blend
// (which would show the blink at a quarter, 63 on black).
TEST_F(Blink, TheBlinkShowsTheHeroAtHalf) {
    const auto seen = GetUpAndBlink();
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& [red, blink] : seen) {
        if (blink & 1) {
            EXPECT_NEAR(red, 127, 12) << blink;
        }
    }
}

}  // namespace
