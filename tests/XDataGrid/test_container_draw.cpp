// The drawing the grid and the list share, read back from the headless GL:
// the background picture untinted and at its own size, children outside the
// container's rectangle drawn (no clip), no debug outline.
#include <gtest/gtest.h>

#include "XUI/Control/XDataGrid.h"
#include "XUI/Control/XList.h"
#include "XUI/WindowDrawStage.h"
#include "XUI/XShowUILine.h"

namespace {

using xtest::kBlack;
using xtest::kBlue;
using xtest::kGreen;
using xtest::kRed;

class ContainerDrawing : public xtest::WindowDrawStage {
protected:
    ~ContainerDrawing() override {
        m_pRoot = nullptr;
        for (XBaseWindow* container : m_aContainers) container->Cleanup();
    }

    // A shown container drawn as the root, at (x, y) with a red 20 x 20
    // background that a plain window would tint black and stretch.
    XBaseWindow* Root(XBaseWindow* container, float x, float y) {
        m_aContainers.push_back(container);
        container->m_fX = x;
        container->m_fY = y;
        container->SetSprByPath(m_szRed.c_str());
        container->m_fSprScaleX = 3.0f;
        container->m_fSprScaleY = 2.0f;
        container->m_stBgColor = XWindowColor{0, 0, 255};
        container->ShowWindow(true);
        m_pRoot = container;
        return container;
    }

    void SetUp() override {
        m_szRed = Solid("red.png", 20, 20, kRed);
        m_szGreen = Solid("green.png", 16, 16, kGreen);
        StartPacks();
    }

    std::string m_szRed;
    std::string m_szGreen;

private:
    std::vector<XBaseWindow*> m_aContainers;
};

TEST_F(ContainerDrawing, TheBackgroundIsDrawnUntintedAtItsOwnSizeWithoutAnOutline) {
    for (XBaseWindow* container : {XDataGrid::Create(), XList::Create()}) {
        ASSERT_NE(container, nullptr);
        Root(container, 10, 10);
        g_ShowUILine = 255;
        Frame();
        ExpectFilled(10, 10, 30, 30, kRed);
        EXPECT_TRUE(Shows(10, 20, kRed)) << container->GetControlName() << ": no outline on the left edge";
        EXPECT_TRUE(Shows(20, 10, kRed)) << container->GetControlName() << ": nor on the bottom";
        EXPECT_FALSE(Shows(20, 29, kBlue));
    }
}

TEST_F(ContainerDrawing, AChildOutsideTheRectangleIsDrawnEvenWithTheClipSet) {
    for (XBaseWindow* container : {XDataGrid::Create(), XList::Create()}) {
        ASSERT_NE(container, nullptr);
        Root(container, 10, 10)->m_byClip = 1;
        XBaseWindow* child = Make(0, 0, 16, 16, container);
        child->SetSprByPath(m_szGreen.c_str());
        static_cast<XContainerWindow*>(container)->m_byUpdate = 0;  // where the test puts it
        child->m_fX = 40;
        child->m_fY = 2;
        Frame();
        ExpectFilled(50, 12, 66, 28, kGreen);
        EXPECT_EQ(m_dwScissorDepthAfterDraw, 0u);
        EXPECT_TRUE(Shows(12, 12, kRed)) << container->GetControlName();
        container->DelChild(child);
        Frame();
        EXPECT_TRUE(Shows(55, 20, kBlack)) << container->GetControlName();
    }
}

}  // namespace
