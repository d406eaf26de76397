#pragma once
// The stage of the dungeon-state tests: the fixture dungeon of the map tests
// with a town state whose map holds the player and its two pets, and the two
// dungeon states registered with the state machine. A tick is what the
// manager does for the current state: its OnFrame, then its OnDraw.
#include <gtest/gtest.h>

#include <string>

#include "Game/XCityState.h"
#include "Game/XEventsIZState.h"
#include "Game/XGameStateManger.h"
#include "Game/XInstZoneState.h"
#include "XControl/XJoystick.h"
#include "XEvent/XEventID.h"
#include "XHelper/XTable/XEdition.h"
#include "XIZMap/DungeonStage.h"

namespace xtest {

// The states with the steps in which they differ reachable.
struct OpenIZState : XInstZoneState {
    using XInstZoneState::DrawsUI;
    using XInstZoneState::SetZoneSwitches;
};
struct OpenEventsState : XEventsIZState {
    using XEventsIZState::DrawsUI;
};

// Where the player stands in town before it enters.
constexpr float kTownX = 777.0f, kTownY = 150.0f, kTownH = 0.0f;
// The fixture zone's start point.
constexpr float kStartX = 100.0f, kStartY = 200.0f;

class DungeonStateStage : public DungeonStage {
protected:
    DungeonStateStage() {
        Listen(CITYIZMAP);
        m_pTown = new XMap;
        m_oCity.m_pMap = m_pTown;
        XGameStateManger::m_GameState[XGameStateManger::GS_CITY] = &m_oCity;
        XGameStateManger::m_GameState[XGameStateManger::GS_INSTZONE] = &m_oIZ;
        XGameStateManger::m_GameState[XGameStateManger::GS_EVENTSIZ] = &m_oEvents;
        m_pHero = Role(3, 0, kTownX);
        m_pHero->m_dwHP = 40;
        m_pHero->m_dwMaxHP = 100;
        m_pHero->m_dwMP = 5;
        m_pHero->m_dwMaxMP = 50;
        m_pHero->m_fY = kTownY;
        m_pHero->m_byFlip = 1;
        m_pHero->m_apElf[0] = m_apPet[0] = Role(2, 1, kTownX);
        m_pHero->m_apElf[1] = m_apPet[1] = Role(2, 2, kTownX);
        m_pTown->SetControl(m_pHero);
        m_oIZ.SetIZId(kZone);
        m_oEvents.SetIZId(kZone);
    }

    ~DungeonStateStage() override {
        for (XGameSateBase* state : {static_cast<XGameSateBase*>(&m_oIZ), static_cast<XGameSateBase*>(&m_oEvents)}) {
            if (XMap* map = state == &m_oIZ ? static_cast<XMap*>(m_oIZ.m_pMap) : m_oEvents.m_pMap)
                map->ClearAllMapobj();
            state->OnReLoad();
        }
        // The town's roles are the test's own: the role stage returns them.
        while (m_pTown->m_pHead) m_pTown->DelMapObj(m_pTown->m_pHead);
        m_pTown->release();
        for (XGameSateBase*& state : XGameStateManger::m_GameState) state = nullptr;
        XJoystick::m_byKeyCache = 255;
        g_byLoadPerc = 0;
    }

    // A pooled role of TypeB and TypeC on the town map at x.
    XRole* Role(uint8_t typeB, uint8_t typeC, float x) {
        XRole* role = Take();
        role->SetRoleID(kPlayerRoleId);
        role->SetTypeB(typeB);
        role->SetTypeC(typeC);
        role->m_fX = x;
        role->m_fY = kTownY;
        role->m_dwHP = role->m_dwMaxHP = 100;
        m_pTown->AddRole(role);
        return role;
    }

    // One tick and one drawn frame of the state, 1/60 s on.
    void Tick(XGameSateBase& state) {
        m_oClock.advanceMicros(16667);
        state.OnFrame();
        state.OnDraw();
    }
    // Ticks until the state has loaded its map (255); false when it never does.
    bool Load(XGameSateBase& state) {
        for (int i = 0; i < 200 && g_byLoadPerc != 255; ++i) Tick(state);
        return g_byLoadPerc == 255;
    }

    static bool OnMap(const XMap* map, const XMapObj* obj) {
        for (XMapObj* o = map->m_pHead; o; o = o->m_pLinkNext)
            if (o == obj) return true;
        return false;
    }

    XCityState m_oCity;
    OpenIZState m_oIZ;
    OpenEventsState m_oEvents;
    XMap* m_pTown = nullptr;
    XRole* m_pHero = nullptr;
    XRole* m_apPet[2] = {};
};

}  // namespace xtest
