// The magic window's layout element: the common attributes only, and the
// refusal of a missing element with its own message.
#include <gtest/gtest.h>

#include <string>

#include "XUI/Control/XMagicWindow.h"
#include "XUI/LayoutStage.h"

namespace xtest {
namespace {

class MagicLayout : public LayoutStage {};

TEST_F(MagicLayout, TheElementGivesTheCommonPartAndTheDefaults) {
    ASSERT_TRUE(Load("<layout><ui type=\"XPanel\" x=\"0\" y=\"0\" w=\"800\" h=\"480\">"
                     "<XMagicWindow x=\"10\" y=\"20\" w=\"60\" h=\"30\" bg=\"" +
                     FrameName("icon") + "\"/></ui></layout>"));
    auto* magic = dynamic_cast<XMagicWindow*>(Made(Made().size() - 1));
    ASSERT_NE(magic, nullptr);
    EXPECT_EQ(magic->m_fW, 60.0f);
    EXPECT_NE(magic->m_pBgSprite, nullptr);
    EXPECT_EQ(magic->m_byAlign, XMagicWindow::ALIGN_PLAIN);
    EXPECT_EQ(magic->m_fCurScale, 1.0f);
}

TEST_F(MagicLayout, WithoutAnElementItFailsWithItsMessage) {
    XBaseWindow* window = XMagicWindow::Create();
    ASSERT_NE(window, nullptr);
    LogCapture log;
    EXPECT_FALSE(window->InitByXml(nullptr));
    EXPECT_TRUE(log.contains("[ERROR]XMagicWindow::InitByXml is faild!"));
    window->Cleanup();
}

}  // namespace
}  // namespace xtest
