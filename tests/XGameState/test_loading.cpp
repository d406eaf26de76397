#include <string>

#include "Game/XGameStateManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XUI/Control/XLabel.h"
#include "XUI/Control/XProssBar.h"
#include "XUI/Control/XScreen.h"
#include "XUI/UIMangerStage.h"
#include "support/RenderText.h"

namespace {

using M = XGameStateManger;

// The shared loading window with its bar, clipped screen and percentage label.
class LoadingWindow : public xtest::UIMangerStage {
protected:
    LoadingWindow() {
        g_pLoading = Plain(0, 0, 64, 48);
        g_pLoading->ShowWindow(false);
        g_pProgressbar = static_cast<XProssBar*>(Place(XProssBar::Create(), 0, 0, 40, 8, g_pLoading, 0));
        g_pProgressbar->m_dwMaxValue = 100;
        g_pScreen = static_cast<XScreen*>(Place(XScreen::Create(), 0, 10, 40, 8, g_pLoading, 0));
        g_pLabel = static_cast<XLabel*>(Place(XLabel::Create(), 0, 20, 40, 8, g_pLoading, 0));
        M::Init();
        M::ChangeState(1);  // a fresh entry: shows the window
        g_byLoadPerc = 0;
    }
    ~LoadingWindow() override {
        g_byLoadPerc = 255;
        M::m_byState = 0;
    }
    static std::string Label() { return xtest::RenderText(g_pLabel->m_pRenderString); }

    uint8_t m_byShown = 255;  // the state's last shown percentage
};

// Outside edition 100 the bar is set to the percentage and the label shows it,
// only when it changed; from 100 on the window hides and the entry's ready
// moment comes, once.
TEST_F(LoadingWindow, BarAndLabelFollowTheProgressUntilReady) {
    EXPECT_TRUE(g_pLoading->IsShown());
    struct Step {
        uint8_t perc;
        uint32_t bar;
        const char* label;
        bool shown;
        bool ready;
    };
    const Step steps[] = {{0, 0, "0%", true, false},     {40, 40, "40%", true, false}, {40, 7, "40%", true, false},
                          {100, 100, "100%", false, true}, {255, 100, "100%", false, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(int(s.perc));
        if (s.bar == 7) g_pProgressbar->m_dwValue = 7;  // an unchanged percentage leaves the bar alone
        g_byLoadPerc = s.perc;
        EXPECT_EQ(M::DrawLoading(m_byShown), s.ready);
        EXPECT_EQ(g_pProgressbar->m_dwValue, s.bar);
        EXPECT_EQ(Label(), s.label);
        EXPECT_EQ(g_pLoading->IsShown(), s.shown);
    }
    EXPECT_EQ(m_byShown, 255);
}

// Edition 100: below the screen's current ratio at once, else in 20 steps.
TEST_F(LoadingWindow, EditionHundredMovesTheClippedScreen) {
    g_wChannelNum = EDITION_100;
    g_byLoadPerc = 30;
    M::DrawLoading(m_byShown);
    EXPECT_FLOAT_EQ(g_pScreen->GetTargetRatio(), 0.3f);
    EXPECT_FLOAT_EQ(g_pScreen->GetCurRatio(), 0.0f) << "moving over 20 ticks";
    EXPECT_EQ(g_pScreen->m_dwTicksLeft, 20u);
    EXPECT_EQ(Label(), "30%");
    g_pScreen->ShowSeto(0.5f);
    g_byLoadPerc = 40;
    M::DrawLoading(m_byShown);
    EXPECT_FLOAT_EQ(g_pScreen->GetCurRatio(), 0.4f) << "at once";
    EXPECT_EQ(g_pProgressbar->m_dwValue, 0u) << "the bar is not used";
    g_wChannelNum = 0;
}

// The label reads "%d%%" of the percentage, capped at 100, in both layouts;
// outside edition 100 the bar takes the capped value too. Without the label
// neither is touched.
TEST_F(LoadingWindow, TheLabelShowsThePercentageCappedAtHundred) {
    const struct {
        uint16_t wEdition;
        uint8_t byPerc;
        const char* szLabel;
        uint32_t dwBar;
    } aCases[] = {
        {0, 0, "0%", 0},        {0, 7, "7%", 7},         {0, 99, "99%", 99},
        {0, 100, "100%", 100},  {0, 150, "100%", 100},   {0, 254, "100%", 100},
        {EDITION_100, 5, "5%", 100}, {EDITION_100, 99, "99%", 100}, {EDITION_100, 200, "100%", 100},
    };
    for (const auto& c : aCases) {
        g_wChannelNum = c.wEdition;
        g_byLoadPerc = c.byPerc;
        M::DrawLoading(m_byShown);
        EXPECT_EQ(Label(), c.szLabel) << c.wEdition << " " << int(c.byPerc);
        EXPECT_EQ(g_pProgressbar->m_dwValue, c.dwBar) << c.wEdition << " " << int(c.byPerc);
    }
    g_wChannelNum = 0;
    XLabel* pLabel = g_pLabel;
    g_pLabel = nullptr;
    g_byLoadPerc = 30;
    M::DrawLoading(m_byShown);
    EXPECT_EQ(g_pProgressbar->m_dwValue, 100u) << "no label: the bar stays";
    g_pLabel = pLabel;
    EXPECT_EQ(Label(), "100%");
}

// Ticks that caught up before the first drawn frame may have jumped to 255:
// the entry's ready moment still comes, once; the next entry has its own.
TEST_F(LoadingWindow, ReadyOncePerEntryAlsoAfterCatchUpTicks) {
    g_byLoadPerc = 255;
    EXPECT_TRUE(M::DrawLoading(m_byShown));
    EXPECT_FALSE(g_pLoading->IsShown());
    EXPECT_FALSE(M::DrawLoading(m_byShown));
    M::ChangeState(2);
    EXPECT_TRUE(g_pLoading->IsShown());
    g_byLoadPerc = 99;
    EXPECT_FALSE(M::DrawLoading(m_byShown));
    g_byLoadPerc = 255;
    EXPECT_TRUE(M::DrawLoading(m_byShown));
    EXPECT_FALSE(M::DrawLoading(m_byShown));
}

// The globals go with their windows back to the pools.
TEST_F(LoadingWindow, GlobalsClearWhenTheirWindowsGoBack) {
    g_pProgressbar->Cleanup();
    EXPECT_EQ(g_pProgressbar, nullptr);
    EXPECT_NE(g_pLabel, nullptr);
    g_pLoading->Cleanup();
    EXPECT_EQ(g_pLoading, nullptr);
    EXPECT_EQ(g_pScreen, nullptr);
    EXPECT_EQ(g_pLabel, nullptr);
    g_byLoadPerc = 50;
    EXPECT_FALSE(M::DrawLoading(m_byShown));
    M::ShowLoading();
}

}  // namespace
