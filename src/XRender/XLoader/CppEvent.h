#pragma once
// One bound call: a target object and a member function of it taking a long.
#include "XRender/XLoader/XEventObj.h"

class CppEvent {
public:
    CppEvent() = default;
    CppEvent(XEventObj* obj, XEventFunc func) : m_pObj(obj), m_pFunc(func) {}

    // Both the object and the function are set.
    bool IsSet() const { return m_pObj && m_pFunc; }
    // Calls obj->*func(arg) when set; false when there was nothing to call.
    bool Call(long arg) const;
    void Set(XEventObj* obj, XEventFunc func);
    void Clear();

    XEventObj* m_pObj = nullptr;
    XEventFunc m_pFunc = nullptr;
};
