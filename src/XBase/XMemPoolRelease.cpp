/*
 * Release functions form a fixed-size stack: registration pushes, release pops until nothing is
 * left. After construction, the slots and count are reached through one wrapper that holds the
 * lock and turns an exception into a caller-chosen fallback.
 */
#include "XBase/XMemPoolRelease.h"

#include "XBase/XCatch.h"
#include "XBase/XDebugLog.h"

XMemPoolRelease::XMemPoolRelease() : m_wCount(0), m_byFullLogged(0), m_apFunc{} {}

template <typename R, typename F>
R XMemPoolRelease::Locked(R failValue, F fn) const {
    try {
        std::lock_guard<std::mutex> guard(m_stLock);
        return fn();
    } catch (...) {
        X_LOG_CATCH();
        return failValue;
    }
}

XMemPoolRelease* XMemPoolRelease::GetMemPoolRelease() {
    static XMemPoolRelease s_oRelease;
    return &s_oRelease;
}

bool XMemPoolRelease::Register(XReleaseFunc fn) {
    if (!fn) return false;
    return Locked(false, [this, fn] {
        if (m_wCount < MAX_RELEASE) {
            m_apFunc[m_wCount++] = fn;
            return true;
        }
        if (!m_byFullLogged) {
            m_byFullLogged = 255;
            XDebugLog::Log("XMemPoolRelease::Register() Error : more than %d pools, the rest are not released!",
                                MAX_RELEASE);
        }
        return false;
    });
}

void XMemPoolRelease::Release() {
    XReleaseFunc fn = nullptr;
    // The lock is not held while a pool releases: its destructors may use other pools.
    while (PopNewest(fn)) {
        // A throwing pool does not stop the rest; its slot is already empty, so it is not called
        // again.
        try {
            fn();
        } catch (...) {
            X_LOG_CATCH();
        }
    }
}

// False means empty or a failed lock. Either ends the loop in Release, so a lock failure leaves
// the remaining functions registered.
bool XMemPoolRelease::PopNewest(XReleaseFunc& fn) {
    return Locked(false, [this, &fn] {
        if (!m_wCount) return false;
        --m_wCount;
        fn = m_apFunc[m_wCount];
        m_apFunc[m_wCount] = nullptr;
        return true;
    });
}

uint16_t XMemPoolRelease::GetCount() const {
    return Locked<uint16_t>(0, [this] { return m_wCount; });
}

XMemPoolRelease::XReleaseFunc XMemPoolRelease::GetFunc(uint16_t index) const {
    // R is spelled out: nullptr alone would deduce nullptr_t, which cannot hold the function
    // pointer.
    return Locked<XReleaseFunc>(nullptr, [this, index] { return index < m_wCount ? m_apFunc[index] : nullptr; });
}
