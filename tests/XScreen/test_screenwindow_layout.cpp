// The screen window's layout element: the common attributes, then its type.
#include <gtest/gtest.h>

#include <string>

#include "XUI/Control/XScreen.h"
#include "XUI/LayoutStage.h"

namespace xtest {
namespace {

class ScreenWindowLayout : public LayoutStage {
protected:
    // One screen window with the attributes given in a panel; null when the layout fails.
    XScreen* Screen(const std::string& attributes) {
        const std::string xml = "<layout><ui type=\"XPanel\" x=\"0\" y=\"0\" w=\"800\" h=\"480\">"
                                "<XScreen " + attributes + "/></ui></layout>";
        if (!Load(xml)) return nullptr;
        return dynamic_cast<XScreen*>(Made(Made().size() - 1));
    }
};

TEST_F(ScreenWindowLayout, TheTypeIsReadAsAnUnsignedNumberAndAnythingElseIsZero) {
    struct Case {
        const char* type;  // null: no attribute
        uint8_t stored;
    };
    const Case cases[] = {{"3", 3}, {"1", 1}, {nullptr, 0}, {"top", 0}, {"", 0}, {"300", 44}};
    for (const Case& c : cases) {
        const std::string attributes =
            std::string("x=\"10\" y=\"20\" w=\"60\" h=\"30\"") + (c.type ? std::string(" type=\"") + c.type + "\"" : "");
        XScreen* screen = Screen(attributes);
        ASSERT_NE(screen, nullptr) << attributes;
        EXPECT_EQ(screen->m_byType, c.stored) << attributes;
        EXPECT_EQ(screen->m_fW, 60.0f);
        EXPECT_EQ(screen->m_dwTicksLeft, XScreen::FRESH_TICKS);
    }
}

TEST_F(ScreenWindowLayout, WithoutAnElementNothingIsRead) {
    LogCapture log;
    XBaseWindow* window = XScreen::Create();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->InitByXml(nullptr));
    EXPECT_EQ(static_cast<XScreen*>(window)->m_byType, XScreen::GROW_LEFT);
    window->Cleanup();
}

}  // namespace
}  // namespace xtest
