/*
 * Keeps a running byte total of the handler objects that exist, and supplies the log and reset
 * steps of a pooled handler.
 */
#include "XEvent/XEvent.h"

#include "XBase/XMemLog.h"
#include "engine/base/Log.h"

XEvent::XEvent() { XMemLog::m_dwNew += sizeof(*this); }

XEvent::~XEvent() { XMemLog::m_dwNew -= sizeof(*this); }

void XEvent::OnException(const char* file, int line, const char* text) {
    try {
        eng::log("%s(%d) : %s", file, line, text);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Calling this on a used handler clears its last filter, function and state.
bool XEvent::OnCreate() {
    try {
        m_byType = KIND_LUA;
        m_dwFilter = 0;
        m_nExtra = -1;
        m_nLuaFunc = -1;
        m_pLuaState = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
    return true;
}

void XEvent::OnRelease() {}
