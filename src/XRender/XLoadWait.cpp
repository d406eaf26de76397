/*
 * Counts the deliveries still due, so that a postponed clean-up runs only after the last one.
 */
#include "XRender/XLoadWait.h"

XLoadWait::~XLoadWait() = default;

void XLoadWait::LoadRequested() {
    m_byLoaded = 0;
    // Held at 255, since wrapping to 0 would read as nothing pending.
    if (m_byPending < 255) ++m_byPending;
}

void XLoadWait::OnDelivery(long index) {
    if (m_byPending) --m_byPending;
    if (!Deliver(index)) {
        m_byLoaded = 0;
        DeliveryFailed();
    }
    if (m_byDelayCleanup && !m_byPending) CleanupNow();
}

bool XLoadWait::CleanupWaits() {
    if (!m_byPending) return false;
    m_byDelayCleanup = 255;
    return true;
}
