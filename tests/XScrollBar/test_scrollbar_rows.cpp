// Only the rows of a list that meet the scroll bar are drawn: with the
// engine's merging of quads off, each row's picture is one draw call of the
// frame, and a frame draws as many as the rows that overlap the bar or touch
// one of its edges.
#include <gtest/gtest.h>

#include "ScrollBarStage.h"
#include "XUI/Control/XList.h"
#include "engine/gl/QuadRenderer.h"

namespace xtest {
namespace {

class ScrollBarRows : public ScrollBarStage {
protected:
    ScrollBarRows() { eng::QuadRenderer::setMerging(false); }
    ~ScrollBarRows() override { eng::QuadRenderer::setMerging(true); }
};

TEST_F(ScrollBarRows, AFrameDrawsTheRowsThatMeetTheBarOnly) {
    const std::string red = Solid("red.png", 4, 4, eng::Color4B(255, 0, 0, 255));
    StartPacks();
    XScrollBar* bar = Bar(0, 0, 30, 30);
    auto* list = static_cast<XList*>(XList::Create());
    list->ShowWindow(true);
    bar->AddChild(list);
    for (int i = 0; i < 100; ++i) Plain(0, 0, 30, 3, list)->SetSprByPathAutoScale(red.c_str());
    bar->LaytoTop();
    Frame();
    list->ShowWindow(false);
    const uint32_t dwNone = DrawCallsOfFrame();
    list->ShowWindow(true);
    struct Case {
        float y;
        uint32_t rows;
        const char* why;
    };
    const Case cases[] = {
        {-150.0f, 12, "ten inside, one on each edge"},
        {-151.0f, 11, "ten and the parts of two"},
        {-148.5f, 11, "ten and the parts of two, halfway"},
        {-270.0f, 11, "at the start: ten and one on the top edge"},
    };
    for (const Case& c : cases) {
        list->m_fY = c.y;
        Tick();
        EXPECT_EQ(DrawCallsOfFrame() - dwNone, c.rows) << c.why;
        EXPECT_EQ(list->m_fY, c.y) << c.why;
    }
}

}  // namespace
}  // namespace xtest
