// The camera's conversions between world and screen points.
#include <gtest/gtest.h>

#include "XCamera/XCamera.h"

namespace {

// Checks the camera's conversion of world points to screen points and back, and the values it
// derives from the view size. The camera is one shared instance, so SetUp gives its view, position
// and shake known values before each test. The expected numbers all rest on that position of (400,
// 100) and the 800 x 480 view.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        XCamera& camera = *XCamera::Instance();
        camera.SetViewSize(800, 480);
        camera.m_fX = 400;
        camera.m_fY = 100;
        camera.m_fShakeX = 0;
        camera.m_fShakeY = 0;
    }
};

TEST_F(CameraTest, GetRenderPosWithParallaxAndShake) {
    struct Case {
        float x, y;
        int w, h, parallax;
        float shakeX, shakeY;
        float outX, outY;
        bool seen;
    };
    // Parallax is in thousandths of the camera position: at 500, x is 500 - 400 * 0.5 = 300 and y
    // is 300 - 100 * 0.5 = 250. Shake is added afterwards. A 10 wide picture at -5 is partly in
    // view, at -15 it is out.
    const Case cases[] = {
        {500, 300, 10, 10, 1000, 0, 0, 100, 200, true},
        {500, 300, 10, 10, 500, 0, 0, 300, 250, true},
        {500, 300, 10, 10, 0, 0, 0, 500, 300, true},
        {500, 300, 10, 10, 2000, 0, 0, -300, 100, false},
        {500, 300, 10, 10, 1000, 3, -2, 103, 198, true},
        {395, 100, 10, 10, 1000, 0, 0, -5, 0, true},
        {385, 100, 10, 10, 1000, 0, 0, -15, 0, false},
        {1200, 100, 10, 10, 1000, 0, 0, 800, 0, false},
        {500, 580, 10, 10, 1000, 0, 0, 100, 480, false},
        {500, 85, 10, 20, 1000, 0, 0, 100, -15, true},
    };
    XCamera& camera = *XCamera::Instance();
    for (const Case& c : cases) {
        camera.m_fShakeX = c.shakeX;
        camera.m_fShakeY = c.shakeY;
        // GetRenderPos overwrites its arguments, so it works on copies.
        float x = c.x;
        float y = c.y;
        const bool seen = camera.GetRenderPos(x, y, c.w, c.h, c.parallax);
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " parallax " << c.parallax);
        EXPECT_FLOAT_EQ(x, c.outX);
        EXPECT_FLOAT_EQ(y, c.outY);
        EXPECT_EQ(seen, c.seen);
    }
}

TEST_F(CameraTest, ScreenToWorldUndoesFullParallax) {
    XCamera& camera = *XCamera::Instance();
    float x = 123;
    float y = 45;
    camera.PosRenderToScenen(x, y);
    EXPECT_FLOAT_EQ(x, 523);
    EXPECT_FLOAT_EQ(y, 145);
    // Full parallax subtracts the same 400 and 100 that were just added.
    camera.GetRenderPos(x, y, 0, 0, 1000);
    EXPECT_FLOAT_EQ(x, 123);
    EXPECT_FLOAT_EQ(y, 45);
}

TEST_F(CameraTest, KeepsTheViewSize) {
    const XCamera& camera = *XCamera::Instance();
    EXPECT_EQ(camera.m_nViewW, 800);
    EXPECT_EQ(camera.m_nHalfW, 400);
    EXPECT_EQ(camera.m_nHalfH, 240);
    EXPECT_NE(camera.m_dwViewStamp, 0u);
}

}  // namespace
