// Only the rows of a list that meet the scroll bar are drawn: with the
// engine's merging of quads off, each row's picture is one draw call of the
// frame, and a frame draws as many as the rows that overlap the bar or touch
// one of its edges. Scrolling captioned rows makes no text: no glyph is
// rendered and no render string taken after the rows are made.
#include <gtest/gtest.h>

#include <string>

#include "ScrollBarStage.h"
#include "XBase/XMemPool.h"
#include "XUI/Control/XButton.h"
#include "XUI/Control/XList.h"
#include "XUI/XFont/XRenderString.h"
#include "engine/gl/QuadRenderer.h"
#include "engine/text/TextRasterizer.h"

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

uint32_t StringsInUse() {
    const auto* pool = XMemPool<XRenderString>::GetMemPoolInst();
    return pool->GetCapacity() - pool->GetFreeCount();
}

TEST_F(ScrollBarRows, ScrollingCaptionedRowsMakesNoText) {
    StartPacks();
    XScrollBar* bar = Bar(0, 0, 30, 30);
    auto* list = static_cast<XList*>(XList::Create());
    list->ShowWindow(true);
    bar->AddChild(list);
    for (int i = 0; i < 40; ++i) {
        auto* row = static_cast<XButton*>(XButton::Create());
        row->SetSize(30, 6);
        row->setText(("Row " + std::to_string(i)).c_str());
        row->ShowWindow(true);
        list->AddChild(row);
    }
    bar->LaytoTop();
    Frame();
    const unsigned long dwRenders = eng::TextRasterizer::renderCalls();
    const uint32_t dwStrings = StringsInUse();
    ASSERT_GT(dwStrings, 0u);
    for (int fling = 0; fling < 3; ++fling) {
        Began(15, 15);
        for (int step = 1; step <= 4; ++step) {
            Moved(15, 15.0f + 25.0f * float(step));
            Tick();
            Frame();
        }
        Ended(15, 115);
        for (int i = 0; i < 30; ++i) {
            Tick();
            Frame();
        }
    }
    EXPECT_NE(list->m_fY, 30.0f - 240.0f) << "the rows did not move";
    EXPECT_EQ(eng::TextRasterizer::renderCalls(), dwRenders);
    EXPECT_EQ(StringsInUse(), dwStrings);
}

}  // namespace
}  // namespace xtest
