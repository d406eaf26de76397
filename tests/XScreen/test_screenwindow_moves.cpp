// The screen window's moves: by ticks in equal steps, by the game clock
// linearly, at once; the clip each new ratio gives and the events it raises,
// in their order, as a script filtering by the window hears them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ScreenWindowStage.h"

namespace xtest {
namespace {

// Steps a 40 x 20 screen window at (4, 6) by calling OnFrame directly and compares its ratio, its
// clip and the events it raised. In the strings, 206 is a change and 205 the end of a move. Heard
// returns what came since the last call and starts afresh, so each expectation covers only the
// steps after the one before it. Moves by ticks depend on the number of OnFrame calls alone, moves
// by time on AdvanceClock, which is why a timed test may tick repeatedly without progress.
class ScreenWindowMoves : public ScreenWindowStage {
protected:
    ScreenWindowMoves() {
        m_pScreen = Screen(4.0f, 6.0f, 40.0f, 20.0f);
        if (m_pScreen) Hear(m_pScreen);
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) m_pScreen->OnFrame();
    }
    XScreen* m_pScreen = nullptr;
};

TEST_F(ScreenWindowMoves, AFreshWindowCountsAHundredTicksAtRatioZero) {
    ASSERT_NE(m_pScreen, nullptr);
    // The countdown raises a change on each tick although the ratio stays 0; the hundredth tick
    // puts the end event before its change.
    Ticks(99);
    EXPECT_EQ(Heard(), Times(99, "206 "));
    EXPECT_EQ(m_pScreen->GetCurRatio(), 0.0f);
    Ticks(1);
    EXPECT_EQ(Heard(), "205 206 ");
    Ticks(5);
    EXPECT_EQ(Heard(), "") << "idle";
    EXPECT_EQ(m_pScreen->m_fClipW, 0.0f) << "the clip of ratio 0";
}

TEST_F(ScreenWindowMoves, ByTicksTheRatioMovesInEqualStepsAndEndsBeforeItsLastChange) {
    ASSERT_NE(m_pScreen, nullptr);
    m_pScreen->ShowGotoF(1.0f, 20);
    EXPECT_EQ(Heard(), "206 ");
    EXPECT_TRUE(m_pScreen->IsShowing());
    // Ten of twenty steps of 0.05 give 0.5. Summed steps can carry rounding, hence the tolerance
    // here, while the last tick must land on exactly 1.
    Ticks(10);
    EXPECT_NEAR(m_pScreen->GetCurRatio(), 0.5f, 1e-5f);
    EXPECT_NEAR(m_pScreen->m_fClipW, 20.0f, 1e-4f) << "the left half";
    EXPECT_EQ(m_pScreen->m_fClipX, 4.0f);
    EXPECT_EQ(m_pScreen->m_fClipH, 20.0f);
    Ticks(9);
    EXPECT_EQ(Heard(), Times(19, "206 "));
    EXPECT_TRUE(m_pScreen->IsShowing());
    Ticks(1);
    EXPECT_EQ(Heard(), "205 206 ");
    EXPECT_EQ(m_pScreen->GetCurRatio(), 1.0f);
    EXPECT_FALSE(m_pScreen->IsShowing());
    Ticks(3);
    EXPECT_EQ(Heard(), "");
}

TEST_F(ScreenWindowMoves, AtOnceNoMoveEndsAndNoShowEndIsRaised) {
    ASSERT_NE(m_pScreen, nullptr);
    m_pScreen->ShowGotoF(0.7f, 0);
    EXPECT_EQ(Heard(), "206 206 ") << "the zero-tick move changes the clip twice";
    EXPECT_EQ(m_pScreen->GetCurRatio(), 0.7f);
    EXPECT_FALSE(m_pScreen->IsShowing());
    Ticks(2);
    EXPECT_EQ(Heard(), "");

    m_pScreen->ShowGotoF(0.0f, 20);
    Ticks(5);
    // This cuts the move off with 15 ticks to go. The 30 ticks below outlast them, so a countdown
    // left running would show up as events or as a ratio moved off 0.3.
    m_pScreen->ShowSeto(0.3f);
    EXPECT_EQ(Heard(), "206 " + Times(5, "206 ") + "206 ");
    Ticks(30);
    EXPECT_EQ(Heard(), "") << "the move ended at 0.3 without 205";
    EXPECT_EQ(m_pScreen->GetCurRatio(), 0.3f);
    EXPECT_FALSE(m_pScreen->IsShowing());
}

TEST_F(ScreenWindowMoves, ByTimeTheRatioFollowsTheClockAndTheTickAfterTheEndSnapsIt) {
    ASSERT_NE(m_pScreen, nullptr);
    m_pScreen->ShowGotoT(0.5f, 1000);
    EXPECT_EQ(m_pScreen->m_dwTicksLeft, 0u);
    Ticks(1);
    EXPECT_EQ(m_pScreen->GetCurRatio(), 0.0f);
    // Each 300 ms adds 0.5 * 300 / 1000 = 0.15. The three ticks that follow share one clock value,
    // so they raise changes but leave the ratio alone.
    const float expected[] = {0.15f, 0.30f, 0.45f};
    for (float ratio : expected) {
        AdvanceClock(300);
        Ticks(3);  // caught up in one frame: the same time, no further step
        EXPECT_NEAR(m_pScreen->GetCurRatio(), ratio, 1e-5f);
        EXPECT_TRUE(m_pScreen->IsShowing());
    }
    EXPECT_EQ(Heard(), Times(1 + 1 + 9, "206 "));
    // The clock now stands 1200 ms after the start, past the 1000 ms end. The straight line would
    // give 0.6; the ratio stops at 0.5. A timed move raises its change before its end, the reverse
    // of a move by ticks.
    AdvanceClock(300);
    Ticks(1);
    EXPECT_EQ(Heard(), "206 205 ");
    EXPECT_EQ(m_pScreen->GetCurRatio(), 0.5f);
    Ticks(2);
    EXPECT_EQ(Heard(), "");
}

TEST_F(ScreenWindowMoves, ATimedMoveOfNoLengthWaitsForTheClockInsteadOfDividingByZero) {
    ASSERT_NE(m_pScreen, nullptr);
    m_pScreen->ShowSeto(0.2f);
    m_pScreen->ShowGotoT(0.9f, 0);
    // Start, end and current time are all equal here, so the elapsed share would be 0 / 0. The
    // ratio stays at 0.2 until the clock has moved on.
    Ticks(2);  // in the frame it began in
    EXPECT_FALSE(std::isnan(m_pScreen->GetCurRatio()));
    EXPECT_EQ(m_pScreen->GetCurRatio(), 0.2f);
    EXPECT_FALSE(std::isnan(m_pScreen->m_fClipW));
    AdvanceClock(17);
    Ticks(1);
    EXPECT_EQ(m_pScreen->GetCurRatio(), 0.9f);
    EXPECT_EQ(Heard(), "206 206 206 206 206 205 ");
}

TEST_F(ScreenWindowMoves, EachTypeGrowsFromItsEdgeAndATypeChangeWaitsForTheNextClip) {
    ASSERT_NE(m_pScreen, nullptr);
    struct Case {
        uint8_t type;
        float x, y, w, h;
    };
    // The window is (4, 6, 40, 20); ratio 0.25.
    const Case cases[] = {
        {XScreen::GROW_LEFT, 4.0f, 6.0f, 10.0f, 20.0f},
        {XScreen::GROW_TOP, 4.0f, 21.0f, 40.0f, 5.0f},
        {XScreen::GROW_RIGHT, 34.0f, 6.0f, 10.0f, 20.0f},
        {XScreen::GROW_BOTTOM, 4.0f, 6.0f, 40.0f, 5.0f},
    };
    for (const Case& c : cases) {
        // The full ratio brings the clip back to 40 wide whatever type came before, so the check
        // after SetType can tell an untouched clip from a recomputed one.
        m_pScreen->ShowSeto(1.0f);
        m_pScreen->SetType(c.type);
        EXPECT_EQ(m_pScreen->m_fClipW, 40.0f) << int(c.type) << ": nothing yet";
        // A quarter is 10 of the width or 5 of the height. Growing from the right starts at 4 + 40
        // - 10 = 34, from the top at 6 + 20 - 5 = 21, as y runs upwards.
        m_pScreen->ShowSeto(0.25f);
        EXPECT_EQ(m_pScreen->m_fClipX, c.x) << int(c.type);
        EXPECT_EQ(m_pScreen->m_fClipY, c.y) << int(c.type);
        EXPECT_EQ(m_pScreen->m_fClipW, c.w) << int(c.type);
        EXPECT_EQ(m_pScreen->m_fClipH, c.h) << int(c.type);
    }
    Heard();
    // The last case left a bottom clip 5 high; had type 7 been treated as that one, ratio 0.5
    // would make it 10.
    m_pScreen->SetType(7);
    m_pScreen->ShowSeto(0.5f);
    EXPECT_EQ(m_pScreen->m_fClipH, 5.0f) << "another type keeps the last clip";
    EXPECT_EQ(Heard(), "206 ") << "and still tells of a new one";
}

TEST_F(ScreenWindowMoves, AHiddenWindowStillMovesAndRatiosAreNotClamped) {
    ASSERT_NE(m_pScreen, nullptr);
    m_pScreen->ShowWindow(false);
    m_pScreen->ShowGotoF(1.5f, 3);
    Ticks(3);
    EXPECT_EQ(m_pScreen->GetCurRatio(), 1.5f);
    // The clip follows the ratio beyond the window's own width: 1.5 * 40 = 60, and below, -0.5 *
    // 40 = -20.
    EXPECT_EQ(m_pScreen->m_fClipW, 60.0f);
    EXPECT_EQ(Heard(), "206 206 206 205 206 ");
    m_pScreen->ShowSeto(-0.5f);
    EXPECT_EQ(m_pScreen->m_fClipW, -20.0f);
}

}  // namespace
}  // namespace xtest
