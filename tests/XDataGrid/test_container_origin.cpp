// Where the grid and the list hand their children down when drawn: their
// place from the parent's origin, scaled outside a layer and unscaled in one,
// moved about the anchor while anchored scaling is on; the opacity lowers the
// alpha; hidden children are not drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContainerStage.h"

namespace {

using xtest::Probe;
using Origin = xtest::ContainerStage;

struct OriginCase {
    const char* what;
    bool layer;
    bool anchored;  // about (1, 1) at an effect scale of 0.5
    float x, y, scale;
};

template <class Container>
void ExpectOrigins(Container* container) {
    const OriginCase cases[] = {
        {"in a window", false, false, 25, 45, 2},
        {"a layer's top", true, false, 15, 25, 2},
        {"anchored", false, true, 30, 25, 0.5f},
    };
    for (const OriginCase& c : cases) {
        std::vector<std::string> trace;
        Probe shown(trace, "shown");
        Probe hidden(trace, "hidden");
        hidden.ShowWindow(false);
        container->XBaseWindow::AddChild(&shown);
        container->XBaseWindow::AddChild(&hidden);
        container->m_fX = 10;
        container->m_fY = 20;
        container->SetSize(40, 20);
        container->m_byOpacity = 100;
        container->m_cLayer = c.layer ? 2 : XBaseWindow::NO_LAYER;
        if (c.anchored) {
            container->SetWEScaleAnchor(1, 1);
            container->m_fWEScale = 0.5f;
        } else {
            container->ReSetWEScaleAnchor();
        }
        trace.clear();
        container->OnDraw(5, 5, 2, 255);
        EXPECT_EQ(trace, std::vector<std::string>{"shown.draw"}) << c.what;
        EXPECT_EQ(shown.m_fDrawX, c.x) << c.what;
        EXPECT_EQ(shown.m_fDrawY, c.y) << c.what;
        EXPECT_EQ(shown.m_fDrawScale, c.scale) << c.what;
        EXPECT_EQ(shown.m_byDrawAlpha, 100) << c.what;
        container->XBaseWindow::DelChild(&shown);
        container->XBaseWindow::DelChild(&hidden);
    }
}

TEST_F(Origin, ChildrenAreDrawnFromTheContainersPlaceAsTheBaseWindowPlacesIt) {
    ExpectOrigins(MakeGrid());
    ExpectOrigins(MakeList());
}

}  // namespace
