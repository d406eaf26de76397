// The loading window while a dungeon loads: shown by the entry, its bar
// following the progress, hidden at 100, and the map drawn only once loaded.
#include <gtest/gtest.h>

#include "DungeonStateStage.h"
#include "XUI/Control/XLabel.h"
#include "XUI/Control/XProssBar.h"

namespace {

using namespace xtest;

class Loading : public DungeonStateStage {
protected:
    Loading() {
        g_wChannelNum = EDITION_KO;
        m_pBar = static_cast<XProssBar*>(XProssBar::Create());
        m_pLabel = static_cast<XLabel*>(XLabel::Create());
        g_pLoading = m_pBar;
        g_pProgressbar = m_pBar;
        g_pLabel = m_pLabel;
    }
    ~Loading() override {
        g_pLoading = nullptr;
        g_pProgressbar = nullptr;
        g_pLabel = nullptr;
        m_pBar->Cleanup();
        m_pLabel->Cleanup();
    }
    XProssBar* m_pBar = nullptr;
    XLabel* m_pLabel = nullptr;
};

TEST_F(Loading, TheBarFollowsTheProgressAndTheWindowHidesAtHundred) {
    EXPECT_FALSE(m_pBar->IsShown());
    ASSERT_EQ(m_oIZ.OnInit(), 1);
    EXPECT_TRUE(m_pBar->IsShown());
    bool sawHundred = false;
    for (int i = 0; i < 200 && g_byLoadPerc != 255; ++i) {
        Tick(m_oIZ);
        if (g_byLoadPerc == 255) break;
        EXPECT_EQ(m_pBar->m_dwValue, g_byLoadPerc > 100 ? 100u : g_byLoadPerc);
        EXPECT_EQ(m_pBar->IsShown(), g_byLoadPerc < 100) << int(g_byLoadPerc);
        sawHundred = sawHundred || g_byLoadPerc == 100;
    }
    EXPECT_TRUE(sawHundred);
    EXPECT_FALSE(m_pBar->IsShown());
    // Shown again by the next entry, with the bar starting over.
    m_oIZ.OnRealse();
    m_oIZ.m_pMap->DelMapObj(m_pHero);
    m_pTown->AddRole(m_pHero);
    m_pTown->SetControl(m_pHero);
    ASSERT_EQ(m_oIZ.OnInit(), 1);
    EXPECT_TRUE(m_pBar->IsShown());
    Tick(m_oIZ);
    EXPECT_EQ(m_pBar->m_dwValue, g_byLoadPerc);
}

}  // namespace
