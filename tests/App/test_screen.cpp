// The design size follows the landscape view's aspect ratio at a fixed height.
#include <gtest/gtest.h>

#include "XBase/XScreenGlobals.h"

namespace {

// Puts the launch-time defaults back so each case starts alike.
class ScreenGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SCR_W = 800;
        SCRPIX_W = 800;
        SCRPIX_H = 600;
        SCR_SCALE = 1.0f;
    }
    void TearDown() override { SetUp(); }
};

TEST_F(ScreenGlobalsTest, WidthFollowsTheAspectRatioInFloat) {
    struct Case {
        float w, h;
        uint16_t scrW;
    };
    const Case cases[] = {
        {1280, 720, 1066},   // 1066.67 truncated
        {800, 480, 1000},
        {2560, 1600, 959},   // the float product is just below 960
        {800, 600, 800},
        {1024, 768, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        ASSERT_TRUE(XSetScreenGlobals(c.w, c.h));
        EXPECT_EQ(SCR_H, 600);
        EXPECT_EQ(SCR_W, c.scrW);
        EXPECT_EQ(SCRPIX_W, uint16_t(c.w));
        EXPECT_EQ(SCRPIX_H, uint16_t(c.h));
        EXPECT_FLOAT_EQ(SCR_SCALE, c.w / float(c.scrW));
    }
}

TEST_F(ScreenGlobalsTest, ASizeWithoutAreaChangesNothing) {
    const float sizes[][2] = {{0, 720}, {1280, 0}, {-1, 720}, {0, 0}};
    for (const auto& size : sizes) {
        EXPECT_FALSE(XSetScreenGlobals(size[0], size[1]));
        EXPECT_EQ(SCR_W, 800);
        EXPECT_EQ(SCRPIX_W, 800);
        EXPECT_EQ(SCRPIX_H, 600);
        EXPECT_FLOAT_EQ(SCR_SCALE, 1.0f);
    }
}

}  // namespace
