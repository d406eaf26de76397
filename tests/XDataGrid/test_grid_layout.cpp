// Grids and lists from a layout file in the test pack: a grid with its three
// numbers lays out the windows the layout puts into it; one without them
// fails its panel without a word; a list reads only the common attributes.
#include <gtest/gtest.h>

#include <string>

#include "XHelper/XFileUtils.h"
#include "XUI/Control/XDataGrid.h"
#include "XUI/Control/XList.h"
#include "XUI/LayoutStage.h"
#include "engine/io/FileUtils.h"
#include "support/LogCapture.h"

namespace {

// One 200 x 100 panel at the top-left holding `windows`.
std::string Layout(const std::string& windows) {
    return "<layout>\n<ui type=\"XPanel\" name=\"main\" isParent=\"true\" x=\"0\" y=\"0\" w=\"200\" h=\"100\">\n" +
           windows + "</ui>\n</layout>\n";
}

const char* const kSlots =
    "<XBaseWindow parent=\"bag\" x=\"0\" y=\"0\" w=\"30\" h=\"20\"/>\n"
    "<XBaseWindow parent=\"bag\" x=\"0\" y=\"0\" w=\"30\" h=\"20\"/>\n"
    "<XBaseWindow parent=\"bag\" x=\"0\" y=\"0\" w=\"30\" h=\"20\"/>\n";

// The script host's tests of this program let go of the pack reader that the
// director put in once; the layouts are read from the pack again.
class GridLayout : public xtest::LayoutStage {
protected:
    GridLayout() { eng::FileUtils::setXPFFileUtils(XSingleton<XFileUtils>::InstancePtr()); }
};

TEST_F(GridLayout, AGridFromALayoutHoldsTheWindowsPutIntoItAndLaysThemOutWhenDrawn) {
    ASSERT_TRUE(Load(Layout("<XDataGrid name=\"bag\" isParent=\"true\" parent=\"main\" x=\"10\" y=\"10\" w=\"50\" "
                            "h=\"40\" colum=\"2\" row=\"5\" page=\"1\"/>\n" +
                            std::string(kSlots))));
    XDataGrid* grid = dynamic_cast<XDataGrid*>(Made(1));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->m_dwCount, 3u);
    EXPECT_EQ(grid->m_dwColum, 2u);
    EXPECT_EQ(grid->m_fCalW, 50.0f);
    grid->OnDraw(0, 0, 1.0f, 255);
    EXPECT_EQ(grid->m_fW, 60.0f);
    EXPECT_EQ(grid->m_fH, 40.0f) << "the minimum: the content is 40 high too";
    EXPECT_EQ(grid->m_pTail->m_fX, 0.0f);
    EXPECT_EQ(grid->m_pTail->m_fY, 0.0f);
    EXPECT_EQ(grid->m_pHead->m_pLinkNext->m_fX, 30.0f);
}

TEST_F(GridLayout, AGridWithoutOneOfItsNumbersFailsItsPanelSilently) {
    for (const char* numbers : {"row=\"5\" page=\"1\"", "colum=\"2\" page=\"1\"", "colum=\"2\" row=\"5\"",
                                "colum=\"-\" row=\"5\" page=\"1\""}) {
        xtest::LogCapture log;
        EXPECT_FALSE(Load(Layout(std::string("<XDataGrid name=\"bag\" parent=\"main\" x=\"0\" y=\"0\" w=\"50\" h=\"40\" ") +
                                 numbers + "/>\n")))
            << numbers;
        EXPECT_EQ(XUIManger::m_nPanelNum, 0) << numbers;
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find("XDataGrid"), std::string::npos) << numbers << ": " << line;
    }
}

TEST_F(GridLayout, AListTakesTheCommonAttributesOnly) {
    ASSERT_TRUE(Load(Layout("<XList name=\"chat\" parent=\"main\" x=\"0\" y=\"0\" w=\"50\" h=\"40\" colum=\"2\"/>\n")));
    XList* list = dynamic_cast<XList*>(Made(1));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_fW, 50.0f);
    EXPECT_EQ(list->m_fCalW, 0.0f) << "no minimum from the layout";
    EXPECT_EQ(list->m_byStyle, XList::VERTICAL);
}

}  // namespace
