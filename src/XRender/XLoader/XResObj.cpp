/*
 * Runs the load and release hooks at the ends of a reference count, catching what they throw.
 */
#include "XRender/XLoader/XResObj.h"

#include "XBase/XCatch.h"

XResObj::~XResObj() = default;

void XResObj::AddRef() {
    try {
        if (m_byBusy) return;
        if (m_dwRef == 0) {
            m_byBusy = 1;
            OnLoad();
            m_byBusy = 0;
        }
        // A throwing OnLoad skips this, so the count stays 0 and the next AddRef loads again.
        ++m_dwRef;
    } catch (...) {
        m_byBusy = 0;
        X_LOG_CATCH();
    }
}

void XResObj::DelRef() {
    try {
        if (m_byBusy || m_dwRef == 0) return;
        if (--m_dwRef != 0) return;
        m_byBusy = 1;
        OnRelease();
        m_byBusy = 0;
    } catch (...) {
        m_byBusy = 0;
        X_LOG_CATCH();
    }
}
