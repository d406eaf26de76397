#include "XUI/XUIManger.h"

#include <cstring>

#include "XBase/XCatch.h"
#include "XUI/XBaseWindow.h"
#include "XUI/Control/XLabel.h"

XLinkManager<XBaseWindow> XUIManger::m_arrayLayer[LAYER_COUNT];
uint32_t XUIManger::m_aunLayerEvent[LAYER_COUNT] = {};
ZUNP::XStrHash<XBaseWindow, 1024, 44, 1024, true> XUIManger::m_HashControl;
XBaseWindow* XUIManger::m_arrayPanel[PANEL_COUNT] = {};
int XUIManger::m_nPanelNum = 0;
uint8_t XUIManger::m_byTouchBegin = 0;
XBaseWindow* XUIManger::m_pIMEControl = nullptr;
uint8_t XUIManger::m_byWaiting = 0;
XSprite* XUIManger::m_pWaitingSpr = nullptr;
float XUIManger::m_fRotation = 0.0f;
XBaseWindow* XUIManger::m_pGuildWnd = nullptr;
XBaseWindow* XUIManger::m_pGuildParentWnd = nullptr;
XLabel* XUIManger::m_pGuildLable = nullptr;
uint8_t XUIManger::m_byGuildType = 255;
int8_t XUIManger::m_cFrame = 0;
uint8_t XUIManger::m_byChangeType = 0;
float XUIManger::m_fMoveOffsetX = 0.0f;
float XUIManger::m_fMoveOffsetY = 0.0f;
float XUIManger::m_fMoveOffsetMax = 10.0f;
float XUIManger::m_fOffsetX = 0.0f;
float XUIManger::m_fOffsetY = 0.0f;

bool XUIManger::IsLayer(const XLinkManager<XBaseWindow>* list) {
    return list >= m_arrayLayer && list < m_arrayLayer + LAYER_COUNT;
}

void XUIManger::Forget(XBaseWindow* window) {
    try {
        if (!window) return;
        const char* szName = window->m_szInstName;
        if (szName[0]) {
            auto* node = m_HashControl.Find(szName);
            if (node && node->m_pValue == window) m_HashControl.Del(szName);
        }
        int nKept = 0;
        for (int i = 0; i < m_nPanelNum && i < PANEL_COUNT; ++i)
            if (m_arrayPanel[i] != window) m_arrayPanel[nKept++] = m_arrayPanel[i];
        for (int i = nKept; i < m_nPanelNum && i < PANEL_COUNT; ++i) m_arrayPanel[i] = nullptr;
        if (m_nPanelNum > nKept) m_nPanelNum = nKept;
        if (m_pIMEControl == window) m_pIMEControl = nullptr;
        if (window == static_cast<XBaseWindow*>(m_pGuildLable)) m_pGuildLable = nullptr;
        // The guide cannot outlive the window it points at or the one it needs shown.
        if (window == m_pGuildWnd || window == m_pGuildParentWnd) ResetGuild();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIManger::ResetGuild() {
    m_pGuildWnd = nullptr;
    m_pGuildParentWnd = nullptr;
}

void XUIManger::SetLayerTop(uint8_t layer, XBaseWindow* window) {
    try {
        if (layer >= LAYER_COUNT || !window) return;
        XLinkManager<XBaseWindow>& list = m_arrayLayer[layer];
        if (window->m_pLinkOwner == &list) list.XLM_DelLinkItem(window);
        // A window of another layer or of a parent stays where it is.
        if (!window->m_pLinkOwner) list.XLM_AddLinkItem(window);
    } catch (...) {
        X_LOG_CATCH();
    }
}

XBaseWindow* XUIManger::GetLayerTop(uint8_t layer) {
    try {
        if (layer < LAYER_COUNT) return m_arrayLayer[layer].m_pTail;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}
