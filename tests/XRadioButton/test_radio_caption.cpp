// The radio button's script captions: outlined, centred on each axis only
// where they fit, in the size and colour set before, converted from UTF-8,
// GBK or UTF-16; and drawn at the window's place with the adjusted opacity
// when enabled, the received one when disabled.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "XRadioButton/RadioStage.h"
#include "XRender/XSpriteBatchNode.h"
#include "engine/2d/Node.h"

namespace xtest {
namespace {

// Sets captions on a button through its text setters and reads back the XRenderString it then
// holds in m_pCaption. Placement is checked through m_fCapX and m_fCapY, and glyphs through the
// XSprite children of the caption's batches. Size and colour go in before the text, because the
// caption is built from them when it is set. Only the last test draws a frame, since the batch
// gets its position and opacity from drawing.
class RadioCaption : public RadioStage {
protected:
    // Glyph sprites of the caption that are outline copies.
    static int Outlines(const XRenderString& s) {
        int count = 0;
        // A caption can spread over several batches, so all of them are walked; m_byLockColor
        // tells an outline copy from the letter itself.
        for (uint16_t i = 0; i < s.m_wBatchNum; ++i)
            for (eng::Node* child : s.m_ppBatch[i]->getChildren())
                if (static_cast<XSprite*>(child)->m_byLockColor) ++count;
        return count;
    }
};

TEST_F(RadioCaption, AScriptCaptionIsOutlinedAndCentredWhereItFits) {
    XRadioButton* radio = Radio("r", 10, 6, 40, 30);
    radio->setText("Ab");
    XRenderString* caption = radio->m_pCaption;
    ASSERT_NE(caption, nullptr);
    EXPECT_GT(Outlines(*caption), 0);
    EXPECT_EQ(radio->m_fCapX, (40.0f - caption->m_wWidth) / 2.0f);
    EXPECT_EQ(radio->m_fCapY, (30.0f - caption->m_wHeight) / 2.0f);

    const float fKeptX = radio->m_fCapX;
    // Written straight to the field so that only the width changes. A caption 20 wide would be
    // centred at (4 - 20) / 2 = -8; the old offset has to stay instead, while the height still
    // fits and is centred anew.
    radio->m_fW = 4.0f;  // narrower than any caption of two letters
    radio->setTextByUnicode(reinterpret_cast<const char*>(u"Wide"));
    ASSERT_NE(radio->m_pCaption, nullptr);
    EXPECT_EQ(radio->m_fCapX, fKeptX) << "too wide: the offset stays";
    EXPECT_EQ(radio->m_fCapY, (30.0f - radio->m_pCaption->m_wHeight) / 2.0f);
    radio->m_fH = 2.0f;
    // A marker put in by hand: with a height of 2 the caption no longer fits, so the setter must
    // leave it alone.
    radio->m_fCapY = -3.0f;
    radio->setText("Ab");
    EXPECT_EQ(radio->m_fCapY, -3.0f);
}

TEST_F(RadioCaption, TheThreeSettersConvertTheirTextAndEmptyOnesChangeNothing) {
    XRadioButton* radio = Radio("r", 0, 0, 60, 30);
    struct Case {
        const char* name;
        std::function<void(XRadioButton&)> set;
    };
    const Case cases[] = {
        {"UTF-8", [](XRadioButton& r) { r.setText(u8"\u4e2d"); }},
        {"GBK", [](XRadioButton& r) { r.setTextByGB2132("中"); }},  // a narrow literal is GBK
        {"UTF-16", [](XRadioButton& r) { r.setTextByUnicode(reinterpret_cast<const char*>(u"\u4e2d")); }},
        {"GBK from a script", [this](XRadioButton&) { run("r:setTextByGB2132('中')"); }},
    };
    for (const Case& c : cases) {
        // Puts another caption in first. Without it the character left by the case before would
        // satisfy the checks even if this setter did nothing.
        radio->setText("x");
        c.set(*radio);
        ASSERT_NE(radio->m_pCaption, nullptr) << c.name;
        // One character takes three bytes in UTF-8, two in GBK and one unit in UTF-16, so a text
        // read in the wrong encoding does not end as this single unit.
        ASSERT_EQ(radio->m_pCaption->m_wLength, 1) << c.name;
        EXPECT_EQ(radio->m_pCaption->m_pText[0], 0x4E2D) << c.name;
    }
    XRenderString* kept = radio->m_pCaption;
    radio->setText(nullptr);
    radio->setText("");
    radio->setTextByGB2132(nullptr);
    radio->setTextByGB2132("");
    radio->setTextByUnicode(nullptr);
    radio->setTextByUnicode(reinterpret_cast<const char*>(u""));
    run("r:setText('') r:setTextByGB2132('') r:setTextByUnicode('')");
    // The same caption object must still be there after null and empty texts, from C++ as well as
    // from a script.
    EXPECT_EQ(radio->m_pCaption, kept);
}

TEST_F(RadioCaption, CaptionsTakeTheSizeAndColourSetBefore) {
    XRadioButton* radio = Radio("r", 0, 0, 60, 30);
    radio->m_byFontSize = 12;
    radio->m_byCapR = 10;
    radio->m_byCapG = 20;
    radio->m_byCapB = 30;
    radio->setText("A");
    ASSERT_NE(radio->m_pCaption, nullptr);
    EXPECT_EQ(radio->m_pCaption->m_fScale, 0.5f);
    // Guards the loop below: if all sprites were outline copies, no colour would be compared and
    // the test would pass on nothing.
    bool bGlyph = false;
    for (eng::Node* child : radio->m_pCaption->m_ppBatch[0]->getChildren()) {
        auto* sprite = static_cast<XSprite*>(child);
        if (sprite->m_byLockColor) continue;
        bGlyph = true;
        EXPECT_EQ(sprite->getColor(), eng::Color3B(10, 20, 30));
    }
    EXPECT_TRUE(bGlyph);
}

TEST_F(RadioCaption, TheCaptionIsDrawnAtItsPlaceWithTheAdjustedOpacityOnlyWhenEnabled) {
    struct Case {
        bool enabled, selected;
        uint8_t alpha;
    };
    // The button's own opacity of 100 counts while it is enabled and the 255 it receives while it
    // is disabled; being selected makes no difference to either.
    const Case cases[] = {{true, false, 100}, {true, true, 100}, {false, false, 255}, {false, true, 255}};
    for (const Case& c : cases) {
        XRadioButton* radio = Radio("r", 10, 6, 40, 30);
        radio->setText("Ab");
        radio->m_byOpacity = 100;
        radio->SetSelect(c.selected);
        radio->SetTouchEnable(c.enabled);
        Frame();
        XSpriteBatchNode* batch = radio->m_pCaption->m_ppBatch[0];
        // The window's place plus the caption's offset within it; the caption's own m_fOffsetY is
        // added on the y axis only.
        EXPECT_EQ(batch->getPosition(), eng::Vec2(10 + radio->m_fCapX, 6 + radio->m_fCapY +
                                                                         radio->m_pCaption->m_fOffsetY));
        EXPECT_EQ(batch->getOpacity(), c.alpha) << c.enabled << c.selected;
        radio->Cleanup();
    }
}

}  // namespace
}  // namespace xtest
