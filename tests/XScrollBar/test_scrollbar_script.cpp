// What scripts ask of the scroll bar: glides to a place or a page, lay-to
// requests and the stay window carried out at the next draw, the least size
// handed to the children.
#include <gtest/gtest.h>

#include "ScrollBarStage.h"

namespace xtest {
namespace {

// Calls the scroll bar's scripted moves from C++ and follows the content through ticks and drawn
// frames. Tick advances glides, while Frame draws and carries out pending requests, so a test that
// mixes them up sees old positions. In most tests the bar is 300 long and the content 900, which
// gives a range from -600 to 0. A vertical bar starts at -600, where the content's top meets the
// bar's top, and a horizontal one at 0. Tests that loop over cases call ClearLayers so that each
// case gets a fresh bar.
class ScrollBarScript : public ScrollBarStage {};

TEST_F(ScrollBarScript, MoveToGlidesToThePositionKeptWithinTheRange) {
    struct Case {
        uint8_t direction;
        float position;
        uint16_t frames;
        // The way to the clamped position divided by the frames. 50 is clamped to 0, and 600 from
        // the start at -600 over 10 frames gives 60; -900 becomes -600, and 600 / 3 = 200. With 0
        // frames MoveTo leaves the content where it is.
        float speed, at;  // the glide's speed and where it ends along the axis
    };
    const Case cases[] = {
        {XScrollBar::VERTICAL, 50, 10, 60, 0},     {XScrollBar::VERTICAL, -2000, 4, 0, -600},
        {XScrollBar::VERTICAL, -300, 0, 0, -600},  {XScrollBar::HORIZONTAL, -150, 5, 30, -150},
        {XScrollBar::HORIZONTAL, -900, 3, 200, -600},
    };
    for (const Case& c : cases) {
        const bool vertical = c.direction == XScrollBar::VERTICAL;
        XScrollBar* bar = Bar(0, 0, 300, 300, c.direction);
        XBaseWindow* content = Plain(0, 0, vertical ? 300 : 900, vertical ? 900 : 300, bar);
        bar->LaytoTop();  // to the start
        // The lay-to is carried out only by a draw. Without this frame MoveTo would measure its
        // way from 0 instead of the start.
        Frame();
        bar->MoveTo(c.position, c.frames);
        EXPECT_FLOAT_EQ(bar->m_fSpeed, c.speed) << c.position;
        Tick(c.frames);
        EXPECT_FLOAT_EQ(vertical ? content->m_fY : content->m_fX, c.at) << c.position;
        if (c.speed > 0) {
            EXPECT_EQ(bar->m_byGliding, 0) << c.position << ": arrived";
        }
        ClearLayers();
    }
}

TEST_F(ScrollBarScript, SetCurrPageGoesToAPageThatExists) {
    struct Case {
        uint8_t direction, page;
        uint16_t frames;
        uint8_t current;
        // Page times the page size of 300, added on a vertical bar and subtracted on a horizontal
        // one. With 0 frames the place is taken as it is, so vertical page 1 lands at 300; a glide
        // is clamped, so vertical page 2 aims at 600 and stops at 0.
        float at;  // along the axis
    };
    const Case cases[] = {
        {XScrollBar::VERTICAL, 3, 0, 0, -600},   // no such page
        {XScrollBar::VERTICAL, 1, 0, 1, 300},    // +page x size, beyond the end
        {XScrollBar::VERTICAL, 2, 10, 2, 0},     // the glide keeps to the range
        {XScrollBar::HORIZONTAL, 1, 0, 1, -300},
        {XScrollBar::HORIZONTAL, 2, 6, 2, -600},
    };
    for (const Case& c : cases) {
        const bool vertical = c.direction == XScrollBar::VERTICAL;
        XScrollBar* bar = Bar(0, 0, 300, 300, c.direction);
        XBaseWindow* content = Plain(0, 0, vertical ? 300 : 900, vertical ? 900 : 300, bar);
        bar->LaytoTop();  // to the start
        Frame();
        // Pages count from 0, so 3 pages allow 0 to 2. Asking for page 3 changes neither the
        // current page nor the position.
        bar->m_byMaxPage = 3;
        bar->SetCurrPage(c.page, c.frames);
        Tick(c.frames);
        EXPECT_EQ(bar->m_byCurrPage, c.current) << int(c.page);
        EXPECT_FLOAT_EQ(vertical ? content->m_fY : content->m_fX, c.at) << int(c.page);
        ClearLayers();
    }
}

TEST_F(ScrollBarScript, LayToRequestsStopTheMotionAndWaitForTheDraw) {
    struct Case {
        void (XScrollBar::*lay)();
        uint8_t direction;
        float x, y;
    };
    const Case cases[] = {
        {&XScrollBar::LaytoTop, XScrollBar::VERTICAL, 0, -600},
        {&XScrollBar::LaytoBottom, XScrollBar::VERTICAL, 0, 0},
        {&XScrollBar::LaytoLeft, XScrollBar::HORIZONTAL, 0, 0},
        {&XScrollBar::LaytoRight, XScrollBar::HORIZONTAL, -600, 0},
    };
    for (const Case& c : cases) {
        const bool vertical = c.direction == XScrollBar::VERTICAL;
        XScrollBar* bar = Bar(0, 0, 300, 300, c.direction);
        XBaseWindow* content = Plain(0, 0, vertical ? 300 : 900, vertical ? 900 : 300, bar);
        // Off by 7 across the axis as well, since a lay-to also puts the other coordinate back to
        // 0.
        content->m_fX = vertical ? 7.0f : -200.0f;
        content->m_fY = vertical ? -200.0f : 7.0f;
        // Starts a glide of 100 over 10 frames, so there is a speed of 10 for the lay-to to stop.
        bar->MoveTo(-100, 10);
        (bar->*c.lay)();
        EXPECT_EQ(bar->m_fSpeed, 0.0f);
        EXPECT_EQ(bar->m_byGliding, 0);
        Tick();
        EXPECT_EQ(content->m_fY, vertical ? -200.0f : 7.0f) << "not before the draw";
        Frame();
        EXPECT_EQ(content->m_fX, c.x);
        EXPECT_EQ(content->m_fY, c.y);
        // The target follows the content, so no old glide target is left behind.
        EXPECT_EQ(bar->m_stTarget.x, c.x);
        EXPECT_EQ(bar->m_stTarget.y, c.y);
        EXPECT_EQ(bar->m_byLayto, XScrollBar::LAYTO_NONE);
        ClearLayers();
    }
}

TEST_F(ScrollBarScript, ContentThatFitsIsLaidToTheEdgeOnEveryFrame) {
    XScrollBar* vertical = Bar(0, 0, 300, 300);
    XBaseWindow* low = Plain(0, 0, 300, 100, vertical);
    XScrollBar* horizontal = Bar(0, 0, 300, 300, XScrollBar::HORIZONTAL, vertical);
    XBaseWindow* narrow = Plain(0, 0, 100, 300, horizontal);
    for (int frame = 0; frame < 2; ++frame) {
        // Moved away again before each frame: the content is put back without a request, not just
        // once after it was added.
        low->m_fX = 40;
        low->m_fY = -30;
        narrow->m_fX = 40;
        Frame();
        EXPECT_EQ(low->m_fX, 0.0f);
        // The content is 100 high in a bar of 300, so touching the top means 300 - 100 = 200.
        EXPECT_EQ(low->m_fY, 200.0f);
        EXPECT_EQ(narrow->m_fX, 0.0f);
    }
}

TEST_F(ScrollBarScript, TheStayWindowIsBroughtIntoViewAtTheNextDrawAndTold) {
    struct Case {
        float sy;
        float y;  // the content's after the draw
    };
    // The content lies at -250 when asked; its offset is not looked at.
    const Case cases[] = {{700, -450}, {300, -50}, {-20, -230}, {100, -250}};
    for (const Case& c : cases) {
        XBaseWindow* content = nullptr;
        XScrollBar* bar = Tall(content);
        XBaseWindow* stay = Plain(0, c.sy, 300, 50, content);
        content->m_fY = -250;
        Keep(166, bar, "stay");
        bar->m_pStayWindow = stay;
        // Asked for after the stay window but carried out after it too, in a draw of its own. Done
        // in the same frame it would overwrite the position just set.
        bar->LaytoBottom();
        Tick();
        EXPECT_EQ(Kept("stay"), "") << c.sy;
        Frame();
        EXPECT_EQ(Kept("stay"), "number 0 ") << c.sy;
        EXPECT_EQ(content->m_fY, c.y) << c.sy << ": the lay-to waits a frame more";
        EXPECT_EQ(bar->m_pStayWindow, nullptr);
        Frame();
        EXPECT_EQ(content->m_fY, 0.0f) << c.sy;
        // Still a single event: the request was dropped when it was carried out.
        EXPECT_EQ(Kept("stay"), "number 0 ") << c.sy;
        ClearLayers();
    }
}

TEST_F(ScrollBarScript, AStayWindowOfAHorizontalBarIsOnlyDropped) {
    XScrollBar* bar = Bar(0, 0, 300, 300, XScrollBar::HORIZONTAL);
    XBaseWindow* content = Plain(-100, 0, 900, 300, bar);
    bar->m_pStayWindow = Plain(0, 500, 10, 10, content);
    Keep(166, bar, "stay");
    Frame();
    EXPECT_EQ(Kept("stay"), "");
    EXPECT_EQ(bar->m_pStayWindow, nullptr);
    // A horizontal bar neither moves its content for a stay window nor raises event 166.
    EXPECT_EQ(content->m_fX, -100.0f);
}

TEST_F(ScrollBarScript, AStayWindowBackInItsPoolIsForgotten) {
    XBaseWindow* content = nullptr;
    XScrollBar* bar = Tall(content);
    XBaseWindow* stay = Plain(0, 700, 300, 50, content);
    Keep(166, bar, "stay");
    bar->m_pStayWindow = stay;
    stay->Cleanup();
    // Forgotten at the clean-up itself, not at the next draw. The window made below may get the
    // same address, and an old pointer would then bring the wrong window into view.
    EXPECT_EQ(bar->m_pStayWindow, nullptr);
    Plain(0, 700, 300, 50, content);  // may take the slot just freed
    Frame();
    EXPECT_EQ(Kept("stay"), "");
    EXPECT_EQ(content->m_fY, -600.0f);
}

// A window that keeps the least size it was given.
class SizedWindow : public XBaseWindow {
public:
    // Made on the stack and not through Create, so it has to call OnCreate itself.
    SizedWindow() { OnCreate(); }
    // Only records the size and does not pass it on to XBaseWindow.
    void SetCalSize(float w, float h) override {
        m_fCalW = w;
        m_fCalH = h;
        ++m_nCalls;
    }
    float m_fCalW = 0, m_fCalH = 0;
    int m_nCalls = 0;
};

TEST_F(ScrollBarScript, ChildrenGetTheBarsSizeAsTheirLeastAndLeaveWithoutCleanUp) {
    XScrollBar* bar = Bar(0, 0, 300, 200);
    SizedWindow first, second;
    EXPECT_TRUE(bar->AddChild(&first));
    EXPECT_EQ(first.m_fCalW, 300.0f);
    EXPECT_EQ(first.m_fCalH, 200.0f);
    bar->AddChild(&second);
    bar->SetSize(120, 80);
    for (const SizedWindow* child : {&first, &second}) {
        EXPECT_EQ(child->m_fCalW, 120.0f);
        EXPECT_EQ(child->m_fCalH, 80.0f);
    }
    EXPECT_EQ(bar->m_fPageSize, 80.0f);
    XScrollBar* other = Bar(0, 0, 10, 10);
    EXPECT_FALSE(other->AddChild(&first)) << "a child of another list";
    // One call came from AddChild and one from SetSize; the refused AddChild handed out no size.
    EXPECT_EQ(first.m_nCalls, 2);
    XBaseWindow* plain = Plain(0, 0, 10, 10, bar);
    const uint32_t free = XMemPool<XBaseWindow>::GetMemPoolInst()->GetFreeCount();
    EXPECT_TRUE(bar->DelChild(plain));
    // An unchanged free count shows that DelChild only unlinks the window. The caller still owns
    // it and has to clean it up.
    EXPECT_EQ(XMemPool<XBaseWindow>::GetMemPoolInst()->GetFreeCount(), free);
    EXPECT_EQ(plain->m_pLinkOwner, nullptr);
    plain->Cleanup();
    // Both windows end with this test, so they must leave the bar first or it would keep pointers
    // to dead objects.
    bar->DelChild(&first);
    bar->DelChild(&second);
    XScrollBar* horizontal = Bar(0, 0, 10, 10, XScrollBar::HORIZONTAL);
    horizontal->SetSize(150, 60);
    EXPECT_EQ(horizontal->m_fPageSize, 150.0f);
}

}  // namespace
}  // namespace xtest
