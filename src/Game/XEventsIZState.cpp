/*
 * Supplies the steps in which the events dungeon differs from the flow in XIZStateBase.
 */
#include "Game/XEventsIZState.h"

#include "XBase/XCatch.h"

void XEventsIZState::EnterHero(XRole& hero) {
    try {
        // m_pMap must already be set here; the steering comes before control and placement.
        Steer(hero);
        m_pMap->SetControl(&hero);
        m_pMap->AddMapObj(&hero);
        hero.Wait(true);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XEventsIZState::ControlsAfterPlacing() const { return false; }

XRole* XEventsIZState::CompanionSource(XRole& hero) { return &hero; }

void XEventsIZState::SetZoneSwitches(uint8_t) {}

bool XEventsIZState::DrawsUI() const { return true; }

void XEventsIZState::BeforeHandBack() {}

void XEventsIZState::AfterReset() {}
