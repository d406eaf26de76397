// Entering and leaving the two dungeon states: the player taken over from the
// town to the zone's start point with its pets, the loading order up to the
// dungeon's start, the cached gesture key, and the hand-back on leaving.
#include <gtest/gtest.h>

#include "DungeonStateStage.h"
#include "XControl/XJSControl.h"
#include "support/FailingNew.h"
#include "support/MusicScope.h"

namespace {

using namespace xtest;
using DungeonState = DungeonStateStage;

// Both states by number, with their maps as the manager sees them.
struct Entry {
    const char* name;
    uint8_t state;
};
const Entry kBoth[] = {{"instance", XGameStateManger::GS_INSTZONE}, {"events", XGameStateManger::GS_EVENTSIZ}};

class BothStates : public DungeonState {
protected:
    XGameSateBase& State(uint8_t n) { return *XGameStateManger::GetGameState(n); }
    XMap* Map(uint8_t n) {
        return n == XGameStateManger::GS_INSTZONE ? static_cast<XMap*>(m_oIZ.GetMap()) : m_oEvents.GetMap();
    }
};

TEST_F(BothStates, EntryPutsThePlayerAtTheStartWithFullHpAndMpAndPetsAside) {
    for (const Entry& entry : kBoth) {
        SCOPED_TRACE(entry.name);
        m_pTown->SetControl(m_pHero);
        for (XRole* role : {m_pHero, m_apPet[0], m_apPet[1]}) m_pTown->AddRole(role);
        m_pHero->m_fX = kTownX;
        m_pHero->m_dwHP = 40;
        m_pHero->m_dwMP = 5;
        m_pHero->m_byFlip = 1;
        ASSERT_EQ(State(entry.state).OnInit(), 1);
        XMap* map = Map(entry.state);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->m_pCtrlRole, m_pHero);
        EXPECT_EQ(XJoystick::m_opCtrlRole, m_pHero);
        EXPECT_EQ(m_pHero->m_fX, kStartX);
        EXPECT_EQ(m_pHero->m_fY, kStartY);
        EXPECT_EQ(m_pHero->m_fH, 0.0f);
        EXPECT_EQ(m_pHero->m_byFlip, 0);
        EXPECT_EQ(m_pHero->m_dwHP, 100u);
        EXPECT_EQ(m_pHero->m_dwMP, 50u);
        EXPECT_EQ(m_apPet[0]->m_fX, kStartX + 100);
        EXPECT_EQ(m_apPet[1]->m_fX, kStartX - 100);
        for (XRole* role : {m_pHero, m_apPet[0], m_apPet[1]}) {
            EXPECT_TRUE(OnMap(map, role));
            EXPECT_FALSE(OnMap(m_pTown, role));
            EXPECT_EQ(role->m_fY, kStartY);
        }
        // The state is left; the player stays the dungeon's controlled role
        // for the town to take back, without a saved hero.
        m_log.clear();
        State(entry.state).OnRealse();
        EXPECT_TRUE(m_log.contains("EROOR:m_pHero is Null!!!!!!!"));
        EXPECT_EQ(map->m_pCtrlRole, m_pHero);
        EXPECT_TRUE(OnMap(map, m_apPet[0]));
        for (XRole* role : {m_pHero, m_apPet[0], m_apPet[1]}) map->DelMapObj(role);
    }
    // Where the player stood in town is kept for its return.
    EXPECT_EQ(m_oIZ.m_fSaveX, kTownX);
    EXPECT_EQ(m_oIZ.m_fSaveY, kTownY);
    EXPECT_EQ(m_oIZ.m_fSaveH, kTownH);
}

TEST_F(BothStates, LoadsTheFirstStageAfterHundredThenStartsOnTheNextTick) {
    for (const Entry& entry : kBoth) {
        SCOPED_TRACE(entry.name);
        m_pTown->SetControl(m_pHero);
        m_pTown->AddRole(m_pHero);
        ASSERT_EQ(State(entry.state).OnInit(), 1);
        Heard();
        // The tick that first sees 100, the one that loads the stage (the
        // next stage's monsters join the map) and the one that raises event 7.
        int hundred = -1, loaded = -1, started = -1;
        for (int tick = 0; tick < 300 && started < 0; ++tick) {
            const uint32_t objs = Map(entry.state)->m_dwCount;
            Tick(State(entry.state));
            if (g_byLoadPerc == 100 && hundred < 0) hundred = tick;
            // In the instance dungeon nothing else adds an object meanwhile.
            const bool counts = entry.state == XGameStateManger::GS_INSTZONE;
            if (g_byLoadPerc == 255 && loaded < 0) {
                loaded = tick;
                if (counts) {
                    EXPECT_GT(Map(entry.state)->m_dwCount, objs);
                }
            } else if (counts && started < 0) {
                EXPECT_EQ(Map(entry.state)->m_dwCount, objs) << tick;
            }
            if (Heard().find("7:0") != std::string::npos) started = tick;
        }
        ASSERT_GE(hundred, 0);
        EXPECT_EQ(loaded, hundred + 1);
        EXPECT_EQ(started, loaded + 1);
        // Once per entry.
        for (int i = 0; i < 5; ++i) Tick(State(entry.state));
        EXPECT_EQ(Heard().find("7:"), std::string::npos);
        State(entry.state).OnRealse();
        Map(entry.state)->DelMapObj(m_pHero);
    }
}

// The map's music starts with the dungeon's start event, once per entry. In
// edition 100 the entry hides the stick; the other editions leave it shown.
TEST_F(BothStates, MusicStartsWithTheDungeonAndEditionHundredHidesTheStick) {
    xtest::MusicScope oMusic(m_oRoots.packageDir());
    XJSControl& stick = *XSingleton<XJSControl>::InstancePtr();
    for (const Entry& entry : kBoth) {
        for (uint16_t wEdition : {uint16_t(0), uint16_t(EDITION_100)}) {
            SCOPED_TRACE(std::string(entry.name) + " in edition " + std::to_string(wEdition));
            g_wChannelNum = wEdition;
            stick.m_byShow = 1;
            m_pTown->SetControl(m_pHero);
            m_pTown->AddRole(m_pHero);
            ASSERT_EQ(State(entry.state).OnInit(), 1);
            EXPECT_EQ(stick.m_byShow, wEdition == EDITION_100 ? 0 : 1);
            Map(entry.state)->m_wMusicID = xtest::MusicScope::kMusic;
            Heard();
            bool bStarted = false;
            for (int tick = 0; tick < 300 && !bStarted; ++tick) {
                Tick(State(entry.state));
                bStarted = Heard().find("7:0") != std::string::npos;
                EXPECT_EQ(oMusic.Starts(), bStarted ? 1 : 0) << "tick " << tick;
            }
            ASSERT_TRUE(bStarted);
            for (int i = 0; i < 5; ++i) Tick(State(entry.state));
            EXPECT_EQ(oMusic.Starts(), 0) << "once per entry";
            State(entry.state).OnRealse();
            Map(entry.state)->DelMapObj(m_pHero);
        }
    }
    // A missing zone row ends the entry before the stick is touched.
    stick.m_byShow = 1;
    m_oEvents.SetIZId(99);
    EXPECT_EQ(m_oEvents.OnInit(), 0);
    EXPECT_EQ(stick.m_byShow, 1);
    g_wChannelNum = 0;
}

TEST_F(BothStates, TouchesWaitForTheLoadAndACachedKeyIsReplayedAfterTheUiTick) {
    for (const Entry& entry : kBoth) {
        SCOPED_TRACE(entry.name);
        m_pTown->SetControl(m_pHero);
        m_pTown->AddRole(m_pHero);
        ASSERT_EQ(State(entry.state).OnInit(), 1);
        EXPECT_FALSE(State(entry.state).ccTouchBegan(nullptr, nullptr));
        ASSERT_TRUE(Load(State(entry.state)));
        XJoystick::m_byKeyCache = 1;  // a tap that could not be used at once
        Tick(State(entry.state));
        EXPECT_EQ(XJoystick::m_byKeyCache, 255);
        State(entry.state).OnRealse();
        Map(entry.state)->DelMapObj(m_pHero);
    }
}

TEST_F(DungeonState, ZoneKindsSetTheInstanceDungeonsSwitches) {
    m_oIZ.GetIZMap();
    struct Case {
        uint8_t kind, one, two, three;
    };
    for (const Case& c : {Case{1, 0, 0, 0}, Case{3, 0, 0, 255}, Case{4, 255, 255, 0}, Case{5, 0, 255, 0}}) {
        SCOPED_TRACE(int(c.kind));
        XIZMap& map = *m_oIZ.m_pMap;
        map.m_byZoneSwitch1 = map.m_byZoneSwitch2 = map.m_byZoneSwitch3 = 0;
        m_oIZ.SetZoneSwitches(c.kind);
        EXPECT_EQ(map.m_byZoneSwitch1, c.one);
        EXPECT_EQ(map.m_byZoneSwitch2, c.two);
        EXPECT_EQ(map.m_byZoneSwitch3, c.three);
    }
}

TEST_F(DungeonState, TheInstanceDungeonHidesTheUiDuringTheFinishsSlowMotion) {
    struct Case {
        uint8_t slow, mapState;
        bool instance;
    };
    for (const Case& c : {Case{0, 0, true}, Case{4, 0, false}, Case{4, 255, true}, Case{0, 255, true}}) {
        SCOPED_TRACE(int(c.slow) * 1000 + c.mapState);
        XMapObj::m_bySlow = c.slow;
        XMap::m_byIZMapState = c.mapState;
        EXPECT_EQ(m_oIZ.DrawsUI(), c.instance);
        EXPECT_TRUE(m_oEvents.DrawsUI());
    }
}

TEST_F(DungeonState, TheInstanceMapMadeEarlyForTheScriptsIsLoadedByTheEntry) {
    XIZMap* early = m_oIZ.GetIZMap();
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->m_wZoneID, kZone);
    EXPECT_EQ(early->m_wMapID, 0xFFFF);  // not yet loaded
    EXPECT_EQ(m_oIZ.GetIZMap(), early);
    ASSERT_EQ(m_oIZ.OnInit(), 1);
    EXPECT_EQ(m_oIZ.GetMap(), early);
    EXPECT_EQ(early->m_wMapID, kThreeStages);
    EXPECT_EQ(early->m_wIZId, kZone);
    EXPECT_EQ(early->m_pCtrlRole, m_pHero);
}

TEST_F(DungeonState, AnEarlyMapThatCannotBeMadeIsLoggedAndNull) {
    g_nFailFrom = sizeof(XIZMap);
    XIZMap* map = m_oIZ.GetIZMap();
    g_nFailFrom = 0;
    EXPECT_EQ(map, nullptr);
    EXPECT_TRUE(m_log.contains("XIZMap::SetMapById Faild!"));
    EXPECT_NE(m_oIZ.GetIZMap(), nullptr);
}

TEST_F(DungeonState, AMissingZoneRowFailsTheEntryWithItsLogLine) {
    m_oEvents.SetIZId(99);
    EXPECT_EQ(m_oEvents.OnInit(), 0);
    EXPECT_TRUE(m_log.contains("IZ id [99] not exit!"));
    EXPECT_EQ(m_oEvents.GetMap(), nullptr);
    EXPECT_TRUE(OnMap(m_pTown, m_pHero));
}

}  // namespace
