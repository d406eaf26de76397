/*
 * Keeps a target object and its member function together and calls them only when both are set.
 */
#include "XRender/XLoader/CppEvent.h"

bool CppEvent::Call(long arg) const {
    if (!IsSet()) return false;
    (m_pObj->*m_pFunc)(arg);
    return true;
}

void CppEvent::Set(XEventObj* obj, XEventFunc func) {
    m_pObj = obj;
    m_pFunc = func;
}

void CppEvent::Clear() { Set(nullptr, nullptr); }
