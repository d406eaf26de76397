// The radio button's layout element: the selected frame, the re-check flag,
// the caption's size and colour, and its caption, plain and centred even
// when larger than the window; a missing frame and an empty caption fail it.
#include <gtest/gtest.h>

#include <string>

#include "XRender/XSprite.h"
#include "XUI/Control/XRadioButton.h"
#include "XUI/LayoutStage.h"
#include "XUI/XFont/XRenderString.h"
#include "XRender/XSpriteBatchNode.h"

namespace xtest {
namespace {

// Radio() wraps one button in a panel and hands back what the loader made, so a test can read its
// fields directly. A null result stands for a refused layout as well as for an object of another
// class.
class RadioLayout : public LayoutStage {
protected:
    // One 40 x 30 radio button with the attributes given in a panel; null when the layout fails.
    XRadioButton* Radio(const std::string& attributes) {
        // The attributes are pasted into the element as they are, so a caller supplies complete
        // name="value" pairs with the quotes escaped. The position and size stay fixed, which
        // gives the caption test its 40 and 30.
        const std::string xml = "<layout><ui type=\"XPanel\" x=\"0\" y=\"0\" w=\"800\" h=\"480\">"
                                "<XRadioButton x=\"0\" y=\"0\" w=\"40\" h=\"30\" " +
                                attributes + "/></ui></layout>";
        // A failed load returns here, before the list of made objects is looked at.
        if (!Load(xml)) return nullptr;
        // The button is the innermost and last element of the layout, hence the last entry in the
        // list; the panel comes before it.
        return dynamic_cast<XRadioButton*>(Made(Made().size() - 1));
    }
};

TEST_F(RadioLayout, TheElementGivesTheSelectedFrameReCheckSizeAndColour) {
    struct Case {
        std::string attributes;
        bool selected;
        uint8_t re, size, r, g, b;
    };
    // Size and colour are kept in bytes: size 300 is expected as 300 - 256 = 44, and the decimal
    // 4278255360 is 0xFF00FF00, giving 0, 255, 0. A re of 7 is expected as 1. Text that is no
    // number leaves the defaults of the first row: 1, 24 and white.
    const Case cases[] = {
        {"", false, 1, 24, 255, 255, 255},
        {"selected=\"" + FrameName("icon") + "\" re=\"0\" size=\"30\" color=\"0xFF102030\"", true, 0, 30, 0x10, 0x20,
         0x30},
        {"re=\"7\" size=\"300\" color=\"4278255360\"", false, 1, 44, 0, 255, 0},
        {"re=\"no\" size=\"big\" color=\"red\"", false, 1, 24, 255, 255, 255},
    };
    for (const Case& c : cases) {
        XRadioButton* radio = Radio(c.attributes);
        ASSERT_NE(radio, nullptr) << c.attributes;
        EXPECT_EQ(radio->m_pSelSpr != nullptr, c.selected) << c.attributes;
        EXPECT_EQ(radio->m_byReCheck, c.re) << c.attributes;
        EXPECT_EQ(radio->m_byFontSize, c.size) << c.attributes;
        EXPECT_EQ(radio->m_byCapR, c.r) << c.attributes;
        EXPECT_EQ(radio->m_byCapG, c.g) << c.attributes;
        EXPECT_EQ(radio->m_byCapB, c.b) << c.attributes;
        EXPECT_EQ(radio->m_pCaption, nullptr);
        EXPECT_FALSE(radio->GetIsSelect());
        if (c.selected) {
            // Guarded by the expectation, since the rows without a frame have no sprite to ask for
            // its anchor.
            EXPECT_EQ(radio->m_pSelSpr->getAnchorPoint(), eng::Vec2(0, 0));
        }
    }
}

TEST_F(RadioLayout, TheLayoutCaptionIsPlainAndAlwaysCentred) {
    for (const char* text : {"Ab", "ABCDEFGHIJKLMNOP"}) {
        XRadioButton* radio = Radio(std::string("text=\"") + text + "\" size=\"48\"");
        ASSERT_NE(radio, nullptr) << text;
        XRenderString* caption = radio->m_pCaption;
        ASSERT_NE(caption, nullptr) << text;
        // 48 is twice the default size of 24, so the scale must be 2.
        EXPECT_EQ(caption->m_fScale, 2.0f) << "the size is read before the text";
        uint16_t w = 0, h = 0;
        caption->GetSize(w, h);
        // The float division keeps halves and signs: a caption 41 wide in the 40 wide window
        // starts at -0.5, and one 100 wide at -30.
        EXPECT_EQ(radio->m_fCapX, (40.0f - w) / 2.0f) << text;
        EXPECT_EQ(radio->m_fCapY, (30.0f - h) / 2.0f) << text;
        EXPECT_EQ(caption->m_byMultiLine, 0) << text;
        // The glyph sprites are children of the caption's batch nodes, so the walk goes through
        // both levels. The cast relies on those children being XSprite objects.
        for (uint16_t i = 0; i < caption->m_wBatchNum; ++i)
            for (eng::Node* child : caption->m_ppBatch[i]->getChildren())
                EXPECT_EQ(static_cast<XSprite*>(child)->m_byLockColor, 0) << text << ": no outline";
    }
    XRadioButton* big = Radio("text=\"ABCDEFGHIJKLMNOP\" size=\"48\"");
    ASSERT_NE(big, nullptr);
    EXPECT_LT(big->m_fCapX, 0.0f) << "wider than the window: centred by a negative offset";
    EXPECT_LT(big->m_fCapY, 0.0f);
}

TEST_F(RadioLayout, AMissingFrameOrAnEmptyCaptionFailsTheElement) {
    struct Case {
        std::string attributes;
        const char* log;
    };
    // An empty text attribute is not the same as none: the first test loads buttons without one
    // and finds a null caption. The log strings must match the code's wording letter for letter.
    const Case cases[] = {
        {"selected=\"" + FrameName("none") + "\"", "[ERROR]XRadioButton::InitByXml create selected is faild!"},
        {"text=\"\"", "[ERROR]XRadioButton::InitByXml CreateRenderString is faild!"},
    };
    for (const Case& c : cases) {
        // A new capture for each row, opened before the load, keeps one row's message from
        // satisfying the next.
        LogCapture log;
        EXPECT_EQ(Radio(c.attributes), nullptr) << c.attributes;
        EXPECT_TRUE(log.contains(c.log)) << c.attributes;
    }
}

}  // namespace
}  // namespace xtest
