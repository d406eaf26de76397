// The item window's layout element: the icon from its frame, the text size
// and the colour, and the refusal of a frame that is not there.
#include <gtest/gtest.h>

#include <string>

#include "XRender/XSprite.h"
#include "XUI/Control/XItemWindow.h"
#include "XUI/LayoutStage.h"

namespace xtest {
namespace {

class ItemWindowLayout : public LayoutStage {
protected:
    // One 40 x 30 item window with the attributes given in a panel; null when the layout fails.
    XItemWindow* Slot(const std::string& attributes) {
        const std::string xml = "<layout><ui type=\"XPanel\" x=\"0\" y=\"0\" w=\"800\" h=\"480\">"
                                "<XItemWindow x=\"0\" y=\"0\" w=\"40\" h=\"30\" " +
                                attributes + "/></ui></layout>";
        if (!Load(xml)) return nullptr;
        return dynamic_cast<XItemWindow*>(Made(Made().size() - 1));
    }
};

TEST_F(ItemWindowLayout, TheElementGivesTheIconTheTextSizeAndTheColour) {
    struct Case {
        std::string attributes;
        bool icon;
        uint8_t size, r, g, b;
    };
    const Case cases[] = {
        {"", false, 24, 255, 255, 255},
        {"Item=\"" + FrameName("icon") + "\" size=\"30\" color=\"0xFF102030\"", true, 30, 0x10, 0x20, 0x30},
        {"Item=\"\" size=\"300\" color=\"4278255360\"", false, 44, 0, 255, 0},
        {"size=\"big\" color=\"red\"", false, 24, 255, 255, 255},
    };
    for (const Case& c : cases) {
        XItemWindow* slot = Slot(c.attributes);
        ASSERT_NE(slot, nullptr) << c.attributes;
        EXPECT_EQ(slot->m_pItemSpr != nullptr, c.icon) << c.attributes;
        EXPECT_EQ(slot->m_byTextSize, c.size) << c.attributes;
        EXPECT_EQ(slot->m_byTextR, c.r) << c.attributes;
        EXPECT_EQ(slot->m_byTextG, c.g) << c.attributes;
        EXPECT_EQ(slot->m_byTextB, c.b) << c.attributes;
        if (!c.icon) continue;
        EXPECT_EQ(slot->m_pItemSpr->getAnchorPoint(), eng::Vec2(0, 0));
        EXPECT_EQ(slot->m_fItemScaleX, 1.75f);  // (40 - 12) / 16
        EXPECT_EQ(slot->m_fItemScaleY, 2.25f);  // (30 - 12) / 8
    }
}

TEST_F(ItemWindowLayout, AnItemFrameThatIsNotThereFailsTheElement) {
    LogCapture log;
    EXPECT_EQ(Slot("Item=\"" + FrameName("none") + "\""), nullptr);
    EXPECT_TRUE(log.contains("[ERROR]XItemWindow::InitByXml create ItemSpr is faild!"));
}

}  // namespace
}  // namespace xtest
