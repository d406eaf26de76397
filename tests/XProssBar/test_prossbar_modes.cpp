// The animated modes, one step per draw: the damage trail (a white block over
// the lost part for 8 draws, then 30 % shrinks), the linear and eased fills
// with 195 on arrival, and the full cycles of DynAddNum with 194 each.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ProssBarStage.h"
#include "platform/ScriptedRandom.h"

namespace xtest {
namespace {

// Puts a bar into a mode at rest, then steps it draw by draw. Settled gives the starting point,
// Drawn collects the fraction after each draw, and ExpectFractions compares the list. The stage's
// Row reads the drawn columns back as characters, and Hits counts the events heard, "end" for 195
// and "add" for 194.
class ProssBarModes : public ProssBarStage {
protected:
    // A bar of one band of 100 in `mode`, drawn once at `value`.
    XProssBar* Settled(uint8_t mode, uint32_t value, uint8_t style = XProssBar::STYLE_LEFT) {
        XProssBar* bar = Bar(style);
        if (!bar) return nullptr;
        bar->InitPross(1, 100);
        bar->SetDynEnabled(mode);
        bar->CalPross(value);
        // Twelve draws outlast a linear fill, which needs seven, so a test starts from a bar that
        // no longer moves.
        Frames(12);
        // Reaching the value, or setting it to 0, may already have raised 195. Clearing the count
        // lets the tests expect exact numbers.
        run("hits['end'] = 0");
        return bar;
    }
    // The fractions the next `n` draws show.
    std::vector<float> Drawn(XProssBar& bar, int n) {
        std::vector<float> shown;
        for (int i = 0; i < n; ++i) {
            Frame();
            shown.push_back(bar.m_fDrawPer);
        }
        return shown;
    }
    static void ExpectFractions(const std::vector<float>& got, const std::vector<float>& want) {
        // A fatal failure only leaves this helper, but that is enough to keep the loop from
        // indexing past the shorter list.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "draw " << i + 1;
    }
};

TEST_F(ProssBarModes, ADropFlashesWhiteOverTheLostPartForEightDrawsThenShrinksByThirtyPercent) {
    struct Case {
        uint8_t style;
        std::string flashed, kept;  // the row under the flash, and the first draw after it
    };
    // Of 40 columns, 50 % keeps 20 in the band's colour, the lost 30 % takes 12 for the flash, and
    // 8 stay empty. The right style is the mirror image. The first row after the flash still has
    // the old 80 %, 32 columns.
    const Case cases[] = {
        {XProssBar::STYLE_LEFT, Cols(20, '0', '+').substr(0, 32) + std::string(8, '.'), Cols(32, '0')},
        {XProssBar::STYLE_RIGHT, std::string(8, '.') + std::string(12, '+') + std::string(20, '0'),
         Cols(8, '.', '0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        XProssBar* bar = Settled(XProssBar::DYN_TRAIL, 80, c.style);
        ASSERT_NE(bar, nullptr);
        bar->CalPross(50);
        // The lost part covers columns 20 to 31 in the left style and 8 to 19 in the right one.
        const int column = c.style == XProssBar::STYLE_LEFT ? 25 : 14;  // inside the lost part
        // The alpha falls by 31 a draw, from 224 down to 7, while the drawn fraction stays at the
        // old 0.8.
        for (int level : {224, 193, 162, 131, 100, 69, 38, 7}) {
            Frame();
            EXPECT_EQ(bar->m_byFlash, level);
            EXPECT_FLOAT_EQ(bar->m_fDrawPer, 0.8f);
            if (level > 8) {  // 7 is too faint to tell
                EXPECT_EQ(Row(), c.flashed) << "level " << level;
            }
            // White over the red band by the level's alpha.
            const eng::Color4B p = Pixel(int(kX) + column, int(kY + kH / 2));
            // Red is full in both the band and the white block, so only green shows the blend: it
            // rises from 0 to about the alpha.
            EXPECT_NEAR(p.r, 255, 2);
            EXPECT_NEAR(p.g, level, 3) << "level " << level;
        }
        Frame();
        EXPECT_EQ(Row(), c.kept) << "the flash is over, the bar not shrunk yet";
        // Each step takes 30 % of the remaining gap in whole points, but at least one: 80 - 50 =
        // 30 gives 9 and so 71, then 21 gives 6 and so 65. From a gap of 3 the product truncates
        // to 0 and the step is held at one point.
        ExpectFractions(Drawn(*bar, 12), {0.71f, 0.65f, 0.61f, 0.58f, 0.56f, 0.55f, 0.54f, 0.53f, 0.52f, 0.51f,
                                          0.50f, 0.50f});
        EXPECT_EQ(Row(), c.style == XProssBar::STYLE_LEFT ? Cols(20, '0') : Cols(20, '.', '0'));
        bar->Cleanup();
    }
}

TEST_F(ProssBarModes, ARiseShowsAtOnceWithoutABlock) {
    XProssBar* bar = Settled(XProssBar::DYN_TRAIL, 50);
    ASSERT_NE(bar, nullptr);
    bar->CalPross(80);
    // Nine draws cover the eight a flash would last and the one after it.
    for (int i = 0; i < 9; ++i) {
        Frame();
        EXPECT_EQ(Row(), Cols(32, '0')) << "draw " << i + 1;
        EXPECT_FLOAT_EQ(bar->m_fDrawPer, 0.8f);
    }
}

TEST_F(ProssBarModes, ATrailBehindTheBandsStartBumpsOneToFivePercentOverTheValue) {
    XProssBar* bar = Bar(XProssBar::STYLE_LEFT, 3);
    ASSERT_NE(bar, nullptr);
    bar->InitPross(3, 300);
    bar->SetDynEnabled(XProssBar::DYN_TRAIL);
    bar->CalPross(220);
    Frames(12);
    // The script fixes the random number, so the bump is known: 50 + 3 points gives 0.53. Counting
    // the numbers drawn shows that one drop takes a single bump, however many draws follow.
    plat::ScriptedRandom script{7};  // 7 % 5 + 1: three points
    plat::ScopedRandom scope(script);
    bar->CalPross(150);  // band 1 at 0.5, the trail in band 2 at 0.2
    Frame();
    EXPECT_FLOAT_EQ(bar->m_fDrawPer, 0.53f);
    EXPECT_EQ(script.drawCount(), 1u);
    Frame();
    EXPECT_FLOAT_EQ(bar->m_fDrawPer, 0.5f) << "the trail fell below the value: the value shows";
    Frames(8);  // the flash over the bump
    EXPECT_EQ(script.drawCount(), 1u);
    // Band 1 fills half the width, and the full band 0 shows behind the rest.
    EXPECT_EQ(Row(), Cols(20, '1', '0'));
}

TEST_F(ProssBarModes, TheLinearFillAddsFifteenPercentOfTheValueAndArrivesWith195) {
    XProssBar* bar = Settled(XProssBar::DYN_LINEAR, 0);
    ASSERT_NE(bar, nullptr);
    bar->CalPross(100);
    EXPECT_EQ(bar->m_dwDynValue, 0u) << "from the old value";
    const std::vector<float> want = {0.15f, 0.30f, 0.45f, 0.60f, 0.75f, 0.90f};
    for (size_t i = 0; i < want.size(); ++i) {
        Frame();
        EXPECT_FLOAT_EQ(bar->m_fDrawPer, want[i]);
        // Adding 0.5 before the cast rounds to the nearest column, so a product just under a whole
        // number, such as 0.15 * 40, still counts as 6.
        EXPECT_EQ(Row(), Cols(int(want[i] * 40 + 0.5f), '0'));
        EXPECT_EQ(Hits("end"), 0);
    }
    // Six steps of 15 make 90, and the seventh would pass 100, so it is held at the value and
    // raises the event. The fraction of that draw is taken by modulo and shows an empty row; the
    // next draws show the full band.
    Frame();
    EXPECT_EQ(Hits("end"), 1) << "the 7th draw arrives";
    EXPECT_FLOAT_EQ(bar->m_fDrawPer, 0.0f) << "100 mod 100";
    EXPECT_EQ(Row(), Cols(0, '0'));
    ExpectFractions(Drawn(*bar, 3), {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(Hits("end"), 1);
}

TEST_F(ProssBarModes, TheEasedFillStopsWhereItsStepTruncatesToZeroWithout195) {
    XProssBar* bar = Settled(XProssBar::DYN_EASE, 0);
    ASSERT_NE(bar, nullptr);
    bar->CalPross(100);
    float last = 0.0f;
    int draws = 0;
    // The limit of 100 draws ends the loop if the fraction never reaches 1.
    while (bar->m_fDrawPer < 1.0f && draws < 100) {
        Frame();
        ++draws;
        if (bar->m_fDrawPer < 1.0f) {
            EXPECT_GT(bar->m_fDrawPer, last) << "draw " << draws;
        }
        last = bar->m_fDrawPer;
    }
    // The step is 15 % of the remaining gap, truncated: 15, 12, 10, 9 and so on, 94 points after
    // 21 steps. The 22nd draw has a step of 0 and shows the value itself, while the running value
    // stays at 94, never equal to it, so no 195 comes.
    EXPECT_EQ(draws, 22) << "21 steps, the last of one point";
    EXPECT_EQ(bar->m_dwDynValue, 94u) << "6 * 0.15 truncates to 0";
    ExpectFractions(Drawn(*bar, 3), {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(Hits("end"), 0);
    EXPECT_EQ(Row(), Cols(40, '0'));
}

TEST_F(ProssBarModes, DynAddNumRunsItsFullCyclesWith194EachThenFillsFromZero) {
    for (uint8_t mode : {XProssBar::DYN_EASE, XProssBar::DYN_LINEAR}) {
        SCOPED_TRACE(int(mode));
        XProssBar* bar = Settled(mode, 0);
        ASSERT_NE(bar, nullptr);
        bar->DynAddNum(2);
        EXPECT_FLOAT_EQ(bar->m_fAddPer, 0.0f) << "the band fraction of 0";
        bar->CalPross(60);
        EXPECT_EQ(bar->m_dwDynValue, 0u) << "cycles pending: from 0";
        for (int cycle = 1; cycle <= 2; ++cycle) {
            const std::vector<float> shown = Drawn(*bar, 33);
            // With 0.03 a draw, 33 draws reach 0.99 and the 34th is held at 1.0 and ends the
            // cycle. The small tolerance allows for the rounding of 33 float additions.
            EXPECT_NEAR(shown.back(), 0.99f, 0.0001f);
            EXPECT_EQ(Hits("add"), cycle - 1);
            Frame();
            EXPECT_FLOAT_EQ(bar->m_fDrawPer, 1.0f);
            EXPECT_EQ(Row(), Cols(40, '0'));
            EXPECT_EQ(Hits("add"), cycle);
        }
        EXPECT_EQ(bar->m_dwAddNum, 0u);
        Frame();
        EXPECT_FLOAT_EQ(bar->m_fDrawPer, 0.09f) << "60 * 0.15 of 0 or of the whole gap";
        // The linear fill needs seven draws of 9 points at most, and the eased one stops after 18,
        // so 30 more draws are enough for both.
        Frames(30);
        // The linear fill arrives; the eased one stops where 6 * 0.15 truncates.
        EXPECT_EQ(Hits("end"), mode == XProssBar::DYN_LINEAR ? 1 : 0);
        EXPECT_EQ(bar->m_dwDynValue, mode == XProssBar::DYN_LINEAR ? 60u : 54u);
        EXPECT_EQ(Row(), Cols(24, '0'));
        EXPECT_EQ(Hits("add"), 2);
        bar->Cleanup();
    }
}

TEST_F(ProssBarModes, ResetAddInfoEndsEveryAnimationAtOnce) {
    XProssBar* bar = Settled(XProssBar::DYN_LINEAR, 0);
    ASSERT_NE(bar, nullptr);
    bar->DynAddNum(3);
    bar->CalPross(40);
    // Five draws stop inside the first of the three cycles, so the reset has to drop a running
    // cycle as well as the waiting ones.
    Frames(5);
    bar->ResetAddInfo();
    EXPECT_EQ(bar->m_dwAddNum, 0u);
    EXPECT_EQ(bar->m_dwDynValue, 40u);
    EXPECT_FLOAT_EQ(bar->m_fAddPer, 0.4f);
    Frame();
    EXPECT_EQ(Row(), Cols(16, '0'));
    EXPECT_EQ(Hits("add") + Hits("end"), 0);
}

TEST_F(ProssBarModes, SpeedsFromScriptsNeverGiveAFractionThatIsNoNumber) {
    struct Case {
        float trail, cycle;
        uint32_t cycles;
    };
    // The rows with a cycle put the second speed to use, and those without go straight to the fill
    // with the first.
    const Case cases[] = {{NAN, NAN, 1}, {INFINITY, -INFINITY, 1}, {1e30f, 1e30f, 0}, {-3.0f, 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.trail << " " << c.cycle);
        XProssBar* bar = Settled(XProssBar::DYN_EASE, 10);
        ASSERT_NE(bar, nullptr);
        bar->SetDynAddSpeed(c.trail, c.cycle);
        bar->DynAddNum(c.cycles);
        // The largest 32-bit value makes the gap as wide as it can be, so the product of gap and
        // speed is tested at its extreme too.
        bar->CalPross(0xFFFFFFFFu);
        for (int i = 0; i < 5; ++i) {
            Frame();
            EXPECT_FALSE(std::isnan(bar->m_fDrawPer));
            EXPECT_LE(bar->m_dwDynValue, bar->m_dwValue);
        }
        bar->Cleanup();
    }
}

}  // namespace
}  // namespace xtest
