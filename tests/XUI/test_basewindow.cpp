// The window base: the child tree and its refusals, walks that survive
// children changing the list, layers, screen positions, the touch relay, and
// creation and release through the pools.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "WindowStage.h"
#include "XBase/XMemLog.h"
#include "XEvent/XEventID.h"
#include "XUI/Control/XPooledWindow.h"

// An explicit specialisation must be declared before anything instantiates the primary template
// for the same type. The pool sizes therefore come ahead of the classes, and the classes have to
// be forward-declared for them.
class TestButton;
class TestLabel;
template <>
struct XMemPoolBlock<TestButton> {
    static constexpr uint16_t value = 4;
};
template <>
struct XMemPoolBlock<TestLabel> {
    static constexpr uint16_t value = 4;
};

// Two controls of the least kind: their own pool and class name.
class TestButton : public XPooledWindow<TestButton> {
public:
    // This is the name GetChildByName is asked for further down; it differs from the C++ class
    // name, so a lookup for the class name would find nothing.
    static constexpr const char* kControlName = "XButton";
    static constexpr const char* kSourceFile = __FILE__;
};
class TestLabel : public XPooledWindow<TestLabel> {
public:
    static constexpr const char* kControlName = "XLabel";
    static constexpr const char* kSourceFile = __FILE__;
};

namespace {

using xtest::Probe;
using Windows = xtest::WindowStage;

// The children's names, head to tail.
std::string Names(XBaseWindow& parent) {
    // Gives names parted by single spaces, such as "a b d", and an empty string for a window
    // without children. The static_cast holds only if every child is a Probe, so it must not be
    // used on a tree with pooled windows in it.
    std::string names;
    for (XBaseWindow* child = parent.GetHead(); child; child = child->m_pLinkNext) {
        if (!names.empty()) names += " ";
        names += static_cast<Probe*>(child)->Name();
    }
    return names;
}

// Compares whole entries, so "b.frame" is not found inside a longer one; each comparison adds 0 or
// 1.
int Count(const std::vector<std::string>& trace, const std::string& entry) {
    int count = 0;
    for (const std::string& line : trace) count += line == entry;
    return count;
}

TEST_F(Windows, ListOperationsLinkOnlyWindowsOfNoListAndNeverMakeALoop) {
    // p holds a and b; o holds c; d and p sit in no list.
    struct Tree {
        // The trace is declared first because members are built in declaration order and destroyed
        // in reverse, so it exists before the probes that take it and outlives them.
        std::vector<std::string> trace;
        Probe p{trace, "p"}, a{trace, "a"}, b{trace, "b"}, o{trace, "o"}, c{trace, "c"}, d{trace, "d"};
        Tree() {
            p.AddChild(&a);
            p.AddChild(&b);
            o.AddChild(&c);
        }
    };
    struct Case {
        const char* what;
        // The lambdas in the table capture nothing, which is what lets them convert to this plain
        // function pointer. Each one reaches the windows through the Tree it is passed.
        bool (*op)(Tree&);
        bool result;
        const char* children;
    };
    // A true result does not mean the list changed: adding a window that is already this parent's
    // child succeeds and leaves the order alone. A false result leaves both lists as they were,
    // whether the cause is a null, a window of another list, a reference window that is no child,
    // or a link that would close a loop.
    const Case cases[] = {
        {"AddChild(d)", [](Tree& t) { return t.p.AddChild(&t.d); }, true, "a b d"},
        {"AddToHead(d)", [](Tree& t) { return t.p.AddToHead(&t.d); }, true, "d a b"},
        {"InsertChild(a, d)", [](Tree& t) { return t.p.InsertChild(&t.a, &t.d); }, true, "a d b"},
        {"InsertChild(tail, d) appends", [](Tree& t) { return t.p.InsertChild(&t.b, &t.d); }, true, "a b d"},
        {"AddChild of a child stays put", [](Tree& t) { return t.p.AddChild(&t.a); }, true, "a b"},
        {"AddToHead of a child stays put", [](Tree& t) { return t.p.AddToHead(&t.b); }, true, "a b"},
        {"InsertChild of a child stays put", [](Tree& t) { return t.p.InsertChild(&t.b, &t.a); }, true, "a b"},
        {"DelChild(a)", [](Tree& t) { return t.p.DelChild(&t.a); }, true, "b"},
        {"AddChild(null)", [](Tree& t) { return t.p.AddChild(nullptr); }, false, "a b"},
        {"AddToHead(null)", [](Tree& t) { return t.p.AddToHead(nullptr); }, false, "a b"},
        {"AddChild of another's child", [](Tree& t) { return t.p.AddChild(&t.c); }, false, "a b"},
        {"AddToHead of another's child", [](Tree& t) { return t.p.AddToHead(&t.c); }, false, "a b"},
        {"InsertChild(a, another's child)", [](Tree& t) { return t.p.InsertChild(&t.a, &t.c); }, false, "a b"},
        {"InsertChild(not a child, d)", [](Tree& t) { return t.p.InsertChild(&t.c, &t.d); }, false, "a b"},
        {"InsertChild(null, d)", [](Tree& t) { return t.p.InsertChild(nullptr, &t.d); }, false, "a b"},
        {"InsertChild(a, null)", [](Tree& t) { return t.p.InsertChild(&t.a, nullptr); }, false, "a b"},
        {"DelChild of another's child", [](Tree& t) { return t.p.DelChild(&t.c); }, false, "a b"},
        {"DelChild(null)", [](Tree& t) { return t.p.DelChild(nullptr); }, false, "a b"},
        {"AddChild(itself)", [](Tree& t) { return t.p.AddChild(&t.p); }, false, "a b"},
        {"a child adopting its parent", [](Tree& t) { return t.a.AddChild(&t.p); }, false, "a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new tree, so a change made by one operation cannot carry over into the
        // next.
        Tree tree;
        EXPECT_EQ(c.op(tree), c.result);
        EXPECT_EQ(Names(tree.p), c.children);
        // Works out the expected count from the text, as names are one letter and parted by one
        // space: "a b d" has 5 characters, and 5 / 2 + 1 = 3, while "b" gives 0 + 1 = 1. It would
        // give 1 for an empty string too, so a case that empties the list needs another formula.
        EXPECT_EQ(tree.p.m_dwCount, std::string(c.children).size() / 2 + 1);
        EXPECT_EQ(tree.c.GetParentWindow(), &tree.o) << "another window's child never moves";
        for (Probe* child : {&tree.a, &tree.b, &tree.d}) {
            // The added spaces at both ends let the first and last names match the same " a "
            // pattern as those in the middle.
            const std::string children = " " + std::string(c.children) + " ";
            const bool listed = children.find(" " + child->Name() + " ") != std::string::npos;
            // The owner link has to agree with the list: p for a listed child, and null for one
            // removed or never accepted. A stale owner would make a later add look like one of
            // another parent's children.
            EXPECT_EQ(child->m_pLinkOwner, listed ? &tree.p : nullptr) << child->Name();
        }
    }
}


TEST_F(Windows, ChildByNameIsTheFirstFromTheHeadWithThatControlName) {
    XBaseWindow* panel = Make(0, 0, 100, 100);
    XBaseWindow* button = TestButton::Create();
    XBaseWindow* label = TestLabel::Create();
    XBaseWindow* second = TestLabel::Create();
    ASSERT_TRUE(button && label && second);
    // Two labels go in, so a lookup that returned the last match would give second and fail.
    for (XBaseWindow* child : {button, label, second}) ASSERT_TRUE(panel->AddChild(child));
    XBaseWindow* empty = Make(0, 0, 10, 10);
    struct Case {
        XBaseWindow* window;
        const char* name;
        XBaseWindow* found;
    };
    // The lookup goes by the control name alone; an unknown, empty or null name finds nothing, and
    // neither does a window without children.
    const Case cases[] = {
        {panel, "XLabel", label}, {panel, "XButton", button}, {panel, "XBaseWindow", nullptr},
        {panel, "XEdit", nullptr}, {panel, "", nullptr},        {panel, nullptr, nullptr},
        {empty, "XLabel", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(c.window->GetChildByName(c.name), c.found);
    }
}

// Which child the walking child b changes the list by.
enum class Change { Itself, NextInWalk, PreviousInWalk, ItselfBackAtTheEnd };

// Describes one way of going through the children. The direction matters to the test because it
// decides which sibling of b is still to come and which has already been called.
struct WalkKind {
    const char* name;
    const char* call;  // what the trace shows for a child
    bool fromTail;
    void (*walk)(Probe& parent);
};

// The temporary touch in these lambdas lives until the end of the full expression, so the pointer
// from get() stays valid for the whole call.
const WalkKind kWalks[] = {
    {"OnFrame", "frame", false, [](Probe& p) { p.OnFrame(); }},
    {"OnDraw", "draw", false, [](Probe& p) { p.OnDraw(0, 0, 1.0f, 255); }},
    {"ccTouchBegan", "began", true, [](Probe& p) { p.ccTouchBegan(xtest::TouchAt(5, 5).get(), nullptr); }},
    {"ccTouchMoved", "moved", true,
     [](Probe& p) {
         // Moves and ends are relayed only while a child holds the touch. The flag is set by hand
         // here so that the walk can be tried without an accepted began before it.
         p.m_byChildTouch = 1;
         p.ccTouchMoved(xtest::TouchAt(5, 5).get(), nullptr);
     }},
    {"ccTouchEnded", "ended", true,
     [](Probe& p) {
         p.m_byChildTouch = 1;
         p.ccTouchEnded(xtest::TouchAt(5, 5).get(), nullptr);
     }},
    {"ClearTouch", "clear", true, [](Probe& p) { p.ClearTouch(); }},
    {"ClearChild(true)", "cleanup", false, [](Probe& p) { p.ClearChild(true); }},
    {"Cleanup", "cleanup", false, [](Probe& p) { p.Cleanup(); }},
};

// Runs every walk with every kind of change, made from inside the call on the middle child b. A
// walk that keeps only a pointer to the current child, or one fetched too early to its neighbour,
// would skip a child, repeat one or follow a cleared link.
TEST_F(Windows, EveryWalkSurvivesAChildThatUnlinksItselfOrASibling) {
    const Change changes[] = {Change::Itself, Change::NextInWalk, Change::PreviousInWalk,
                              Change::ItselfBackAtTheEnd};
    for (const WalkKind& kind : kWalks) {
        for (const Change change : changes) {
            SCOPED_TRACE(std::string(kind.name) + " change " + std::to_string(int(change)));
            std::vector<std::string> trace;
            Probe parent(trace, "p"), a(trace, "a"), b(trace, "b"), cc(trace, "c");
            parent.Place(0, 0, 100, 100);
            for (Probe* child : {&a, &b, &cc}) {
                child->Place(0, 0, 100, 100);
                parent.AddChild(child);
            }
            // The list is a, b, c. A walk from the tail goes c, b, a, so what comes after b is a;
            // a walk from the head comes to c after b.
            Probe* next = kind.fromTail ? &a : &cc;
            Probe* previous = kind.fromTail ? &cc : &a;
            // Limits the hook to one change. Without it, a walk that wrongly came back to a
            // relinked b would move it again each time and might never end, instead of failing on
            // the count.
            bool changed = false;
            b.m_fnDuring = [&](Probe& self) {
                if (changed) return;
                changed = true;
                if (change == Change::Itself) parent.DelChild(&self);
                if (change == Change::NextInWalk) parent.DelChild(next);
                if (change == Change::PreviousInWalk) parent.DelChild(previous);
                if (change == Change::ItselfBackAtTheEnd) {
                    parent.DelChild(&self);
                    // Puts b back at the end the walk has yet to reach: the head when walking from
                    // the tail, the tail otherwise. That is where it would be met a second time if
                    // the walk took in children linked during it.
                    if (kind.fromTail)
                        parent.AddToHead(&self);
                    else
                        parent.AddChild(&self);
                }
            };
            kind.walk(parent);
            // Builds the trace entry for the walk, for example ".frame", which makes "b.frame" for
            // the middle child.
            const std::string call = std::string(".") + kind.call;
            EXPECT_EQ(Count(trace, "b" + call), 1);
            // A sibling unlinked before its turn must not be called. The previous one was called
            // before b made its change, so its count is 1 even when it is then removed.
            const bool nextVisited = change != Change::NextInWalk;
            EXPECT_EQ(Count(trace, next->Name() + call), nextVisited ? 1 : 0);
            EXPECT_EQ(Count(trace, previous->Name() + call), 1);
        }
    }
}

TEST_F(Windows, LayersTakeFreeWindowsOnTopAndLeaveWindowsOfOtherListsAlone) {
    XBaseWindow* panel = Make(0, 0, 100, 100);
    XBaseWindow* child = Make(0, 0, 10, 10, panel);
    XBaseWindow* first = Make(0, 0, 10, 10);
    XBaseWindow* second = Make(0, 0, 10, 10);

    // Both go into the same layer, and the later call ends up on top.
    first->SetLayer(3);
    second->SetLayer(3);
    EXPECT_EQ(first->m_cLayer, 3);
    EXPECT_EQ(XUIManger::GetLayerTop(3), second);
    XUIManger::SetLayerTop(3, first);  // already there: back on top
    EXPECT_EQ(XUIManger::GetLayerTop(3), first);
    // The count is still two because raising first moved its link; a second link for the same
    // window would have made it three.
    EXPECT_EQ(XUIManger::m_arrayLayer[3].m_dwCount, 2u);

    XUIManger::SetLayerTop(3, child);  // a panel's child stays the panel's
    EXPECT_EQ(child->GetParentWindow(), panel);
    XUIManger::SetLayerTop(4, first);  // a window of layer 3 stays there
    EXPECT_EQ(XUIManger::GetLayerTop(4), nullptr);
    EXPECT_EQ(first->m_pLinkOwner, &XUIManger::m_arrayLayer[3]);

    // Layer 12 does not exist, so it reads back as NO_LAYER, while -1 reads back as -1. Neither
    // call may pull the child out of its panel's list.
    child->SetLayer(12);
    EXPECT_EQ(child->m_cLayer, XBaseWindow::NO_LAYER);
    child->SetLayer(-1);
    EXPECT_EQ(child->m_cLayer, -1);
    EXPECT_EQ(child->GetParentWindow(), panel);
    // An unknown layer and a null window are both ignored: panel stays in no list, and asking for
    // the top of layer 12 or of the empty layer 2 gives null.
    XUIManger::SetLayerTop(12, panel);
    XUIManger::SetLayerTop(2, nullptr);
    EXPECT_EQ(panel->m_pLinkOwner, nullptr);
    EXPECT_EQ(XUIManger::GetLayerTop(12), nullptr);
    EXPECT_EQ(XUIManger::GetLayerTop(2), nullptr);
}

TEST_F(Windows, ScreenPositionAddsEveryAncestorUnscaledAndTheTopParentIsTheLayersWindow) {
    XBaseWindow* panel = Make(10, 20, 300, 200);
    panel->SetLayer(1);
    XBaseWindow* box = Make(5, 6, 100, 100, panel);
    XBaseWindow* item = Make(1, 2, 10, 10, box);
    XBaseWindow* loose = Make(3, 4, 10, 10);
    XBaseWindow* looseChild = Make(1, 1, 5, 5, loose);
    struct Case {
        const char* what;
        XBaseWindow* window;
        float x, y;
        XBaseWindow* top;
    };
    // Positions are sums over the chain: item is at 10 + 5 + 1 = 16 across and 20 + 6 + 2 = 28 up.
    // The top parent is the ancestor that sits in a layer, so box and item both give panel. The
    // panel itself gives null, and so does a child whose root was never put in a layer.
    const Case cases[] = {
        {"panel", panel, 10, 20, nullptr},   {"box", box, 15, 26, panel},  {"item", item, 16, 28, panel},
        {"loose", loose, 3, 4, nullptr},     {"loose child", looseChild, 4, 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from values no case expects, so an output that GetScreenPos failed to write would
        // show up.
        float x = -1, y = -1;
        c.window->GetScreenPos(x, y);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
        EXPECT_EQ(c.window->GetTopParent(), c.top);
    }
}

TEST_F(Windows, ATouchOnAnEdgeIsInsideAndEachLevelGetsItsOwnRebasedTouch) {
    std::vector<std::string> trace;
    Probe panel(trace, "panel"), box(trace, "box"), button(trace, "button");
    panel.Place(10, 20, 100, 40);
    box.Place(5, 5, 95, 35);
    // Button covers box exactly, so the edges tested are those of both windows at once.
    button.Place(0, 0, 95, 35);
    button.m_bAccept = true;
    panel.AddChild(&box);
    box.AddChild(&button);
    struct Case {
        float x, y;
        bool taken;
    };
    // Panel spans (10, 20) to (110, 60), and box spans (15, 25) to (110, 60) on the screen. The
    // first two cases are opposite corners of box. The touch at x = 14.99 is inside panel yet left
    // of box, so no child takes it and panel does not capture either; x = 9.99 misses panel
    // altogether.
    const Case cases[] = {
        {110, 60, true},  {15, 25, true},      {60, 40, true},     {110.01f, 60, false},
        {110, 60.01f, false}, {14.99f, 40, false}, {9.99f, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        auto touch = xtest::TouchAt(c.x, c.y, 42);
        EXPECT_EQ(panel.ccTouchBegan(touch.get(), nullptr) != 0, c.taken);
        EXPECT_EQ(panel.m_byChildTouch, c.taken ? 1 : 0);
        EXPECT_EQ(touch->getLocationInView(), eng::Vec2(c.x, c.y)) << "the caller's touch is not moved";
        // The button may still hold the values of an earlier case when nothing was taken, so its
        // fields are checked only after a taken touch.
        if (!c.taken) continue;
        EXPECT_EQ(button.m_nTouchID, 42);
        // Each level takes off its own origin: 10 + 5 + 0 = 15 across and 20 + 5 + 0 = 25 up. A
        // touch at (110, 60) therefore reaches the button as (95, 35).
        EXPECT_EQ(button.m_stTouch, eng::Vec2(c.x - 15, c.y - 25));
        EXPECT_EQ(button.m_stTouchStart, button.m_stTouch);
        // Clearing goes down through box as well, so the next case starts with no capture at
        // either level.
        panel.ClearTouch();
        EXPECT_EQ(box.m_byChildTouch, 0);
    }
}

TEST_F(Windows, DisabledWindowsUnderTheTouchRaise151AndPassNothingOn) {
    std::vector<std::string> trace;
    Probe panel(trace, "panel"), disabled(trace, "disabled"), hidden(trace, "hidden"), aside(trace, "aside"),
        under(trace, "under");
    panel.Place(0, 0, 100, 100);
    disabled.Place(10, 10, 20, 20);
    hidden.Place(10, 10, 20, 20);
    aside.Place(60, 60, 20, 20);
    // Touches go through the children from the tail, so adding them in this order makes disabled
    // the first to be asked, then hidden, then aside.
    for (Probe* child : {&aside, &hidden, &disabled}) {
        child->SetTouchEnable(false);
        panel.AddChild(child);
    }
    hidden.ShowWindow(false);
    disabled.AddChild(&under);
    for (Probe* window : {&panel, &disabled, &hidden, &aside, &under}) Listen(WINDOW_TOUCHENABLE, window);

    // The point (15, 15) lies in both disabled and hidden, which span 10 to 30, but not in aside,
    // which starts at 60. That is why there are two events and not three. Being hidden does not
    // keep a disabled child from raising its event.
    auto touch = xtest::TouchAt(15, 15);
    EXPECT_EQ(panel.ccTouchBegan(touch.get(), nullptr), 0);
    EXPECT_EQ(Heard(), (std::vector<int>{WINDOW_TOUCHENABLE, WINDOW_TOUCHENABLE})) << "disabled, then hidden";
    EXPECT_EQ(Count(trace, "disabled.began") + Count(trace, "under.began"), 0);

    // With panel itself disabled there is one event, its own, since the children are no longer
    // asked. The single entry also shows that Heard() gives only what came since it was last
    // called.
    panel.SetTouchEnable(false);
    EXPECT_EQ(panel.ccTouchBegan(touch.get(), nullptr), 0);
    EXPECT_EQ(Heard(), std::vector<int>{WINDOW_TOUCHENABLE});
    panel.ShowWindow(false);
    EXPECT_EQ(panel.ccTouchBegan(touch.get(), nullptr), 0);
    EXPECT_TRUE(Heard().empty()) << "a hidden window declines first";
}

TEST_F(Windows, ACaptureDropsMovesOutsideButTheEndReachesTheChildrenAgain) {
    std::vector<std::string> trace;
    Probe panel(trace, "panel"), button(trace, "button");
    panel.Place(10, 10, 50, 50);
    button.Place(0, 0, 50, 50);
    button.m_bAccept = true;
    panel.AddChild(&button);
    auto touch = xtest::TouchAt(20, 20);
    ASSERT_NE(panel.ccTouchBegan(touch.get(), nullptr), 0);

    // The panel's origin is (10, 10), so the move to (30, 30) arrives as (20, 20). The began at
    // (20, 20) had arrived as (10, 10), and the start recorded now is not that earlier point.
    MoveTo(*touch, 30, 30);
    panel.ccTouchMoved(touch.get(), nullptr);
    EXPECT_EQ(button.m_stTouch, eng::Vec2(20, 20));
    EXPECT_EQ(button.m_stTouchStart, eng::Vec2(20, 20)) << "a fresh touch starts where it is";
    // The panel ends at x = 60, so this move is outside and goes no further: the count stays at
    // the one move before it. The capture is kept, or the end that follows could not reach the
    // button.
    MoveTo(*touch, 200, 30);
    panel.ccTouchMoved(touch.get(), nullptr);
    EXPECT_EQ(Count(trace, "button.moved"), 1);
    EXPECT_EQ(panel.m_byChildTouch, 1) << "the capture stays";

    panel.ShowWindow(false);  // the end reaches the children even so
    panel.ccTouchEnded(touch.get(), nullptr);
    EXPECT_EQ(Count(trace, "button.ended"), 1);
    // The touch is still at (200, 30), outside the panel, and is rebased like any other: 200 - 10
    // = 190 and 30 - 10 = 20.
    EXPECT_EQ(button.m_stTouch, eng::Vec2(190, 20));
    EXPECT_EQ(panel.m_byChildTouch, 0);
    // Showing the panel again rules out hiding as the reason for the silence. An end got through
    // from this same place just before, so what stops this one is the cleared m_byChildTouch. The
    // total of 2 is the one move and one end from earlier.
    panel.ShowWindow(true);
    panel.ccTouchMoved(touch.get(), nullptr);
    panel.ccTouchEnded(touch.get(), nullptr);
    EXPECT_EQ(Count(trace, "button.moved") + Count(trace, "button.ended"), 2) << "nothing after the end";
}

TEST_F(Windows, OnlyShownWindowsAreTickedAndShowingCallsItsHookOncePerChange) {
    std::vector<std::string> trace;
    Probe panel(trace, "panel"), a(trace, "a"), hidden(trace, "hidden"), under(trace, "under");
    panel.AddChild(&a);
    panel.AddChild(&hidden);
    hidden.AddChild(&under);
    hidden.ShowWindow(false);
    // Drops what building the tree and hiding the child wrote, leaving only the tick. Since hidden
    // is not ticked, its child under is not reached either, though under was never hidden itself.
    trace.clear();
    panel.OnFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"panel.frame", "a.frame"}));

    trace.clear();
    // The panel starts out shown, so of these five calls only the first, third and fifth change
    // anything, and only those three call the hook.
    for (bool show : {false, false, true, true, false}) panel.ShowWindow(show);
    EXPECT_EQ(trace, (std::vector<std::string>{"panel.hide", "panel.show", "panel.hide"}));
    EXPECT_FALSE(panel.IsShown());
}

TEST_F(Windows, CleanupLeavesNothingOfTheWindowForItsSuccessor) {
    // Taken before the window is made, so that equality after Cleanup means the window really went
    // back to the pool.
    const uint32_t free = FreeWindows();
    XBaseWindow* window = Make(0, 0, 10, 10);
    window->SetLayer(4);
    std::strcpy(window->m_szInstName, "hero");
    ASSERT_EQ(XUIManger::m_HashControl.Push("hero", window), 1);
    XUIManger::m_pIMEControl = window;
    // WINDOW_TOUCHENABLE is listed twice on purpose: two listeners of one window on one event must
    // both go, which a removal that stops at the first match would miss.
    const int ids[] = {EFFECT_END, WINDOW_TOUCHENABLE, WINDOW_TOUCHENABLE, XWINDOW_SCALE, XWINDOW_FADE,
                       XWINDOW_FADE_END, 42};
    for (int id : ids) Listen(id, window);

    window->Cleanup();
    EXPECT_EQ(FreeWindows(), free);
    EXPECT_EQ(XUIManger::GetLayerTop(4), nullptr);
    EXPECT_EQ(XUIManger::m_arrayLayer[4].m_dwCount, 0u);
    EXPECT_EQ(XUIManger::m_HashControl.Find("hero"), nullptr);
    // The manager's pointer to the input control has to be dropped with the window, or it would go
    // on pointing at an object the pool may hand to someone else.
    EXPECT_EQ(XUIManger::m_pIMEControl, nullptr);

    XBaseWindow* successor = Make(0, 0, 10, 10);
    ASSERT_EQ(successor, window) << "the pool hands the same object out again";
    EXPECT_EQ(successor->m_pLinkOwner, nullptr);
    EXPECT_EQ(successor->m_cLayer, XBaseWindow::NO_LAYER);
    EXPECT_STREQ(successor->m_szInstName, "");
    // The successor has the very address the old listeners were registered with. Any listener left
    // behind would answer for the new window, so the events are raised for that address and
    // nothing may be heard.
    for (int id : ids) {
        EXPECT_EQ(XEventManger::GetCount(id), 0u) << id;
        XEventManger::ExecuteEvent(id, reinterpret_cast<uintptr_t>(successor), "XBaseWindow",
                                   reinterpret_cast<uintptr_t>(successor));
    }
    EXPECT_TRUE(Heard().empty());
}

TEST_F(Windows, CleanupUnlinksAChildFromItsParentAndGivesTheSubtreeBack) {
    const uint32_t free = FreeWindows();
    const uint32_t freeButtons = XMemPool<TestButton>::GetMemPoolInst()->GetFreeCount();
    XBaseWindow* root = Make(0, 0, 100, 100);
    XBaseWindow* a = Make(0, 0, 10, 10, root);
    Make(0, 0, 10, 10, a);
    Make(0, 0, 10, 10, a);
    XBaseWindow* b = Make(0, 0, 10, 10, root);
    XBaseWindow* button = TestButton::Create();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(b->AddChild(button));
    // Five plain windows are out: root, a, the two under a, and b. The button comes from
    // TestButton's own pool and does not count here.
    EXPECT_EQ(FreeWindows(), free - 5);

    // Cleaning up the tail child has to mend the parent's list as well: the count falls to one and
    // the tail becomes a. Only b returns to the plain pool, as the button beneath it goes to its
    // own.
    b->Cleanup();
    EXPECT_EQ(root->m_dwCount, 1u);
    EXPECT_EQ(root->m_pTail, a);
    EXPECT_EQ(XMemPool<TestButton>::GetMemPoolInst()->GetFreeCount(), freeButtons) << "back to its own pool";
    EXPECT_EQ(FreeWindows(), free - 4) << "the control is no plain window";
    // The four left are root, a and a's two children, so one call on the root brings the count
    // back to where it began.
    root->Cleanup();
    EXPECT_EQ(FreeWindows(), free);
}

TEST_F(Windows, PoolMisuseIsPrintedAndARecycledWindowStartsFromItsDefaults) {
    {
        // A window on the stack is in no pool block, so the release has to be turned down. The
        // message carries the file name and number passed in, which lets the caller be found.
        XBaseWindow stray;
        XBaseWindow* pointer = &stray;
        testing::internal::CaptureStdout();
        XMemPool<XBaseWindow>::ReleaseToPool(pointer, "ui.cpp", 12);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "ui.cpp(12) : XMemPoolInst::pushObj() Error : pObj is not create from XMemPool!\n");
    }
    // From here on, fields are set away from their defaults before the release. The pool hands the
    // same object out again, so anything Cleanup or Create failed to reset would still be there to
    // see.
    XBaseWindow* window = Make(1, 2, 3, 4);
    window->SetWEFadeInfo(0, 10, 0);
    window->SetWEScaleAnchor(0.5f, 0.5f);
    window->SetTouchEnable(false);
    window->m_byClip = 1;
    window->m_nBaseWindowID = 9;
    window->m_stBgColor = XWindowColor{1, 2, 3};
    std::strcpy(window->m_szInstName, "used");
    window->Cleanup();
    XBaseWindow* fresh = XBaseWindow::Create();
    ASSERT_EQ(fresh, window);
    const XBaseWindow built;  // the constructor leaves the same defaults
    // The cast gives both entries one type, which a braced list in a range-for needs. Running the
    // same checks on both keeps the recycling path and the constructor in step: a new field with a
    // default has to be set by each.
    for (const XBaseWindow* w : {static_cast<const XBaseWindow*>(fresh), &built}) {
        EXPECT_EQ(w->m_byTouchEnable, 1);
        EXPECT_FALSE(w->IsShown());
        EXPECT_EQ(w->m_byClip, 0);
        EXPECT_EQ(w->m_byOpacity, 255);
        // Left over from the first use, the sum would be 1 + 2 + 3 + 4 = 10.
        EXPECT_EQ(w->m_fX + w->m_fY + w->m_fW + w->m_fH, 0.0f);
        EXPECT_EQ(w->m_nBaseWindowID, 0);
        EXPECT_EQ(w->m_stBgColor.r + w->m_stBgColor.g + w->m_stBgColor.b, 3 * 255);
        EXPECT_STREQ(w->m_szInstName, "");
        EXPECT_EQ(w->m_cLayer, XBaseWindow::NO_LAYER);
        EXPECT_EQ(w->m_wEffectID, XBaseWindow::NO_EFFECT);
        EXPECT_EQ(w->m_byWEFadeState, XBaseWindow::WE_IDLE);
        EXPECT_EQ(w->m_byWEScaleState, XBaseWindow::WE_IDLE);
        EXPECT_EQ(w->m_byWEScaleAnchor, XBaseWindow::WE_ANCHOR_OFF);
        EXPECT_EQ(w->m_fWEScale, 1.0f);
        EXPECT_EQ(w->m_fSprScaleX * w->m_fSprScaleY, 1.0f);
    }
    fresh->Cleanup();
}

TEST_F(Windows, EveryWindowCountsItsBytesWhileItLives) {
    // The counter is shared by all windows, so the test compares with its starting value and not
    // with zero.
    const uint32_t before = XMemLog::m_dwUI;
    {
        XBaseWindow one;
        const uint32_t withOne = XMemLog::m_dwUI;
        EXPECT_GT(withOne, before);
        XBaseWindow two;
        EXPECT_GT(uint32_t(XMemLog::m_dwUI), withOne);
    }
    // Both windows are destroyed at the end of the block, and each must take off as much as it
    // added, or the total would drift with every window made.
    EXPECT_EQ(uint32_t(XMemLog::m_dwUI), before);
}

}  // namespace
