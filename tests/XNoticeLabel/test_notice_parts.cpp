// The notice's two parts: background first, label over it, both hidden at
// 0, 0 with no size; a part its exhausted pool withholds is left out.
#include <gtest/gtest.h>

#include <vector>

#include "support/FailingNew.h"
#include "XNoticeLabel/NoticeStage.h"

namespace xtest {
namespace {

using NoticeParts = NoticeStage;

// Checks how a notice builds and gives back its two child windows, and that it still works when
// one of them cannot be made. The second test empties one pool at a time and arms the failing
// operator new just for the creation, then drives the notice through its setters and a few frames.
TEST_F(NoticeParts, TheBackgroundComesFirstAndTheLabelSecondBothHiddenAtTheOrigin) {
    XNoticeLabel* notice = Notice();
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->m_pBG, nullptr);
    ASSERT_NE(notice->m_pLabel, nullptr);
    EXPECT_EQ(notice->m_pHead, notice->m_pBG);
    EXPECT_EQ(notice->m_pTail, static_cast<XBaseWindow*>(notice->m_pLabel));
    for (XBaseWindow* part : {notice->m_pBG, static_cast<XBaseWindow*>(notice->m_pLabel)}) {
        EXPECT_FALSE(part->IsShown());
        EXPECT_EQ(part->m_fX + part->m_fY + part->m_fW + part->m_fH, 0.0f);
    }
    // Counted before the notice goes, so that one more free label shows its label part went back
    // too.
    const uint32_t labels = FreeLabels();
    notice->Cleanup();
    EXPECT_EQ(FreeLabels(), labels + 1);
}

TEST_F(NoticeParts, APartItsExhaustedPoolWithholdsIsLeftOutAndTheNoticeStillRuns) {
    // Without a free notice the armed operator new could also stop the notice itself, not just its
    // part.
    if (XBaseWindow* spare = XNoticeLabel::Create()) spare->Cleanup();  // the notice pool has a free one
    struct Case {
        bool label;  // which pool is exhausted
    };
    for (const Case c : {Case{true}, Case{false}}) {
        // Holding the pool's windows forces the next one to need a new block; the limit below is
        // that block's full size, so smaller allocations still succeed.
        std::vector<XBaseWindow*> held = c.label ? TakeAll<XLabel>() : TakeAll<XBaseWindow>();
        g_nFailFrom = c.label ? sizeof(XLabel) * XMemPoolBlock<XLabel>::value
                              : sizeof(XBaseWindow) * XMemPoolBlock<XBaseWindow>::value;
        XNoticeLabel* notice = Notice();
        g_nFailFrom = 0;
        // Given back before the first ASSERT, which would leave the test with the pool still
        // drained.
        for (XBaseWindow* window : held) window->Cleanup();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->m_pLabel == nullptr, c.label);
        EXPECT_EQ(notice->m_pBG == nullptr, !c.label);
        EXPECT_EQ(notice->m_dwCount, 1u);
        notice->setNoticeBG(m_szFrame.c_str(), kW, kH);
        notice->setNoticeText("ab");
        notice->setFontSize(30);
        // With the default times of 1 ms three frames reach the end of a text, so four are enough.
        Frames(4);
        EXPECT_EQ(Hits("n"), c.label ? 0 : 1) << "a notice with no label has no text to show";
        ClearLayers();
    }
}

}  // namespace
}  // namespace xtest
