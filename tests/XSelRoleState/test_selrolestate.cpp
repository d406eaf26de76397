// The role-selection state: one map kept across entries, four display roles
// of ids 0-3 on each entry, the loading window shown until the map has
// loaded, event 51 once per entry on the first drawn frame that sees the
// progress at 100 or more, and touches only once loaded.
#include <initializer_list>
#include <string>

#include "Game/XCityState.h"
#include "Game/XSelRoleState.h"
#include "XCityState/StateStage.h"
#include "XMap/XCreateRoleMap.h"
#include "XUI/Control/XLabel.h"
#include "XUI/Control/XProssBar.h"
#include "XUI/Control/XScreen.h"
#include "XUI/XBaseWindow.h"

namespace {

class SelRoleState : public xtest::StateStage {
protected:
    SelRoleState() {
        g_pLoading = XBaseWindow::Create();
        XGameStateManger::m_GameState[1] = &m_oSel;
    }
    ~SelRoleState() override {
        m_oSel.OnRealse();
        if (m_oSel.m_pMap) m_oSel.m_pMap->release();
        g_pLoading->Cleanup();
        g_pLoading = nullptr;
    }

    XSelRoleState m_oSel;
};

TEST_F(SelRoleState, EachEntryResetsTheOneMapWithDisplayRoles0To3) {
    XCreateRoleMap* first = nullptr;
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        ASSERT_EQ(m_oSel.OnInit(), 1);
        EXPECT_EQ(g_byLoadPerc, 0);
        EXPECT_TRUE(g_pLoading->IsShown());
        if (!first) first = m_oSel.m_pMap;
        EXPECT_EQ(m_oSel.m_pMap, first) << "kept between entries";
        ASSERT_EQ(m_oSel.m_pMap->m_byShowRoleNum, 4);
        for (uint8_t i = 0; i < 4; ++i) {
            XRole* role = m_oSel.GetRoleByID(i);
            ASSERT_NE(role, nullptr);
            EXPECT_EQ(role->m_wRoleID, i);
            EXPECT_EQ(role->m_byTypeA, 1);
            EXPECT_EQ(role->m_byTypeB, 1);
            EXPECT_EQ(role->m_byCamp, 0);
            EXPECT_EQ(role->m_pMap, m_oSel.m_pMap);
        }
        EXPECT_EQ(m_oSel.GetRoleByID(4), nullptr);
        m_oSel.OnRealse();
        EXPECT_EQ(m_oSel.m_pMap->m_byShowRoleNum, 0) << "leaving clears the display roles";
    }
    m_oSel.OnReLoad();
    EXPECT_EQ(m_oSel.GetMap(), first) << "the map survives a reload";
}

// Each case: logic ticks run before each drawn frame. However many ticks
// catch up before a draw, the first draw that sees 100 or more raises 51,
// once, and hides the loading window.
TEST_F(SelRoleState, RaisesEvent51OnceOnTheFirstDrawThatSeesTheMapLoaded) {
    for (int ticksPerDraw : {1, 3, 60}) {
        SCOPED_TRACE(ticksPerDraw);
        for (int entry = 0; entry < 2; ++entry) {
            ASSERT_EQ(m_oSel.OnInit(), 1);
            Heard();
            int heardAt = -1;
            for (int draw = 0; draw < 100; ++draw) {
                for (int t = 0; t < ticksPerDraw; ++t) m_oSel.OnFrame();
                const uint8_t seen = g_byLoadPerc;
                m_oSel.OnDraw();
                const std::string heard = Heard();
                if (seen < 100) {
                    EXPECT_EQ(heard, "") << "draw " << draw << " saw " << int(seen);
                    EXPECT_TRUE(g_pLoading->IsShown()) << "draw " << draw;
                } else if (heardAt < 0) {
                    EXPECT_EQ(heard, "51:0") << "draw " << draw << " saw " << int(seen);
                    EXPECT_FALSE(g_pLoading->IsShown());
                    heardAt = draw;
                } else {
                    EXPECT_EQ(heard, "") << "once per entry, draw " << draw;
                }
            }
            EXPECT_GE(heardAt, 0);
            EXPECT_EQ(g_byLoadPerc, 255);
            m_oSel.OnRealse();
        }
    }
}

TEST_F(SelRoleState, TouchesBeforeTheMapHasLoadedReachNothing) {
    ASSERT_EQ(m_oSel.OnInit(), 1);
    for (uint8_t perc : {0, 50, 99}) {
        g_byLoadPerc = perc;
        EXPECT_FALSE(m_oSel.ccTouchBegan(nullptr, nullptr)) << int(perc);
        m_oSel.ccTouchMoved(nullptr, nullptr);
        m_oSel.ccTouchEnded(nullptr, nullptr);
    }
    EXPECT_EQ(XSelRoleState::ToSelRoleState(&m_oSel), &m_oSel);
    XCityState town;
    EXPECT_EQ(XSelRoleState::ToSelRoleState(&town), nullptr);
    EXPECT_EQ(XSelRoleState::ToSelRoleState(nullptr), nullptr);
}

}  // namespace

namespace {

// A role-creation map that counts its drawings.
class CountingMap : public XCreateRoleMap {
public:
    void visit() override { ++m_nVisits; }
    int m_nVisits = 0;
};

// Once loaded the map is drawn with the UI; in edition 100 only under the
// top window of layer 2, so without one it is not drawn at all.
TEST_F(SelRoleState, Edition100DrawsTheMapOnlyUnderLayer2sTopWindow) {
    auto* map = new CountingMap;
    map->Reset();
    m_oSel.m_pMap = map;
    ASSERT_EQ(m_oSel.OnInit(), 1);
    EXPECT_EQ(m_oSel.m_pMap, map) << "a map made before is kept";
    g_byLoadPerc = 255;
    XBaseWindow* top = XBaseWindow::Create();
    struct Case {
        uint16_t edition;
        bool layer2Top;
        int visits;
    } cases[] = {{0, false, 1}, {EDITION_100, false, 0}, {EDITION_100, true, 1}, {3, true, 1}};
    for (const Case& c : cases) {
        g_wChannelNum = c.edition;
        XUIManger::SetLayerTop(2, c.layer2Top ? top : nullptr);
        map->m_nVisits = 0;
        m_oSel.OnDraw();
        EXPECT_EQ(map->m_nVisits, c.visits) << c.edition << " " << c.layer2Top;
    }
    XUIManger::SetLayerTop(2, nullptr);
    top->Cleanup();
}

}  // namespace

namespace {

// The loading window's bar while the map loads: a changed percentage goes to
// the progress bar (the clipped screen in edition 100: back at once, forward
// in steps) only while the window has its label; from 100 on the window is
// hidden.
TEST_F(SelRoleState, TheLoadingBarFollowsAChangedPercentage) {
    auto* bar = static_cast<XProssBar*>(XProssBar::Create());
    auto* screen = static_cast<XScreen*>(XScreen::Create());
    auto* label = static_cast<XLabel*>(XLabel::Create());
    g_pProgressbar = bar;
    g_pScreen = screen;
    ASSERT_EQ(m_oSel.OnInit(), 1);
    struct Row {
        uint16_t edition;
        bool label;
        uint8_t perc;
        uint32_t bar;  // the bar's value after the draw
        const char* why;
    } rows[] = {
        {0, false, 10, 7, "no label: the bar is left alone"},
        {0, true, 30, 30, "a new percentage"},
        {0, true, 30, 7, "the same one again: not set again"},
        {0, true, 40, 40, ""},
    };
    for (const Row& row : rows) {
        g_wChannelNum = row.edition;
        g_pLabel = row.label ? label : nullptr;
        g_byLoadPerc = row.perc;
        bar->m_dwValue = 7;
        m_oSel.OnDraw();
        EXPECT_EQ(bar->m_dwValue, row.bar) << row.why;
        EXPECT_TRUE(g_pLoading->IsShown());
    }
    g_wChannelNum = EDITION_100;
    screen->ShowSeto(0.5f);
    g_byLoadPerc = 30;
    m_oSel.OnDraw();
    EXPECT_FLOAT_EQ(screen->GetCurRatio(), 0.3f) << "back: at once";
    g_byLoadPerc = 60;
    m_oSel.OnDraw();
    EXPECT_FLOAT_EQ(screen->GetTargetRatio(), 0.6f) << "forward: in steps";
    EXPECT_FLOAT_EQ(screen->GetCurRatio(), 0.3f);
    g_byLoadPerc = 100;
    m_oSel.OnDraw();
    EXPECT_FALSE(g_pLoading->IsShown());
    EXPECT_EQ(m_oSel.m_byLastPerc, 255);
    g_pProgressbar = nullptr;
    g_pScreen = nullptr;
    g_pLabel = nullptr;
    for (XBaseWindow* window : std::initializer_list<XBaseWindow*>{bar, screen, label}) window->Cleanup();
}

}  // namespace
