/*
 * Clears a pooled head image on creation and again on release, so no path, value or queue link
 * carries over to its next use.
 */
#include "SDK/XHeadImageCB.h"

#include "XRender/XDirector.h"

void XHeadImageCB::OnException(const char* file, int line, const char* text) {
    try {
        XDirector::DebugLog("[XSprCallback::OnException]\n%s(%d) : %s", file, line, text);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XHeadImageCB::OnCreate() {
    Clear();
    return true;
}

void XHeadImageCB::OnRelease() { Clear(); }

void XHeadImageCB::Clear() {
    m_szPath[0] = 0;
    m_nValue = 0;
    next = nullptr;
}
