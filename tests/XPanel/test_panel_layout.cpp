// A panel element from a pack's layout: the full-screen stretch, the windows
// of its direct child elements, and the refusals of a design size that cannot
// be divided by.
#include <gtest/gtest.h>

#include <string>

#include "PanelStage.h"
#include "XUI/Control/XPanel.h"

namespace {

using xtest::LogCapture;
using xtest::PanelStage;

// Adds nothing to PanelStage; it only gives these tests a suite name of their own.
class PanelLayout : public PanelStage {};

TEST_F(PanelLayout, AFullScreenPanelTakesTheScreenAndPlacesItsChildrenByTheRatio) {
    LogCapture log;
    ASSERT_TRUE(Load("shop"));
    XBaseWindow* shop = Window("shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_STREQ(shop->GetControlName(), "XPanel");
    EXPECT_EQ(shop->m_fX, 0.0f);
    EXPECT_EQ(shop->m_fY, 0.0f);
    EXPECT_EQ(shop->m_fW, 1000.0f);
    EXPECT_EQ(shop->m_fH, 600.0f);
    // The ratio is the screen over the design size, so 1.25 across a 1000 wide screen means a
    // design 800 wide. The button's 500 is then a designed 400 times 1.25, while its width is left
    // unscaled.
    float sx = 0.0f, sy = 0.0f;
    shop->GetPosScale(sx, sy);
    EXPECT_FLOAT_EQ(sx, 1.25f);
    EXPECT_FLOAT_EQ(sy, 1.0f);
    XBaseWindow* buy = Window("buy");
    ASSERT_NE(buy, nullptr);
    EXPECT_FLOAT_EQ(buy->m_fX, 500.0f);
    EXPECT_FLOAT_EQ(buy->m_fW, 100.0f) << "sizes stay as designed";
    EXPECT_EQ(buy->GetParentWindow(), shop);
}

TEST_F(PanelLayout, EachDirectChildElementIsAShownWindowOfItsTagsClass) {
    // The capture must exist before the load, since the warning checked below is logged while the
    // layout is read.
    LogCapture log;
    ASSERT_TRUE(Load("shop"));
    struct Case {
        const char* name;
        const char* type;
    };
    const Case cases[] = {
        {"buy", "XButton"},       {"box", "XBaseWindow"},    {"inner", "XButton"},
        {"deep", "XBaseWindow"},  {"note", "XComplexLabel"}, {"odd", "XBaseWindow"},
        {"drawer", "XFuncPanel"}, {"hidden", "XBaseWindow"},
    };
    for (const Case& c : cases) {
        XBaseWindow* window = Window(c.name);
        ASSERT_NE(window, nullptr) << c.name;
        EXPECT_STREQ(window->GetControlName(), c.type) << c.name;
        EXPECT_TRUE(window->IsShown()) << c.name;
    }
    // An unknown tag does not fail the load: "odd" becomes a plain XBaseWindow, and this warning
    // is the only sign of it.
    EXPECT_TRUE(log.contains("[WARNING] [XNoSuchControl] is not exit covert to [XBaseWindow]"));
    EXPECT_EQ(Window("nested"), nullptr) << "an element inside a child element is not read";
    EXPECT_FALSE(Window("shop")->IsShown()) << "the manager shows panels, not the layout";
}

TEST_F(PanelLayout, AFullScreenPanelWithoutAUsableDesignSizeFails) {
    struct Case {
        const char* layout;
        const char* log;
    };
    // The last case is refused under the function panel's own name, so the log tells which class
    // failed.
    const Case cases[] = {
        {"nowidth", "[ERROR]XPanel::InitByXml is faild!"},
        {"zerowidth", "[ERROR]XPanel::InitByXml is faild!"},  // the screen would be divided by it
        {"negheight", "[ERROR]XPanel::InitByXml is faild!"},
        {"wordwidth", "[ERROR]XPanel::InitByXml is faild!"},
        {"funcnowidth", "[ERROR]XFuncPanel::InitByXml is faild!"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that an earlier case's line cannot satisfy this one.
        LogCapture log;
        EXPECT_FALSE(Load(c.layout)) << c.layout;
        EXPECT_TRUE(log.contains(c.log)) << c.layout;
        // A refused panel must not stay counted among the layout's panels.
        EXPECT_EQ(XUIManger::m_nPanelNum, 0) << c.layout;
    }
}

}  // namespace
