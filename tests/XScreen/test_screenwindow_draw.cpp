// The screen window's drawing: the shown part read back from the headless GL,
// and the scissor box its children are drawn in, at a scale, an origin and a
// screen scale, alone and inside a window that clips already.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "ScreenWindowStage.h"
#include "XBase/XScreenGlobals.h"
#include "XRender/XDesignClip.h"
#include "engine/gl/GLStateCache.h"

namespace xtest {
namespace {

using Box = eng::GLStateCache::ScissorBox;

bool Red(const eng::Color4B& c) { return c.r > 200 && c.g < 60 && c.b < 60; }

struct PartCase {
    uint8_t type;
    float ratio;
    int x0, x1, y0, y1;  // the pixels shown of the window at (8, 8), 48 x 32
};
void PrintTo(const PartCase& c, std::ostream* os) { *os << "type " << int(c.type) << " at " << c.ratio; }

class ScreenWindowPart : public ScreenWindowStage, public testing::WithParamInterface<PartCase> {};

TEST_P(ScreenWindowPart, OnlyThePartOfItsRatioIsDrawn) {
    const PartCase& c = GetParam();
    const std::string picture = RedPicture(8, 8);
    XScreen* screen = Screen(8.0f, 8.0f, 48.0f, 32.0f);
    ASSERT_NE(screen, nullptr);
    screen->SetSprByPathAutoScale(picture.c_str());
    ASSERT_NE(screen->m_pBgSprite, nullptr);
    screen->SetType(c.type);
    screen->ShowSeto(c.ratio);
    Frame();
    for (int y = 2; y < 46; y += 4)
        for (int x = 2; x < 62; x += 4) {
            const bool shown = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
            EXPECT_EQ(Red(Pixel(x, y)), shown) << x << ", " << y;
        }
    EXPECT_EQ(eng::GLStateCache::scissorDepth(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Edges, ScreenWindowPart,
                         testing::Values(PartCase{XScreen::GROW_TOP, 0.25f, 8, 56, 32, 40},
                                         PartCase{XScreen::GROW_BOTTOM, 0.25f, 8, 56, 8, 16},
                                         PartCase{XScreen::GROW_LEFT, 0.5f, 8, 32, 8, 40},
                                         PartCase{XScreen::GROW_RIGHT, 0.5f, 32, 56, 8, 40},
                                         PartCase{XScreen::GROW_LEFT, 0.0f, 0, 0, 0, 0}));

class ScreenWindowScissor : public ScreenWindowStage {
protected:
    ScreenWindowScissor() : m_fScale(SCR_SCALE) {
        // A screen window at (5, 5), 50 x 40, fully shown, in no layer, with
        // one child that notes the clip it is drawn in.
        m_pScreen = Place(XScreen::Create(), 5.0f, 5.0f, 50.0f, 40.0f, nullptr, -1);
        if (!m_pScreen) return;
        static_cast<XScreen*>(m_pScreen)->ShowSeto(1.0f);
        ProbeWindow* probe = Probe(0.0f, 0.0f, 4.0f, 4.0f, m_pScreen);
        probe->m_fnOnDraw = [this] { m_bClipped = eng::GLStateCache::currentScissor(m_stSeen); };
    }
    ~ScreenWindowScissor() override {
        if (m_pScreen) {
            m_pScreen->ClearChild(false);
            m_pScreen->Cleanup();
        }
        SCR_SCALE = m_fScale;
    }
    // One draw at scale 2 from the parent origin (10, 20), as a parent would.
    void Draw() { m_pScreen->OnDraw(10.0f, 20.0f, 2.0f, 255); }

    XBaseWindow* m_pScreen = nullptr;
    Box m_stSeen;
    bool m_bClipped = false;

private:
    float m_fScale;
};

void ExpectBox(const Box& box, GLint x, GLint y, GLsizei w, GLsizei h) {
    EXPECT_EQ(box.x, x);
    EXPECT_EQ(box.y, y);
    EXPECT_EQ(box.width, w);
    EXPECT_EQ(box.height, h);
}

TEST_F(ScreenWindowScissor, TheClipIsScaledPlacedAndTurnedIntoPixels) {
    ASSERT_NE(m_pScreen, nullptr);
    SCR_SCALE = 1.5f;
    Draw();
    ASSERT_TRUE(m_bClipped);
    // ((2 * 5 + 10) * 1.5, (2 * 5 + 20) * 1.5), (2 * 50 * 1.5) x (2 * 40 * 1.5)
    ExpectBox(m_stSeen, 30, 45, 150, 120);
    EXPECT_EQ(eng::GLStateCache::scissorDepth(), 0u);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

// Ratios from scripts are not clamped, so the box can be anything.
TEST_F(ScreenWindowScissor, ABoxFarOutOfRangeOrNotANumberIsHeldToThePixelRange) {
    XDesignClip::Push(-1e30f, std::nanf(""), 1e30f, std::numeric_limits<float>::infinity());
    Box box;
    ASSERT_TRUE(eng::GLStateCache::currentScissor(box));
    XDesignClip::Pop();
    ExpectBox(box, std::numeric_limits<GLint>::min(), 0, std::numeric_limits<GLsizei>::max(),
              std::numeric_limits<GLsizei>::max());
}

TEST_F(ScreenWindowScissor, InsideAClippedParentItIntersectsAndTheParentsClipComesBack) {
    ASSERT_NE(m_pScreen, nullptr);
    XDesignClip::Push(0.0f, 0.0f, 40.0f, 40.0f);
    Draw();
    Box after;
    const bool bClipAfter = eng::GLStateCache::currentScissor(after);
    const bool bTestAfter = glIsEnabled(GL_SCISSOR_TEST);
    XDesignClip::Pop();
    ASSERT_TRUE(m_bClipped);
    ExpectBox(m_stSeen, 20, 30, 20, 10);  // (20, 30, 100, 80) within (0, 0, 40, 40)
    ASSERT_TRUE(bClipAfter);
    ExpectBox(after, 0, 0, 40, 40);
    EXPECT_TRUE(bTestAfter) << "the parent's clip stays in force";
    EXPECT_EQ(eng::GLStateCache::scissorDepth(), 0u);
}

}  // namespace
}  // namespace xtest
