// The push button and the extended button under touches through the UI
// manager, ticked and drawn apart: the touch rectangle, the events of a
// press, the move-out check, the rotation that withholds the click, the
// timed move, and the hold-repeat that counts drawn frames.
#include <gtest/gtest.h>

#include <vector>

#include "ButtonStage.h"

namespace xtest {
namespace {

class ButtonTouch : public ButtonStage {};

TEST_F(ButtonTouch, TheTouchRectangleIsRaisedToTheButtonAndStored) {
    struct Case {
        float tw, th;     // set before the touch
        float x, y;       // the touch
        bool taken;
        float storedW, storedH;
    };
    // The button is 40 x 10 at (30, 20): its own rectangle runs 30-70, 20-30.
    const Case cases[] = {
        {100, 0, 0, 25, true, 100, 10},     // 30 left of the left edge, on the widened edge
        {100, 0, -0.5f, 25, false, 100, 10},
        {10, 0, 30, 25, true, 40, 10},      // too narrow: raised to 40
        {10, 0, 29.5f, 25, false, 40, 10},
        {0, 30, 40, 40, true, 40, 30},      // 10 above the top edge
        {0, 30, 40, 40.5f, false, 40, 30},
    };
    for (const Case& c : cases) {
        auto* b = Make<XButton>("b", 30, 20, 40, 10);
        b->SetTouchHeight(c.tw, c.th);
        EXPECT_EQ(Tap(c.x, c.y), c.taken) << c.tw << " x " << c.th << " at " << c.x << ", " << c.y;
        EXPECT_EQ(b->m_fTouchW, c.storedW);
        EXPECT_EQ(b->m_fTouchH, c.storedH);
        ClearLayers();
    }
}

// Each case: a press of a 20 x 10 button at (20, 20) and what its handlers hear.
struct Press {
    const char* what;
    bool checkMove, enabled, shown;
    std::vector<eng::Vec2> moves;
    eng::Vec2 begin, end;
    bool taken;
    const char* heard;
};

const Press kPresses[] = {
    {"a tap", false, true, true, {}, {25, 25}, {25, 25}, true, "153 154 155"},
    {"ended outside", false, true, true, {}, {25, 25}, {5, 5}, true, "153 154"},
    {"out and back without the check", false, true, true, {{5, 5}, {25, 25}}, {25, 25}, {25, 25}, true,
     "153 154 155"},
    {"out and back with the check", true, true, true, {{5, 5}, {6, 6}, {25, 25}}, {25, 25}, {25, 25}, true,
     "153 152 154"},
    {"inside moves with the check", true, true, true, {{30, 28}}, {25, 25}, {25, 25}, true, "153 154 155"},
    {"disabled: taken silently", false, false, true, {}, {25, 25}, {25, 25}, true, ""},
    // Every end reaches an enabled top window, taken or not.
    {"begun outside", false, true, true, {}, {5, 5}, {25, 25}, false, "154"},
    {"hidden", false, true, false, {}, {25, 25}, {25, 25}, false, "154"},
};

TEST_F(ButtonTouch, APressRaisesItsEvents) {
    for (const Press& p : kPresses) {
        auto* b = Make<XButton>("b", 20, 20, 20, 10);
        Hear("b");
        b->SetCheckMove(p.checkMove ? 1 : 0);
        b->SetTouchEnable(p.enabled);
        b->ShowWindow(p.shown);
        EXPECT_EQ(Began(p.begin.x, p.begin.y), p.taken) << p.what;
        for (const eng::Vec2& m : p.moves) Moved(m.x, m.y);
        Ended(p.end.x, p.end.y);
        EXPECT_EQ(Heard(), p.heard) << p.what;
        EXPECT_FALSE(b->IsPressed()) << p.what;
        ClearLayers();
    }
}

// A parent hands the end to every enabled child, tail first.
TEST_F(ButtonTouch, EveryEnabledButtonOfTheWindowThatHeldTheTouchRaisesUp) {
    XBaseWindow* panel = Plain(0, 0, 64, 48);
    Make<XButton>("a", 5, 5, 10, 10, panel);
    auto* b = Make<XButtonEx>("b", 30, 5, 10, 10, panel);
    auto* c = Make<XButton>("c", 45, 5, 10, 10, panel);
    Hear("a", "a");
    Hear("b", "b");
    Hear("c", "c");
    c->SetTouchEnable(false);
    EXPECT_TRUE(Tap(10, 10));
    EXPECT_EQ(Heard(), "a153 b154 a154 a155");
    EXPECT_TRUE(Tap(35, 10));
    EXPECT_EQ(Heard(), "b153 b154 b155 a154");
    EXPECT_FALSE(b->IsPressed());
}

// The extended button has no move-out: a press lasts until the end.
TEST_F(ButtonTouch, AnExtendedButtonIgnoresMoves) {
    for (const Press& p : kPresses) {
        auto* b = Make<XButtonEx>("b", 20, 20, 20, 10);
        Hear("b");
        b->SetTouchEnable(p.enabled);
        b->ShowWindow(p.shown);
        EXPECT_EQ(Began(p.begin.x, p.begin.y), p.taken) << p.what;
        for (const eng::Vec2& m : p.moves) Moved(m.x, m.y);
        Ended(p.end.x, p.end.y);
        const std::string expected = p.checkMove ? "153 154 155" : p.heard;
        EXPECT_EQ(Heard(), expected) << p.what;
        ClearLayers();
    }
}

TEST_F(ButtonTouch, ARotationWithholdsTheClickButNotTheUp) {
    auto* b = Make<XButton>("b", 20, 20, 20, 10);
    Hear("b");
    b->SetRotationInFo(180, 10);
    b->SetRotationInFo(90, 0);  // ignored while it turns
    for (int tick = 0; tick < 10; ++tick) {
        EXPECT_TRUE(Tap(25, 25));
        EXPECT_EQ(Heard(), "153 154") << "tick " << tick;
        b->OnFrame();
    }
    EXPECT_FLOAT_EQ(b->m_fRotation, 180.0f);
    EXPECT_TRUE(Tap(25, 25));
    EXPECT_EQ(Heard(), "153 154 155");
}

TEST_F(ButtonTouch, TheRotationWrapsOnlyAboveOneTurn) {
    struct Case {
        float from, angle;
        uint16_t frames;
        int ticks;
        float expected;
    };
    const Case cases[] = {
        {0, 90, 0, 0, 90},          // at once
        {0, 370, 10, 10, 10},       // 370 becomes 10
        {0, 370, 10, 9, 333},
        {0, -90, 3, 3, -90},        // the lower end does not wrap
        {0, 360, 4, 4, 360},
    };
    for (const Case& c : cases) {
        auto* b = Make<XButton>("b", 20, 20, 20, 10);
        b->m_fRotation = c.from;
        b->SetRotationInFo(c.angle, c.frames);
        for (int i = 0; i < c.ticks; ++i) b->OnFrame();
        EXPECT_NEAR(b->m_fRotation, c.expected, 1e-3) << c.angle << " in " << c.frames;
        ClearLayers();
    }
}

TEST_F(ButtonTouch, ATimedMoveReachesItsTargetOnTheLastTickAndTakesNoTouchMeanwhile) {
    auto* b = Make<XButton>("b", 20, 20, 20, 10);
    Hear("b");
    b->SetMoveInfo(0, 50, 20);
    EXPECT_EQ(b->m_byMoving, 0);
    b->SetMoveInfo(4, 30, 20);
    for (int tick = 1; tick <= 4; ++tick) {
        EXPECT_FALSE(Tap(21, 25)) << "moving, tick " << tick;
        b->OnFrame();
        EXPECT_EQ(Heard(), tick == 4 ? "154 156" : "154") << "the untaken end still ends, tick " << tick;
    }
    EXPECT_EQ(b->m_fX, 30.0f);
    b->OnFrame();
    EXPECT_EQ(Heard(), "") << "once";
    EXPECT_TRUE(Tap(31, 25));
    // A hidden button's move pauses; RestInfo stops it without an event.
    b->SetMoveInfo(2, 10, 20);
    b->ShowWindow(false);
    b->OnFrame();
    EXPECT_EQ(b->m_fX, 30.0f);
    b->ShowWindow(true);
    b->OnFrame();
    b->RestInfo();
    b->OnFrame();
    EXPECT_EQ(b->m_fX, 20.0f);
    EXPECT_EQ(Heard(), "153 154 155");
}

// The frames on which BUTTON_TOUCH came during `frames` drawn frames of a press.
class HoldRepeat : public ButtonTouch {
protected:
    std::vector<int> Held(int frames) {
        std::vector<int> fired;
        EXPECT_TRUE(Began(25, 25));
        Heard();
        for (int i = 1; i <= frames; ++i) {
            Frame();
            if (Heard() == "157") fired.push_back(i);
        }
        Ended(25, 25);
        Heard();
        return fired;
    }
};

TEST_F(HoldRepeat, ItCountsDrawnFramesAndStartsAgainAfterRelease) {
    for (bool ex : {false, true}) {
        XButtonBase* b = ex ? static_cast<XButtonBase*>(Make<XButtonEx>("b", 20, 20, 20, 10))
                            : static_cast<XButtonBase*>(Make<XButton>("b", 20, 20, 20, 10));
        Hear("b");
        b->m_byTouchEvent = 1;
        EXPECT_EQ(Held(25), (std::vector<int>{16, 19, 22, 25})) << ex;
        EXPECT_EQ(Held(16), (std::vector<int>{16})) << "again from the start " << ex;
        // Ticks alone count nothing.
        EXPECT_TRUE(Began(25, 25));
        for (int i = 0; i < 40; ++i) b->OnFrame();
        Ended(25, 25);
        EXPECT_EQ(Heard(), "153 154 155") << ex;
        ClearLayers();
    }
}

TEST_F(HoldRepeat, MostPreTouchFiresEveryFrameAndOffStaysQuiet) {
    auto* b = Make<XButton>("b", 20, 20, 20, 10);
    Hear("b");
    EXPECT_EQ(Held(20), std::vector<int>{}) << "hold-repeat off";
    b->m_byTouchEvent = 1;
    b->SetMostPreTouch(true);
    EXPECT_EQ(Held(3), (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace xtest
