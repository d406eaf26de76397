/*
 * Keeps pooled callbacks blank between uses: the call and the link are cleared at hand-out and
 * again at take-back, so no old target or chain reaches the next resource.
 */
#include "XRender/XLoader/XResCallback.h"

#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"

XResCallback::XResCallback() { XMemLog::m_dwNew += sizeof(XResCallback); }

XResCallback::~XResCallback() { XMemLog::m_dwNew -= sizeof(XResCallback); }

void XResCallback::OnException(const char* file, int line, const char* text) {
    XDirector::DebugLog("[XResCallback::OnException]\n%s(%d) : %s", file, line, text);
}

bool XResCallback::OnCreate() {
    Clear();
    next = nullptr;
    return true;
}

void XResCallback::OnRelease() {
    Clear();
    next = nullptr;
}
