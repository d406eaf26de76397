// How a label lays out and shows its text: line breaks and wrapping by the
// label's width, the text drawn over the label's children with the label's
// opacity and effect scale, and touches that neither the label nor its
// children take.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LabelStage.h"

namespace xtest {
namespace {

using LabelView = LabelStage;

uintptr_t Guid(const XBaseWindow* window) { return reinterpret_cast<uintptr_t>(window); }

TEST_F(LabelView, LinesBreakAtCrAndLfAndWrapOnlyOnAMultiLineLabelWithAWidth) {
    const auto sizeOf = [this](float w, bool multi, const std::string& text) {
        m_pLabel->SetSize(w, 30);
        run(std::string("label:setMulti(") + (multi ? "true" : "false") + ") label:SetText('" + text + "')");
        return TextSize();
    };
    const std::string kLong = "abcdefghijklmnop";
    const eng::Size one = sizeOf(40, false, "ab"), two = sizeOf(40, false, "ab\\ncd"),
                    unwrapped = sizeOf(40, false, kLong);
    ASSERT_GT(two.height, one.height);
    ASSERT_GT(unwrapped.width, 40.0f) << "the long text is wider than the label";
    EXPECT_EQ(unwrapped.height, one.height);

    struct Case {
        float w;
        bool multi;
        std::string text;
        eng::Size wanted;
    };
    // A width under one pixel is a wrap width of 0: no wrapping at all.
    const Case cases[] = {
        {40, false, "ab\\rcd", two}, {40, true, "ab\\ncd", two},        {40, true, "ab\\rcd", two},
        {0.9f, true, kLong, unwrapped}, {0.9f, true, "ab\\ncd", two}, {0.9f, false, kLong, unwrapped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " at width " << c.w << (c.multi ? ", multi-line" : ""));
        const eng::Size size = sizeOf(c.w, c.multi, c.text);
        EXPECT_EQ(size.width, c.wanted.width);
        EXPECT_EQ(size.height, c.wanted.height);
        EXPECT_FLOAT_EQ(m_pLabel->m_fW, c.w) << "the label keeps its width";
    }
    const eng::Size wrapped = sizeOf(40, true, kLong);
    EXPECT_GE(wrapped.height, two.height) << "a multi-line label wraps the long text";
}

// A red child fills the label; the green text must show over it, as bright
// as the label's opacity lets it and as large as its effect scale makes it.
TEST_F(LabelView, TheTextLiesOverTheChildrenWithTheLabelsOpacityAndScale) {
    const std::string red = AddPng("red.png", Picture("size 4 4\nblock 0 0 4 4 255 0 0\n"));
    StartPacks();
    Plain(0, 0, 40, 30, m_pLabel)->SetSprByPathAutoScale(red.c_str());
    run("label:setIsMB(false) label:setTextColor(0, 255, 0) label:setFontSize(12) label:SetText('HH')");
    ASSERT_NE(m_pLabel->m_pRenderString, nullptr);

    struct Seen {
        int green = 0;  // pixels of the text
        int red = 0;    // pixels of the child
        int brightest = 0;
        int left = kScreenW, right = -1, bottom = kScreenH, top = -1;  // the text's extent
        int Width() const { return right - left + 1; }
        int Height() const { return top - bottom + 1; }
    };
    const auto frame = [this] {
        Frame();
        Seen seen;
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x) {
                const eng::Color4B p = Pixel(x, y);
                if (p.g > p.r && p.g > 40) {
                    ++seen.green;
                    seen.left = std::min(seen.left, x);
                    seen.right = std::max(seen.right, x);
                    seen.bottom = std::min(seen.bottom, y);
                    seen.top = std::max(seen.top, y);
                }
                if (p.r > 100 && p.g < 20) ++seen.red;
                if (p.g > seen.brightest) seen.brightest = p.g;
            }
        return seen;
    };
    const Seen plain = frame();
    ASSERT_GT(plain.green, 0) << "the text is drawn after the child";
    EXPECT_GT(plain.red, 0);
    EXPECT_GT(plain.brightest, 230);

    m_pLabel->m_byOpacity = 128;
    const Seen faded = frame();
    EXPECT_NEAR(faded.green, plain.green, plain.green / 4);
    EXPECT_NEAR(faded.brightest, 128, 24);
    m_pLabel->m_byOpacity = 255;

    m_pLabel->m_fWEScale = 2.0f;
    m_pLabel->m_byWEScaleAnchor = XBaseWindow::WE_ANCHOR_OFF;
    const Seen unscaled = frame();
    EXPECT_EQ(unscaled.green, plain.green) << "the effect scale needs its anchor mode";
    m_pLabel->m_byWEScaleAnchor = XBaseWindow::WE_ANCHOR_ON;
    const Seen doubled = frame();
    EXPECT_NEAR(doubled.Width(), 2 * plain.Width(), 3);
    EXPECT_NEAR(doubled.Height(), 2 * plain.Height(), 3);
    m_pLabel->m_fWEScale = 1.0f;
}

// The window part would take the touch for an enabled child and raise 151 for
// a disabled one or for itself when disabled; a label does neither.
TEST_F(LabelView, ATouchIsNeitherTakenNorPassedOnAndRaisesNoEvent) {
    ProbeWindow* taker = Probe(5, 5, 10, 10, m_pLabel);
    ProbeWindow* disabled = Probe(20, 5, 10, 10, m_pLabel);
    disabled->SetTouchEnable(false);
    Count(151, Guid(m_pLabel), "label");
    Count(151, Guid(disabled), "disabled");
    const float points[][2] = {{10, 10}, {25, 10}, {35, 25}};
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        m_pLabel->SetTouchEnable(enabled);
        for (const auto& p : points) {
            EXPECT_FALSE(Began(p[0], p[1]));
            Moved(p[0], p[1]);
            Ended(p[0], p[1]);
        }
    }
    EXPECT_EQ(Hits("label"), 0);
    EXPECT_EQ(Hits("disabled"), 0);
    EXPECT_EQ(taker->m_nBegan + taker->m_nMoved + taker->m_nEnded, 0);
    EXPECT_EQ(disabled->m_nBegan, 0);

    // The same children under a plain window, above the label.
    XBaseWindow* plain = Plain(0, 0, 40, 30, nullptr, 1);
    ProbeWindow* plainDisabled = Probe(20, 5, 10, 10, plain);
    plainDisabled->SetTouchEnable(false);
    ProbeWindow* plainTaker = Probe(5, 5, 10, 10, plain);
    Count(151, Guid(plainDisabled), "plain");
    EXPECT_FALSE(Began(25, 10));
    EXPECT_EQ(Hits("plain"), 1);
    EXPECT_TRUE(Began(10, 10));
    EXPECT_GT(plainTaker->m_nBegan, 0);
    Ended(10, 10);
}

}  // namespace
}  // namespace xtest
