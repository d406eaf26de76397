// The function panel's touches through the UI manager: it takes every touch
// that begins inside it, for a control or for itself, hears every touch end
// while resting, and clicks for the touches it held itself.
#include <gtest/gtest.h>

#include "FuncPanelStage.h"
#include "XUI/Control/XComplexLabel.h"

namespace xtest {
namespace {

class FuncPanelTouch : public FuncPanelStage {};

// The panel spans (10, 10) to (40, 30); another panel beside it hears nothing
// of its touches.
TEST_F(FuncPanelTouch, ItsOwnTouchesPressReleaseAndClickWhereverTheyEnd) {
    struct Case {
        const char* what;
        float bx, by, ex, ey;
        bool taken;
        const char* heard;
    };
    const Case cases[] = {
        {"inside", 20, 15, 25, 20, true, "185 186 187 "},
        {"on the edge", 40, 30, 40, 30, true, "185 186 187 "},
        {"ending outside", 20, 15, 60, 45, true, "185 186 187 "},
        {"beginning outside", 50, 40, 20, 15, false, "186 "},
    };
    XFuncPanel* panel = Panel(10, 10, 30, 20);
    XFuncPanel* other = Panel(45, 0, 10, 10, nullptr, 1);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(other, nullptr);
    Hear(panel, "panel");
    Hear(other, "other");
    for (const Case& c : cases) {
        EXPECT_EQ(Began(c.bx, c.by), c.taken) << c.what;
        Moved(c.ex, c.ey);
        Ended(c.ex, c.ey);
        EXPECT_EQ(Heard("panel"), c.heard) << c.what;
        EXPECT_EQ(panel->m_byChildTouch, 0) << c.what;
        Heard("other");  // the other layer's top hears every end too
    }
    Began(50, 5);
    Ended(50, 5);
    EXPECT_EQ(Heard("other"), "185 186 187 ");
    EXPECT_EQ(Heard("panel"), "186 ");
}

// A control that takes the touch keeps it from the panel's press and click;
// the panel still hears the end and hands it to its controls.
TEST_F(FuncPanelTouch, AChildThatTakesTheTouchLeavesThePanelOnlyItsRelease) {
    enum Kind { kComplexLabel, kNestedPanel, kProbe };
    struct Case {
        const char* what;
        Kind kind;
        const char* childHeard;
    };
    const Case cases[] = {
        {"complex label", kComplexLabel, ""},
        {"nested function panel", kNestedPanel, "185 186 187 "},
        {"taking probe", kProbe, ""},
    };
    for (const Case& c : cases) {
        XFuncPanel* panel = Panel(10, 10, 30, 20);
        ASSERT_NE(panel, nullptr);
        ProbeWindow* below = Probe(0, 0, 30, 20, panel);  // first child: offered last
        XBaseWindow* child = nullptr;
        if (c.kind == kComplexLabel) child = XComplexLabel::Create();
        if (c.kind == kNestedPanel) child = XFuncPanel::Create();
        if (c.kind == kProbe) child = Probe(0, 0, 0, 0);
        ASSERT_NE(child, nullptr) << c.what;
        if (child->m_pLinkOwner) child->m_pLinkOwner->XLM_DelLinkItem(child);
        child->m_fX = 5;
        child->m_fY = 5;
        child->SetSize(20, 10);
        child->ShowWindow(true);
        panel->AddChild(child);
        Hear(panel, "panel");
        Hear(child, "child");

        EXPECT_TRUE(Began(20, 20)) << c.what;
        EXPECT_EQ(panel->m_bySelfTouch, 1) << c.what;
        EXPECT_EQ(below->m_nBegan, 0) << c.what;
        Ended(60, 45);
        EXPECT_EQ(Heard("panel"), "186 ") << c.what;
        EXPECT_EQ(Heard("child"), c.childHeard) << c.what;
        EXPECT_EQ(panel->m_bySelfTouch, 0) << c.what;
        if (c.kind == kProbe) {
            EXPECT_EQ(static_cast<ProbeWindow*>(child)->m_nEnded, 1);
        }
        XEventManger::Clear();
        ClearLayers();
    }
}

TEST_F(FuncPanelTouch, AHiddenControlIsNotOfferedTheTouch) {
    XFuncPanel* panel = Panel(10, 10, 30, 20);
    ASSERT_NE(panel, nullptr);
    XBaseWindow* label = XComplexLabel::Create();  // would take any touch offered
    ASSERT_NE(label, nullptr);
    label->SetSize(30, 20);
    panel->AddChild(label);
    ProbeWindow* hidden = Probe(0, 0, 30, 20, panel);
    hidden->ShowWindow(false);
    Hear(panel, "panel");
    EXPECT_TRUE(Began(20, 20));
    EXPECT_EQ(hidden->m_nBegan, 0);
    EXPECT_EQ(panel->m_bySelfTouch, 0);
    Ended(20, 20);
    EXPECT_EQ(Heard("panel"), "185 186 187 ");
}

// A disabled control under the point tells the scripts and the panel takes
// the touch for itself; one elsewhere says nothing. A disabled panel takes
// nothing.
TEST_F(FuncPanelTouch, DisabledControlsRaise151AndThePanelPresses) {
    XFuncPanel* panel = Panel(10, 10, 30, 20);
    ASSERT_NE(panel, nullptr);
    ProbeWindow* under = Probe(0, 0, 10, 10, panel);
    ProbeWindow* away = Probe(20, 10, 10, 10, panel);
    under->SetTouchEnable(false);
    away->SetTouchEnable(false);
    under->ShowWindow(false);  // hidden or not
    Hear(panel, "panel");
    Hear(under, "under");
    Hear(away, "away");

    EXPECT_TRUE(Began(15, 15));
    EXPECT_EQ(Heard("under"), "151 ");
    EXPECT_EQ(Heard("away"), "");
    EXPECT_EQ(Heard("panel"), "185 ");
    EXPECT_EQ(under->m_nBegan, 0);
    Ended(15, 15);
    EXPECT_EQ(under->m_nEnded, 0);
    EXPECT_EQ(Heard("panel"), "186 187 ");

    panel->SetTouchEnable(false);
    EXPECT_FALSE(Began(15, 15));
    EXPECT_EQ(Heard("panel"), "151 ");
    EXPECT_EQ(Heard("under"), "");
}

// While gliding the panel takes nothing, and the end of a touch it held
// before is lost: the hold stays until the next end.
TEST_F(FuncPanelTouch, AMovingPanelTakesNoTouchAndLosesTheEndOfAnEarlierOne) {
    XFuncPanel* panel = Panel(10, 10, 30, 20);
    ASSERT_NE(panel, nullptr);
    ProbeWindow* child = Probe(0, 0, 30, 20, panel);
    child->m_bTakes = false;
    Hear(panel, "panel");
    ASSERT_TRUE(Began(20, 15));
    panel->SetMoveInfo(100, 0, 0, 0);
    Moved(21, 15);
    EXPECT_EQ(child->m_nMoved, 0);
    Ended(21, 15);
    EXPECT_EQ(Heard("panel"), "185 ");
    EXPECT_EQ(panel->m_byChildTouch, 1);
    EXPECT_FALSE(Began(20, 15));
    panel->RestInfo();
    Ended(21, 15);
    EXPECT_EQ(Heard("panel"), "186 187 ");
    EXPECT_EQ(panel->m_byChildTouch, 0);
}

TEST_F(FuncPanelTouch, MovesGoToTheControlsInsideThePanelOnly) {
    XFuncPanel* panel = Panel(10, 10, 30, 20);
    ASSERT_NE(panel, nullptr);
    ProbeWindow* child = Probe(0, 0, 10, 10, panel);
    ASSERT_TRUE(Began(15, 15));
    Moved(20, 20);
    EXPECT_EQ(child->m_nMoved, 1);
    EXPECT_FLOAT_EQ(child->m_stLast.x, 10);
    Moved(50, 20);
    EXPECT_EQ(child->m_nMoved, 1);
    Ended(50, 20);
    EXPECT_EQ(child->m_nEnded, 1);
    EXPECT_FLOAT_EQ(child->m_stLast.x, 40);
}

}  // namespace
}  // namespace xtest
