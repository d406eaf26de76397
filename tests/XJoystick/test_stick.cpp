// The movement stick through the touch entry functions: runs in the snapped
// direction with its compass angle, a wait when the finger lifts, and the
// touches it must not take.
#include "StickStage.h"

namespace xtest {
namespace {

using StickTest = StickStage;

TEST_F(StickTest, AFingerRunsTheRoleInTheSnappedDirectionAndLiftingWaits) {
    struct Case {
        float dx, dy;
        const char* move;
        float dirX, dirY, angle;
    };
    // (30, 40) stands at 53.13 degrees, snaps to 50 and gives cos 0.642788 and sin 0.766044; times
    // 1000 with the fraction cut, that is 642 and 766. The angle comes from the point before
    // snapping: 90 - 53.13 = 36.87, clockwise from up.
    const Case cases[] = {
        {0, 40, "1:255:0:1000", 0, 1, 0},
        {40, 0, "1:255:1000:0", 1, 0, 90},
        {0, -40, "1:255:0:-1000", 0, -1, 180},
        {-40, 0, "1:255:-1000:0", -1, 0, 270},
        {30, 40, "1:255:642:766", 0.642788f, 0.766044f, 36.87f},
        // atan2 gives -126.87, whose fraction goes before the turn.
        {-30, -40, "1:255:-642:-766", -0.642788f, -0.766044f, 216},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        // A value other than 105 shows that the end of the touch restores the radius.
        m_rStick.m_fRadius = 50;
        Down(1, kStickX + c.dx, kStickY + c.dy);
        EXPECT_EQ(Cmds(), c.move) << "sent as the touch begins";
        EXPECT_NEAR(m_rStick.m_fDirX, c.dirX, 1e-5);
        EXPECT_NEAR(m_rStick.m_fDirY, c.dirY, 1e-5);
        EXPECT_NEAR(m_rStick.m_fAngle, c.angle, 1e-3);
        Up(1, kStickX + c.dx, kStickY + c.dy);
        EXPECT_EQ(Cmds(), "0:0:0:0");
        EXPECT_EQ(m_rStick.m_fRadius, 105) << "back to the idle radius";
        EXPECT_EQ(m_rStick.m_byTouching, 0);
    }
}

TEST_F(StickTest, EveryAcceptedMoveSendsItsDirection) {
    Down(1, kStickX + 40, kStickY);
    // Repeats are not filtered, so one touch and three moves give four commands.
    Move(1, kStickX + 80, kStickY);  // the same direction again
    Move(1, kStickX, kStickY + 40);
    Move(1, kStickX, kStickY + 400);  // above the area: only the right edge counts
    EXPECT_EQ(Cmds(), "1:255:1000:0 1:255:1000:0 1:255:0:1000 1:255:0:1000");
    EXPECT_FLOAT_EQ(m_rStick.m_stCurrent.y, kStickY + 400);
    EXPECT_EQ(m_rStick.m_dwBeginTime, XSingleton<XDirector>::InstancePtr()->GetGameClock());
}

TEST_F(StickTest, TouchesItDoesNotTakeOrThatSendNothing) {
    static const XAIT s_stAI{};
    struct Case {
        const char* name;
        void (*prepare)(XJSControl&, RecordingRole&);
        float x, y;
        uint8_t taken;
    };
    // The first five are refused as the finger goes down. The last three are taken, and there it
    // is the state of the role that keeps the commands from being sent. 331 is one past the right
    // edge at 330, which still counts as inside.
    const Case cases[] = {
        {"hidden", [](XJSControl& s, RecordingRole&) { s.m_byShow = 0; }, kStickX + 30, kStickY, 0},
        {"disabled", [](XJSControl& s, RecordingRole&) { s.m_byEnable = 0; }, kStickX + 30, kStickY, 0},
        {"left of the area", [](XJSControl&, RecordingRole&) {}, 29, kStickY, 0},
        {"right of the area", [](XJSControl&, RecordingRole&) {}, 331, kStickY, 0},
        {"above the area", [](XJSControl&, RecordingRole&) {}, kStickX, 301, 0},
        {"dead role", [](XJSControl&, RecordingRole& r) { r.m_dwHP = 0; }, kStickX + 30, kStickY, 1},
        {"AI-driven role", [](XJSControl&, RecordingRole& r) { r.m_pAIData = &s_stAI; }, kStickX + 30, kStickY, 1},
        {"no controlled role", [](XJSControl&, RecordingRole&) { XJoystick::m_opCtrlRole = nullptr; },
         kStickX + 30, kStickY, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(m_rStick, m_oRole);
        Down(1, c.x, c.y);
        EXPECT_EQ(m_rStick.m_byTouching, c.taken);
        Move(1, c.x + 10, c.y + 10);
        Up(1, c.x + 10, c.y + 10);
        EXPECT_EQ(Cmds(), "");
        // Whatever a case changed is put back before the next one; the role pointer is static, so
        // it would otherwise stay null beyond this case.
        Reset(m_rStick);
        m_oRole.m_dwHP = 100;
        m_oRole.m_pAIData = nullptr;
        XJoystick::m_opCtrlRole = &m_oRole;
    }
}

TEST_F(StickTest, AFingerAtTheCentreKeepsTheLastDirection) {
    Down(1, kStickX - 40, kStickY);
    // The centre gives no direction to work out, so the stick keeps the left one, 270 degrees, and
    // sends no second command.
    Move(1, kStickX, kStickY);
    EXPECT_EQ(Cmds(), "1:255:-1000:0") << "no update at the centre itself";
    EXPECT_EQ(m_rStick.m_fAngle, 270);
}

// The finger's end always ends the stick's touch; off the area (right of
// it) or taken away it stops the role without taking the point as a direction.
TEST_F(StickTest, LiftingOffTheAreaOrACancelStopsTheRole) {
    struct Case {
        const char* name;
        void (*end)(int, float, float);
        float x, y;
    };
    // Both end points lie to the lower right of the centre, so taking either as a direction would
    // spoil the values of straight right that are checked after the end.
    const Case cases[] = {
        {"lifted right of the area", Up, 400, kStickY - 100},
        {"cancelled on the stick", Cancel, kStickX + 40, kStickY - 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Down(1, kStickX + 30, kStickY + 40);
        // This is the last accepted point, so it sets the direction that must survive the end of
        // the touch.
        Move(1, 330, kStickY);  // on the right edge
        m_rStick.m_fRadius = 50;
        EXPECT_EQ(Cmds(), "1:255:642:766 1:255:1000:0");
        c.end(1, c.x, c.y);
        EXPECT_EQ(Cmds(), "0:0:0:0");
        EXPECT_EQ(m_rStick.m_byTouching, 0);
        EXPECT_EQ(m_rStick.m_fRadius, 105);
        EXPECT_EQ(m_rStick.m_fDirX, 1) << "the direction of the last point on the stick";
        EXPECT_NEAR(m_rStick.m_fDirY, 0, 1e-6);
        EXPECT_EQ(m_rStick.m_fAngle, 90);
        Down(2, kStickX, kStickY + 40);
        EXPECT_EQ(Cmds(), "1:255:0:1000") << "free for the next finger";
        Up(2, kStickX, kStickY + 40);
        // Reading the list empties it; without this the wait from the lift would head the next
        // case's commands.
        Cmds();
    }
}

}  // namespace
}  // namespace xtest
