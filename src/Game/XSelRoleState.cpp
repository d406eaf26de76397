/*
 * Runs the role selection screen around one map object and the shared progress byte g_byLoadPerc.
 * OnInit sets the progress to 0 and fills the map with display roles, OnFrame ticks loading, map
 * and UI, and OnDraw goes over from the loading window to the map and windows once the progress is
 * 255. Touches are passed on from 100. OnRealse empties the map but keeps the object for the next
 * OnInit.
 */
#include "Game/XSelRoleState.h"

#include "Game/XGameStateManger.h"
#include "Role/XRole.h"
#include "XBase/XCatch.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XMap/XCreateRoleMap.h"
#include "XRender/XDirector.h"
#include "XSound/XSoundManager.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XUIManger.h"

namespace {

constexpr uint8_t kLoaded = 255;
constexpr uint8_t kFull = 100;
constexpr uint8_t kMapUnderLayer = 2;  // edition 100: the map is drawn under this layer's top

}  // namespace

int XSelRoleState::OnInit() {
    try {
        // Goes back to 0 first, or a finished value left by an earlier load would open touches and
        // drawing at once.
        g_byLoadPerc = 0;
        if (!m_pMap) m_pMap = XCreateRoleMap::CreateByID();
        if (!m_pMap) {
            XDirector::DebugLog("CreateMap Faild!");
            return 0;
        }
        m_pMap->Reset();
        for (uint16_t wRoleID = 0; wRoleID < XCreateRoleMap::SHOW_ROLES; ++wRoleID) {
            XRole* pRole = XRole::TakeFromPool();
            // An empty pool costs only that display role; the entry still succeeds.
            if (!pRole) continue;
            pRole->SetRoleID(wRoleID);
            pRole->m_byTypeA = 1;
            pRole->m_byTypeB = 1;
            pRole->m_byCamp = 0;
            m_pMap->AddRole(pRole);
        }
        XGameStateManger::ShowLoading();
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XSelRoleState::OnFrame() {
    try {
        if (m_pMap) {
            XGameStateManger::TickLoading(m_pMap);
            m_pMap->OnFrame();
        }
        XUIManger::OnFrame();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 1;
}

void XSelRoleState::OnDraw() {
    try {
        // "Screen ready" comes once per entry, also when caught-up ticks took
        // the progress past 100 to 255 before any frame was drawn.
        if (XGameStateManger::DrawLoading(m_byLastPerc)) XEventManger::ExecuteEvent(LOGINCREATEENTER, 0, "", 0);
        // Drawing waits for exactly 255, so from 100 to 254 the map and windows stay undrawn
        // although touches already reach the UI.
        if (g_byLoadPerc != kLoaded) return;
        XGameStateManger::HideLoading();
        DrawLoaded();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSelRoleState::DrawLoaded() {
    if (g_wChannelNum != EDITION_100) {
        XUIManger::OnDraw(0, 0, 1.0f, 255);
        if (m_pMap) m_pMap->visit();
        return;
    }
    // Draws each layer's top window itself to slip the map in before layer 2's. A layer without
    // one is skipped, so with layer 2 empty the map is not drawn at all.
    for (uint8_t byLayer = 0; byLayer < XUIManger::LAYER_COUNT; ++byLayer) {
        XBaseWindow* pTop = XUIManger::GetLayerTop(byLayer);
        if (!pTop) continue;
        if (byLayer == kMapUnderLayer && m_pMap) m_pMap->visit();
        pTop->OnDraw(0, 0, 1.0f, 255);
    }
}

// Leaves m_pMap set, since OnInit makes a map only while it is null. Without a map nothing is
// done, not even stopping the sounds.
void XSelRoleState::OnRealse() {
    try {
        if (!m_pMap) return;
        XSoundManager::StopAllSound();
        m_pMap->ClearMapObj();
        m_pMap->Reset();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSelRoleState::OnReLoad() {}

bool XSelRoleState::ccTouchBegan(eng::Touch* touch, eng::Event* event) {
    try {
        return g_byLoadPerc >= kFull && XUIManger::ccTouchBegan(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XSelRoleState::ccTouchMoved(eng::Touch* touch, eng::Event* event) {
    try {
        if (g_byLoadPerc >= kFull) XUIManger::ccTouchMoved(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSelRoleState::ccTouchEnded(eng::Touch* touch, eng::Event* event) {
    try {
        if (g_byLoadPerc >= kFull) XUIManger::ccTouchEnded(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
}

XSelRoleState* XSelRoleState::ToSelRoleState(XGameSateBase* state) {
    try {
        // Gives null for a state of another type, so callers must test the result.
        return dynamic_cast<XSelRoleState*>(state);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

XMap* XSelRoleState::GetMap() { return m_pMap; }

XRole* XSelRoleState::GetRoleByID(uint8_t index) {
    try {
        return m_pMap && index < XCreateRoleMap::SHOW_ROLES ? m_pMap->m_apShowRole[index] : nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XSelRoleState::AddRole(XRole* role) {
    try {
        if (m_pMap) m_pMap->AddRole(role);
    } catch (...) {
        X_LOG_CATCH();
    }
}
