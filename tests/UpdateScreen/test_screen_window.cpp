// The screen window's least form, as the update bar uses it: the shown part
// by edge and ratio, read back from a drawn picture at a scale and origin, and
// the ratio set at once or moved in equal steps over ticks.
#include <gtest/gtest.h>

#include <ostream>

#include "UpdateScreenStage.h"
#include "XScreen/ScreenStage.h"
#include "XUI/Control/XScreen.h"
#include "engine/gl/GLStateCache.h"

namespace {

using xtest::kBarColour;

class ScreenWindow : public xtest::UpdateScreenStage {
protected:
    ScreenWindow() {
        Install(0);
        m_pWindow = XMemPool<XScreen>::TakeFromPool();
        if (!m_pWindow) return;
        // 50 x 40 at (5, 5), the bar's picture stretched over it.
        m_pWindow->SetSize(50.0f, 40.0f);
        m_pWindow->SetSprByPathAutoScale("Core/bar.png");
        m_pWindow->m_fX = 5.0f;
        m_pWindow->m_fY = 5.0f;
        m_pWindow->ShowWindow(true);
    }
    ~ScreenWindow() override {
        if (m_pWindow) m_pWindow->Cleanup();
    }

    // One frame drawing the window at twice its size from the origin (10, 20):
    // its whole rectangle covers x 20 to 120 and y 30 to 110.
    void DrawFrame() {
        xtest::VisitNode* node = new xtest::VisitNode([this] {
            m_pWindow->OnDraw(10.0f, 20.0f, 2.0f, 255);
            m_nDepthAfter = int(eng::GLStateCache::scissorDepth());
        });
        m_pLayer->addChild(node);
        node->release();
        Frame();
        node->removeFromParentAndCleanup(true);
    }

    XScreen* m_pWindow = nullptr;
    int m_nDepthAfter = -1;
};

struct ClipCase {
    uint8_t type;
    float ratio;
    int x0, x1, y0, y1;  // the part shown
};
void PrintTo(const ClipCase& c, std::ostream* os) { *os << "type" << int(c.type) << "_" << c.ratio; }

class ShownPart : public ScreenWindow, public testing::WithParamInterface<ClipCase> {};

TEST_P(ShownPart, GrowsFromItsEdgeAtTheDrawnScaleAndOrigin) {
    const ClipCase& c = GetParam();
    ASSERT_NE(m_pWindow, nullptr);
    m_pWindow->m_byType = c.type;
    m_pWindow->ShowSeto(c.ratio);
    DrawFrame();
    EXPECT_EQ(m_nDepthAfter, 0) << "the clip is taken off the stack again";
    for (int y = 25; y < 115; y += 5)
        for (int x = 15; x < 125; x += 5) {
            const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
            EXPECT_EQ(bool(Shows(Pixel(x, y), kBarColour)), inside) << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Edges, ShownPart,
                         testing::Values(ClipCase{XScreen::GROW_LEFT, 1.0f, 20, 120, 30, 110},
                                         ClipCase{XScreen::GROW_LEFT, 0.5f, 20, 70, 30, 110},
                                         ClipCase{XScreen::GROW_RIGHT, 0.5f, 70, 120, 30, 110},
                                         ClipCase{XScreen::GROW_TOP, 0.25f, 20, 120, 90, 110},
                                         ClipCase{XScreen::GROW_BOTTOM, 0.25f, 20, 120, 30, 50},
                                         ClipCase{XScreen::GROW_LEFT, 0.0f, 0, 0, 0, 0}));

TEST_F(ScreenWindow, MovesInEqualStepsAndShowsAtOnce) {
    ASSERT_NE(m_pWindow, nullptr);
    EXPECT_TRUE(m_pWindow->IsShowing() == false && m_pWindow->m_dwTicksLeft == 100u)
        << "a new window counts its hundred ticks at ratio 0";
    m_pWindow->ShowGotoF(1.0f, 20);
    for (int i = 0; i < 10; ++i) m_pWindow->OnFrame();
    EXPECT_NEAR(m_pWindow->GetCurRatio(), 0.5f, 1e-5f);
    EXPECT_NEAR(m_pWindow->m_fClipW, 25.0f, 1e-3f) << "the left half";
    EXPECT_TRUE(m_pWindow->IsShowing());
    for (int i = 0; i < 10; ++i) m_pWindow->OnFrame();
    EXPECT_EQ(m_pWindow->GetCurRatio(), 1.0f);
    EXPECT_FALSE(m_pWindow->IsShowing());

    m_pWindow->ShowGotoF(0.0f, 20);
    m_pWindow->OnFrame();
    m_pWindow->ShowSeto(0.3f);  // during the move
    m_pWindow->OnFrame();
    EXPECT_EQ(m_pWindow->GetCurRatio(), 0.3f);
    EXPECT_FALSE(m_pWindow->IsShowing());
    m_pWindow->ShowGotoF(0.8f, 0);
    EXPECT_EQ(m_pWindow->GetCurRatio(), 0.8f) << "no ticks: at once";
}

}  // namespace
