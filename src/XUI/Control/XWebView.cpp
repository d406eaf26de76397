/*
 * Places one native web view over a window's rectangle; the shared flag decides whether a call
 * creates, changes or removes it.
 */
#include "XUI/Control/XWebView.h"

#include "SDK/XSdkManager.h"
#include "XBase/XCatch.h"
#include "XBase/XScreenGlobals.h"

uint8_t XWebView::m_byIsShow = 0;

void XWebView::ShowUIWebView(const char* url) {
    try {
        if (m_byIsShow) {
            UpdateURL(url);
            return;
        }
        // The Java side places views in physical pixels from the top-left.
        float fScreenX = 0.0f, fScreenY = 0.0f;
        GetScreenPos(fScreenX, fScreenY);
        // The UI counts y upward: on a screen 640 high, a window at y 100 with height 200 has its
        // top edge 640 - 200 - 100 = 340 below the screen's top.
        XSdkManager::ShowUIWebView(url, fScreenX * SCR_SCALE, (SCR_H - m_fH - fScreenY) * SCR_SCALE, m_fW * SCR_SCALE,
                                   m_fH * SCR_SCALE);
        m_byIsShow = SHOWN;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XWebView::UpdateURL(const char* url) {
    try {
        if (m_byIsShow) XSdkManager::UpdateURL(url);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XWebView::RemoveWebView() {
    try {
        if (!m_byIsShow) return;
        XSdkManager::RemoveWebView();
        m_byIsShow = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}
