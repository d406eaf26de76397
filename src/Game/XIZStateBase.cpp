/*
 * Runs a dungeon visit for both dungeon states. OnInit turns the zone id into a map, moves the
 * town's player and companions onto it and resets the progress; RunLoad, called on each tick, then
 * carries g_byLoadPerc from the map's own percentage to 255 and starts the dungeon. Drawing the
 * map waits for 255, while touches are let in from 100. OnRealse hands the hero back and empties
 * the map but keeps the map object for the next visit.
 */
#include "Game/XIZStateBase.h"

#include "Game/XCityState.h"
#include "Game/XGameStateManger.h"
#include "XBase/XCatch.h"
#include "XControl/XJSControl.h"
#include "XControl/XJSGesture.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XEventsIZMap.h"
#include "XMap/XIZMap.h"
#include "XMap/XInstZonesT.h"
#include "XRender/XDirector.h"
#include "XSound/XSoundManager.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XUIManger.h"

namespace {

constexpr uint8_t kSet = 255;
constexpr uint8_t kLoaded = 255;
constexpr uint16_t kNone = 0xFFFF;
constexpr float kCompanionOffset = 100.0f;  // first companion right of the start, second left

// Both dungeon states enter through it: an entry raises its start event once.
uint8_t s_byIZEntered = 0;

const XInstZonesT* ZoneRow(uint16_t id) {
    return static_cast<const XInstZonesT*>(XTableFile::stInstZones.GetRowData(id, sizeof(XInstZonesT)));
}

// The town's map, when the town state has one.
XMap* TownMap() {
    XCityState* pCity = dynamic_cast<XCityState*>(XGameStateManger::GetGameState(XGameStateManger::GS_CITY));
    return pCity ? pCity->m_pMap : nullptr;
}

void PlaceAt(XRole& role, float x, float y) {
    role.m_fX = x;
    role.m_fY = y;
    role.m_fH = 0.0f;
    role.m_byFlip = 0;  // faces right
}

}  // namespace

// Gives 1 on success and 0 for a zone id without a row, a map that could not be made or a caught
// exception.
template <class Map>
int XIZStateBase<Map>::OnInit() {
    try {
        const XInstZonesT* pZone = ZoneRow(m_wIZID);
        if (!pZone) {
            XDirector::DebugLog("IZ id [%d] not exit!", int(m_wIZID));
            return 0;
        }
        if (XEditionIs100()) XSingleton<XJSControl>::InstancePtr()->m_byShow = 0;
        // A 255 left from an earlier visit would read as loaded and start the dungeon on the first
        // tick.
        g_byLoadPerc = 0;
        s_byIZEntered = 0;
        if (!m_pMap) {
            m_pMap = Map::CreateByID(pZone->wMapID, m_wIZID);
            if (!m_pMap) {
                XDirector::DebugLog("XIZMap::CreateByID Faild!");
                return 0;
            }
        } else {
            // A kept map is loaded again in place. A first entry also comes this way when GetIZMap
            // already made an empty map, so both ids are set before InitByID.
            m_pMap->m_wIZId = m_pMap->m_wZoneID = m_wIZID;
            m_pMap->InitByID(pZone->wMapID);
        }
        TakePlayer(*pZone);
        SetZoneSwitches(pZone->byKind);
        XUIManger::m_byTouchBegin = 0;
        XMap::m_byIZMapState = 0;
        XGameStateManger::ShowLoading();
        XGameStateManger::SetMapWeather(*m_pMap);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

template <class Map>
void XIZStateBase<Map>::TakePlayer(const XInstZonesT& zone) {
    XMap* pTown = TownMap();
    XRole* pTownHero = pTown ? pTown->m_pCtrlRole : nullptr;
    if (!pTownHero) return;
    XRole* pHero = pTownHero;
    // With an avatar the town's player only leaves the town map and is kept in m_pSaveHero; the
    // avatar takes its place in everything below.
    if (m_pAvatar) {
        m_pSaveHero = pTownHero;
        pHero = m_pAvatar;
    }
    pTown->DelMapObj(pTownHero);
    EnterHero(*pHero);
    // Read before PlaceAt overwrites them.
    m_fSaveX = pHero->m_fX;
    m_fSaveY = pHero->m_fY;
    m_fSaveH = pHero->m_fH;
    const float fX = zone.wStartX, fY = zone.wStartY;
    PlaceAt(*pHero, fX, fY);
    if (ControlsAfterPlacing()) m_pMap->SetControl(pHero);
    XRole* pSource = CompanionSource(*pHero);
    // With a start x of 600 the first companion lands at 700 and the second at 500; an empty slot
    // is skipped.
    for (int i = 0; i < 2; ++i)
        if (XRole* pPet = pSource->m_apElf[i]) TakeCompanion(*pPet, pTown, i == 0 ? fX + kCompanionOffset : fX - kCompanionOffset, fY);
}

template <class Map>
void XIZStateBase<Map>::TakeCompanion(XRole& pet, XMap* town, float x, float y) {
    pet.Wait(true);
    town->DelMapObj(&pet);
    m_pMap->AddMapObj(&pet);
    PlaceAt(pet, x, y);
    // Without an avatar the companion already belongs to the hero that entered, so its links are
    // left alone.
    if (m_pAvatar) Attach(pet, *m_pAvatar);
}

template <class Map>
void XIZStateBase<Map>::Attach(XRole& pet, XRole& master) {
    // Each follower gets the AI target, but only type B 2 takes a slot: type C 1 goes to slot 0,
    // any other to slot 1.
    pet.m_pAITarget = &master;
    if (pet.m_byTypeB == 2) master.m_apElf[pet.m_byTypeC == 1 ? 0 : 1] = &pet;
}

template <class Map>
void XIZStateBase<Map>::Refill(XRole& role) {
    role.m_dwHP = role.m_dwMaxHP;
    role.m_dwMP = role.m_dwMaxMP;
}

template <class Map>
void XIZStateBase<Map>::Steer(XRole& role) {
    XJoystick::m_opCtrlRole = &role;
    role.Release();
    Refill(role);
}

// Passes on the map's results 0, 1, 2, 4 and 5; any other result, a missing map or an exception
// gives 3.
template <class Map>
int XIZStateBase<Map>::OnFrame() {
    try {
        int nResult = 3;
        if (m_pMap) {
            RunLoad();
            if (g_pLoading) g_pLoading->OnFrame();
            const int nMap = m_pMap->OnFrame();
            if (nMap == 0 || nMap == 1 || nMap == 2 || nMap == 4 || nMap == 5) nResult = nMap;
        }
        XUIManger::OnFrame();
        if (XJoystick::m_byKeyCache != 255) XSingleton<XJSGesture>::InstancePtr()->UpdateRole(false, 255);
        return nResult;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 3;
}

// Takes one step a tick. If the map reports 100 on tick 10, tick 11 loads the next stage and sets
// 255, and tick 12 raises the start event and plays the music. The start is tested first, so the
// map gets one tick with that stage loaded before SetIZMapBegin.
template <class Map>
void XIZStateBase<Map>::RunLoad() {
    if (!s_byIZEntered && g_byLoadPerc == kLoaded) {
        XEventManger::ExecuteEvent(CITYIZMAP, 0, "", 0);
        // Set after the event, so an exception thrown by it leaves the start to be tried again on
        // the next tick.
        s_byIZEntered = kSet;
        m_pMap->SetIZMapBegin();
        if (m_pMap->m_wMusicID != kNone) XSoundManager::PlaySoundByID(m_pMap->m_wMusicID);
    }
    if (g_byLoadPerc < 100) {
        g_byLoadPerc = m_pMap->GetLoadPerc();
    } else if (g_byLoadPerc != kLoaded) {
        m_pMap->LoadNextStageRes();
        g_byLoadPerc = kLoaded;
    }
}

template <class Map>
void XIZStateBase<Map>::OnDraw() {
    try {
        XGameStateManger::DrawLoading(m_byLastPerc);
        if (g_byLoadPerc != kLoaded) return;
        XGameStateManger::HideLoading();
        if (m_pMap) m_pMap->visit();
        if (DrawsUI()) XUIManger::OnDraw(0, 0, 1.0f, 255);
    } catch (...) {
        X_LOG_CATCH();
    }
}

template <class Map>
void XIZStateBase<Map>::OnRealse() {
    try {
        if (!m_pMap) return;
        if (m_pMap->m_wMusicID != kNone) XSoundManager::StopAllSound();
        // The hand-back comes before ClearMapObj and Reset empty the map, and AfterReset works on
        // the emptied one. m_pMap stays set, so the next OnInit takes the reuse path.
        BeforeHandBack();
        HandBack();
        m_pMap->ClearMapObj();
        m_pMap->Reset();
        AfterReset();
    } catch (...) {
        X_LOG_CATCH();
    }
}

template <class Map>
void XIZStateBase<Map>::HandBack() {
    if (!m_pSaveHero) {
        XDirector::DebugLog("EROOR:m_pHero is Null!!!!!!!");
        return;
    }
    XRole& hero = *m_pSaveHero;
    m_pMap->SetControl(&hero);
    for (XRole* pPet : hero.m_apElf)
        if (pPet) Attach(*pPet, hero);
    // Handed back: a later entry without an avatar must not find it again.
    m_pSaveHero = nullptr;
}

template <class Map>
void XIZStateBase<Map>::OnReLoad() {
    try {
        if (m_pMap) m_pMap->release();
        m_pMap = nullptr;
        // The roles go back to their pools with the reload.
        m_pSaveHero = nullptr;
        m_pAvatar = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

template <class Map>
bool XIZStateBase<Map>::ccTouchBegan(eng::Touch* touch, eng::Event* event) {
    try {
        if (g_byLoadPerc < 100) return false;
        bool bTaken = XUIManger::ccTouchBegan(touch, event);
        if (!bTaken) {
            const bool bPad = XSingleton<XJSGesture>::InstancePtr()->ccTouchBegan(touch, event);
            const bool bMap = m_pMap && m_pMap->ccTouchBegan(touch, event);
            bTaken = bPad || bMap;
        }
        // Asked even when the UI took the touch, and before the return so that || cannot skip it.
        const bool bStick = XSingleton<XJSControl>::InstancePtr()->ccTouchBegan(touch, event);
        return bTaken || bStick;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Unlike a touch's beginning, its move and end reach the pad and the map even if the UI took it,
// so whatever has been held since the start sees the finger lift.
template <class Map>
void XIZStateBase<Map>::PassTouch(UiTouch ui, PadTouch pad, MapTouch map, eng::Touch* touch, eng::Event* event) {
    if (g_byLoadPerc < 100) return;
    ui(touch, event);
    (XSingleton<XJSControl>::InstancePtr()->*pad)(touch, event);
    (XSingleton<XJSGesture>::InstancePtr()->*pad)(touch, event);
    if (m_pMap) (m_pMap->*map)(touch, event);
}

template <class Map>
void XIZStateBase<Map>::ccTouchMoved(eng::Touch* touch, eng::Event* event) {
    try {
        PassTouch(&XUIManger::ccTouchMoved, &XJoystick::ccTouchMoved, &XMap::ccTouchMoved, touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
}

template <class Map>
void XIZStateBase<Map>::ccTouchEnded(eng::Touch* touch, eng::Event* event) {
    try {
        PassTouch(&XUIManger::ccTouchEnded, &XJoystick::ccTouchEnded, &XMap::ccTouchEnded, touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
}

template <class Map>
Map* XIZStateBase<Map>::GetMap() {
    return m_pMap;
}

template <class Map>
void XIZStateBase<Map>::SetIZId(unsigned short id) {
    m_wIZID = id;
}

template <class Map>
unsigned short XIZStateBase<Map>::GetIZId() {
    return m_wIZID;
}

template <class Map>
XRole* XIZStateBase<Map>::GetPlayerAvatar() {
    return m_pAvatar;
}

template <class Map>
void XIZStateBase<Map>::SetPlayerAvatar(XRole* role) {
    if (XEditionIs100()) m_pAvatar = role;
}

// The template's bodies are in this source file, so a map type without a line here would fail to
// link.
template class XIZStateBase<XIZMap>;
template class XIZStateBase<XEventsIZMap>;
