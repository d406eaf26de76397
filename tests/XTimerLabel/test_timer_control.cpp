// The timer label as a control: its tick stands in for the label's (no
// children, no typewriter event), its fields start again from its pool, and
// its clean-up gives it back to its own pool with its 175 handler gone; in a
// layout it reads the label's attributes.
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include "TimerStage.h"
#include "XEvent/XEventManger.h"
#include "XUI/Control/XLabel.h"

namespace xtest {
namespace {

using TimerControl = TimerStage;

uint32_t FreeTimers() { return XMemPool<XTimerLabel>::GetMemPoolInst()->GetFreeCount(); }

TEST_F(TimerControl, ItsTickNeitherTicksChildrenNorEndsTheLabelsReveal) {
    ProbeWindow* child = Probe(0, 0, 4, 4, m_pTimer);
    Count(XLABLE_SHOWALL, reinterpret_cast<uintptr_t>(m_pTimer), "all");
    run("timer:SetAddPerSec(30, 1) timer:setFormat(0) timer:setTimer(3)");
    ASSERT_NE(m_pTimer->m_pRenderString, nullptr);
    EXPECT_EQ(m_pTimer->m_byAdding, 255);
    for (int i = 0; i < 4; ++i) m_pTimer->OnDraw(0, 0, 1.0f, 255);
    ASSERT_EQ(eval("timer:IsShowAll()"), "true");
    for (int i = 0; i < 3; ++i) {
        Pass(100);
        Tick();
    }
    EXPECT_EQ(Hits("all"), 0);
    EXPECT_EQ(child->m_nFrames, 0);
    EXPECT_EQ(m_pTimer->m_byAdding, 255);
}

TEST_F(TimerControl, ItComesBackFromItsOwnPoolAsNew) {
    XTimerLabel* timer = static_cast<XTimerLabel*>(XTimerLabel::Create());
    ASSERT_NE(timer, nullptr);
    const uintptr_t id = reinterpret_cast<uintptr_t>(timer);
    Count(TIMEROUT, id, "gone");
    timer->setFormat(3);
    timer->startTimer();
    timer->setPauseStates(1);
    const uint32_t timers = FreeTimers(), labels = FreeLabels();
    timer->Cleanup();
    EXPECT_EQ(FreeTimers(), timers + 1);
    EXPECT_EQ(FreeLabels(), labels);
    EXPECT_EQ(timer->m_pRenderString, nullptr);
    XEventManger::ExecuteEvent(TIMEROUT, id, "XTimerLabel", id);
    EXPECT_EQ(Hits("gone"), 0);

    XTimerLabel* again = static_cast<XTimerLabel*>(XTimerLabel::Create());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_byRunning, 0);
    EXPECT_EQ(again->m_byFormat, XTimerLabel::FORMAT_MINUTES);
    EXPECT_EQ(again->m_byMode, XTimerLabel::MODE_DOWN);
    EXPECT_EQ(again->m_byPause, 0);
    EXPECT_EQ(again->m_fEndTime, 0.0f);
    EXPECT_EQ(again->m_fStartTime, 0.0f);
    EXPECT_EQ(again->m_nShowSec, 0);
    EXPECT_EQ(again->m_byFontSize, 20);  // the label's part starts again too
    EXPECT_STREQ(again->GetControlName(), "XTimerLabel");
    again->Cleanup();
}

TEST_F(TimerControl, ALayoutGivesItTheLabelsAttributes) {
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse("<XTimerLabel x=\"0\" y=\"0\" w=\"60\" h=\"30\" size=\"24\" ha=\"2\" color=\"16711680\""
                        " text=\"ab\"/>"),
              tinyxml2::XML_SUCCESS);
    ASSERT_TRUE(m_pTimer->InitByXml(doc.FirstChildElement()));
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(m_pTimer->m_byFontSize, 24);
    EXPECT_EQ(m_pTimer->m_byHAlign, 2);
    run("timer:setTimer(7)");
    EXPECT_EQ(Text(), "00:07");
    EXPECT_FLOAT_EQ(m_pTimer->m_fR, 255.0f);
    EXPECT_FLOAT_EQ(m_pTimer->m_fG, 0.0f);
}

}  // namespace
}  // namespace xtest
