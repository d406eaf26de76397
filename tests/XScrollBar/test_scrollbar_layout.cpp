// The scroll bar's layout element: the common attributes, the page size from
// the width, the indicator images named by the layout with cap insets in the
// `rect` format, and the edition-100 defaults with their failure.
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <string>

#include "ScrollBarStage.h"
#include "support/LogCapture.h"

namespace xtest {
namespace {

// Builds scroll bar elements as XML strings, runs them through XScrollBar::InitByXml and compares
// the bar's fields, images and log with what the attributes ask for. All tests but the last go
// through Read, which wraps the attributes in one fixed element, so x, y, w and h stay the same
// from case to case. The constructor prepares the image sheet before a test reads an element that
// names its frames. The edition is the global g_wChannelNum, set before reading and put back to 0
// afterwards.
class ScrollBarLayout : public ScrollBarStage {
protected:
    ScrollBarLayout() {
        IndicatorSheet();
        StartPacks();
        LoadSheet();
    }
    ~ScrollBarLayout() override {
        for (XScrollBar* bar : m_apMade) bar->Cleanup();
    }

    // A scroll bar read from one element with these attributes besides its
    // place; null when the element fails.
    XScrollBar* Read(const std::string& attributes, uint8_t direction = XScrollBar::VERTICAL) {
        tinyxml2::XMLDocument doc;
        const std::string xml = "<XScrollBar x=\"0\" y=\"8\" w=\"40\" h=\"30\" " + attributes + "/>";
        EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
        auto* bar = static_cast<XScrollBar*>(XScrollBar::Create());
        // Kept before InitByXml runs, so that the destructor also cleans up a bar whose element
        // fails and that the caller sees only as null.
        m_apMade.push_back(bar);
        bar->m_byDirection = direction;
        return bar->InitByXml(doc.RootElement()) ? bar : nullptr;
    }

    std::vector<XScrollBar*> m_apMade;
};

// The start of the logged failure; the frame's name and `]!` follow it. The text is compared
// letter for letter, so the spelling here has to match the log.
const char kFailText[] = "[ERROR]XScrollBar::InitByXml create bar is faild, img is[";

TEST_F(ScrollBarLayout, TheLayoutNamesTheImagesWithTheirCapInsets) {
    struct Case {
        const char* attributes;
        bool thumb, track;
        // Twice the second number plus the fourth: `{{0, {1, {11, {1}}` gives 1 + 1 + 1 = 3 and
        // `{{2, {4, {5, {1}}` gives 4 + 1 + 4 = 9. It stays 0 where no thumb is made.
        float thumbLeast;  // height
    };
    const Case cases[] = {
        {"bar=\"thumb\" barRect=\"{{0, {1, {11, {1}}\" barbg=\"track\" barbgRect=\"{{0, {1, {11, {1}}\"", true, true,
         3},
        {"bar=\"thumb\" barRect=\"{{2, {4, {5, {1}}\"", true, false, 9},
        {"bar=\"thumb\" barbg=\"track\"", false, false, 0},            // no insets: nothing
        {"bar=\"thumb\" barRect=\"{{0, {1}}\"", false, false, 0},      // insets that cannot be read
        {"", false, false, 0},
    };
    for (const Case& c : cases) {
        LogCapture log;
        XScrollBar* bar = Read(c.attributes);
        ASSERT_NE(bar, nullptr) << c.attributes;
        EXPECT_EQ(bar->m_fW, 40.0f);
        // The element is 40 wide and 30 high, so a page size taken from the height would show as
        // 30. SetSize differs: on a vertical bar it takes the height.
        EXPECT_EQ(bar->m_fPageSize, 40.0f) << "the width, whatever the direction";
        EXPECT_EQ(bar->m_pBarV != nullptr, c.thumb) << c.attributes;
        EXPECT_EQ(bar->m_pBarBgV != nullptr, c.track) << c.attributes;
        EXPECT_EQ(bar->m_stBarVSize.height, c.thumbLeast) << c.attributes;
        EXPECT_EQ(bar->m_pBarH, nullptr) << "outside edition 100";
        // Missing or unreadable insets only leave the image out; the element still succeeds and
        // logs no failure.
        EXPECT_FALSE(log.contains(kFailText));
    }
}

TEST_F(ScrollBarLayout, EditionHundredFillsInTheDefaultsOfBothDirections) {
    g_wChannelNum = 100;
    XScrollBar* bar = Read("bar=\"thumb\" barRect=\"{{0, {1, {11, {1}}\"");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_stBarVSize, eng::Size(11, 3)) << "the layout's thumb";
    // The element names only the vertical thumb, so this size and the two below come from the
    // defaults.
    EXPECT_EQ(bar->m_stBarBgVSize, eng::Size(11, 43));
    EXPECT_EQ(bar->m_stBarHSize, eng::Size(43, 11));
    EXPECT_EQ(bar->m_stBarBgHSize, eng::Size(43, 11));
    for (XScale9Sprite* image : {bar->m_pBarV, bar->m_pBarBgV, bar->m_pBarH, bar->m_pBarBgH})
        EXPECT_NE(image, nullptr);
    g_wChannelNum = 0;
}

TEST_F(ScrollBarLayout, AnImageThatCannotBeMadeFailsTheElementWithItsName) {
    struct Case {
        uint16_t edition;
        const char* attributes;
        const char* frame;
    };
    const Case cases[] = {
        {0, "bar=\"no-such\" barRect=\"{{0, {1, {11, {1}}\"", "no-such"},
        {0, "barbg=\"gone\" barbgRect=\"{{0, {1, {11, {1}}\"", "gone"},
        {100, "", "ScrollBar_h.png"},
    };
    for (const Case& c : cases) {
        // Takes away a default image, so that an element naming no image at all fails in edition
        // 100. The frame is not put back, which is why this case comes last.
        if (c.edition == 100)
            eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName("ScrollBar_h.png");
        g_wChannelNum = c.edition;
        LogCapture log;
        EXPECT_EQ(Read(c.attributes), nullptr) << c.attributes;
        EXPECT_TRUE(log.contains(kFailText + std::string(c.frame) + "]!")) << c.attributes;
    }
    g_wChannelNum = 0;
}

TEST_F(ScrollBarLayout, AFailedCommonElementFailsAndNullIsRefused) {
    auto* bar = static_cast<XScrollBar*>(XScrollBar::Create());
    m_apMade.push_back(bar);
    EXPECT_FALSE(bar->InitByXml(nullptr));
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse("<XScrollBar x=\"0\" y=\"0\" bar=\"thumb\" barRect=\"{{0, {1, {11, {1}}\"/>"),
              tinyxml2::XML_SUCCESS);
    // The element has no w and h, so it fails before its images are read: the thumb it names is
    // never made.
    EXPECT_FALSE(bar->InitByXml(doc.RootElement()));
    EXPECT_EQ(bar->m_pBarV, nullptr);
}

}  // namespace
}  // namespace xtest
