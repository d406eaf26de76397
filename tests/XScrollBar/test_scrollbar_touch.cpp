// The scroll bar's touches and ticks through the UI manager: the content
// follows the finger along the axis once the drag has started, a fifth of
// each step beyond an end, bounces and flings after the release, and a drag
// never clicks what lies inside the content.
#include <gtest/gtest.h>

#include "ScrollBarStage.h"

namespace xtest {
namespace {

// Plays whole touches on a bar with content three times its length and checks position and speed
// after each step. Began, Moved and Ended give single touch events, Drag plays a complete touch,
// and Tick runs the motion left after the release. Tall mostly supplies the vertical case, with a
// range from -600 to 0. A release within the range leaves a fling, whose speed carries a sign; one
// beyond an end leaves a glide back, whose speed is positive either way. Page mode adds sideways
// movement with a speed of its own.
class ScrollBarTouch : public ScrollBarStage {};

TEST_F(ScrollBarTouch, TallContentIsLaidToTheTopAndMovesAFifthOfEachStepBeyondTheStart) {
    XBaseWindow* content = nullptr;
    XScrollBar* bar = Tall(content);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_byClip, 1);
    EXPECT_EQ(content->m_fY, -600.0f);
    EXPECT_TRUE(Began(150, 150));
    // A step is judged by where the content lies before it. The first starts at -600, still in the
    // range, and counts in full; the later ones start beyond it and give 50 / 5 = 10 each.
    const float expected[] = {-650, -660, -670, -680};  // the first step starts at the start
    float y = 150;
    for (float want : expected) {
        y -= 50;
        Moved(150, y);
        EXPECT_FLOAT_EQ(content->m_fY, want);
    }
    Ended(150, y);
}

TEST_F(ScrollBarTouch, ALimitScaleThatIsNoPositiveNumberDividesAsOne) {
    const float scales[] = {0.0f, -2.0f};
    for (float scale : scales) {
        XBaseWindow* content = nullptr;
        XScrollBar* bar = Tall(content);
        bar->m_fLimitScale = scale;
        content->m_fY = -620;
        Began(150, 150);
        Moved(150, 130);
        // The content is already beyond the start, so the step of 20 is divided by the scale: -620
        // - 20 / 1 = -640. Divided by five it would end at -624.
        EXPECT_FLOAT_EQ(content->m_fY, -640.0f) << scale;
        Ended(150, 130);
        ClearLayers();
    }
}

TEST_F(ScrollBarTouch, ReleasedTwentyBeyondTheStartItGlidesBackAtFourPerTick) {
    XBaseWindow* content = nullptr;
    XScrollBar* bar = Tall(content);
    Drag(150, 150, {{0, -20}});
    EXPECT_FLOAT_EQ(content->m_fY, -620.0f);
    // A fifth of the 20 it lies beyond the start, so five ticks bring it back.
    EXPECT_FLOAT_EQ(bar->m_fSpeed, 4.0f);
    EXPECT_EQ(bar->m_byGliding, 255);
    for (int tick = 1; tick <= 5; ++tick) {
        Tick();
        EXPECT_FLOAT_EQ(content->m_fY, -620.0f + 4.0f * float(tick)) << tick;
    }
    EXPECT_EQ(bar->m_byGliding, 0);
    // One tick more than needed, to show that the content stops at the end of its range.
    Tick();
    EXPECT_FLOAT_EQ(content->m_fY, -600.0f);
}

TEST_F(ScrollBarTouch, AReleaseWithinTheRangeFlingsAtTheDistancePerHeldTickSlowingByTwo) {
    struct Case {
        float distance;
        int held;
        float speed;
    };
    // Distance over held ticks: 200 / 10 = 20 and -40 / 2 = -20. 300 / 4 = 75 is cut to 60, and 40
    // / 10 = 4 is too slow to fling and becomes 0.
    const Case cases[] = {{200, 10, 20}, {300, 4, 60}, {40, 10, 0}, {-40, 2, -20}};
    for (const Case& c : cases) {
        XBaseWindow* content = nullptr;
        XScrollBar* bar = Tall(content);
        // A drag downwards from the start at -600 would leave the range and glide back, so this
        // case begins in the middle.
        if (c.distance < 0) content->m_fY = -300;
        const float start = content->m_fY;
        Drag(150, 150, {{0, c.distance}}, c.held);
        EXPECT_FLOAT_EQ(content->m_fY, start + c.distance) << c.distance;
        EXPECT_FLOAT_EQ(bar->m_fSpeed, c.speed) << c.distance;
        Tick();
        // The tick moves by the full speed first and slows down afterwards.
        EXPECT_FLOAT_EQ(content->m_fY, start + c.distance + c.speed) << c.distance;
        if (c.speed > 0) {
            EXPECT_FLOAT_EQ(bar->m_fSpeed, c.speed - 2.0f) << c.distance;
        }
        ClearLayers();
    }
}

TEST_F(ScrollBarTouch, AFlingBeyondAnEndSlowsByTwentyFiveThenGlidesBackAtATenth) {
    XBaseWindow* content = nullptr;
    XScrollBar* bar = Tall(content);
    Drag(150, 150, {{0, 300}}, 4);  // at -300, flinging at 60
    // The steps are 60, 58, 56, 54, 52 and 50. The last one crosses the end at 0 but began within
    // the range, so it still slows by 2, to 48.
    const float inRange[] = {-240, -182, -126, -72, -20, 30};
    for (float want : inRange) {
        Tick();
        EXPECT_FLOAT_EQ(content->m_fY, want);
    }
    EXPECT_FLOAT_EQ(bar->m_fSpeed, 48.0f);
    Tick();  // beyond the end from here
    EXPECT_FLOAT_EQ(content->m_fY, 78.0f);
    // This step began at 30, beyond the end: 48 - 25 = 23.
    EXPECT_FLOAT_EQ(bar->m_fSpeed, 23.0f);
    Tick();  // ran out at 101: the glide back starts in the same tick
    // The step of 23 leads from 78 to 101, and 23 - 25 leaves no speed. The glide takes a tenth of
    // the overshoot, 10.1, and makes its first step at once, to 90.9. A release by the finger
    // beyond an end uses a fifth instead.
    EXPECT_FLOAT_EQ(bar->m_fSpeed, 10.1f);
    EXPECT_FLOAT_EQ(content->m_fY, 90.9f);
    EXPECT_EQ(bar->m_byGliding, 255);
    Tick();
    EXPECT_FLOAT_EQ(content->m_fY, 80.8f);
    // 80.8 / 10.1 = 8 ticks would do; the rest show that it stays at 0.
    Tick(20);
    EXPECT_FLOAT_EQ(content->m_fY, 0.0f);
    EXPECT_EQ(bar->m_byGliding, 0);
}

TEST_F(ScrollBarTouch, AShortDragStillClicksAWindowInsideTheContentALongOneNot) {
    struct Case {
        float travel;
        float moved;  // of the content
        int ended;    // touch ends the window inside heard
    };
    // There are two limits. A travel of 10 does not start the drag, while 25 moves the content by
    // all 25 and still clicks. From 31 on, the window inside no longer hears the end of the touch.
    const Case cases[] = {{10, 0, 1}, {-10, 0, 1}, {25, 25, 1}, {31, 31, 0}, {-60, -60, 0}};
    for (const Case& c : cases) {
        XBaseWindow* content = nullptr;
        Tall(content);
        content->m_fY = -300;
        ProbeWindow* button = Probe(100, 400, 100, 100, content);  // at 100-200 on the bar
        Drag(150, 150, {{0, c.travel}});
        EXPECT_FLOAT_EQ(content->m_fY, -300.0f + c.moved) << c.travel;
        // The window inside hears the touch begin in every case, because the travel is not known
        // yet; only the end is held back.
        EXPECT_EQ(button->m_nBegan, 1) << c.travel;
        EXPECT_EQ(button->m_nEnded, c.ended) << c.travel;
        ClearLayers();
    }
}

TEST_F(ScrollBarTouch, MovesAreIgnoredWhileTheGuideShows) {
    XBaseWindow* content = nullptr;
    Tall(content);
    XBaseWindow* guide = Plain(0, 0, 10, 10, nullptr, -1);
    Began(150, 150);
    XUIManger::m_pGuildWnd = guide;
    Moved(150, 200);
    EXPECT_FLOAT_EQ(content->m_fY, -600.0f);
    XUIManger::m_pGuildWnd = nullptr;
    Moved(150, 230);
    // The ignored move did not update the last point, so this step counts from 150: 230 - 150 =
    // 80, and -600 + 80 = -520.
    EXPECT_FLOAT_EQ(content->m_fY, -520.0f);  // from the last point it heard
    Ended(150, 230);
    guide->Cleanup();
}

TEST_F(ScrollBarTouch, HorizontalContentFollowsAlongXOnly) {
    XScrollBar* bar = Bar(0, 0, 300, 100, XScrollBar::HORIZONTAL);
    XBaseWindow* content = Plain(0, 0, 900, 100, bar);
    Frame();
    EXPECT_EQ(content->m_fX, 0.0f);
    Drag(150, 50, {{-100, 40}}, 5);
    EXPECT_FLOAT_EQ(content->m_fX, -100.0f);
    EXPECT_FLOAT_EQ(content->m_fY, 0.0f);
    // -100 over 5 held ticks. The 40 along y counts for neither the position nor the speed.
    EXPECT_FLOAT_EQ(bar->m_fSpeed, -20.0f);
    Drag(150, 50, {{0, 0}});  // a touch stops the fling
    EXPECT_FLOAT_EQ(bar->m_fSpeed, 0.0f);
    Drag(150, 50, {{200, 0}});  // 100 beyond the start: back at a fifth
    // The step starts at -100, within the range, so all 200 count although it ends beyond the
    // start.
    EXPECT_FLOAT_EQ(content->m_fX, 100.0f);
    // A fifth of 100, and positive although x falls from here on: the size of a glide's step, not
    // its direction.
    EXPECT_FLOAT_EQ(bar->m_fSpeed, 20.0f);
    Tick(5);
    EXPECT_FLOAT_EQ(content->m_fX, 0.0f);
}

TEST_F(ScrollBarTouch, WithoutShownContentTouchesAreRefused) {
    XScrollBar* bar = Bar(0, 0, 300, 300);
    EXPECT_FALSE(Began(150, 150));
    Ended(150, 150);
    XBaseWindow* content = Plain(0, 0, 300, 900, bar);
    content->ShowWindow(false);
    // A hidden child does not count as content; the search goes on to the next shown one.
    EXPECT_EQ(bar->GetControlWindow(), nullptr);
    EXPECT_FALSE(Began(150, 150));
    Ended(150, 150);
    XBaseWindow* second = Plain(0, 0, 300, 900, bar);
    EXPECT_EQ(bar->GetControlWindow(), second);
    EXPECT_TRUE(Began(150, 150));
    Ended(150, 150);
}

// Three pages side by side on a vertical scroll bar of width 300.
TEST_F(ScrollBarTouch, APageSwipeOfMoreThanAFifthTurnsThePageRoundAndRaisesItsNumber) {
    struct Case {
        uint8_t from;
        float dx;
        uint8_t to;
        const char* heard;
    };
    // A fifth of the width of 300 is 60, so 70 turns the page and 50 does not. A swipe to the
    // right goes one page on, a swipe to the left one back, and both wrap round: 2 becomes 0 and 0
    // becomes 2. The event carries the new page.
    const Case cases[] = {{2, 70, 0, "number 0 "}, {0, -70, 2, "number 2 "}, {1, 70, 2, "number 2 "},
                          {1, 50, 1, ""}};
    for (const Case& c : cases) {
        XBaseWindow* content = nullptr;
        XScrollBar* bar = Tall(content);
        bar->m_byPageMode = 1;
        bar->m_byMaxPage = 3;
        bar->m_byCurrPage = c.from;
        Keep(165, bar, "turn");
        Drag(150, 150, {{c.dx, 0}});
        EXPECT_EQ(bar->m_byCurrPage, c.to) << c.dx;
        EXPECT_EQ(Kept("turn"), c.heard) << c.dx;
        EXPECT_FLOAT_EQ(content->m_fX, c.dx) << "left where the swipe put it";
        EXPECT_FLOAT_EQ(content->m_fY, -600.0f);
        ClearLayers();
    }
}

TEST_F(ScrollBarTouch, WithoutATurnTheContentSlidesBackSidewaysAtAFifth) {
    XBaseWindow* content = nullptr;
    XScrollBar* bar = Tall(content);
    bar->m_byPageMode = 1;
    bar->m_byMaxPage = 3;
    Drag(150, 150, {{30, 0}});
    // 30 is less than the 60 a turn needs, so the content goes back at 30 / 5 = 6 per tick. This
    // speed is kept apart from m_fSpeed, which drives the scrolling.
    EXPECT_FLOAT_EQ(bar->m_fCrossSpeed, 6.0f);
    for (float want : {24.0f, 18.0f, 12.0f, 6.0f, 0.0f}) {
        Tick();
        EXPECT_FLOAT_EQ(content->m_fX, want);
    }
    EXPECT_FLOAT_EQ(bar->m_fCrossSpeed, 0.0f);
}

TEST_F(ScrollBarTouch, PageModeLocksEachTouchToScrollingOrToPages) {
    struct Case {
        const char* what;
        eng::Vec2 first, second;
        uint8_t lock;
        float x, y;  // the content after both steps
    };
    // The second step runs across the first to prove the lock. After 25 up, the 40 sideways are
    // dropped, leaving -600 + 25 = -575; after 15 sideways, the 40 up are dropped. Until a lock is
    // set the content does not move at all.
    const Case cases[] = {
        {"a long step up scrolls", {0, 25}, {40, 0}, XScrollBar::LOCK_SCROLL, 0, -575},
        {"a sideways step turns pages", {15, 0}, {0, 40}, XScrollBar::LOCK_PAGE, 15, -600},
        {"small steps decide nothing", {5, 5}, {3, 3}, XScrollBar::LOCK_NONE, 0, -600},
    };
    for (const Case& c : cases) {
        XBaseWindow* content = nullptr;
        XScrollBar* bar = Tall(content);
        bar->m_byPageMode = 1;
        bar->m_byMaxPage = 3;
        Began(150, 150);
        Moved(150 + c.first.x, 150 + c.first.y);
        Moved(150 + c.first.x + c.second.x, 150 + c.first.y + c.second.y);
        EXPECT_EQ(bar->m_byAxisLock, c.lock) << c.what;
        EXPECT_FLOAT_EQ(content->m_fX, c.x) << c.what;
        EXPECT_FLOAT_EQ(content->m_fY, c.y) << c.what;
        Ended(150, 150);
        // The lock lasts for one touch only, so the next one can choose again.
        EXPECT_EQ(bar->m_byAxisLock, XScrollBar::LOCK_NONE) << c.what;
        ClearLayers();
    }
}

}  // namespace
}  // namespace xtest
