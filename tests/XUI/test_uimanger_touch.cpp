// Touches through the UI manager: the view point turned to UI units, the top
// layer first, waiting, the guide's lock, the keyboard, modal layers, captures
// and the layers that only take moves outside the big edition.
#include <gtest/gtest.h>

#include "UIMangerStage.h"

namespace {

using UIMangerTouch = xtest::UIMangerStage;
using xtest::ProbeWindow;

// Turns a window's address into the integer that Count takes as its second argument, so a test can
// tell which window raised an event.
uintptr_t Guid(const XBaseWindow* window) { return reinterpret_cast<uintptr_t>(window); }

TEST_F(UIMangerTouch, EdgesAreInsideInTheOrdinaryAndTheTopLayerOfBothEditions) {
    struct Point {
        float x, y;
        bool inside;
    };
    // The window spans (10, 10) to (40, 30) in UI units.
    const Point points[] = {
        {10, 10, true}, {40, 30, true}, {40, 20, true}, {25, 30, true}, {25, 20, true},
        {40.5f, 20, false}, {25, 30.5f, false}, {9.5f, 20, false}, {25, 9.5f, false},
    };
    struct Setup {
        uint16_t edition;
        int layer;
    };
    // Layer 6 is the top one of edition 0 and layer 11 that of edition 100, so each edition is
    // tried on its lowest layer, on the one just under its top and on the top itself.
    const Setup setups[] = {{0, 0}, {0, 5}, {0, 6}, {100, 0}, {100, 10}, {100, 11}};
    for (const Setup& setup : setups) {
        g_wChannelNum = setup.edition;
        ProbeWindow* probe = Probe(10, 10, 30, 20, nullptr, setup.layer);
        // The right edge is 10 + 30 = 40 and the upper one 10 + 20 = 30. Both belong to the
        // window, while half a unit beyond any side is already outside.
        for (const Point& p : points) {
            SCOPED_TRACE(testing::Message() << "edition " << setup.edition << " layer " << setup.layer << " at ("
                                            << p.x << ", " << p.y << ")");
            EXPECT_EQ(Began(p.x, p.y), p.inside);
            // The flag is 255 after a taken begin and 0 after a refused one. Ended puts it back to
            // 0, so no point inherits the state of the one before.
            EXPECT_EQ(XUIManger::m_byTouchBegin, p.inside ? 255 : 0);
            // The window got the point with y counted from the bottom.
            EXPECT_FLOAT_EQ(probe->m_stLast.x, p.x);
            // This holds for the refused points too: the window was handed the touch and turned it
            // down, rather than being skipped.
            EXPECT_FLOAT_EQ(probe->m_stLast.y, p.y);
            Ended(p.x, p.y);
            EXPECT_EQ(XUIManger::m_byTouchBegin, 0);
        }
        // Without this the next setup would meet the windows of the earlier ones.
        ClearLayers();
    }
}

TEST_F(UIMangerTouch, WindowsGetAFreshTouchWithTheSameIdAndTheCallersIsLeftAlone) {
    ProbeWindow* probe = Probe(0, 0, kScreenW, kScreenH);
    eng::Touch touch;
    touch.setTouchInfo(7, 12, 40);  // view units, y from the top
    ASSERT_TRUE(XUIManger::ccTouchBegan(&touch, nullptr));
    // The window sees another object with the same id, because the flipped y needs a touch of its
    // own.
    EXPECT_NE(probe->m_pLastTouch, &touch);
    EXPECT_EQ(probe->m_nLastId, 7);
    EXPECT_FLOAT_EQ(probe->m_stLast.y, kScreenH - 40);
    // Still 40 from the top: flipping y in place would have left kScreenH - 40 here.
    EXPECT_FLOAT_EQ(touch.getLocationInView().y, 40);
    // A null touch is refused by the begin and ignored by the move and the end. The flag raised by
    // the taken begin above is down again afterwards.
    EXPECT_FALSE(XUIManger::ccTouchBegan(nullptr, nullptr));
    XUIManger::ccTouchMoved(nullptr, nullptr);
    XUIManger::ccTouchEnded(nullptr, nullptr);
    EXPECT_EQ(XUIManger::m_byTouchBegin, 0);
}

TEST_F(UIMangerTouch, DisabledWindowAndHiddenDisabledChildRaise151) {
    for (uint16_t edition : {0, 100}) {
        SCOPED_TRACE(edition);
        g_wChannelNum = edition;
        ProbeWindow* disabled = Probe(0, 0, 20, 20, nullptr, 2);
        ProbeWindow* below = Probe(0, 0, 10, 10, disabled);
        disabled->SetTouchEnable(false);
        // The panel covers x 30 to 60 and y 10 to 40, clear of the disabled window, so each of the
        // two touches below concerns one of them.
        XBaseWindow* panel = Plain(30, 10, 30, 30, nullptr, 1);
        ProbeWindow* child = Probe(5, 5, 10, 10, panel);
        child->SetTouchEnable(false);
        // The child is hidden as well as disabled, and the touch must still raise 151 for it.
        child->ShowWindow(false);
        Count(151, Guid(disabled), "disabled");
        Count(151, Guid(child), "child");
        Count(151, Guid(panel), "panel");

        EXPECT_FALSE(Began(5, 5));
        EXPECT_EQ(Hits("disabled"), 1);
        EXPECT_EQ(below->m_nBegan, 0);  // nothing reaches its children

        EXPECT_FALSE(Began(40, 20));  // (10, 10) in the panel, inside the child
        EXPECT_EQ(Hits("child"), 1);
        // The event carries the child as its key, so a listener for the panel hears nothing.
        EXPECT_EQ(Hits("panel"), 0);
        EXPECT_EQ(child->m_nBegan, 0);
        EXPECT_EQ(XUIManger::m_byTouchBegin, 0);
        // The listeners are keyed by windows that go with the layers. The next edition makes new
        // windows and registers again.
        XEventManger::Clear();
        ClearLayers();
    }
}

TEST_F(UIMangerTouch, CaptureDropsMovesOutsideTheParentAndTheEndReachesTheChild) {
    XBaseWindow* panel = Plain(10, 10, 30, 20);
    // The child fills the panel exactly, so whatever falls outside the panel is outside the child
    // as well.
    ProbeWindow* child = Probe(0, 0, 30, 20, panel);
    ASSERT_TRUE(Began(20, 15));
    // The panel remembers that a child took the touch. This capture steers the moves and the end
    // that follow.
    EXPECT_EQ(panel->m_byChildTouch, 1);
    EXPECT_FLOAT_EQ(child->m_stLast.x, 10);  // in the panel's own units
    EXPECT_FLOAT_EQ(child->m_stLast.y, 5);

    // (50, 40) is beyond the panel's 10 to 40 by 10 to 30, so the move is dropped although the
    // child holds the capture.
    Moved(50, 40);
    EXPECT_EQ(child->m_nMoved, 0);
    Moved(30, 20);
    EXPECT_EQ(child->m_nMoved, 1);
    EXPECT_FLOAT_EQ(child->m_stLast.x, 20);

    Ended(60, 45);  // far outside: still the child's
    EXPECT_EQ(child->m_nEnded, 1);
    // 60 - 10 = 50: the end is still turned into the panel's units, though it lies outside the
    // panel.
    EXPECT_FLOAT_EQ(child->m_stLast.x, 50);
    EXPECT_EQ(panel->m_byChildTouch, 0);
    // With the capture gone, even a move inside the panel reaches no child, and the count stays at
    // 1.
    Moved(30, 20);
    EXPECT_EQ(child->m_nMoved, 1);
}

TEST_F(UIMangerTouch, ModalLayerEventTakesTheTouchAndIdZeroPassesItDown) {
    struct Case {
        uint32_t eventId;
        bool topShown;
        int raised;
        bool lowerAsked;
    };
    // In order: a shown window with an event keeps the touch, id 0 lets it through, and a hidden
    // window lets it through in spite of its event.
    const Case cases[] = {{105, true, 1, false}, {0, true, 0, true}, {105, false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "event " << c.eventId << " shown " << c.topShown);
        ProbeWindow* lower = Probe(0, 0, kScreenW, kScreenH, nullptr, 1);
        // The window covers x 40 to 50 and y 30 to 40, so the touch at (10, 10) misses it. What
        // stops the touch is the layer's event, not the window.
        XBaseWindow* modal = Plain(40, 30, 10, 10, nullptr, 3);
        modal->ShowWindow(c.topShown);
        XUIManger::SetLayerEvent(3, c.eventId);
        Count(105, 0, "layer");

        // True in each case, since either the layer's event or the full-screen lower window takes
        // the touch.
        EXPECT_TRUE(Began(10, 10));
        EXPECT_EQ(XUIManger::m_byTouchBegin, 255);
        EXPECT_EQ(Hits("layer"), c.raised);
        EXPECT_EQ(lower->m_nBegan, c.lowerAsked ? 1 : 0);
        Ended(10, 10);
        XEventManger::Clear();
        ClearLayers();
    }
    XUIManger::SetLayerEvent(12, 107);  // no such layer: ignored
    // The last case left 105 on layer 3, and clearing the windows does not clear the layer's
    // event. The other layers must still be at 0.
    for (int layer = 0; layer < XUIManger::LAYER_COUNT; ++layer)
        EXPECT_EQ(XUIManger::m_aunLayerEvent[layer], layer == 3 ? 105u : 0u) << layer;
}

TEST_F(UIMangerTouch, WaitingLeavesOnlyTheTopLayerAndTheKeyboardComesBeforeTheLayers) {
    for (uint16_t edition : {0, 100}) {
        SCOPED_TRACE(edition);
        g_wChannelNum = edition;
        const int top = edition == 100 ? 11 : 6;
        ProbeWindow* topWindow = Probe(0, 0, 10, 10, nullptr, top);
        ProbeWindow* layer0 = Probe(0, 0, kScreenW, kScreenH, nullptr, 0);
        // Touches reach this window through m_pIMEControl, set below, and not through one of the
        // layers tried here.
        ProbeWindow* keyboard = Probe(20, 20, 20, 20, nullptr, -1);
        XUIManger::m_pIMEControl = keyboard;
        XUIManger::m_byWaiting = 1;

        EXPECT_TRUE(Began(5, 5));
        EXPECT_EQ(topWindow->m_nBegan, 1);
        // The point is inside both the keyboard and the layer 0 window, but while waiting neither
        // is asked.
        EXPECT_FALSE(Began(30, 30));
        EXPECT_EQ(keyboard->m_nBegan, 0);
        EXPECT_EQ(layer0->m_nBegan, 0);

        XUIManger::m_byWaiting = 0;
        // The same point now goes to the keyboard, and the layer 0 window under it is not asked.
        EXPECT_TRUE(Began(30, 30));
        EXPECT_EQ(keyboard->m_nBegan, 1);
        EXPECT_EQ(layer0->m_nBegan, 0);
        EXPECT_TRUE(Began(50, 5));  // the keyboard declines: the layers
        EXPECT_EQ(layer0->m_nBegan, 1);
        XUIManger::m_pIMEControl = nullptr;
        ClearLayers();
    }
}

TEST_F(UIMangerTouch, GuideLocksForThreeFramesThenOnlyItsWindowAndAnEndInsideEndsIt) {
    XBaseWindow* panel = Plain(0, 0, kScreenW, kScreenH);
    ProbeWindow* guided = Probe(20, 20, 10, 10, panel);
    ProbeWindow* other = Probe(0, 0, 10, 10, panel);
    ProbeWindow* top = Probe(50, 0, 14, 10, nullptr, 6);
    // The picture does not exist, yet the guide is set up: a missing picture is no reason to
    // refuse.
    XUIManger::CreateGuild(2, "no-such-guide.png", guided, panel, "tap");
    ASSERT_EQ(XUIManger::m_pGuildWnd, guided);

    // m_cFrame starts at 3 and each OnFrame takes one off. Until it reaches 0 even a touch inside
    // the guided window is refused.
    for (int frame = 3; frame > 0; --frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(XUIManger::m_cFrame, frame);
        EXPECT_FALSE(Began(25, 25));
        EXPECT_TRUE(Began(55, 5));  // the top layer ignores the guide
        Ended(55, 5);
        XUIManger::OnFrame();
    }
    EXPECT_EQ(XUIManger::m_cFrame, 0);
    EXPECT_EQ(guided->m_nBegan, 0);
    EXPECT_EQ(top->m_nEnded, 3);

    // The lock is over, but the point belongs to another child, which the guide keeps from being
    // asked.
    EXPECT_FALSE(Began(5, 5));
    EXPECT_EQ(other->m_nBegan, 0);
    ASSERT_TRUE(Began(25, 25));
    EXPECT_EQ(guided->m_nBegan, 1);

    Ended(5, 5);  // outside: no ordinary layer sees it, the guide stays
    EXPECT_EQ(guided->m_nEnded, 0);
    EXPECT_EQ(XUIManger::m_pGuildWnd, guided);
    // The panel's capture also survives the outside end, so the later end can still reach the
    // guided window.
    EXPECT_EQ(panel->m_byChildTouch, 1);
    // Counted while the guide's label is out of its pool, so that one more afterwards proves its
    // return.
    const uint32_t freeLabels = FreeLabels();
    // 20 + 10 = 30 on both axes, the last point that still counts as inside.
    Ended(30, 30);  // on the right and top edges: inside
    EXPECT_EQ(XUIManger::m_pGuildWnd, nullptr);
    EXPECT_EQ(XUIManger::m_pGuildLable, nullptr);
    EXPECT_EQ(FreeLabels(), freeLabels + 1);
    EXPECT_EQ(guided->m_nEnded, 1);
    // With the guide gone, the touch refused above is taken.
    EXPECT_TRUE(Began(5, 5));
}

TEST_F(UIMangerTouch, GuideEndsWhenItsWindowOrItsParentIsHidden) {
    XBaseWindow* panel = Plain(0, 0, kScreenW, kScreenH);
    XBaseWindow* guided = Plain(20, 20, 10, 10, panel);
    for (XBaseWindow* hidden : {guided, panel}) {
        XUIManger::CreateGuild(3, "no-such-guide.png", guided, panel, "");
        // With both windows shown a frame leaves the guide alone, so the ending below is due to
        // the hiding.
        XUIManger::OnFrame();
        ASSERT_EQ(XUIManger::m_pGuildWnd, guided);
        hidden->ShowWindow(false);
        // The guide is looked at after the next frame, which is where the visibility is checked.
        XUIManger::OnFrame();
        EXPECT_EQ(XUIManger::m_pGuildWnd, nullptr);
        EXPECT_EQ(XUIManger::m_pGuildParentWnd, nullptr);
        EXPECT_EQ(XUIManger::m_pGuildLable, nullptr);
        // Shown again for the next round, whose first OnFrame would otherwise end the new guide at
        // once.
        hidden->ShowWindow(true);
    }
}

TEST_F(UIMangerTouch, LayerEightOutsideTheBigEditionIsTickedAndMovedOnly) {
    struct Case {
        uint16_t edition;
        bool ordinary;
    };
    // Layer 8 lies above the top layer 6 of edition 0, but is an ordinary layer in edition 100,
    // whose top is 11.
    for (const Case& c : {Case{0, false}, Case{100, true}}) {
        SCOPED_TRACE(c.edition);
        g_wChannelNum = c.edition;
        ProbeWindow* window = Probe(0, 0, kScreenW, kScreenH, nullptr, 8);
        EXPECT_EQ(Began(5, 5), c.ordinary);
        Moved(6, 6);
        Ended(6, 6);
        // OnFrame ticks and Frame draws. The tick count of 1 below shows that Frame does not tick
        // as well.
        XUIManger::OnFrame();
        Frame();
        EXPECT_EQ(window->m_nBegan, c.ordinary ? 1 : 0);
        EXPECT_EQ(window->m_nEnded, c.ordinary ? 1 : 0);
        EXPECT_EQ(window->m_nDrawn, c.ordinary ? 1 : 0);
        EXPECT_EQ(window->m_nMoved, 1);
        EXPECT_EQ(window->m_nFrames, 1);
        window->ShowWindow(false);  // a hidden top is not ticked
        XUIManger::OnFrame();
        EXPECT_EQ(window->m_nFrames, 1);
        ClearLayers();
    }
}

}  // namespace
