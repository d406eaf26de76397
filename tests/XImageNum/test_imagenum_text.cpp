// What the image number shows: digits of a text (any other character as 9)
// and its size, the digit sets and their loading, the bounded texts, and the
// digits drawn left to right with the extra space.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "ImageNumStage.h"
#include "support/LogCapture.h"

namespace xtest {
namespace {

using ImageNumText = ImageNumStage;

// The shown digits and the stored value are worked out separately: "12a" shows 129 but counts as
// 12, and "x" shows 9 but counts as 0.
TEST_F(ImageNumText, ATextShowsItsDigitsAnyOtherCharacterAsNineAndSizesTheWindow) {
    XImageNum* number = Loaded();
    ASSERT_NE(number, nullptr);
    struct Case {
        const char* text;
        const char* shown;
        int value;
        float w, h;
    };
    // The expected sizes follow from the pictures: a 9 alone is 5 wide and 7 high, so in "12a" the
    // 1 and the 2 together take the other 6 of the 11.
    const Case cases[] = {
        {"12a", "129", 12, 11, 7},
        {"7", "7", 7, 3, 5},
        {"x", "9", 0, 5, 7},
        {"1234567890123", "1234567890", 1234567890, 32, 7},  // cut after 10
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(number->SetStr(c.text, false)) << "always false";
        EXPECT_EQ(Shown(*number), c.shown) << c.text;
        EXPECT_EQ(number->m_nCurNum, c.value) << c.text;
        EXPECT_EQ(number->GetNum(), c.value) << c.text;
        EXPECT_EQ(number->m_fW, c.w) << c.text;
        EXPECT_EQ(number->m_fH, c.h) << c.text;
    }
    // Both calls must leave the ten digits of the last case above standing, so they depend on that
    // case coming last.
    EXPECT_FALSE(number->SetStrChange("", false, false));
    EXPECT_FALSE(number->SetStrChange(nullptr, false, false));
    EXPECT_EQ(Shown(*number), "1234567890") << "an empty text changes nothing";
}

TEST_F(ImageNumText, SetNumWithoutARollIsRefusedOnlyForTheSamePositiveValueOfTheSameSet) {
    ASSERT_TRUE(XImageNum::InitImage(kDigitsName, 0));
    ASSERT_TRUE(XImageNum::InitImage(kDigitsName, 1));
    XImageNum* number = Number();
    ASSERT_NE(number, nullptr);
    struct Case {
        int n;
        unsigned char set;
        bool done;
    };
    // The rows run in order on one number, and each depends on the state the row before left. A
    // repeated 7 is refused until the set changes from 0 to 1, while a repeated 0 is done both
    // times.
    const Case cases[] = {{7, 0, true}, {7, 0, false}, {7, 1, true}, {7, 1, false}, {0, 1, true}, {0, 1, true}};
    for (const Case& c : cases) EXPECT_EQ(number->SetNum(c.n, false, c.set), c.done) << c.n << " set " << int(c.set);
}

TEST_F(ImageNumText, TheLeastIntegerShowsAsTheLargest) {
    XImageNum* number = Loaded();
    ASSERT_NE(number, nullptr);
    // The magnitude of INT_MIN is 2147483648, one more than an int holds, so it is held at
    // INT_MAX.
    EXPECT_TRUE(number->SetNum(INT_MIN, false, 0));
    EXPECT_EQ(Shown(*number), "2147483647");
    EXPECT_EQ(number->GetNum(), INT_MAX);
    // The target is already INT_MAX, yet the call succeeds: the refusal of an unchanged value does
    // not apply when a roll is asked for.
    EXPECT_TRUE(number->SetNum(INT_MIN, true, 0));
    EXPECT_EQ(number->GetNum(), INT_MAX);
}

TEST_F(ImageNumText, SetsOtherThanOneToThreeAreSetZeroAndAnUnloadedSetShowsNothing) {
    // Set 7 lands in the array of set 0, and the last digit, 9, is checked to show that the load
    // ran to its end. SetNum treats 200 the same way.
    ASSERT_TRUE(XImageNum::InitImage(kDigitsName, 7));
    EXPECT_NE(XImageNum::m_apNumSprite[9], nullptr);
    XImageNum* number = Number();
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->SetNum(3, false, 200));
    EXPECT_EQ(Shown(*number), "3");
    // Set 2 is a valid set with nothing loaded, so the call succeeds but leaves no digits and a
    // width of 0. The repeated 3 is not refused because the set differs.
    EXPECT_TRUE(number->SetNum(3, false, 2));
    EXPECT_EQ(Shown(*number), "");
    EXPECT_EQ(number->m_fW, 0.0f);
}

TEST_F(ImageNumText, AMissingFrameEndsTheLoadLoggedAndKeepsTheDigitsBefore) {
    // The capture has to exist before the load, whose failure line it is meant to hold.
    LogCapture log;
    EXPECT_FALSE(XImageNum::InitImage(kMissName, 2));
    EXPECT_TRUE(log.contains("[static bool XImageNum::InitImage(char const*, unsigned char)][5]create faild!"));
    // The load stops at frame 5, so digits 0 to 4 stay usable and those from 5 up remain null.
    for (int d = 0; d < XImageNum::kDigits; ++d)
        EXPECT_EQ(XImageNum::m_apFightAddNumSprite[d] != nullptr, d < 5) << d;
    XImageNum* number = Number();
    ASSERT_NE(number, nullptr);
    // In 46 the 4 is loaded and the 6 is not, so the text ends after one digit and the window is
    // only as wide as the 4.
    EXPECT_TRUE(number->SetNum(46, false, 2));
    EXPECT_EQ(number->m_apDigit[0], XImageNum::m_apFightAddNumSprite[4]);
    EXPECT_EQ(number->m_apDigit[1], nullptr) << "the missing 6 ends the text";
    EXPECT_EQ(number->m_fW, 3.0f);
}

TEST_F(ImageNumText, NamesWithoutRoomForTheirFrameNamesAreRefusedLogged) {
    struct Case {
        std::string name;
        bool done;
    };
    // 25 characters and "0.png" fill the 31-byte name with its terminator.
    const Case cases[] = {{"", false}, {std::string(25, 'a'), false}, {std::string(26, 'a'), false}};
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(XImageNum::InitImage(c.name.c_str(), 0), c.done) << c.name;
        // All three names fail, so the log tells the reasons apart: 25 characters pass the length
        // check and fail for want of a picture, and only 26 are called too long.
        EXPECT_EQ(log.contains("too long"), c.name.size() > 25) << c.name;
    }
    EXPECT_FALSE(XImageNum::InitImage(nullptr, 0));
}

TEST_F(ImageNumText, DigitsAreDrawnLeftToRightWithTheExtraSpace) {
    XImageNum* number = Loaded(10, 10);
    ASSERT_NE(number, nullptr);
    // The extra 2 pixels fall between the digits: the 1 starts at x = 10, column 14 lies in the
    // gap, and the 2 has begun by column 16.
    number->SetOffSetX(2);
    ASSERT_TRUE(number->SetNum(12, false, 0));
    Frame();
    struct Case {
        int x, y;
        int g, r;
        const char* why;
    };
    const Case cases[] = {
        {11, 12, 200, 0, "the 1"}, {14, 12, 0, 0, "the space"}, {16, 12, 0, 200, "the 2"}, {20, 12, 0, 0, "after"},
    };
    for (const Case& c : cases) {
        const eng::Color4B p = Pixel(c.x, c.y);
        // The tolerance of 2 allows for rounding of colours in the drawing.
        EXPECT_NEAR(p.g, c.g, 2) << c.why;
        EXPECT_NEAR(p.r, c.r, 2) << c.why;
    }
}

// Catch lines name the class by its source, not by the build's path.
TEST_F(ImageNumText, ItsCatchLinesNameTheClassSource) {
    EXPECT_STREQ(XImageNum::kSourceFile, "XUI/Control/XImageNum");
}

}  // namespace
}  // namespace xtest
