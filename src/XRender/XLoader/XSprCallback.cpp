/*
 * Ties a pooled record to one texture reference: SetTexture swaps the reference, OnCreate starts
 * empty and OnRelease gives it back. A finished reload passes through XTexReload, which clears the
 * mark. Only after that may ResHandle free a record that nobody has registered any more.
 */
#include "XRender/XLoader/XSprCallback.h"

#include <cstring>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XLoader/XTexReload.h"
#include "engine/gl/Texture2D.h"

XSprCallback::XSprCallback() { XMemLog::m_dwNew += sizeof(XSprCallback); }

XSprCallback::~XSprCallback() { XMemLog::m_dwNew -= sizeof(XSprCallback); }

void XSprCallback::ResHandle(long resource) {
    try {
        // The record holds its texture too, so the hold given back is never the last.
        const char* const failed = "[ERROR]XSprCallback::ResHandle load res failed.";
        XTexReload(m_pTexture, m_byReloading, true, failed).Complete(resource);
        // Complete clears the mark through the reference passed in. A mark still set means the
        // resource was refused or is not decoded yet, so the record stays.
        if (m_dwRef == 0 && !m_byReloading) XResLoader::Instance()->FreeSpr(this);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSprCallback::SetTexture(eng::Texture2D* texture) {
    // Retaining first keeps the texture alive when the same one is set again.
    if (texture) texture->retain();
    if (m_pTexture) m_pTexture->release();
    m_pTexture = texture;
}

void XSprCallback::OnException(const char* file, int line, const char* text) {
    XDirector::DebugLog("[XSprCallback::OnException]\n%s(%d) : %s", file, line, text);
}

bool XSprCallback::OnCreate() {
    m_byReloading = 0;
    m_dwRef = 0;
    m_pTexture = nullptr;
    std::memset(m_szName, 0, sizeof m_szName);
    return true;
}

void XSprCallback::OnRelease() {
    m_byReloading = 0;
    m_dwRef = 0;
    SetTexture(nullptr);
}
