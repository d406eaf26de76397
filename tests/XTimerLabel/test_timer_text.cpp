// The timer label's four formats as the label shows them, the format refused
// out of range, and the label's own settings carried onto every clock text.
#include <gtest/gtest.h>

#include <string>

#include "TimerStage.h"
#include "XUI/XFont/XRenderString.h"

namespace xtest {
namespace {

using TimerText = TimerStage;

TEST_F(TimerText, EachFormatWritesItsText) {
    // The seconds are text because they are pasted into the Lua chunk. Format 1 never carries into
    // hours (6000 s is 100:00), format 2 drops what is below its two units (3700 s is 1h1m,
    // without the 40 s), and format 3 leaves the hours out below 3600 s.
    const struct {
        int format;
        const char* seconds;
        const char* text;
    } cases[] = {
        {0, "90", "90"},          {0, "4294967295", "2147483647"},
        {1, "90", "01:30"},       {1, "6000", "100:00"},
        {2, "90061", ">1d"},      {2, "3700", "1h1m"},
        {2, "61", "1m1s"},        {2, "59", "0m59s"},
        {3, "3661", "01:01:01"},  {3, "61", "01:01"},
        {3, "360000", "100:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The format goes first, since setting it alone does not rewrite a text already shown.
        run("timer:setFormat(" + std::to_string(c.format) + ") timer:setTimer(" + c.seconds + ")");
        EXPECT_EQ(Text(), c.text);
    }
}

TEST_F(TimerText, ACountDownBeyondAnIntStaysAtItsLargestValue) {
    run("timer:setFormat(0) timer:setTimer(4294967295)");
    Pass(1000);
    Tick();
    Pass(1000);
    Tick();
    // Two seconds off 4294967295 still leave far more than an int holds, so the text stays
    // clamped.
    EXPECT_EQ(Text(), "2147483647");
    EXPECT_EQ(Hits("out"), 0);
}

TEST_F(TimerText, ACountUpStartsAtTheZeroTextOfItsFormat) {
    const char* const zero[] = {"0", "00:00", "0m0s", "00:00"};
    for (int format = 0; format < 4; ++format) {
        SCOPED_TRACE(format);
        run("timer:setFormat(" + std::to_string(format) + ") timer:startTimer()");
        EXPECT_EQ(Text(), zero[format]);
    }
}

TEST_F(TimerText, AFormatOutOfRangeIsIgnoredAndANewOneWaitsForTheNextSecond) {
    run("timer:setFormat(2) timer:setFormat(7) timer:setTimer(61)");
    EXPECT_EQ(m_pTimer->m_byFormat, 2);
    EXPECT_EQ(Text(), "1m1s");
    run("timer:setFormat(0)");
    Pass(400);
    Tick();
    EXPECT_EQ(Text(), "1m1s");
    Pass(700);
    // A tick measures from the time of the tick before, here 0.4 s after the start: 61 - 0.4
    // leaves 60.6, shown as 60. The first tick still measured 61, so the old text stayed.
    Tick();
    EXPECT_EQ(Text(), "60");
}

TEST_F(TimerText, TheLabelsSettingsShapeEveryClockText) {
    run("timer:setFormat(0) timer:setTimer(5)");
    ASSERT_NE(m_pTimer->m_pRenderString, nullptr);
    uint16_t w = 0, h = 0, bigW = 0, bigH = 0;
    m_pTimer->m_pRenderString->GetSize(w, h);
    // The same 5 is set again so that the text is rebuilt with the new settings and only the font
    // size can explain the growth.
    run("timer:setFontSize(30) timer:setHorizontalAlignment(0) timer:setTimer(5)");
    m_pTimer->m_pRenderString->GetSize(bigW, bigH);
    EXPECT_GT(bigH, h);
    EXPECT_GT(bigW, w);
    EXPECT_FLOAT_EQ(m_pTimer->m_fTextX, 0.0f);
    run("timer:setText('ab')");  // the label's functions apply
    EXPECT_EQ(Text(), "ab");
}

}  // namespace
}  // namespace xtest
