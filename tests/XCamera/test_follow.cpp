// The camera following a role through director frames, one tick each.
#include "CameraStage.h"

namespace xtest {
namespace {

// Moves a role and checks where the camera's left edge goes on each tick. The target is the role's
// x less half the view, 500; beyond a dead zone of 30 pixels either side, the camera covers a
// quarter of the distance to the zone's near end, then is held inside the scene. The weather
// offset is the old x minus the new one, cut to a whole number and replaced each tick.
class CameraFollowTest : public CameraStage {};

TEST_F(CameraFollowTest, RunningOffDragsTheCameraInQuarterSteps) {
    m_pFollow->m_fRoleX = 600;  // the target left edge is 100, the dead zone ends at 70
    const std::vector<CameraTick> ticks = Frames(2);
    ASSERT_EQ(ticks.size(), 2u);
    // 70 / 4 = 17.5, then (70 - 17.5) / 4 = 13.125 more, which makes 30.625. The weather values
    // drop the fraction: -17 and -13.
    EXPECT_FLOAT_EQ(ticks[0].x, 17.5f);
    EXPECT_EQ(ticks[0].weather, -17);
    EXPECT_FLOAT_EQ(ticks[1].x, 30.625f);
    EXPECT_EQ(ticks[1].weather, -13);
}

TEST_F(CameraFollowTest, RunningBackDragsItTheOtherWay) {
    XCamera::Instance()->m_fX = 1000;
    m_pFollow->m_fRoleX = 1000;  // target 500, the dead zone starts at 530
    const std::vector<CameraTick> ticks = Frames(1);
    ASSERT_EQ(ticks.size(), 1u);
    // (1000 - 530) / 4 = 117.5, taken from 1000.
    EXPECT_FLOAT_EQ(ticks[0].x, 882.5f);
    EXPECT_EQ(ticks[0].weather, 117);
}

TEST_F(CameraFollowTest, WithinThirtyPixelsOfTheCentreNothingMoves) {
    // The outer two put the target at 970 and 1030, exactly 30 from the camera, so the limit
    // itself still counts as inside.
    for (float roleX : {1470.0f, 1485.0f, 1500.0f, 1515.0f, 1530.0f}) {
        XCamera::Instance()->m_fX = 1000;
        m_pFollow->m_fRoleX = roleX;
        for (const CameraTick& tick : Frames(3)) {
            SCOPED_TRACE(roleX);
            EXPECT_FLOAT_EQ(tick.x, 1000.0f);
            EXPECT_EQ(tick.weather, 0);
        }
    }
}

TEST_F(CameraFollowTest, TheSceneBoundsHoldTheCamera) {
    struct Case {
        int x0, width;
        float roleX, start, end;
    };
    // Each start lies close enough to its limit for one step to overshoot: from 1990 the step
    // would be (4470 - 1990) / 4 = 620, cut back to 3000 - 1000 = 2000. Both ticks must therefore
    // show the end value.
    const Case cases[] = {
        {0, 3000, 5000, 1990, 2000},  // the right edge
        {0, 3000, -900, 5, 0},        // the left edge
        {0, 800, 5000, 0, 0},         // narrower than the view: x0 wins
        {250, 800, 5000, 0, 250},
    };
    XCamera& camera = *XCamera::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << " " << c.width << " " << c.roleX);
        camera.SetScenePos(c.x0, 0);
        camera.SetSceneWH(c.width, 600);
        camera.m_fX = c.start;
        m_pFollow->m_fRoleX = c.roleX;
        const std::vector<CameraTick> ticks = Frames(2);
        for (const CameraTick& tick : ticks) EXPECT_FLOAT_EQ(tick.x, c.end);
    }
}

TEST_F(CameraFollowTest, SettingTheSceneSnapsToItsLeftEdge) {
    XCamera& camera = *XCamera::Instance();
    camera.m_fX = 700;
    camera.SetSceneWidth(120, 40, 3000, 600);
    EXPECT_FLOAT_EQ(camera.m_fX, 120.0f);
    EXPECT_FLOAT_EQ(camera.m_fY, 0.0f);
    // 700 - 120: the jump is passed to the weather with the same sign as a follow step.
    EXPECT_EQ(XCamera::_shWeatherX, 580);
    float width = 0;
    float height = 0;
    camera.GetSceneWH(width, height);
    EXPECT_FLOAT_EQ(width, 3000.0f);
    EXPECT_FLOAT_EQ(height, 600.0f);
    EXPECT_EQ(camera.m_nSceneY0, 40);
}

TEST_F(CameraFollowTest, ASnapRunsNoEffect) {
    XCamera& camera = *XCamera::Instance();
    camera.Effect(3);
    // The snap goes straight to 900 - 500 = 400, with no dead zone or quarter step.
    camera.UpdatePosition(900, 0, 0, true);
    EXPECT_FLOAT_EQ(camera.m_fX, 400.0f);
    EXPECT_FLOAT_EQ(camera.m_fShakeX, 0.0f);
    camera.UpdatePosition(900, 0, 0, false);
    // The first offset of the shake, so the snap did not use up a step of it.
    EXPECT_FLOAT_EQ(camera.m_fShakeX, 20.0f);
}

class CameraDoubleTickTest : public CameraStage {
protected:
    CameraDoubleTickTest() : CameraStage(2) {}
};

// One frame with two ticks ends where two single-tick frames do, so the follow speed depends on
// ticks, not on drawn frames.
TEST_F(CameraDoubleTickTest, TwoTicksInAFrameStepTwice) {
    m_pFollow->m_fRoleX = 600;
    const std::vector<CameraTick> ticks = Frames(1);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_FLOAT_EQ(XCamera::Instance()->m_fX, 30.625f);
}

}  // namespace
}  // namespace xtest
