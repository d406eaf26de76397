// The UI manager's window operations: names, showing by name and by window,
// layer order, the guide's set-up and refusals, the reload and what a window
// going back to its pool takes with it.
#include <gtest/gtest.h>

#include "UIMangerStage.h"
#include "XUI/XFont/XRenderString.h"

namespace {

using UIMangerWindows = xtest::UIMangerStage;
using xtest::ProbeWindow;

TEST_F(UIMangerWindows, ShowByNameHidesThePreviousTopAndByWindowLeavesItShown) {
    // Both windows are shown in layer 2, and the one placed later is its top.
    ProbeWindow* first = Probe(0, 0, 10, 10, nullptr, 2);
    ProbeWindow* second = Probe(0, 0, 10, 10, nullptr, 2);
    Name(first, "first");
    ASSERT_EQ(XUIManger::GetLayerTop(2), second);

    // By name, the window is raised and the window that was on top until now is hidden.
    XUIManger::ShowWindow("first", true);
    EXPECT_EQ(XUIManger::GetLayerTop(2), first);
    EXPECT_FALSE(second->IsShown());
    EXPECT_EQ(second->m_nHidden, 1);
    EXPECT_TRUE(first->IsShown());
    EXPECT_EQ(first->m_nShown, 1);  // shown once, when it was placed

    // By window, the raising leaves the former top shown, so the two are visible together. The
    // count of 2 on the second window is its placing plus this call.
    XUIManger::ShowWindow(second, true);
    EXPECT_EQ(XUIManger::GetLayerTop(2), second);
    EXPECT_TRUE(first->IsShown());
    EXPECT_EQ(first->m_nHidden, 0);
    EXPECT_EQ(second->m_nShown, 2);

    XUIManger::ShowWindow("first", false);  // hidden in place
    EXPECT_FALSE(first->IsShown());
    EXPECT_EQ(XUIManger::GetLayerTop(2), second);
    // The head of the list is the bottom of the layer. Hiding moved nothing, so the first window
    // is still there.
    EXPECT_EQ(XUIManger::m_arrayLayer[2].m_pHead, first);

    // A null, an empty and an unknown name change nothing. The cast gives the list a single
    // element type, which a bare nullptr next to string literals would not.
    for (const char* name : {static_cast<const char*>(nullptr), "", "nobody"}) XUIManger::ShowWindow(name, true);
    // The cast picks the overload that takes a window, as a bare nullptr would fit both.
    XUIManger::ShowWindow(static_cast<XBaseWindow*>(nullptr), true);
    EXPECT_FALSE(first->IsShown());
    EXPECT_EQ(XUIManger::GetWindow("first"), first);
    EXPECT_EQ(XUIManger::GetWindow(""), nullptr);
    EXPECT_EQ(XUIManger::GetWindow(nullptr), nullptr);
}

TEST_F(UIMangerWindows, ShowByNameOfAWindowWithoutALayerIsItsOwnShow) {
    XBaseWindow* panel = Plain(0, 0, 20, 20, nullptr, 1);
    // The child hangs on the panel's list and is in no layer itself, which is what the two calls
    // below depend on.
    ProbeWindow* child = Probe(0, 0, 10, 10, panel);
    ProbeWindow* other = Probe(0, 0, 10, 10, nullptr, 1);
    Name(child, "child");
    child->ShowWindow(false);
    XUIManger::ShowWindow("child", true);
    EXPECT_TRUE(child->IsShown());
    // Showing by name must not move the child from its panel into a layer.
    EXPECT_EQ(child->m_pLinkOwner, panel);
    // This window is the top of layer 1. Showing a window with a layer by name would have hidden
    // the former top, but here no layer is touched.
    EXPECT_TRUE(other->IsShown());
    // By window, a window without a layer is left alone.
    XUIManger::ShowWindow(child, false);
    EXPECT_TRUE(child->IsShown());
}

TEST_F(UIMangerWindows, LayerTopOfAPanelsChildChangesNothingAndLayerTwelveHasNone) {
    XBaseWindow* panel = Plain(0, 0, 20, 20, nullptr, 3);
    XBaseWindow* child = Plain(0, 0, 10, 10, panel);
    XBaseWindow* later = Plain(0, 0, 10, 10, nullptr, 3);
    // The child is linked to its panel and not to layer 3. Its order, its count of 2 and the
    // child's owner must stay as they were.
    XUIManger::SetLayerTop(3, child);
    EXPECT_EQ(XUIManger::GetLayerTop(3), later);
    EXPECT_EQ(XUIManger::m_arrayLayer[3].m_dwCount, 2u);
    EXPECT_EQ(child->m_pLinkOwner, panel);
    // The panel does belong to the layer, so the same call now raises it over the later window.
    XUIManger::SetLayerTop(3, panel);
    EXPECT_EQ(XUIManger::GetLayerTop(3), panel);
    // Numbers beyond the last layer give null instead of reading past the table.
    EXPECT_EQ(XUIManger::GetLayerTop(12), nullptr);
    EXPECT_EQ(XUIManger::GetLayerTop(255), nullptr);

    // Only the layer's top is hidden, which is the panel since it was raised above. The window
    // under it stays shown.
    XUIManger::HideWindowByLayer(3);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(later->IsShown());
    // Neither call has an expectation of its own: a layer that does not exist and an empty one
    // must simply be survived.
    XUIManger::HideWindowByLayer(12);
    XUIManger::HideWindowByLayer(4);  // empty
}

TEST_F(UIMangerWindows, CreateGuildRefusesWithItsTextsAndLeavesNoGuide) {
    XBaseWindow* window = Plain(0, 0, 10, 10);
    struct Case {
        uint8_t type;
        const char* picture;
        XBaseWindow* window;
        XBaseWindow* parent;
        const char* log;
    };
    // Types 0 to 4 are accepted, so 5 is the first one too large. The other cases each spoil one
    // argument and keep the rest valid.
    const Case cases[] = {
        {5, "guide.png", window, window, "XUIManger::CreateGuild byType is over!"},
        {1, nullptr, window, window, "XUIManger::CreateGuild szPath is null!"},
        {1, "", window, window, "XUIManger::CreateGuild szPath is null!"},
        {1, "guide.png", nullptr, window, "XUIManger::CreateGuild pGuildWnd is null!"},
        {1, "guide.png", window, nullptr, "XUIManger::CreateGuild pParentWindow is null!"},
    };
    const uint32_t freeLabels = FreeLabels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // Each case starts with a guide in place, because a refused call must also end the guide
        // that was there and not just make none.
        XUIManger::CreateGuild(1, "guide.png", window, window, "before");
        ASSERT_NE(XUIManger::m_pGuildWnd, nullptr);
        // Emptied so that the text found below can only come from the refused call.
        m_log.clear();
        XUIManger::CreateGuild(c.type, c.picture, c.window, c.parent, "text");
        EXPECT_TRUE(m_log.contains(c.log));
        EXPECT_EQ(XUIManger::m_pGuildWnd, nullptr);
        EXPECT_EQ(XUIManger::m_pGuildParentWnd, nullptr);
        EXPECT_EQ(XUIManger::m_pGuildLable, nullptr);
        // Equal to the count taken before the first guide, so the label of the ended guide went
        // back to its pool.
        EXPECT_EQ(FreeLabels(), freeLabels);
        // No lock may remain, or touches would stay refused with no guide to release them.
        EXPECT_EQ(XUIManger::m_cFrame, 0);
    }
}

TEST_F(UIMangerWindows, CreateGuildSetsTheLabelAndStartsTheBobbingBySide) {
    XBaseWindow* window = Plain(0, 0, 10, 10);
    struct Case {
        uint8_t type;
        float textX, textY, moveX, moveY;
        uint8_t change;
    };
    // Types 1 and 2 move the text by 20 along x, types 3 and 4 along y, and type 0 not at all.
    // Types 2 and 4 start the bobbing at 10 with the change type 255, which makes it fall first;
    // the others start at 0.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},    {1, -20, 0, 0, 0, 0},   {2, 20, 0, 10, 0, 255},
        {3, 0, -20, 0, 0, 0},  {4, 0, 20, 0, 10, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // An offset is set beforehand so that the zero checked below shows that CreateGuild resets
        // it.
        XUIManger::SetGuildOffset(3, 4);
        // Each round replaces the guide of the round before without ending it first.
        XUIManger::CreateGuild(c.type, "no-such-guide.png", window, window, "\xe7\x82\xb9");
        XLabel* label = XUIManger::m_pGuildLable;
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->IsShown());
        EXPECT_EQ(label->m_byHAlign, 1);
        EXPECT_EQ(label->m_byVAlign, 1);
        EXPECT_EQ(label->m_byFontSize, 24);
        ASSERT_NE(label->m_pRenderString, nullptr);
        // The text is three bytes long but one UTF-8 character, and the length counts characters.
        EXPECT_EQ(label->m_pRenderString->m_wLength, 1);
        EXPECT_FLOAT_EQ(label->m_fTextX, c.textX);
        EXPECT_FLOAT_EQ(label->m_fTextY, c.textY);
        EXPECT_FLOAT_EQ(XUIManger::m_fMoveOffsetX, c.moveX);
        EXPECT_FLOAT_EQ(XUIManger::m_fMoveOffsetY, c.moveY);
        EXPECT_EQ(XUIManger::m_byChangeType, c.change);
        EXPECT_EQ(XUIManger::m_byGuildType, c.type);
        EXPECT_EQ(XUIManger::m_cFrame, 3);
        EXPECT_FLOAT_EQ(XUIManger::m_fOffsetX, 0);  // the reset before the start
        // The label is in no layer, so the layers neither draw it nor hand it touches. The guide
        // has to look after it.
        EXPECT_EQ(label->m_cLayer, XBaseWindow::NO_LAYER);
    }
}

TEST_F(UIMangerWindows, GuideLabelBobsWithinItsAmplitude) {
    XBaseWindow* window = Plain(0, 0, 10, 10);
    // Type 1 starts at 0 and rises along x.
    XUIManger::CreateGuild(1, "no-such-guide.png", window, window, "");
    std::vector<float> trace;
    for (int frame = 0; frame < 13; ++frame) {
        XUIManger::OnFrame();
        trace.push_back(XUIManger::m_fMoveOffsetX);
    }
    // At the limit the direction turns without a step, so 10 stands for two frames before 9
    // follows.
    EXPECT_EQ(trace, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 9, 8}));
    EXPECT_FLOAT_EQ(XUIManger::m_fMoveOffsetY, 0);

    // Type 4 starts at 10 and falls along y. The first frame gives 9, and 0 is held for two frames
    // in the same way.
    XUIManger::CreateGuild(4, "no-such-guide.png", window, window, "");
    trace.clear();
    for (int frame = 0; frame < 12; ++frame) {
        XUIManger::OnFrame();
        trace.push_back(XUIManger::m_fMoveOffsetY);
    }
    EXPECT_EQ(trace, (std::vector<float>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 1}));
    // Twelve frames have passed since the guide was made, and the lock stopped at 0 instead of
    // counting on below it.
    EXPECT_EQ(XUIManger::m_cFrame, 0);
}

TEST_F(UIMangerWindows, ReLoadScriptHidesShownPanelsTellsEveryPanelAndLetsGo) {
    ProbeWindow* shown = Probe(0, 0, 10, 10, nullptr, 0);
    ProbeWindow* hidden = Probe(0, 0, 10, 10, nullptr, 1);
    hidden->ShowWindow(false);
    XUIManger::m_arrayPanel[0] = shown;
    XUIManger::m_arrayPanel[1] = hidden;
    // The count is set larger than the table. Walking the panels by it uncut would read past the
    // end.
    XUIManger::m_nPanelNum = 300;  // beyond the table: cut to it
    XUIManger::m_byTouchBegin = 255;
    XUIManger::m_pIMEControl = shown;
    // Taken before the guide is made, so the same number afterwards means that its label was given
    // back.
    const uint32_t freeLabels = FreeLabels();
    XUIManger::CreateGuild(1, "no-such-guide.png", shown, shown, "");

    XUIManger::ReLoadScript();
    EXPECT_EQ(XUIManger::m_nPanelNum, XUIManger::PANEL_COUNT);
    EXPECT_FALSE(shown->IsShown());
    EXPECT_EQ(shown->m_nHidden, 1);
    EXPECT_EQ(hidden->m_nHidden, 1);  // the one hiding above only
    // Both panels are told, whether they were shown or not, while the hiding applies to the shown
    // one.
    EXPECT_EQ(shown->m_nReLoaded, 1);
    EXPECT_EQ(hidden->m_nReLoaded, 1);
    EXPECT_EQ(XUIManger::m_byTouchBegin, 0);
    EXPECT_EQ(XUIManger::m_pIMEControl, nullptr);
    EXPECT_EQ(XUIManger::m_pGuildWnd, nullptr);
    EXPECT_EQ(FreeLabels(), freeLabels);
    // The table is static and outlives the test, so it is emptied here to keep these probes out of
    // later tests.
    for (XBaseWindow*& panel : XUIManger::m_arrayPanel) panel = nullptr;
}

TEST_F(UIMangerWindows, CleanupOfTheGuideWindowOrTheKeyboardClearsTheManagersPointers) {
    const uint32_t freeLabels = FreeLabels();
    XBaseWindow* parent = Plain(0, 0, 20, 20);
    struct Case {
        const char* what;
        bool parentGoes;
    };
    // The guide holds two windows, the guided one and its parent. Each round sends one of them
    // back to its pool, and either must end the whole guide.
    for (const Case& c : {Case{"guide window", false}, Case{"guide parent", true}}) {
        SCOPED_TRACE(c.what);
        XBaseWindow* guided = XBaseWindow::Create();
        ASSERT_NE(guided, nullptr);
        // When the parent is the one to go, it gets a window of its own, because the shared parent
        // is still needed after the loop.
        XBaseWindow* owner = c.parentGoes ? XBaseWindow::Create() : parent;
        XUIManger::CreateGuild(2, "no-such-guide.png", guided, owner, "");
        ASSERT_EQ(XUIManger::m_pGuildWnd, guided);
        (c.parentGoes ? owner : guided)->Cleanup();
        EXPECT_EQ(XUIManger::m_pGuildWnd, nullptr);
        EXPECT_EQ(XUIManger::m_pGuildParentWnd, nullptr);
        EXPECT_EQ(XUIManger::m_pGuildLable, nullptr);
        EXPECT_EQ(FreeLabels(), freeLabels);
        // In this round the guided window is still out of its pool. In the other it has already
        // been cleaned up.
        if (c.parentGoes) guided->Cleanup();
    }

    // The same rule for the keyboard: a window that goes back must not stay behind in
    // m_pIMEControl.
    XBaseWindow* keyboard = XBaseWindow::Create();
    XUIManger::m_pIMEControl = keyboard;
    keyboard->Cleanup();
    EXPECT_EQ(XUIManger::m_pIMEControl, nullptr);

    // The label itself going back leaves the guide without it, drawn by nobody.
    XUIManger::CreateGuild(2, "no-such-guide.png", parent, parent, "");
    // The label is also a pooled window, and going back by itself must clear the manager's pointer
    // to it.
    XUIManger::m_pGuildLable->Cleanup();
    EXPECT_EQ(XUIManger::m_pGuildLable, nullptr);
    EXPECT_EQ(FreeLabels(), freeLabels);
}

TEST_F(UIMangerWindows, LoadImageAndLoadText) {
    // A null or empty sheet name is a failure and makes no waiting sprite. LoadText, in contrast,
    // accepts null.
    EXPECT_FALSE(XUIManger::LoadImage(nullptr));
    EXPECT_FALSE(XUIManger::LoadImage(""));
    EXPECT_EQ(XUIManger::m_pWaitingSpr, nullptr);
    EXPECT_TRUE(XUIManger::LoadText(nullptr));
    // No sheet and no waiting picture: still true, with nothing made.
    EXPECT_TRUE(XUIManger::LoadImage("no-such-sheet.plist"));
    EXPECT_EQ(XUIManger::m_pWaitingSpr, nullptr);
}

}  // namespace
