// The tick the grid and the list share: inside a parent window they show and
// tick the children that overlap its rectangle, by as little as one unit,
// and hide the rest; in no window they leave them alone; an ended effect is
// not told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContainerStage.h"
#include "XEvent/XEventID.h"

namespace {

using xtest::Probe;
using Tick = xtest::ContainerStage;

struct CullCase {
    const char* what;
    float x, y;  // of the 10 x 10 child in the grid at (5, 5) of a 100 x 80 parent
    bool shown;
};

const CullCase kCulls[] = {
    {"one unit past the left", -16, 20, false},  {"one unit in on the left", -14, 20, true},
    {"one unit past the right", 96, 20, false},  {"on the right edge", 95, 20, true},
    {"one unit below", 20, -16, false},          {"one unit in at the bottom", 20, -14, true},
    {"one unit above", 20, 76, false},           {"on the top edge", 20, 75, true},
};

template <class Container>
void ExpectCulling(Container* container, XBaseWindow* parent) {
    for (const CullCase& c : kCulls) {
        std::vector<std::string> trace;
        Probe child(trace, "c");
        child.Place(c.x, c.y, 10, 10);
        container->XBaseWindow::AddChild(&child);  // where the test put it
        child.ShowWindow(!c.shown);               // the opposite of what the tick makes it
        trace.clear();
        for (int tick = 0; tick < 2; ++tick) parent->OnFrame();
        EXPECT_EQ(child.IsShown(), c.shown) << c.what;
        const std::vector<std::string> expected =
            c.shown ? std::vector<std::string>{"c.show", "c.frame", "c.frame"} : std::vector<std::string>{"c.hide"};
        EXPECT_EQ(trace, expected) << c.what;
        container->XBaseWindow::DelChild(&child);
    }
}

TEST_F(Tick, AChildIsShownAndTickedWhileItOverlapsTheParentAndHiddenOtherwise) {
    XBaseWindow* parent = Make(0, 0, 100, 80);
    XDataGrid* grid = MakeGrid(300, 300);
    grid->m_fX = grid->m_fY = 5;
    parent->AddChild(grid);
    ExpectCulling(grid, parent);
    parent->DelChild(grid);

    XList* list = MakeList(300, 300);
    list->m_fX = list->m_fY = 5;
    parent->AddChild(list);
    ExpectCulling(list, parent);
    parent->DelChild(list);
}

TEST_F(Tick, WithoutAParentWindowTheChildrenAreNeitherShownHiddenNorTicked) {
    std::vector<std::string> trace;
    Probe inside(trace, "in");
    Probe hidden(trace, "hidden");
    inside.Place(0, 0, 10, 10);
    hidden.Place(0, 0, 10, 10);
    hidden.ShowWindow(false);
    XDataGrid* grid = MakeGrid(100, 100);
    grid->XBaseWindow::AddChild(&inside);
    grid->XBaseWindow::AddChild(&hidden);
    trace.clear();
    grid->OnFrame();
    grid->SetLayer(3);  // the top window of a layer
    grid->OnFrame();
    EXPECT_EQ(trace, std::vector<std::string>{});
    EXPECT_FALSE(hidden.IsShown());
    grid->XBaseWindow::DelChild(&inside);
    grid->XBaseWindow::DelChild(&hidden);
}

TEST_F(Tick, AHiddenContainerTicksNothing) {
    std::vector<std::string> trace;
    Probe child(trace, "c");
    child.Place(0, 0, 10, 10);
    XBaseWindow* parent = Make(0, 0, 100, 100);
    XList* list = MakeList(100, 100);
    parent->AddChild(list);
    list->XBaseWindow::AddChild(&child);
    list->ShowWindow(false);
    trace.clear();
    parent->OnFrame();
    list->OnFrame();
    EXPECT_EQ(trace, std::vector<std::string>{});
    list->XBaseWindow::DelChild(&child);
}

TEST_F(Tick, AOneShotEffectEndsWithout150) {
    XBaseWindow* grid = MakeGrid(10, 10);
    XBaseWindow* list = MakeList(10, 10);
    for (XBaseWindow* container : {grid, list}) {
        Listen(EFFECT_END, container);
        container->SetEffect(5);
        ASSERT_NE(container->m_pEffect, nullptr);
        for (int frame = 0; frame < 3 * kEffectFrames; ++frame) container->OnFrame();
        EXPECT_EQ(container->m_pEffect, nullptr) << container->GetControlName() << ": the effect went";
        EXPECT_TRUE(Heard().empty()) << container->GetControlName();
    }
}

}  // namespace
