// The circle: children placed on the tick after they were added, the first at
// the top and the rest clockwise, the radius from the wheel's and the first
// child's widths; children added later re-place all of them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WheelStage.h"

namespace xtest {
namespace {

using WheelLayout = WheelStage;

struct Spot {
    float x, y;
};

void ExpectAt(const std::vector<XBaseWindow*>& children, const std::vector<Spot>& spots) {
    ASSERT_EQ(children.size(), spots.size());
    for (size_t i = 0; i < spots.size(); ++i) {
        EXPECT_NEAR(children[i]->m_fX, spots[i].x, 1e-3f) << "child " << i;
        EXPECT_NEAR(children[i]->m_fY, spots[i].y, 1e-3f) << "child " << i;
    }
}

TEST_F(WheelLayout, ChildrenGoClockwiseFromTheTopOnTheTickAfterTheyAreAdded) {
    ASSERT_NE(m_pWheel, nullptr);
    run("w:SetRadius(3)");
    // The radius is 40 / 2 - 8 / 2 = 16 whatever was set, and whatever the other children measure.
    std::vector<XBaseWindow*> children = {Plain(0, 0, 8, 8, m_pWheel), Plain(0, 0, 20, 4, m_pWheel)};
    EXPECT_EQ(m_pWheel->m_byLayout, XWheelWindow::LAYOUT_PENDING);
    EXPECT_EQ(children[0]->m_fX, 0.0f) << "not before the tick";
    Tick();
    EXPECT_EQ(m_pWheel->m_byLayout, 0);
    EXPECT_FLOAT_EQ(m_pWheel->m_fRadius, 16.0f);
    ExpectAt(children, {{16, 32}, {16, 0}});

    children.push_back(Plain(0, 0, 8, 8, m_pWheel));
    children.push_back(Plain(0, 0, 8, 8, m_pWheel));
    Tick();
    ExpectAt(children, {{16, 32}, {32, 16}, {16, 0}, {0, 16}});
    // Five at 72 degrees: the second at 18 degrees above the right.
    children.push_back(Plain(0, 0, 8, 8, m_pWheel));
    Tick();
    const float a = 18.0f / 180.0f * 3.1415926f;
    EXPECT_NEAR(children[1]->m_fX, 16 * std::cos(a) + 16, 1e-3f);
    EXPECT_NEAR(children[1]->m_fY, 16 * std::sin(a) + 16, 1e-3f);
    EXPECT_NEAR(children[0]->m_fY, 32, 1e-3f);
}

TEST_F(WheelLayout, OneChildSitsAtTheTopAndAMarkWithoutChildrenOnlyClears) {
    ASSERT_NE(m_pWheel, nullptr);
    EXPECT_FALSE(m_pWheel->AddChild(nullptr));
    EXPECT_EQ(m_pWheel->m_byLayout, XWheelWindow::LAYOUT_PENDING) << "marked even when refused";
    Tick();
    EXPECT_EQ(m_pWheel->m_byLayout, 0);
    EXPECT_EQ(m_pWheel->m_fRadius, 0.0f);
    XBaseWindow* only = Plain(0, 0, 10, 10, m_pWheel);
    m_pWheel->ShowWindow(false);
    Tick();
    EXPECT_EQ(m_pWheel->m_byLayout, XWheelWindow::LAYOUT_PENDING) << "a hidden wheel waits";
    m_pWheel->ShowWindow(true);
    Tick();
    ExpectAt({only}, {{15, 30}});
}

}  // namespace
}  // namespace xtest
