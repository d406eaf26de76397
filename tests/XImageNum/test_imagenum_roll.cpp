// The image number's roll on drawn frames: its steps, its one IMAGENUM_OVER,
// a jump that raises nothing, and a roll to 0 that is never announced.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ImageNumStage.h"

namespace xtest {
namespace {

using ImageNumRoll = ImageNumStage;

// With the default share each frame covers 0.4 of what is left, cut to a whole number: 0 to 400,
// then 240 of 600 to 640, 144 of 360 to 784, and 86 (from 86.4) of 216 to 870. Near the end the
// cut would give 0, so a step of 1 keeps the roll moving.
TEST_F(ImageNumRoll, ARollCoversTheShareOfTheRestEachFrameAndIsAnnouncedOnceOnArrival) {
    XImageNum* number = Loaded();
    ASSERT_NE(number, nullptr);
    Count(182, reinterpret_cast<uintptr_t>(number), "over");
    ASSERT_TRUE(number->SetNum(1000, true, 0));
    EXPECT_EQ(number->m_nCurNum, 0);
    std::vector<int> shown;
    // The limit of 40 frames ends the loop if the roll never arrives. The count is checked before
    // each frame because the arriving frame itself raises the event.
    for (int i = 0; i < 40 && number->m_nCurNum != 1000; ++i) {
        EXPECT_EQ(Hits("over"), 0) << "before arrival, at " << number->m_nCurNum;
        Frame();
        shown.push_back(number->m_nCurNum);
    }
    // The comparisons below read the first four and the last two entries, so a shorter list has to
    // end the test here.
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 4), (std::vector<int>{400, 640, 784, 870}));
    EXPECT_EQ(shown.back(), 1000);
    EXPECT_EQ(shown[shown.size() - 1] - shown[shown.size() - 2], 1) << "the last steps are floored to 1";
    EXPECT_EQ(Shown(*number), "1000");
    EXPECT_EQ(Hits("over"), 1);
    // Further frames after arrival must neither raise the event again nor find the number still
    // flagged as rolling.
    Frame();
    Frame();
    EXPECT_EQ(Hits("over"), 1);
    EXPECT_EQ(number->m_byRolling, 0);
}

TEST_F(ImageNumRoll, ANegativeNumberJumpsToItsMagnitudeWithoutAnEvent) {
    XImageNum* number = Loaded();
    ASSERT_NE(number, nullptr);
    Count(182, reinterpret_cast<uintptr_t>(number), "over");
    // Without a roll the shown value and the target are both 25 at once, so the frames below have
    // nothing left to cover.
    EXPECT_TRUE(number->SetNum(-25, false, 0));
    EXPECT_EQ(Shown(*number), "25");
    EXPECT_EQ(number->GetNum(), 25);
    Frame();
    Frame();
    EXPECT_EQ(number->m_nCurNum, 25);
    EXPECT_EQ(Hits("over"), 0);
}

TEST_F(ImageNumRoll, ARollDownToZeroArrivesUnannouncedAndStaysFlagged) {
    XImageNum* number = Loaded();
    ASSERT_NE(number, nullptr);
    Count(182, reinterpret_cast<uintptr_t>(number), "over");
    ASSERT_TRUE(number->SetNum(50, false, 0));
    // False is what SetStr returns here even though the text is taken; the target is now 0 and the
    // roll starts from 50.
    EXPECT_FALSE(number->SetStr("0", true));
    for (int i = 0; i < 40 && number->m_nCurNum != 0; ++i) Frame();
    // One more frame after arrival would catch an event that came late.
    Frame();
    EXPECT_EQ(number->m_nCurNum, 0);
    EXPECT_EQ(Shown(*number), "0");
    EXPECT_EQ(Hits("over"), 0);
    EXPECT_EQ(number->m_byRolling, XImageNum::ROLLING);
}

TEST_F(ImageNumRoll, AHiddenNumberDoesNotRoll) {
    XImageNum* number = Loaded();
    ASSERT_NE(number, nullptr);
    number->ShowWindow(false);
    // The target is accepted while hidden, but the roll advances only when the number is drawn, so
    // the frame leaves it at 0.
    ASSERT_TRUE(number->SetNum(10, true, 0));
    Frame();
    EXPECT_EQ(number->m_nCurNum, 0);
}

TEST_F(ImageNumRoll, TheWidestGapsRollWithoutLeavingThe32BitRange) {
    XImageNum* number = Loaded();
    ASSERT_NE(number, nullptr);
    // The text has 11 characters with its sign, and the cut drops the final 8.
    EXPECT_FALSE(number->SetStr("-2147483648", false));
    EXPECT_EQ(number->m_nCurNum, -214748364) << "cut after 10 characters";
    // The target is written straight into the member so that the shown value stays negative. The
    // gap is then 2147483647 + 214748364 = 2362232011, more than a signed 32-bit difference can
    // hold.
    number->m_nNum = 2147483647;
    for (int i = 0; i < 200 && number->m_nCurNum != number->m_nNum; ++i) Frame();
    EXPECT_EQ(number->m_nCurNum, 2147483647);
    EXPECT_EQ(Shown(*number), "2147483647");
}

// A script's share may be anything: a step past the 32-bit span still moves
// the shown value toward the target (held to the span), NaN moves nothing.
TEST_F(ImageNumRoll, AnyShareFromAScriptStepsWithinThe32BitRange) {
    XImageNum* number = Loaded();
    ASSERT_NE(number, nullptr);
    struct Case {
        float share;
        int target;
        int shown;  // after one drawn frame from 0
    };
    const float kHuge = 1e30f, kInf = std::numeric_limits<float>::infinity();
    // The target is 1000 in each case. A huge share overshoots it and is held at the end of the
    // int range, while NaN and 0 leave the shown 0 alone, without even the least step of 1.
    const Case cases[] = {
        {kHuge, 1000, 2147483647},
        {kInf, 1000, 2147483647},
        {-kHuge, 1000, -214748364},  // the least value, shown cut after 10 characters
        {std::nanf(""), 1000, 0},
        {0.0f, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "share " << c.share << " to " << c.target);
        // The reset has to come first, since it also restores the default share and would undo
        // SetChangeSpeed.
        number->ReSetNum();
        number->SetChangeSpeed(c.share);
        number->m_nNum = c.target;
        Frame();
        EXPECT_EQ(number->m_nCurNum, c.shown);
        // Overshooting changes only the shown value; the target must survive for later frames.
        EXPECT_EQ(number->m_nNum, c.target);
    }
}

}  // namespace
}  // namespace xtest
