// The plain bar: the band layout from its setters, the band and fraction a
// value gives, and what the headless GL shows of it: the band below drawn
// full, the band holding the value over it, 195 on every value of 0.
#include <gtest/gtest.h>

#include "ProssBarStage.h"

namespace xtest {
namespace {

using ProssBarBands = ProssBarStage;

// Feeds values to a bar and checks the band and fraction they give, then the pixels of the next
// frame. The layout setters divide the maximum by the number of bands to get the value of one
// band, and CalPross splits a value by that into a band index and the part of the band that is
// filled. A frame draws the band below in full with the current one over it. The layout has to be
// set before a value is given, or there is nothing to divide by.
TEST_F(ProssBarBands, OneBandOfHundredShowsHalfFullAndEmptyAnd195OnEveryZero) {
    XProssBar* bar = Bar();
    ASSERT_NE(bar, nullptr);
    bar->InitPross(1, 100);
    struct Case {
        uint32_t value;
        std::string row;
        int ends;  // 195 raised by this value
    };
    // The value 0 comes twice because 195 is raised for the value itself, not for a change to it.
    const Case cases[] = {{50, Cols(20, '0'), 0}, {100, Cols(40, '0'), 0}, {0, Cols(0, '0'), 1}, {0, Cols(0, '0'), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        run("hits['end'] = 0");
        bar->CalPross(c.value);
        // Read before the frame is drawn: CalPross raises 195 itself.
        EXPECT_EQ(Hits("end"), c.ends);
        Frame();
        EXPECT_EQ(Row(), c.row);
        EXPECT_EQ(Hits("add"), 0);
    }
}

TEST_F(ProssBarBands, FiveBandsStackTheBandHoldingTheValueOverTheOneBelow) {
    XProssBar* bar = Bar(XProssBar::STYLE_LEFT, 5);
    ASSERT_NE(bar, nullptr);
    bar->InitPross(5, 500);
    EXPECT_EQ(bar->m_dwPerValue, 100u);
    struct Case {
        uint32_t value;
        uint8_t index;
        float per;
        std::string row;
    };
    // 230 is two full bands of 100 and 30 more, so band 2 covers 0.3 * 40 = 12 columns over band
    // 1. An exact multiple belongs to the band it fills: 200 is band 1 full, not band 2 empty.
    const Case cases[] = {
        {230, 2, 0.3f, Cols(12, '2', '1')}, {200, 1, 1.0f, Cols(40, '1')}, {50, 0, 0.5f, Cols(20, '0')},
        {500, 4, 1.0f, Cols(40, '4')},      {730, 4, 0.3f, Cols(12, '4', '3')},  // above the maximum: the last band
        {1000, 4, 1.0f, Cols(40, '4')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        bar->CalPross(c.value);
        EXPECT_EQ(bar->m_byIndex, c.index);
        EXPECT_FLOAT_EQ(bar->m_fPer, c.per);
        // The pictures are 20 wide and the bar 40.
        EXPECT_FLOAT_EQ(bar->m_fBarScaleX, 2.0f);
        Frame();
        EXPECT_EQ(Row(), c.row);
        // The drawn fraction reaches the new value within a single frame; the plain bar doesn't
        // glide towards it.
        EXPECT_FLOAT_EQ(bar->m_fDrawPer, c.per);
    }
}

TEST_F(ProssBarBands, AValueOf256BandsOrMoreStaysInTheLastBand) {
    XProssBar* bar = Bar(XProssBar::STYLE_LEFT, 5);
    ASSERT_NE(bar, nullptr);
    bar->InitPross(5, 50);  // bands of 10
    // 257 bands and a half: cut to a byte first, the index would be band 1.
    const std::pair<uint32_t, uint8_t> cases[] = {{2575, 4}, {2560, 4}, {2565, 4}, {0xFFFFFFFFu, 4}, {15, 1}};
    for (const auto& [value, index] : cases) {
        SCOPED_TRACE(value);
        bar->CalPross(value);
        EXPECT_EQ(bar->m_byIndex, index);
    }
    // Set again because the last case left the bar in band 1. The remainder of 5 out of 10 fills
    // 20 of the 40 columns.
    bar->CalPross(2575);
    Frame();
    EXPECT_EQ(Row(), Cols(20, '4', '3'));
}

TEST_F(ProssBarBands, TheLayoutSettersCountAZeroMaximumAsOneAndMoreThanTenBandsAsTen) {
    struct Case {
        const char* what;
        void (*set)(XProssBar&);
        uint32_t maximum, per;
        uint8_t bands;
    };
    // The value of one band is a whole-number division: a maximum of 0 counts as 1, and 1 / 3
    // gives 0. With no bands it is 0 as well, with no division by zero.
    const Case cases[] = {
        {"InitPross(4, 1000)", [](XProssBar& b) { b.InitPross(4, 1000); }, 1000, 250, 4},
        {"InitPross(12, 1000)", [](XProssBar& b) { b.InitPross(12, 1000); }, 1000, 100, 10},
        {"InitPross(3, 0)", [](XProssBar& b) { b.InitPross(3, 0); }, 1, 0, 3},
        {"InitPross(0, 90)", [](XProssBar& b) { b.InitPross(0, 90); }, 90, 0, 0},
        {"SetMaxValue(700) without bands", [](XProssBar& b) { b.SetMaxValue(700); }, 700, 0, 0},
        {"SetMaxNum(7) of no maximum", [](XProssBar& b) { b.SetMaxNum(7); }, 1, 0, 7},
        {"SetMaxValue(700) of 2 bands", [](XProssBar& b) {
             b.InitPross(2, 10);
             // Divides the new maximum among the bands already there: 700 / 2 = 350.
             b.SetMaxValue(700);
         }, 700, 350, 2},
        {"SetMaxNum(4) of 1000", [](XProssBar& b) {
             b.InitPross(2, 1000);
             // Keeps the maximum and divides it anew: 1000 / 4 = 250.
             b.SetMaxNum(4);
         }, 1000, 250, 4},
        {"SetMaxNum(0)", [](XProssBar& b) {
             b.InitPross(2, 1000);
             // A count of 0 is ignored here and the two bands stay, whereas InitPross and
             // CalMuilPross store it.
             b.SetMaxNum(0);
         }, 1000, 500, 2},
        {"CalMuilPross(5, 0, 200)", [](XProssBar& b) { b.CalMuilPross(5, 0, 200); }, 1, 0, 10},
        {"CalMuilPross(5, 60, 0)", [](XProssBar& b) { b.CalMuilPross(5, 60, 0); }, 60, 0, 0},
        {"CalMuilPross(45, 90, 3)", [](XProssBar& b) { b.CalMuilPross(45, 90, 3); }, 90, 30, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bar for each case, so no layout carries over. It has one picture whatever the band
        // count, as the layout doesn't depend on the pictures.
        XProssBar* bar = Bar();
        ASSERT_NE(bar, nullptr);
        c.set(*bar);
        EXPECT_EQ(bar->m_dwMaxValue, c.maximum);
        EXPECT_EQ(bar->m_dwPerValue, c.per);
        EXPECT_EQ(bar->m_byBarCount, c.bands);
        bar->Cleanup();
    }
}

TEST_F(ProssBarBands, WithoutABandValueCalProssOnlyStoresTheValue) {
    XProssBar* bar = Bar();
    ASSERT_NE(bar, nullptr);
    bar->SetMaxValue(100);  // no bands: only the maximum
    // Gives 40 before 0, so that the stored 0 is seen to have replaced something.
    bar->CalPross(40);
    bar->CalPross(0);
    EXPECT_EQ(bar->m_dwValue, 0u);
    EXPECT_EQ(Hits("end"), 0) << "no 195 without a band value";
    // The fraction keeps its full starting value, as neither call got as far as working it out.
    EXPECT_FLOAT_EQ(bar->m_fPer, 1.0f);
    Frame();
    EXPECT_EQ(Row(), Cols(0, '0')) << "no bands, nothing drawn";
    // CalMuilPross lays the bands out first.
    bar->CalMuilPross(30, 100, 1);
    EXPECT_FLOAT_EQ(bar->m_fPer, 0.3f);
    Frame();
    EXPECT_EQ(Row(), Cols(12, '0'));
}

TEST_F(ProssBarBands, AStyleOneBarHoldsItsRightEdge) {
    XProssBar* bar = Bar(XProssBar::STYLE_RIGHT, 2);
    ASSERT_NE(bar, nullptr);
    // Bar sets the style before it adds the pictures, so they are placed from the right edge, at
    // offset 40.
    EXPECT_EQ(bar->m_fBarOffX, kW);
    bar->InitPross(2, 200);
    // The filled part sits on the right: 150 is half of band 1 over a full band 0, so the left 20
    // columns show band 0. For 10, the last 4 columns are lit.
    const std::pair<uint32_t, std::string> cases[] = {
        {100, Cols(40, '0')}, {50, Cols(20, '.', '0')}, {150, Cols(20, '0', '1')}, {10, Cols(36, '.', '0')}};
    for (const auto& [value, row] : cases) {
        SCOPED_TRACE(value);
        bar->CalPross(value);
        Frame();
        EXPECT_EQ(Row(), row);
    }
    // A style set later keeps the pictures already there where they are.
    bar->SetStyle(XProssBar::STYLE_LEFT);
    // An unknown style is ignored and leaves the one set before.
    bar->SetStyle(7);
    EXPECT_EQ(bar->m_byStyle, XProssBar::STYLE_LEFT);
    Frame();
    // The same row as for the last value, 10, although the style now says left.
    EXPECT_EQ(Row(), Cols(36, '.', '0'));
}

}  // namespace
}  // namespace xtest
