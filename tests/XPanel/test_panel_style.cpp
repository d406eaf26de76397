// The alignment of a panel from the scripts: one coordinate per call, against
// the parent window, or the screen for a panel in no window.
#include <gtest/gtest.h>

#include <string>

#include "PanelStage.h"

namespace {

using xtest::PanelStage;

class PanelStyle : public PanelStage {
protected:
    void SetUp() override {
        PanelStage::SetUp();
        xtest::LogCapture quiet;  // the layout's warning
        ASSERT_TRUE(Load("shop"));
        Give("drawer", Window("drawer"), "XFuncPanel");  // 100 x 200 in the 1000 x 600 shop
        Give("number", Window("number"), "XPanel");      // 100 x 100 in no window
    }

    struct Case {
        const char* panel;
        const char* style;
        float x, y;
    };

    // Each case from the same place, (123, 77).
    void Check(const Case& c) {
        XBaseWindow* window = Window(c.panel);
        ASSERT_NE(window, nullptr) << c.panel;
        window->m_fX = 123.0f;
        window->m_fY = 77.0f;
        const int nTop = lua_gettop(L);
        EXPECT_EQ(Eval(std::string("select('#', ") + c.panel + ":SetStyle(" + c.style + "))"), "0");
        EXPECT_EQ(lua_gettop(L), nTop);
        EXPECT_FLOAT_EQ(window->m_fX, c.x) << c.panel << " style " << c.style;
        EXPECT_FLOAT_EQ(window->m_fY, c.y) << c.panel << " style " << c.style;
    }
};

TEST_F(PanelStyle, EachStyleSetsOneCoordinateAgainstTheParent) {
    const Case cases[] = {
        {"drawer", "0", 0, 77},   {"drawer", "1", 450, 77}, {"drawer", "2", 900, 77},
        {"drawer", "3", 123, 400}, {"drawer", "4", 123, 200}, {"drawer", "5", 123, 0},
        {"drawer", "9", 123, 77},   // no style
        {"drawer", "300", 123, 77}, // 44 as a byte: no style
        {"drawer", "-1", 0, 77},    // 0 as a byte
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(PanelStyle, APanelInNoWindowIsAlignedToTheScreen) {
    const Case cases[] = {
        {"number", "1", 450, 77},
        {"number", "2", 900, 77},
        {"number", "3", 123, 500},
        {"number", "4", 123, 250},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(PanelStyle, OnlyAPanelOfTheClassIsTaken) {
    struct Refusal {
        const char* call;
        const char* error;
    };
    const Refusal cases[] = {
        {"drawer:SetStyle()", "error in function 'SetStyle'."},
        {"drawer:SetStyle('left')", "error in function 'SetStyle'."},
        {"drawer:SetStyle(1, 2)", "error in function 'SetStyle'."},
        {"XPanel.SetStyle(drawer, 1)", "error in function 'SetStyle'."},
        {"XFuncPanel.SetStyle(number, 1)", "error in function 'SetStyle'."},
        {"XPanel.SetStyle(nil, 1)", "invalid 'self' in function 'SetStyle'"},
    };
    for (const Refusal& c : cases) EXPECT_EQ(ErrorLine(c.call), c.error) << c.call;
}

}  // namespace
