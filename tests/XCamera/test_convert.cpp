// The camera's conversions between world and screen points.
#include <gtest/gtest.h>

#include "XCamera/XCamera.h"

namespace {

// Puts the shared camera at (400, 100) with an 800 x 480 view, then converts points in both
// directions. The conversions overwrite the x and y passed in, and GetRenderPos also returns
// whether an object of the given size would be seen. Each expected number follows from the
// position and view set before the test, so changing either means working the tables out again.
class CameraConvertTest : public ::testing::Test {
protected:
    void SetUp() override {
        XCamera& camera = *XCamera::Instance();
        camera.SetViewSize(800, 480);
        camera.m_fX = 400;
        camera.m_fY = 100;
        camera.m_fShakeX = 0;
        camera.m_fShakeY = 0;
    }
    // The instance outlives the test, so position and shake go back to zero; the 800 x 480 view
    // size stays set.
    void TearDown() override {
        XCamera& camera = *XCamera::Instance();
        camera.m_fX = camera.m_fY = camera.m_fShakeX = camera.m_fShakeY = 0;
    }
};

TEST_F(CameraConvertTest, GetRenderPosWithParallaxAndShake) {
    struct Case {
        float x, y;
        int w, h, parallax;
        float shakeX, shakeY;
        float outX, outY;
        bool seen;
    };
    // Parallax is in thousandths and scales x alone: (500 - 400) * 500 / 1000 = 50, while y stays
    // 300 - 100 = 200. The far bounds include the camera position: 800 + 400 = 1200 for x and 480
    // + 100 = 580 for y.
    const Case cases[] = {
        {500, 300, 10, 10, 1000, 0, 0, 100, 200, true},
        {500, 300, 10, 10, 500, 0, 0, 50, 200, true},     // far layers scroll slower
        {500, 300, 10, 10, 0, 3, -2, 503, 298, true},     // screen-fixed: shaken once
        {500, 300, 10, 10, 1000, 3, -2, 106, 196, true},  // world objects: shaken twice
        {390, 100, 10, 10, 1000, 0, 0, -10, 0, true},     // touching the left edge
        {385, 100, 10, 10, 1000, 0, 0, -15, 0, false},
        {385, 100, 10, 10, 1000, 3, 0, -9, 0, false},     // judged after the first shake
        {1600, 100, 10, 10, 1000, 0, 0, 1200, 0, true},   // the right bound holds the camera x
        {1601, 100, 10, 10, 1000, 0, 0, 1201, 0, false},
        {500, 680, 10, 10, 1000, 0, 0, 100, 580, true},
        {500, 681, 10, 10, 1000, 0, 0, 100, 581, false},
        {500, 90, 10, 10, 1000, 0, 0, 100, -10, true},
        {0, 100, 0, 10, 1000, 0, 0, -400, 0, true},       // w 0: the half view width
        {-1, 100, 0, 10, 1000, 0, 0, -401, 0, false},
        {500, -140, 10, 0, 1000, 0, 0, 100, -240, true},  // h 0: the half view height
        {500, -141, 10, 0, 1000, 0, 0, 100, -241, false},
    };
    XCamera& camera = *XCamera::Instance();
    for (const Case& c : cases) {
        camera.m_fShakeX = c.shakeX;
        camera.m_fShakeY = c.shakeY;
        float x = c.x;
        float y = c.y;
        const bool seen = camera.GetRenderPos(x, y, c.w, c.h, c.parallax);
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " parallax " << c.parallax);
        EXPECT_FLOAT_EQ(x, c.outX);
        EXPECT_FLOAT_EQ(y, c.outY);
        EXPECT_EQ(seen, c.seen);
    }
}

TEST_F(CameraConvertTest, ScreenToWorldUndoesFullParallax) {
    XCamera& camera = *XCamera::Instance();
    float x = 123;
    float y = 45;
    camera.PosRenderToScenen(x, y);
    EXPECT_FLOAT_EQ(x, 523);
    EXPECT_FLOAT_EQ(y, 145);
    // The sizes of 0 affect only the visibility result, which is ignored here.
    camera.GetRenderPos(x, y, 0, 0, 1000);
    EXPECT_FLOAT_EQ(x, 123);
    EXPECT_FLOAT_EQ(y, 45);
}

TEST_F(CameraConvertTest, KeepsTheViewSize) {
    const XCamera& camera = *XCamera::Instance();
    EXPECT_EQ(camera.m_nViewW, 800);
    EXPECT_EQ(camera.m_nHalfW, 400);
    EXPECT_EQ(camera.m_nHalfH, 240);
    EXPECT_NE(camera.m_dwViewStamp, 0u);
}

}  // namespace
