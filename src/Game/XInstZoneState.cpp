/*
 * Supplies the steps XIZStateBase calls during an instance dungeon's entry, drawing and leaving.
 * EnterHero, SetZoneSwitches and AfterReset use m_pMap untested, as the base calls them only with
 * a map in place.
 */
#include "Game/XInstZoneState.h"

#include "XBase/XCatch.h"
#include "XRender/XDirector.h"

namespace {

constexpr uint8_t kOn = 255;

}  // namespace

XIZMap* XInstZoneState::GetIZMap() {
    try {
        if (m_pMap) return m_pMap;
        m_pMap = new XIZMap;
        m_pMap->m_wZoneID = m_wIZID;
        return m_pMap;
    } catch (...) {
        X_LOG_CATCH();
    }
    // Out of memory: the scripts' guard table waits for the entry.
    XDirector::DebugLog("XIZMap::SetMapById Faild!");
    return nullptr;
}

void XInstZoneState::EnterHero(XRole& hero) {
    try {
        hero.Wait(true);
        Steer(hero);
        m_pMap->AddMapObj(&hero);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XInstZoneState::ControlsAfterPlacing() const { return true; }

XRole* XInstZoneState::CompanionSource(XRole& hero) {
    // With an avatar, hero is that avatar, whose slots TakeCompanion fills only later; the
    // companions still hang on the saved hero.
    return m_pSaveHero && m_pAvatar ? m_pSaveHero : &hero;
}

// Kind 4 sets switches 1 and 2, kind 5 only 2; nothing is cleared here.
void XInstZoneState::SetZoneSwitches(uint8_t kind) {
    try {
        if (kind == 3) m_pMap->m_byZoneSwitch3 = kOn;
        if (kind == 4) m_pMap->m_byZoneSwitch1 = m_pMap->m_byZoneSwitch2 = kOn;
        if (kind == 5) m_pMap->m_byZoneSwitch2 = kOn;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XInstZoneState::DrawsUI() const { return XMapObj::m_bySlow == 0 || XMap::m_byIZMapState == 255; }

void XInstZoneState::BeforeHandBack() { m_pAvatar = nullptr; }

void XInstZoneState::AfterReset() {
    try {
        m_pMap->ResetGuard();
    } catch (...) {
        X_LOG_CATCH();
    }
}
