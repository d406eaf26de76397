/*
 * Runs the town from entry to exit, with the load percentage deciding what each call may do.
 * OnInit prepares the map and moves the player over from the dungeon state left last. OnFrame then
 * raises the entry event once, ticks the map and reports movement, while OnDraw switches from the
 * loading picture to the map. OnRealse empties the map but keeps it for the next visit; OnReLoad
 * gives it up, so the members that use m_pMap after script code has run must test it again.
 */
#include "Game/XCityState.h"

#include "Game/XEventsIZState.h"
#include "Game/XGameStateManger.h"
#include "Game/XInstZoneState.h"
#include "Role/XRole.h"
#include "Role/XRoleCmd.h"
#include "SDK/XSdkManager.h"
#include "XBase/XCatch.h"
#include "XControl/XJSControl.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XMap/XEventsIZMap.h"
#include "XMap/XIZMap.h"
#include "XMap/XMap.h"
#include "XNet/XOffLine.h"
#include "XRender/XDirector.h"
#include "XSound/XSoundManager.h"
#include "XUI/XUIManger.h"

namespace {

// Drawing the town and raising its entry event wait for exactly 255, while touches are let through
// from kFull, 100, onwards.
constexpr uint8_t kLoaded = 255;
constexpr uint8_t kFull = 100;
// Marks a missing id, for the town map as well as for its music.
constexpr uint16_t kNone = 0xFFFF;
constexpr uint32_t kPosReportMs = 2000;
constexpr const char* kNotFromDungeon = "XGameStateManger::m_byLastState is not IZ!!!!!!!!!!";

// Where a dungeon state keeps its map and the player's place in town.
struct XDungeonReturn {
    XMap* m_pMap = nullptr;
    float m_fX = 0, m_fY = 0, m_fH = 0;
};

template <class State>
bool ReadReturn(XGameSateBase* state, XDungeonReturn& out) {
    // A null state or one of another class gives null here. On false, out keeps its former
    // contents.
    auto* pState = dynamic_cast<State*>(state);
    if (!pState || !pState->m_pMap) return false;
    out = {pState->m_pMap, pState->m_fSaveX, pState->m_fSaveY, pState->m_fSaveH};
    return true;
}

// Keeps the map alive through its own tick, whatever its handlers do.
class XMapHold {
public:
    // The map must not be null. The destructor gives this reference back, also when the tick
    // throws.
    explicit XMapHold(XMap* map) : m_pMap(map) { m_pMap->retain(); }
    ~XMapHold() { m_pMap->release(); }
    XMapHold(const XMapHold&) = delete;
    XMapHold& operator=(const XMapHold&) = delete;

private:
    XMap* m_pMap;
};

uint32_t Now() { return XSingleton<XDirector>::InstancePtr()->GetGameClock(); }

void Refill(XRole& role) {
    role.m_dwHP = role.m_dwMaxHP;
    role.m_dwMP = role.m_dwMaxMP;
}

void Place(XRole& role, float x, float y, float h) {
    role.m_fX = x;
    role.m_fY = y;
    role.m_fH = h;
    role.m_byFlip = 0;
}

bool StickTakes(eng::Touch* touch, eng::Event* event) {
    // The edition is tested first, so outside edition 100 the stick is never asked.
    return g_wChannelNum == EDITION_100 && XSingleton<XJSControl>::InstancePtr()->ccTouchBegan(touch, event);
}

}  // namespace

uint8_t XCityState::m_byCityEnter = 0;
uint32_t XCityState::m_dwLastPosCheck = 0;

int XCityState::OnInit() {
    try {
        if (m_wMapID == kNone) return 0;
        // Both marks go back before the map loads, so this visit waits for its own loading and
        // raises its own entry event.
        g_byLoadPerc = 0;
        m_byCityEnter = 0;
        // A map kept from an earlier visit is set up again for the new id; otherwise one is made.
        // A failed creation leaves m_pMap null, so the next entry tries to create it again.
        const bool bLoaded = m_pMap ? m_pMap->InitByID(m_wMapID) : (m_pMap = XMap::CreateByID(m_wMapID)) != nullptr;
        if (!bLoaded) {
            XDirector::DebugLog("CreateMap Faild!");
            return 0;
        }
        const uint8_t byLast = XGameStateManger::m_byLastState;
        // 3 and 4 are the two dungeon states. After another state no role is taken over, yet the
        // town still opens and 1 is returned.
        if (byLast == 3 || byLast == 4) {
            TakeBackFromDungeon();
        } else {
            XDirector::DebugLog("XCityState::OnInit GetRole Error!!!!!!!!!!!!!!!");
            XDirector::DebugLog("%s", kNotFromDungeon);
        }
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

void XCityState::TakeBackFromDungeon() {
    XGameSateBase* pState = XGameStateManger::GetGameState(XGameStateManger::m_byLastState);
    XDungeonReturn stFrom;
    // The two dungeon classes are tried in turn, and the second only when the first gives no map.
    const bool bFound = ReadReturn<XInstZoneState>(pState, stFrom) || ReadReturn<XEventsIZState>(pState, stFrom);
    // Without a find stFrom.m_pMap is null, so bFound must be tested before it is followed.
    XRole* pRole = bFound ? stFrom.m_pMap->m_pCtrlRole : nullptr;
    if (!pRole) {
        XDirector::DebugLog("%s", kNotFromDungeon);
        return;
    }
    TakeBackRole(*stFrom.m_pMap, *pRole, stFrom.m_fX, stFrom.m_fY, stFrom.m_fH);
    for (XRole* pPet : pRole->m_apElf) TakeBackCompanion(*stFrom.m_pMap, pPet, stFrom.m_fX, stFrom.m_fY, stFrom.m_fH);
}

void XCityState::TakeBackRole(XMap& from, XRole& role, float x, float y, float h) {
    role.Wait(true);
    // The role leaves the dungeon's map before it joins the town's, so it is never in both object
    // lists.
    from.DelMapObj(&role);
    role.Release();
    m_pMap->AddMapObj(&role);
    m_pMap->SetControl(&role);
    // Only the player is refilled here; TakeBackCompanion leaves the companions' values as they
    // are.
    Refill(role);
    // Auto-battle off, as the role's own reset of it does.
    role.m_byPAIStep = role.m_byPAIFlee = 0;
    role.m_pAITarget = nullptr;
    role.RecvCmd(XRoleCmd{XRoleCmd::WAIT, 0, 0, 0});
    Place(role, x, y, h);
    // Standing where it was last reported: no report for this placement.
    m_fLastX = x;
    m_fLastY = y;
}

void XCityState::TakeBackCompanion(XMap& from, XRole* pet, float x, float y, float h) {
    // Companion slots can be empty.
    if (!pet) return;
    pet->Wait(true);
    from.DelMapObj(pet);
    m_pMap->AddMapObj(pet);
    Place(*pet, x, y, h);
}

int XCityState::OnFrame() {
    try {
        // A handler of the entry event or of the map's tick may reload the
        // game, which destroys the map: each step looks for it again.
        if (m_pMap) EnterOnce();
        if (m_pMap) {
            XGameStateManger::TickLoading(m_pMap);
            XMapHold hold(m_pMap);
            m_pMap->OnFrame();
        }
        if (m_pMap) ReportPosition();
        // The UI and the SDK callback run even when the map has just been destroyed.
        XUIManger::OnFrame();
        XSdkManager::OnHeadImageCallBack();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 2;
}

void XCityState::EnterOnce() {
    if (m_byCityEnter || g_byLoadPerc != kLoaded) return;
    // Set before the event goes out, so a handler that leads back here cannot raise it a second
    // time.
    m_byCityEnter = kLoaded;
    XEventManger::ExecuteEvent(CITYENTER, 0, "", 0);
    // The event's handlers may have reloaded the game and destroyed the map.
    if (!m_pMap) return;
    if (m_pMap->m_pCtrlRole) Refill(*m_pMap->m_pCtrlRole);
    if (m_pMap->m_wMusicID != kNone) XSoundManager::PlaySoundByID(m_pMap->m_wMusicID);
}

void XCityState::ReportPosition() {
    if (g_byOffLine != 0) return;
    const uint32_t dwNow = Now();
    // The comparison is strict: after a check at 10,000 ms, the next one happens at 12,001 ms at
    // the earliest.
    if (dwNow <= m_dwLastPosCheck + kPosReportMs) return;
    // The time moves on even when nothing is reported, so a player who starts walking right after
    // a check waits for the next one.
    m_dwLastPosCheck = dwNow;
    XRole* pRole = m_pMap->m_pCtrlRole;
    // The floats are compared exactly, so the smallest step counts as movement. A change of m_fH
    // alone is not reported.
    if (!pRole || (pRole->m_fX == m_fLastX && pRole->m_fY == m_fLastY)) return;
    m_fLastX = pRole->m_fX;
    m_fLastY = pRole->m_fY;
    XEventManger::ExecuteEvent(CITYPOS_REQ, 0, "", 0);
}

void XCityState::OnDraw() {
    try {
        // From 100 up to 254 the loading picture is still drawn, although touches are already
        // accepted.
        if (g_byLoadPerc != kLoaded) {
            if (m_pMap) XGameStateManger::DrawLoading(m_byLastPerc);
            return;
        }
        XGameStateManger::HideLoading();
        if (m_pMap) m_pMap->visit();
        XUIManger::OnDraw(0, 0, 1.0f, 255);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XCityState::OnRealse() {
    try {
        if (!m_pMap) return;
        if (m_pMap->m_wMusicID != kNone) XSoundManager::StopAllSound();
        // The map object itself survives; OnInit fills it again through InitByID.
        m_pMap->ClearMapObj();
        m_pMap->Reset();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XCityState::OnReLoad() {
    try {
        if (!m_pMap) return;
        // The reload ends everything on the town: nothing may keep a link to
        // the map that goes.
        while (XMapObj* pObj = m_pMap->m_pHead) {
            // The loop takes the head each time, so it must stop when the head cannot be removed
            // or it would never end.
            if (!m_pMap->DelMapObj(pObj)) break;
            pObj->Cleanup();
        }
        // Drops this state's reference only. During a map tick XMapHold still has its own, so the
        // object lasts until that tick returns.
        m_pMap->release();
        // Null tells the later steps of a running OnFrame to skip the map, and the next OnInit to
        // make a new one.
        m_pMap = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XCityState::ccTouchBegan(eng::Touch* touch, eng::Event* event) {
    try {
        if (g_byLoadPerc < kFull) return false;
        // The first taker ends the search, so a touch on a window does not also reach the map
        // beneath it.
        if (XUIManger::ccTouchBegan(touch, event) || StickTakes(touch, event)) return true;
        return m_pMap && m_pMap->ccTouchBegan(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XCityState::ccTouchMoved(eng::Touch* touch, eng::Event* event) {
    try {
        if (g_byLoadPerc < kFull) return;
        // Unlike the start of a touch, moves and ends go to the UI, the stick and the map alike,
        // with no regard to who took the start.
        XUIManger::ccTouchMoved(touch, event);
        if (g_wChannelNum == EDITION_100) XSingleton<XJSControl>::InstancePtr()->ccTouchMoved(touch, event);
        if (m_pMap) m_pMap->ccTouchMoved(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XCityState::ccTouchEnded(eng::Touch* touch, eng::Event* event) {
    try {
        if (g_byLoadPerc < kFull) return;
        XUIManger::ccTouchEnded(touch, event);
        if (g_wChannelNum == EDITION_100) XSingleton<XJSControl>::InstancePtr()->ccTouchEnded(touch, event);
        if (m_pMap) m_pMap->ccTouchEnded(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
}

XCityState* XCityState::ToCityState(XGameSateBase* state) {
    try {
        // Null for a state of another class and for a null argument.
        return dynamic_cast<XCityState*>(state);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

XMap* XCityState::GetMap() { return m_pMap; }

// Takes effect at the next OnInit; a town already loaded is not changed.
void XCityState::SetMapId(uint16_t id) { m_wMapID = id; }

uint16_t XCityState::GetMapId() { return m_wMapID; }
