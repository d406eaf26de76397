/*
 * Game time is passed on from the director, and XMemLog's count includes this object's size while
 * it lives.
 */
#include "XConfig.h"

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"
#include "XRender/XScrTexture.h"

// Bound to SCR_EFFECT itself, so a write through either name changes the same byte.
uint8_t& XConfig::m_byScrEffect = SCR_EFFECT;

XConfig::XConfig() { XMemLog::m_dwNew += sizeof(XConfig); }

XConfig::~XConfig() { XMemLog::m_dwNew -= sizeof(XConfig); }

uint32_t XConfig::GetTickCount() {
    try {
        return XSingleton<XDirector>::InstancePtr()->GetGameClock();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0xFFFFFFFFu;
}
