// Floating numbers drawn on the headless GL view and read back frame by
// frame: where the glyphs stand, which glyph is which, how they rise, pop and
// fade, the critical label by edition, the supply numbers over a walking role,
// and edition 100's cells and offsets.
#include <cmath>

#include "NumberStage.h"
#include "Role/XRole.h"
#include "engine/gl/RenderStats.h"
#include "support/LogCapture.h"

namespace xtest {
namespace {

// Steps floating numbers tick by tick and compares the pixels of each frame with positions, scales
// and opacities worked out by hand. A test adds its pictures, starts the packs and only then calls
// the loaders, which cut the strips into sprites shared by the numbers made afterwards. OnFrame
// moves a number on by one tick and OnDraw shows it; once NeedRemove is true the test releases it.
// As each strip cell has its own colour, a single pixel tells which glyph stands there and how far
// it has faded.
constexpr int kNormal = 0, kCrit = 2, kSupply = 4;  // the strips' colour sets

// Adds drawing and colour checks to the number stage. The expected colours assume a black
// background unless Over is used to put one layer on another.
class NumberDrawTest : public NumberStage {
protected:
    // Draws the number in a frame; the draw calls it took.
    uint32_t Draw(XMapObj& number) {
        // The counter keeps running from frame to frame, so the number's share is the difference.
        const uint32_t before = eng::RenderStats::getDrawCalls();
        DrawFrame([&number] { number.OnDraw(); });
        return eng::RenderStats::getDrawCalls() - before;
    }
    // The last frame's pixel is the strip's cell at the opacity.
    void ExpectCell(int x, int y, int set, int cell, int alpha, const eng::Color3B& tint = {255, 255, 255}) const {
        // The margin of 3 a channel absorbs the rounding of blending and tinting.
        EXPECT_TRUE(rgbNear(At(x, y), Faded(CellColour(set, cell), alpha, tint), 3))
            << "at " << x << ", " << y << ": cell " << cell << " at " << alpha;
    }
    // `top` at the opacity over `under`.
    static eng::Color4B Over(const eng::Color4B& top, int alpha, const eng::Color4B& under) {
        // For example 250 at 240 over 122 gives (60000 + 1830) / 255 = 242.
        const auto mix = [alpha](int t, int u) { return uint8_t((t * alpha + u * (255 - alpha)) / 255); };
        return eng::Color4B(mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255);
    }
    // The rightmost lit column of a quad whose right edge is at `edge`.
    static int LastColumn(float edge) { return int(std::ceil(edge - 0.5f)) - 1; }
};

TEST_F(NumberDrawTest, ADamageNumberShowsItsSignAndDigitsLeftAlignedRisesAndFadesFromTick21) {
    const std::string strip = AddStrip("num.png", kNormal, 25, 25);
    StartPacks();
    ASSERT_TRUE(XNumEffect::InitByImagePath(strip.c_str()));
    // The quarter in both coordinates keeps edges off the half pixel: rising by 1.5 a tick from
    // 10.25 gives only quarters and three quarters, so rounding is never a tie.
    XNumEffect* number = XNumEffect::Create(-1234, 20.25f, 10.25f);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(Draw(*number), 1u) << "five glyphs in one draw call";
    const LitBox start = Lit();
    EXPECT_EQ(start.left, 20);
    EXPECT_EQ(start.bottom, 10);
    EXPECT_EQ(start.right, 144);
    // The minus sign is cell 2 and a digit d is cell d + 3, which holds for the other strips too.
    const int cells[] = {2, 4, 5, 6, 7};  // the sign, 1, 2, 3, 4
    for (int i = 0; i < 5; ++i) ExpectCell(22 + i * 25, 20, kNormal, cells[i], 240);

    for (int tick = 1; tick <= 35; ++tick) {
        SCOPED_TRACE(tick);
        number->OnFrame();
        // The 35th tick finishes the number, so what follows it is checked after the loop.
        if (tick == 35) break;
        ASSERT_FALSE(number->NeedRemove());
        EXPECT_EQ(Draw(*number), 1u);
        const LitBox box = Lit();
        EXPECT_EQ(box.left, 20);
        EXPECT_EQ(box.bottom, std::lround(10.25f + 1.5f * float(tick)));
        if (tick >= 21) {
            // The last glyph starts 100 to the right and is 25 × 1.2 = 30 wide, so its edge is at
            // 150.25. A column is lit when its centre lies left of the edge, which makes 149 the
            // last one.
            EXPECT_EQ(box.right, LastColumn(20.25f + 100 + 25 * 1.2f)) << "held at 1.2";
        }
        // Full opacity here is 240. From tick 21 on 16 go each tick: 224 first, 16 at tick 34 and
        // nothing at tick 35.
        ExpectCell(22, box.bottom + 2, kNormal, 2, tick <= 20 ? 240 : 240 - 16 * (tick - 20));
    }
    EXPECT_TRUE(number->NeedRemove()) << "gone after its 35th tick";
    EXPECT_FLOAT_EQ(number->m_fRise, 52.5f);
    // Drawing a finished number that has not been released yet is allowed and leaves the frame
    // black.
    Draw(*number);
    EXPECT_TRUE(Lit().empty());
    number->Release();
}

TEST_F(NumberDrawTest, ACriticalNumberStartsHalfItsWidthLeftKeepsItsHeightPopsFourteenTicksAndFadesOverEight) {
    const std::string strip = AddStrip("crit.png", kCrit, 37, 37);
    StartPacks();
    // An empty label path is accepted here and means no label, whereas an empty strip path makes a
    // loader fail.
    ASSERT_TRUE(XNumEffect::InitCritByImagePath(strip.c_str(), ""));
    XCamera::Instance()->m_fX = 400.25f;
    XCamera::Instance()->m_fY = 5;  // a critical number's height is not converted
    XNumEffect* number = XNumEffect::CreateCrit(-77, 500, 20.25f, false);
    ASSERT_NE(number, nullptr);
    // Three glyphs of 37 are 111 wide, and 500 - 55.5 = 444.5. The camera's 400.25 is taken off
    // only at the draw, which puts the left edge at 44.25.
    EXPECT_FLOAT_EQ(number->m_fX, 444.5f);
    EXPECT_EQ(Draw(*number), 1u);
    LitBox box = Lit();
    EXPECT_EQ(box.left, 44);
    EXPECT_EQ(box.bottom, 20);
    ExpectCell(46, 30, kCrit, 2, 240);
    ExpectCell(46 + 37, 30, kCrit, 10, 240);
    ExpectCell(46 + 74, 30, kCrit, 10, 240);

    // The last glyph's scale after each tick: up by 0.2 to 1.6 at tick 3, back to 1 at tick 6,
    // then still until tick 14. At the peak its edge is at 44.25 + 74 + 59.2 = 177.45.
    const float pop[] = {1.2f, 1.4f, 1.6f, 1.4f, 1.2f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    for (int tick = 1; tick <= 22; ++tick) {
        SCOPED_TRACE(tick);
        number->OnFrame();
        if (tick == 22) break;
        ASSERT_FALSE(number->NeedRemove());
        Draw(*number);
        box = Lit();
        // Ticks since the pop ended. Only these raise the number, by 2.5 each, and each takes 30
        // of the opacity, so the 240 are used up at the eighth, tick 22.
        const int fading = std::max(0, tick - 14);
        EXPECT_EQ(box.left, 44);
        EXPECT_EQ(box.bottom, std::lround(20.25f + 2.5f * float(fading)));
        if (tick <= 14) {
            EXPECT_EQ(box.right, LastColumn(44.25f + 74 + 37 * pop[tick - 1]));
        }
        ExpectCell(46, box.bottom + 2, kCrit, 2, 240 - 30 * fading);
    }
    EXPECT_TRUE(number->NeedRemove()) << "popped 14 ticks, faded over 8";
    number->Release();
}

TEST_F(NumberDrawTest, TheCriticalLabelStandsBesideTheGlyphsOutsideEditionsTwoFourAndFive) {
    const std::string strip = AddStrip("crit.png", kCrit, 37, 37);
    const std::string label = AddBlock("label.png", 30, 20, eng::Color4B(250, 250, 250, 255));
    StartPacks();
    ASSERT_TRUE(XNumEffect::InitCritByImagePath(strip.c_str(), label.c_str()));
    EXPECT_FLOAT_EQ(XNumEffect::m_stCritSize.width, 30);
    struct Case {
        uint16_t edition;
        bool label;
    };
    const Case cases[] = {{0, true}, {3, true}, {2, false}, {4, false}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        g_wChannelNum = c.edition;
        // Half of the 111 is 55.5, so this x puts the left edge of the glyphs exactly at 0.
        XNumEffect* number = XNumEffect::CreateCrit(-77, 55.5f, 20.25f, false);  // glyphs from 0
        ASSERT_NE(number, nullptr);
        // The label has a picture of its own and costs a second draw call; the glyphs share one.
        EXPECT_EQ(Draw(*number), c.label ? 2u : 1u);
        // At 3 × (37 − 10) − 30 = 51, over the second glyph.
        const eng::Color4B glyph = Faded(CellColour(kCrit, 10), 240);
        // Inside the label, which would cover 51 to 81, and inside the second glyph, 37 to 74. The
        // blend therefore also shows that the label is drawn over the glyphs.
        const eng::Color4B seen = At(53, 22);
        if (c.label)
            EXPECT_TRUE(rgbNear(seen, Over(eng::Color4B(250, 250, 250, 255), 240, glyph), 3));
        else
            EXPECT_TRUE(rgbNear(seen, glyph, 3));
        // Just left of the label the same glyph must be untouched.
        ExpectCell(49, 22, kCrit, 10, 240);
        EXPECT_EQ(Lit().right, 110);
        number->Release();
    }
}

TEST_F(NumberDrawTest, LoadersRefuseEmptyPathsLogMissingImagesAndKeepTheOldSpritesOnReload) {
    const std::string strip = AddStrip("num.png", kNormal, 25, 25);
    StartPacks();
    ASSERT_TRUE(XNumEffect::InitByImagePath(strip.c_str()));
    // Kept because the reload below puts new sprites in the set, after which the set no longer
    // leads to this one.
    XSprite* const sign = XNumEffect::m_apNumSprite[0];
    EXPECT_FALSE(XNumEffect::InitByImagePath(""));
    EXPECT_FALSE(XNumEffect::InitByImagePath(nullptr));
    EXPECT_EQ(XNumEffect::m_apNumSprite[0], sign) << "an empty path leaves the set";

    // Loading again takes 11 new sprites and gives none back.
    const uint32_t free = FreeSprites();
    ASSERT_TRUE(XNumEffect::InitByImagePath(strip.c_str()));
    EXPECT_EQ(FreeSprites() + 11, free);
    EXPECT_NE(XNumEffect::m_apNumSprite[0], sign);
    sign->cleanup();  // the test's own tidying

    // Has to exist before the failing loads, since it is their messages that are looked for.
    LogCapture log;
    EXPECT_FALSE(XNumEffect::InitSelfByImagePath(Name("none.png").c_str()));
    // The message names the loader and the glyph's index; 0 means that the first glyph already
    // failed.
    EXPECT_TRUE(log.contains("[static bool XNumEffect::InitSelfByImagePath(char const*)][0]create faild!"));
    EXPECT_FALSE(XSupplyNum::InitByImagePath(Name("none.png").c_str()));
    EXPECT_TRUE(log.contains("[static bool XSupplyNum::InitByImagePath(char const*)][0]create faild!"));
    EXPECT_FALSE(XNumEffect::InitCritByImagePath(strip.c_str(), Name("nolabel.png").c_str()));
    EXPECT_TRUE(log.contains("XNumEffect::m_pCritSpr[" + Name("nolabel.png") + "]create faild!"));
    // So a false result does not mean an empty set: index 10 is the last glyph, and it is loaded
    // although the label was missing.
    EXPECT_NE(XNumEffect::m_apCritNumSprite[10], nullptr) << "the glyphs came before the label";
}

TEST_F(NumberDrawTest, ASupplyNumberStaysOverItsWalkingRoleThirtyTicksThenFadesOverTwentyTwo) {
    const std::string strip = AddStrip("supply.png", kSupply, 25, 25);
    const std::string labels = AddLabelSheet("labels.png", 20, 10);
    StartPacks();
    // The frames are cut after the packs are started, as the sheet is read from there as a
    // texture.
    AddLabelFrames(labels, 20, 10);
    ASSERT_TRUE(XSupplyNum::InitByImagePath(strip.c_str()));
    struct Case {
        unsigned char kind;
        eng::Color3B tint;
        int label;  // grey level of the label, 0 without
    };
    // Kind 2 has no label, 0 takes the white HP picture and 1 the grey MP one. The tint colours
    // label and glyphs alike.
    const Case cases[] = {{2, {238, 0, 0}, 0}, {0, {128, 255, 0}, 255}, {1, {55, 202, 232}, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        XRole role;
        role.m_fX = 100.25f;
        role.m_fH = 10;
        role.m_wPlateHeight = 20;
        XSupplyNum* number = XSupplyNum::Create(30, &role, c.kind);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->m_pLabel != nullptr, c.label != 0);
        const float labelW = c.label ? 20 : 0;
        for (int tick = 0; tick <= 52; ++tick) {
            SCOPED_TRACE(tick);
            if (tick) number->OnFrame();
            // Moved after the tick and before the draw, so the number passes only if it reads the
            // role's place when it draws.
            role.m_fX = 100.25f + 2.0f * float(tick);  // it walks on
            if (tick == 52) break;
            ASSERT_FALSE(number->NeedRemove());
            if (tick > 45) continue;  // too faint to read
            Draw(*number);
            // The opacity is full through tick 30, then falls by 12 a tick: 3 are left at tick 51,
            // and the 22nd step would go below zero, which ends the number.
            const int alpha = tick <= 30 ? 255 : 255 - 12 * (tick - 30);
            // 3 glyphs of 12.5 left of the role, 60 up: its height, plate and 30.
            const float x = role.m_fX - 37.5f;
            const LitBox box = Lit();
            EXPECT_EQ(box.left, std::lround(x));
            EXPECT_EQ(box.bottom, 60);
            // Past the tail of what lies before each glyph (drawn at 1.2).
            const int glyph0 = int(std::lround(x + labelW)) + 6;
            ExpectCell(glyph0, 62, kSupply, 2, alpha, c.tint);
            ExpectCell(glyph0 + 25, 62, kSupply, 6, alpha, c.tint);  // 3
            ExpectCell(glyph0 + 50, 62, kSupply, 3, alpha, c.tint);  // 0
            if (c.label) {
                const eng::Color4B grey(uint8_t(c.label), uint8_t(c.label), uint8_t(c.label), 255);
                // The label is the leftmost part, so two columns in from the lit edge is always on
                // it.
                EXPECT_TRUE(rgbNear(At(box.left + 2, 62), Faded(grey, alpha, c.tint), 3));
            }
        }
        EXPECT_TRUE(number->NeedRemove());
        number->Release();
    }
}

TEST_F(NumberDrawTest, ASupplyNumberWhoseRoleWentBackToItsPoolDrawsNothing) {
    const std::string strip = AddStrip("supply.png", kSupply, 25, 25);
    StartPacks();
    ASSERT_TRUE(XSupplyNum::InitByImagePath(strip.c_str()));
    XRole* role = XRole::TakeFromPool();
    ASSERT_NE(role, nullptr);
    role->m_fX = 100;
    XSupplyNum* number = XSupplyNum::Create(7, role, 2);
    ASSERT_NE(number, nullptr);
    Draw(*number);
    // Shows that the number was visible, so that the darkness below can only come from the role's
    // return.
    EXPECT_FALSE(Lit().empty());
    role->Cleanup();
    // The number still holds the role it was made with, and the role's memory may be reused by the
    // pool. It must draw nothing at all, not merely something out of view.
    EXPECT_EQ(Draw(*number), 0u);
    EXPECT_TRUE(Lit().empty());
    number->Release();
}

TEST_F(NumberDrawTest, EditionHundredCutsItsOwnCellsAndLiftsTheGlyphsThirty) {
    // Set before the loaders run, because they choose the cell sizes by edition; the sizes checked
    // below are those the strips are made with.
    g_wChannelNum = 100;
    const std::string normal = AddStrip("num100.png", kNormal, 26, 38);
    const std::string crit = AddStrip("crit100.png", kCrit, 42, 61);
    const std::string supply = AddStrip("supply100.png", kSupply, 17, 21);
    const std::string label = AddBlock("label.png", 30, 20, eng::Color4B(250, 250, 250, 255));
    StartPacks();
    ASSERT_TRUE(XNumEffect::InitByImagePath(normal.c_str()));
    ASSERT_TRUE(XNumEffect::InitCritByImagePath(crit.c_str(), label.c_str()));
    ASSERT_TRUE(XSupplyNum::InitByImagePath(supply.c_str()));
    EXPECT_FLOAT_EQ(XNumEffect::m_fNUM_SIZE_W, 26);
    EXPECT_FLOAT_EQ(XNumEffect::m_fNUM_SIZE_H, 38);
    EXPECT_FLOAT_EQ(XNumEffect::m_fCRIT_SIZE_W, 42);
    EXPECT_FLOAT_EQ(XNumEffect::m_fCRIT_SIZE_H, 61);

    XNumEffect* plain = XNumEffect::Create(-5, 20.25f, 10.25f);
    ASSERT_NE(plain, nullptr);
    Draw(*plain);
    // The 30 of lift put the bottom at 10.25 + 30 = 40.25.
    EXPECT_EQ(Lit().bottom, 40);
    // Before its first tick the last glyph has its plain width, so the edge is at 72.25 and the
    // last lit column is 71.
    EXPECT_EQ(Lit().right, LastColumn(20.25f + 26 + 26));
    ExpectCell(22, 42, kNormal, 2, 240);
    ExpectCell(22 + 26, 42, kNormal, 8, 240);
    plain->Release();

    XNumEffect* critical = XNumEffect::CreateCrit(-5, 100.25f, 20.25f, false);
    ASSERT_NE(critical, nullptr);
    // Two glyphs of 42 make 84, and half of that is taken from 100.25.
    EXPECT_FLOAT_EQ(critical->m_fX, 58.25f);
    EXPECT_EQ(Draw(*critical), 2u) << "the label too";
    EXPECT_EQ(Lit().top, std::lround(50.25f + 61) - 1);
    ExpectCell(60, 55, kCrit, 2, 240);
    // The label at 2 × (42 − 10) − 30 = 34 on, at the height without the lift.
    EXPECT_TRUE(rgbNear(At(58 + 36, 22), Faded(eng::Color4B(250, 250, 250, 255), 240), 3));
    // The label ends at 40.25 and the lifted glyphs begin at 50.25, so the gap between them must
    // be black.
    EXPECT_TRUE(rgbNear(At(58 + 36, 48), eng::Color4B(0, 0, 0, 255), 3));
    critical->Release();

    XRole role;
    role.m_fX = 100.25f;
    XSupplyNum* gain = XSupplyNum::Create(5, &role, 2);
    ASSERT_NE(gain, nullptr);
    Draw(*gain);
    EXPECT_EQ(Lit().left, std::lround(100.25f - 17));  // 2 glyphs of 8.5
    // A supply number has its last glyph at 1.2 from the first draw on: it starts at 100.25 and is
    // 20.4 wide, which makes 120 the last lit column.
    EXPECT_EQ(Lit().right, LastColumn(100.25f - 17 + 17 + 17 * 1.2f));
    gain->Release();
}

}  // namespace
}  // namespace xtest
