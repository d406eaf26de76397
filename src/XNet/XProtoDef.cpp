/*
 * Owns the item array of one message type and counts the object's own size in XMemLog from
 * construction to destruction, so both sides must use the same figure.
 */
#include "XNet/XProtoDef.h"

#include <new>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XNet/XPValue.h"

XProtoDef::XProtoDef() { XMemLog::m_dwNew += uint32_t(sizeof(*this)); }

XProtoDef::~XProtoDef() {
    Free();
    XMemLog::m_dwNew -= uint32_t(sizeof(*this));
}

bool XProtoDef::Make(uint16_t num) {
    try {
        Free();
        if (num == 0) return true;
        m_pValues = new (std::nothrow) XPValue[num];
        if (!m_pValues) return false;
        // Set only once the array exists, so m_wNum never counts absent items.
        m_wNum = num;
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XProtoDef::Free() {
    try {
        delete[] m_pValues;
        m_pValues = nullptr;
        m_wNum = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}
