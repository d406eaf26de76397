// Layout files from the test pack through XUIManger::InitByXml: one panel per
// `ui` element, the windows of the panels' child elements, where they are
// placed (parents, anchoring, the full-screen stretch) and what fails.
#include <gtest/gtest.h>

#include <string>

#include "LayoutStage.h"
#include "XUI/Control/XPanel.h"
#include "support/LogCapture.h"

namespace {

using xtest::LogCapture;

// A window that cannot be read logs this line, whether it is a child element or the `ui` element
// itself; a failing panel adds a line of its own class as well.
const char* const kFailed = "[ERROR]XBaseWindow::InitByXml is Faild!";

// The root and its `ui` elements.
std::string LayoutXml(const std::string& panels) { return "<layout>\n" + panels + "</layout>\n"; }

// A panel of 800 x 480 at the top-left of the screen, named `name`.
std::string PanelXml(const std::string& name, const std::string& windows) {
    // The size is that of the 800 x 480 screen most tests here run on, so the panel lands at y =
    // 480 - 0 - 480 = 0. The name goes in unescaped and must hold no quote or markup.
    return "<ui type=\"XPanel\" name=\"" + name + "\" x=\"0\" y=\"0\" w=\"800\" h=\"480\">\n" + windows + "</ui>\n";
}

// A label of 100 x 30 at (10, 20) from the parent's top, with more attributes.
std::string LabelXml(const std::string& attributes) {
    // In a parent 480 high, or on the bare screen, this label comes to lie at y = 480 - 20 - 30 =
    // 430, the number many tests below look for. The extra attributes follow the four numbers, so
    // they should not name x, y, w or h again.
    return "<XLabel x=\"10\" y=\"20\" w=\"100\" h=\"30\" " + attributes + "/>\n";
}

// Where a window lies once it is placed: y is counted upwards from the parent's bottom to the
// window's lower edge, not down from the top as in the layout text.
struct Place {
    float x, y, w, h;
};

// A null window gives a failed assertion instead of a crash, so the result of Made() can be passed
// in unchecked. The numbers are compared exactly, which holds because the places expected here are
// whole numbers; a stretched position needs EXPECT_FLOAT_EQ instead.
testing::AssertionResult IsAt(const XBaseWindow* window, Place place) {
    if (!window) return testing::AssertionFailure() << "no window";
    if (window->m_fX == place.x && window->m_fY == place.y && window->m_fW == place.w && window->m_fH == place.h)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "at (" << window->m_fX << ", " << window->m_fY << ") sized "
                                       << window->m_fW << " x " << window->m_fH;
}

// The tests tell the windows apart by the order in which they were made: in a layout of one panel,
// Made(0) is the panel and Made(1) onwards are its child elements in document order.
// StoredPanel(i) counts only what the manager has stored.
class LayoutFile : public xtest::LayoutStage {};

// The six elements cover a known type, an unknown one, one in the wrong case, a missing one, a
// known type that is no panel, and an element that is not `ui` at all.
TEST_F(LayoutFile, PanelsAreMadeByTheirTypeAndAnUnknownOneMakesAPanel) {
    LogCapture log;
    ASSERT_TRUE(Load(LayoutXml("<ui type=\"XFuncPanel\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>\n"
                            "<ui type=\"XNoSuchPanel\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>\n"
                            "<ui type=\"xpanel\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>\n"
                            "<ui x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>\n"
                            "<ui type=\"XButton\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>\n"
                            "<other type=\"XPanel\"/>\n")));
    ASSERT_EQ(XUIManger::m_nPanelNum, 5) << "only `ui` elements are panels";
    // The three types that are not found, the missing one included, all fall back to XPanel.
    // XButton stays a button, because a `ui` element may name any type in the table.
    const char* const kClasses[5] = {"XFuncPanel", "XPanel", "XPanel", "XPanel", "XButton"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(StoredPanel(i)->GetControlName(), kClasses[i]) << i;
    EXPECT_TRUE(log.contains("[WARNING] [XNoSuchPanel] is not exit covert to [XPanel]"));
    EXPECT_TRUE(log.contains("[WARNING] [xpanel] is not exit covert to [XPanel]")) << "types keep their case";
    // A `ui` element without a type is looked up as an empty name, hence the empty brackets.
    EXPECT_TRUE(log.contains("[WARNING] [] is not exit covert to [XPanel]"));
    EXPECT_FALSE(log.contains("[XFuncPanel] is not exit"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(StoredPanel(i)->IsShown()) << "the loader shows no panel";
        EXPECT_EQ(StoredPanel(i)->m_pLinkOwner, nullptr) << "and puts none into a layer";
    }
}

TEST_F(LayoutFile, AWindowIsPlacedFromTheTopOfItsParent) {
    ASSERT_TRUE(Load(LayoutXml(PanelXml("main", LabelXml("parent=\"main\"")))));
    XBaseWindow* panel = StoredPanel(0);
    XBaseWindow* label = Made(1);
    // The panel's own y is turned round too: 480 - 0 - 480 = 0.
    EXPECT_TRUE(IsAt(panel, {0, 0, 800, 480}));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->GetControlName(), "XLabel");
    EXPECT_TRUE(IsAt(label, {10, 430, 100, 30})) << "480 - 20 - 30";
    // Two sets of numbers are kept: m_stXmlRect holds y = 20 as counted from the top, while m_fY
    // holds the 430 worked out from it.
    const XWindowRect& xml = label->m_stXmlRect;
    EXPECT_EQ(xml.x, 10);
    EXPECT_EQ(xml.y, 20) << "as the layout counts it";
    EXPECT_EQ(xml.w, 100);
    EXPECT_EQ(xml.h, 30);
    EXPECT_EQ(label->GetParentWindow(), panel) << "the panel's name is registered without isParent";
    EXPECT_TRUE(label->IsShown());
}

// The value is cut to a whole number of 8 bits before it picks the edges: 2 anchors x to the
// right, 3 anchors y to the bottom, 4 does both, and 1 does neither.
TEST_F(LayoutFile, DirAnchorsToTheScreenEdgesAsItsTruncatedValue) {
    struct Case {
        const char* dir;
        float x, y, xmlY;
    };
    // For dir 3 the y of 20 first becomes 480 - 20 = 460, which is also what m_stXmlRect keeps,
    // and the usual turn from the top then gives 480 - 460 - 30 = -10. 259 counts as 3 because 259
    // - 256 = 3.
    const Case cases[] = {
        {"3", 10, -10, 460},     // y = 480 - 20 = 460, then 480 - 460 - 30
        {"2", 790, 430, 20},     // x = 800 - 10
        {"4", 790, -10, 460},
        {"1", 10, 430, 20},      // no anchoring
        {"259", 10, -10, 460},   // 8 bits of 259: 3
        {"3.9", 10, -10, 460},   // truncated
        {"-3", 10, 430, 20},     // nothing below 0
        {"dir", 10, 430, 20},    // not a number: absent
    };
    std::string labels;
    for (const Case& c : cases) labels += LabelXml(std::string("parent=\"main\" dir=\"") + c.dir + "\"");
    ASSERT_TRUE(Load(LayoutXml(PanelXml("main", labels))));
    // All labels sit in one panel, so case i is window i + 1; Made(0) is the panel.
    for (size_t i = 0; i < std::size(cases); ++i) {
        XBaseWindow* label = Made(i + 1);
        EXPECT_TRUE(IsAt(label, {cases[i].x, cases[i].y, 100, 30})) << "dir " << cases[i].dir;
        if (label) {
            EXPECT_EQ(label->m_stXmlRect.y, cases[i].xmlY) << "dir " << cases[i].dir;
        }
    }
}

TEST_F(LayoutFile, OnlyDirZeroFollowsAFullScreenPanelsStretch) {
    // The screen is made wider than the design width of 800 before the layout loads, because
    // placing uses the screen's size. Across, the stretch is 854 / 800 = 1.0675; upwards it stays
    // 480 / 480 = 1, so only x can show a difference.
    xtest::ScopedScreen screen(854, 480);
    struct Case {
        const char* dir;
        float x;
    };
    // The test for zero is made on the number as written and the choice of edge on its truncated
    // value. So 0.5 gets neither the stretch nor an anchor and stays at 400, while 258 acts as 2
    // and gives 854 - 400 = 454.
    const Case cases[] = {
        {"0", 427},    // 400 * 854 / 800
        {"0.5", 400},  // truncates to 0, yet is not 0: not scaled
        {"2", 454},    // 854 - 400, not scaled
        {"258", 454},  // 8 bits of 258: 2
    };
    std::string windows;
    for (const Case& c : cases)
        windows += std::string("<XButton parent=\"full\" x=\"400\" y=\"0\" w=\"100\" h=\"30\" dir=\"") + c.dir + "\"/>\n";
    ASSERT_TRUE(Load(LayoutXml("<ui type=\"XPanel\" name=\"full\" isFull=\"true\" w=\"800\" h=\"480\">\n" + windows +
                            "</ui>\n")));
    XBaseWindow* panel = StoredPanel(0);
    // The element gives no x or y: a full-screen panel starts at the corner and takes the screen's
    // size, while its w and h serve only as the design size.
    EXPECT_TRUE(IsAt(panel, {0, 0, 854, 480}));
    float sx = 0, sy = 0;
    panel->GetPosScale(sx, sy);
    EXPECT_FLOAT_EQ(sx, 854.0f / 800.0f);
    EXPECT_FLOAT_EQ(sy, 1.0f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        XBaseWindow* button = Made(i + 1);
        ASSERT_NE(button, nullptr);
        EXPECT_FLOAT_EQ(button->m_fX, cases[i].x) << "dir " << cases[i].dir;
        EXPECT_EQ(button->m_fW, 100) << "sizes are not scaled";
    }
}

// One panel leaves isFull out and the other sets it to false. The second is 400 x 240, so if it
// were stretched to the screen its scale would read 800 / 400 = 2 instead of 1.
TEST_F(LayoutFile, APanelThatIsNotFullScreenHasNoStretch) {
    ASSERT_TRUE(Load(LayoutXml(PanelXml("main", "") + "<ui type=\"XFuncPanel\" name=\"func\" isFull=\"false\" x=\"0\" "
                                                "y=\"0\" w=\"400\" h=\"240\"/>\n")));
    for (int i = 0; i < 2; ++i) {
        float sx = 0, sy = 0;
        StoredPanel(i)->GetPosScale(sx, sy);
        EXPECT_EQ(sx, 1.0f) << i;
        EXPECT_EQ(sy, 1.0f) << i;
    }
}

TEST_F(LayoutFile, ScreenWideAndHighWindowsTakeTheScreenWhateverTheirNumbers) {
    // The first label gives x and w that must lose against the screen, the second leaves them out,
    // and the third has a y that would fail the element if it were read.
    ASSERT_TRUE(Load(LayoutXml(PanelXml("main", "<XLabel SCR_W=\"true\" x=\"50\" w=\"10\" y=\"20\" h=\"30\"/>\n"
                                          "<XLabel SCR_W=\"true\" y=\"20\" h=\"30\"/>\n"
                                          "<XLabel SCR_H=\"true\" x=\"10\" w=\"100\" y=\"oops\"/>\n"))));
    EXPECT_TRUE(IsAt(Made(1), {0, 430, 800, 30}));
    EXPECT_TRUE(IsAt(Made(2), {0, 430, 800, 30})) << "x and w are not needed";
    EXPECT_TRUE(IsAt(Made(3), {10, 0, 100, 480})) << "y and h are not read";
}

// Each case puts the faulty window into the middle one of three panels, so the count shows both
// that the panel before it is kept and that loading stops there.
TEST_F(LayoutFile, AMissingOrBadRequiredNumberFailsTheElementAndThePanel) {
    const char* const cases[] = {
        "y=\"20\" w=\"100\" h=\"30\"",          // no x
        "x=\"10\" y=\"20\" w=\"wide\" h=\"30\"",  // not a number
        "x=\"10\" y=\"20\" w=\"100\" h=\"nan\"",  // not finite
        "x=\"10\" y=\"inf\" w=\"100\" h=\"30\"",
        "x=\"10\" y=\"20\" w=\"100\"",          // no h
    };
    for (const char* attributes : cases) {
        // A fresh capture for each case, so that a line logged by an earlier one cannot satisfy
        // the check.
        LogCapture log;
        EXPECT_FALSE(Load(LayoutXml(PanelXml("first", "") + PanelXml("second", std::string("<XLabel ") + attributes + "/>\n") +
                                 PanelXml("third", ""))))
            << attributes;
        EXPECT_EQ(XUIManger::m_nPanelNum, 1) << "the panel before stays, the failing one and those after are not stored";
        EXPECT_TRUE(log.contains(kFailed)) << attributes;
    }
}

TEST_F(LayoutFile, ANameOfMoreThan32CharactersFailsTheElementAndThePanel) {
    const std::string name32(32, 'n');
    const std::string name33(33, 'n');
    {
        LogCapture log;
        // The first label has the longest name allowed and the second is one character over. The
        // panel is lost through the second, yet the first was already made and can still be looked
        // at as Made(1).
        EXPECT_FALSE(Load(LayoutXml(PanelXml("main", LabelXml("name=\"" + name32 + "\"") + LabelXml("name=\"" + name33 + "\"")))));
        EXPECT_TRUE(log.contains(kFailed));
        EXPECT_EQ(XUIManger::m_nPanelNum, 0);
        ASSERT_NE(Made(1), nullptr);
        EXPECT_EQ(Made(1)->m_szInstName, name32) << "32 characters are a name";
    }
    {
        LogCapture log;
        // The limit holds for the panel's own name too. Two lines are logged then: the one of the
        // common window reading and the one of the panel class.
        EXPECT_FALSE(Load(LayoutXml(PanelXml(name33, ""))));
        EXPECT_TRUE(log.contains(kFailed));
        EXPECT_TRUE(log.contains("[ERROR]XPanel::InitByXml is faild!"));
    }
}

TEST_F(LayoutFile, OnlyWindowsMarkedAsParentsCanBeNamedAsParents) {
    // A parent has to stand before the windows that name it, as `btn` and `box` do here. The load
    // succeeds even though two labels name a parent that is not found; those two are left without
    // an owner.
    ASSERT_TRUE(Load(LayoutXml(PanelXml("main", "<XButton name=\"btn\" x=\"0\" y=\"0\" w=\"200\" h=\"100\"/>\n" +
                                              LabelXml("parent=\"btn\"") +
                                              "<XButton name=\"box\" isParent=\"true\" x=\"0\" y=\"0\" w=\"200\" "
                                              "h=\"100\"/>\n" +
                                              LabelXml("parent=\"box\"") + LabelXml("parent=\"nobody\"")))));
    XBaseWindow* button = Made(1);
    XBaseWindow* first = Made(2);
    XBaseWindow* box = Made(3);
    XBaseWindow* second = Made(4);
    XBaseWindow* third = Made(5);
    ASSERT_NE(third, nullptr);
    EXPECT_STREQ(button->m_szInstName, "btn") << "named all the same";
    EXPECT_EQ(first->m_pLinkOwner, nullptr) << "a name without isParent is no parent";
    EXPECT_EQ(button->GetHead(), nullptr);
    EXPECT_TRUE(IsAt(first, {10, 430, 100, 30})) << "placed on the screen";
    EXPECT_EQ(second->GetParentWindow(), box);
    // The same numbers give 50 here and 430 for the other labels, because y is counted from the
    // top of the parent found, 100 high, and otherwise from the top of the screen, 480 high.
    EXPECT_TRUE(IsAt(second, {10, 50, 100, 30})) << "100 - 20 - 30";
    EXPECT_EQ(third->m_pLinkOwner, nullptr);
}

// Linking a window under itself would make the tree a cycle. It is placed on the screen, as with
// an unknown parent; measured from its own height it would lie at 30 - 20 - 30 = -20.
TEST_F(LayoutFile, AWindowNamingItselfAsParentStaysOutOfTheTree) {
    ASSERT_TRUE(Load(LayoutXml(PanelXml("main", LabelXml("name=\"self\" isParent=\"true\" parent=\"self\"")))));
    XBaseWindow* label = Made(1);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->m_pLinkOwner, nullptr);
    EXPECT_EQ(label->GetHead(), nullptr);
    EXPECT_TRUE(IsAt(label, {10, 430, 100, 30}));
}

// The button nested in the input text is not made, and the bare text between the elements is
// passed over. An unknown element still makes a window, of the plain class.
TEST_F(LayoutFile, APanelMakesAWindowOfEachDirectChildElement) {
    LogCapture log;
    ASSERT_TRUE(Load(LayoutXml(PanelXml("main", "<XInputText x=\"0\" y=\"0\" w=\"10\" h=\"10\" color=\"0\" text=\"\">"
                                          "<XButton x=\"0\" y=\"0\" w=\"10\" h=\"10\"/></XInputText>\n"
                                          "text between the elements\n"
                                          "<XNoSuchControl x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>\n"))));
    ASSERT_EQ(Made().size(), 3u) << "the panel and its two direct children";
    EXPECT_STREQ(Made(1)->GetControlName(), "XInputText");
    EXPECT_STREQ(Made(2)->GetControlName(), "XBaseWindow");
    EXPECT_TRUE(log.contains("[WARNING] [XNoSuchControl] is not exit covert to [XBaseWindow]"));
    EXPECT_TRUE(Made(1)->IsShown());
    EXPECT_TRUE(Made(2)->IsShown());
}

// The screen's size is divided by w and h to get the stretch, so both must be there, be numbers
// and be above zero. Each class reports the failure under its own name.
TEST_F(LayoutFile, AFullScreenPanelNeedsItsDesignSize) {
    struct Case {
        const char* type;
        const char* size;
        const char* log;
    };
    const Case cases[] = {
        {"XPanel", "h=\"480\"", "[ERROR]XPanel::InitByXml is faild!"},
        {"XFuncPanel", "w=\"800\" h=\"tall\"", "[ERROR]XFuncPanel::InitByXml is faild!"},
        {"XPanel", "w=\"0\" h=\"480\"", "[ERROR]XPanel::InitByXml is faild!"},  // divides the screen
        {"XFuncPanel", "w=\"800\" h=\"-480\"", "[ERROR]XFuncPanel::InitByXml is faild!"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(Load(LayoutXml(std::string("<ui type=\"") + c.type + "\" isFull=\"1\" " + c.size + "/>\n")))
            << c.size;
        EXPECT_TRUE(log.contains(c.log)) << c.size;
        EXPECT_EQ(XUIManger::m_nPanelNum, 0);
    }
}

TEST_F(LayoutFile, ARootWithoutUiLoadsNothingAndLogsNothing) {
    const std::string path = Write("<layout><panel type=\"XPanel\"/></layout>\n");
    // The capture starts after the file is written, so that it holds only what the load itself
    // logs.
    LogCapture log;
    // The result is false, as for a file that cannot be loaded; only the empty log tells the two
    // apart.
    EXPECT_FALSE(XUIManger::InitByXml(path.c_str()));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(Made().empty());
}

TEST_F(LayoutFile, AFileThatDoesNotLoadIsLoggedAndEmptiesThePanels) {
    // This good load supplies a real panel, Made(0), which is put back into the array before each
    // failing load.
    ASSERT_TRUE(Load(LayoutXml(PanelXml("main", ""))));
    // One text breaks off inside a tag and so is not well-formed; the next holds a declaration but
    // no root element.
    const std::string broken = Write("<layout><ui type=\"XPanel\"");
    const std::string empty = Write("<?xml version=\"1.0\"?>\n");
    const char* const paths[] = {nullptr, "", "no/such/layout.xml", broken.c_str(), empty.c_str()};
    for (const char* path : paths) {
        // The state is set by hand for every path, since each failed load empties it again;
        // without this, only the first path would prove that anything is cleared.
        XUIManger::m_arrayPanel[0] = Made(0);
        XUIManger::m_nPanelNum = 1;
        XUIManger::m_aunLayerEvent[5] = 77;
        LogCapture log;
        EXPECT_FALSE(XUIManger::InitByXml(path)) << (path ? path : "null");
        EXPECT_TRUE(log.contains("[ERROR]XUIManger::InitByXml Is Faild!")) << (path ? path : "null");
        EXPECT_EQ(XUIManger::m_nPanelNum, 0);
        EXPECT_EQ(XUIManger::m_arrayPanel[0], nullptr);
        EXPECT_EQ(XUIManger::m_aunLayerEvent[5], 0u) << "the layer events are cleared first";
    }
}

// The panel over the limit is refused before its window is made, so 256 windows exist and not 257.
// The load returns false, yet the panels already stored stay.
TEST_F(LayoutFile, The257thPanelIsNotMade) {
    std::string panels;
    for (int i = 0; i < XUIManger::PANEL_COUNT + 1; ++i) panels += "<ui x=\"0\" y=\"0\" w=\"1\" h=\"1\" type=\"XPanel\"/>\n";
    LogCapture log;
    EXPECT_FALSE(Load(LayoutXml(panels)));
    EXPECT_EQ(XUIManger::m_nPanelNum, XUIManger::PANEL_COUNT);
    EXPECT_EQ(Made().size(), size_t(XUIManger::PANEL_COUNT));
    for (int i = 0; i < XUIManger::PANEL_COUNT; ++i) EXPECT_EQ(XUIManger::m_arrayPanel[i], Made(i)) << i;
    EXPECT_TRUE(log.contains("[ERROR]XUIManger::InitByXml holds 256 panels, no more is made!"));
}

}  // namespace
