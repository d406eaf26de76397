// The magic window's drawing, read back from the headless GL: as a plain
// window with its children until it has an alignment, then only its picture,
// scaled about the point its alignment keeps, in a UI layer or in a parent.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "MagicStage.h"
#include "XScreen/ScreenStage.h"  // VisitNode
#include "XRender/XSprite.h"

namespace xtest {
namespace {

bool Red(const eng::Color4B& c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool Green(const eng::Color4B& c) { return c.g > 200 && c.r < 60 && c.b < 60; }

class MagicDraw : public MagicStage {
protected:
    MagicDraw() {
        m_szRed = Solid("red.png", 255, 0, 0);
        m_szGreen = Solid("green.png", 0, 255, 0);
        StartPacks();
    }
    // A window of the red picture stretched over (x, y, 32, 16), with a green
    // 8 x 8 child at its corner.
    XMagicWindow* Pictured(float x, float y, XBaseWindow* parent = nullptr, int layer = 0) {
        XMagicWindow* magic = Magic(x, y, 32.0f, 16.0f, parent, layer);
        if (!magic) return nullptr;
        magic->SetSprByPathAutoScale(m_szRed.c_str());
        XBaseWindow* child = Plain(0.0f, 0.0f, 8.0f, 8.0f, magic);
        if (child) child->SetSprByPathAutoScale(m_szGreen.c_str());
        return magic;
    }
    // Which pixels are red over the stage, as rows of '#' and '.', every 2 pixels.
    std::string RedArea(int x0, int x1, int y0, int y1) {
        std::string area;
        for (int y = y0; y < y1; y += 2) {
            for (int x = x0; x < x1; x += 2) area += Red(Pixel(x, y)) ? '#' : '.';
            area += '\n';
        }
        return area;
    }
    static std::string Expected(int x0, int x1, int y0, int y1, int rx0, int rx1, int ry0, int ry1) {
        std::string area;
        for (int y = y0; y < y1; y += 2) {
            for (int x = x0; x < x1; x += 2) area += x >= rx0 && x < rx1 && y >= ry0 && y < ry1 ? '#' : '.';
            area += '\n';
        }
        return area;
    }
    std::string m_szRed, m_szGreen;
};

TEST_F(MagicDraw, UntilItHasAnAlignmentItDrawsAsAPlainWindow) {
    XMagicWindow* magic = Pictured(16.0f, 8.0f);
    ASSERT_NE(magic, nullptr);
    Frame();
    EXPECT_TRUE(Red(Pixel(44, 20)));
    EXPECT_TRUE(Green(Pixel(18, 10))) << "its child";
}

struct AlignCase {
    uint8_t align;
    int x0, x1;  // the picture's columns at scale 0.5: 16 x 8 about its kept point
};
void PrintTo(const AlignCase& c, std::ostream* os) { *os << "alignment " << int(c.align); }

class MagicAlign : public MagicDraw, public testing::WithParamInterface<AlignCase> {};

TEST_P(MagicAlign, OnlyThePictureIsDrawnScaledAboutItsKeptPoint) {
    const AlignCase& c = GetParam();
    XMagicWindow* magic = Pictured(16.0f, 8.0f);
    ASSERT_NE(magic, nullptr);
    magic->SetInfo(c.align, 0, 0.5f, 0.5f);
    Frame();
    // Halfway up the window is y 16; the picture is 8 high about it.
    EXPECT_EQ(RedArea(0, 64, 0, 48), Expected(0, 64, 0, 48, c.x0, c.x1, 12, 20));
    EXPECT_FALSE(Green(Pixel(18, 10))) << "no child is drawn";
}

INSTANTIATE_TEST_SUITE_P(Alignments, MagicAlign,
                         testing::Values(AlignCase{XMagicWindow::ALIGN_LEFT, 16, 32},
                                         AlignCase{XMagicWindow::ALIGN_CENTRE, 24, 40},
                                         AlignCase{XMagicWindow::ALIGN_RIGHT, 32, 48}));

TEST_F(MagicDraw, BackToPlainDrawingThePictureIsAnchoredAtItsCornerAgain) {
    XMagicWindow* magic = Pictured(16.0f, 8.0f);
    ASSERT_NE(magic, nullptr);
    magic->SetInfo(XMagicWindow::ALIGN_CENTRE, 0, 1.0f, 1.0f);
    magic->m_byAlign = XMagicWindow::ALIGN_PLAIN;
    magic->ClearChild(true);
    Frame();
    EXPECT_EQ(magic->m_pBgSprite->getAnchorPoint(), eng::Vec2(0.0f, 0.0f));
    EXPECT_EQ(RedArea(0, 64, 0, 48), Expected(0, 64, 0, 48, 16, 48, 8, 24));
}

TEST_F(MagicDraw, InAParentThePointIsScaledAndPlacedFromTheParentsOrigin) {
    XMagicWindow* magic = Pictured(2.0f, 0.0f, nullptr, -1);
    ASSERT_NE(magic, nullptr);
    magic->SetInfo(XMagicWindow::ALIGN_CENTRE, 0, 0.5f, 0.5f);
    // Drawn at scale 2 from (6, 8): the centre (2 + 16, 8) goes to (42, 24);
    // the picture is 32 x 16 about it.
    auto* node = new VisitNode([magic] { magic->OnDraw(6.0f, 8.0f, 2.0f, 255); });
    Show(node);
    node->release();
    Frame();
    node->removeFromParentAndCleanup(true);
    EXPECT_EQ(RedArea(0, 64, 0, 48), Expected(0, 64, 0, 48, 26, 58, 16, 32));
    magic->Cleanup();
}

TEST_F(MagicDraw, WithAnAlignmentAndNoPictureNothingIsDrawn) {
    XMagicWindow* magic = Magic(16.0f, 8.0f, 32.0f, 16.0f);
    ASSERT_NE(magic, nullptr);
    XBaseWindow* child = Plain(0.0f, 0.0f, 8.0f, 8.0f, magic);
    ASSERT_NE(child, nullptr);
    child->SetSprByPathAutoScale(m_szRed.c_str());
    magic->SetInfo(XMagicWindow::ALIGN_LEFT, 0, 1.0f, 1.0f);
    Frame();
    EXPECT_EQ(RedArea(0, 64, 0, 48), Expected(0, 64, 0, 48, 0, 0, 0, 0));
}

}  // namespace
}  // namespace xtest
