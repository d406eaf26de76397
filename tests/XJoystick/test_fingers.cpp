// Two fingers at once: each control follows the finger it took and no other,
// and that finger's end always ends its touch.
#include "StickStage.h"

namespace xtest {
namespace {

using FingerTest = StickStage;

TEST_F(FingerTest, TheOtherFingerTapsSwipesAndSlidesAcrossWithoutMovingTheStick) {
    Down(1, kStickX + 40, kStickY);
    EXPECT_EQ(Cmds(), "1:255:1000:0");
    // A tap on the pad.
    Down(2, kPadX + 10, kPadY);
    Up(2, kPadX + 10, kPadY);
    EXPECT_EQ(TakeEvents(), "33:0");
    EXPECT_EQ(Cmds(), "5:0:0:0");
    // A swipe left that goes on across the stick and lifts on it.
    Down(2, kPadX, kPadY);
    Move(2, kPadX - 70, kPadY);
    EXPECT_EQ(TakeEvents(), "21:0");
    EXPECT_EQ(Cmds(), "5:4:0:0");
    for (float x : {500.0f, 300.0f, float(kStickX), 40.0f}) Move(2, x, kStickY + 40);
    Up(2, kStickX, kStickY - 40);
    EXPECT_EQ(Cmds(), "") << "the stick heard nothing of the second finger";
    EXPECT_EQ(TakeEvents(), "");
    EXPECT_EQ(m_rStick.m_byTouching, 1);
    EXPECT_EQ(m_rStick.m_fAngle, 90);
    EXPECT_NEAR(m_rStick.m_stCurrent.x, kStickX + 40, 1e-3);
    // A finger that begins on the stick while its own is down is not taken.
    Down(3, kStickX, kStickY + 40);
    Move(3, kStickX - 40, kStickY);
    Up(3, kStickX - 40, kStickY);
    EXPECT_EQ(Cmds(), "");
    // The stick's own finger still steers it.
    Move(1, kStickX, kStickY + 40);
    Up(1, kStickX, kStickY + 40);
    EXPECT_EQ(Cmds(), "1:255:0:1000 0:0:0:0");
}

TEST_F(FingerTest, TheStickFingerNeverTouchesThePad) {
    Down(2, kPadX + 10, kPadY);  // the pad's finger, held below the threshold
    Down(1, kStickX + 40, kStickY);
    for (float x : {400.0f, float(kPadX), kPadX + 80}) Move(1, x, kPadY);
    Up(1, kPadX + 80, kPadY);
    EXPECT_EQ(Cmds(), "1:255:1000:0 0:0:0:0") << "the stick's finger lifted right of it";
    EXPECT_EQ(TakeEvents(), "");
    EXPECT_EQ(m_rPad.m_byTouching, 1);
    EXPECT_NEAR(m_rPad.m_stCurrent.x, kPadX + 10, 1e-3);
    Up(2, kPadX + 10, kPadY);
    EXPECT_EQ(TakeEvents(), "33:0") << "the pad's own finger taps";
}

TEST_F(FingerTest, ThePadFingerLiftedOffItsHalfLeavesThePadFree) {
    struct Case {
        const char* name;
        void (*end)(int, float, float);
        float x;
    };
    const Case cases[] = {{"lifted left of the pad", Up, 500}, {"cancelled on the pad", Cancel, kPadX + 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Down(1, kPadX, kPadY);
        Move(1, kPadX + 10, kPadY);
        Move(1, 500, kPadY);  // off the right half: not taken
        c.end(1, c.x, kPadY);
        EXPECT_EQ(m_rPad.m_byTouching, 0);
        EXPECT_EQ(TakeEvents(), "") << "no tap";
        m_rPad.UpdateRole(true, 2);
        EXPECT_EQ(TakeEvents(), "21:0") << "a script key is used at once";
        EXPECT_EQ(Cmds(), "5:4:0:0");
    }
}

}  // namespace
}  // namespace xtest
