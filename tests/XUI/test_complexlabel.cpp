// The complex label: a layout piece that takes every touch offered to it, so
// the windows below it never see those touches, and whose layout element must
// carry a numeric colour.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "UIMangerStage.h"
#include "XUI/Control/XComplexLabel.h"

namespace xtest {
namespace {

class ComplexLabel : public UIMangerStage {};

TEST_F(ComplexLabel, ALayoutElementNeedsANumericColourThatIsNotKept) {
    struct Case {
        const char* attributes;
        bool ok;
    };
    const Case cases[] = {
        {"color=\"4294967295\"", true},
        {"color=\"0\"", true},
        {"", false},
        {"color=\"red\"", false},
    };
    for (const Case& c : cases) {
        const std::string xml = std::string("<XComplexLabel x=\"1\" y=\"2\" w=\"30\" h=\"20\" ") + c.attributes + "/>";
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
        XBaseWindow* label = XComplexLabel::Create();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->InitByXml(doc.RootElement()), c.ok) << c.attributes;
        label->Cleanup();
    }
    XBaseWindow* label = XComplexLabel::Create();
    LogCapture log;
    EXPECT_FALSE(label->InitByXml(nullptr));
    EXPECT_TRUE(log.contains("[ERROR]XBaseWindow::InitByXml is Faild!"));
    label->Cleanup();
}

TEST_F(ComplexLabel, ItTakesEveryTouchOfferedHiddenOrOutsideAndTheWindowsBelowSeeNone) {
    XBaseWindow* panel = Plain(0, 0, 64, 48);
    ProbeWindow* below = Probe(0, 0, 64, 48, panel);
    XBaseWindow* label = XComplexLabel::Create();  // on top of the probe: the last child
    ASSERT_NE(label, nullptr);
    label->m_fX = 40;
    label->m_fY = 30;
    label->SetSize(10, 10);
    panel->AddChild(label);
    struct Case {
        const char* what;
        bool shown;
        float x, y;
    };
    const Case cases[] = {
        {"inside", true, 45, 35},
        {"outside its rectangle", true, 5, 5},
        {"hidden", false, 5, 5},
    };
    for (const Case& c : cases) {
        label->ShowWindow(c.shown);
        EXPECT_TRUE(Began(c.x, c.y)) << c.what;
        Moved(c.x + 1, c.y);
        Ended(c.x + 1, c.y);
        EXPECT_EQ(below->m_nBegan, 0) << c.what;
    }
}

}  // namespace
}  // namespace xtest
