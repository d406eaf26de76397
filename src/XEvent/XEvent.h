#pragma once
// One event handler: a Lua function registered for an event id, narrowed to a
// filter id. Handlers come from their own pool and sit in their id's list of
// XEventManger in registration order.
#include <cstdint>

#include <lua.hpp>

#include "XBase/XLinkItem.h"
#include "XBase/XMemPool.h"

class XEvent : public XMemPool<XEvent>, public XLinkItem<XEvent> {
public:
    // Handler kinds: a Lua function, or one removed during a raise that waits
    // for the raise to end before it leaves its list.
    static constexpr uint8_t KIND_LUA = 1;
    static constexpr uint8_t KIND_REMOVED = 0;

    XEvent();
    ~XEvent() override;
    XEvent(const XEvent&) = delete;
    XEvent& operator=(const XEvent&) = delete;

    // Writes "%s(%d) : %s" to the engine's log.
    void OnException(const char* file, int line, const char* text) override;
    // Clears the fields; always accepts.
    bool OnCreate() override;
    void OnRelease() override;

    uint8_t m_byType = KIND_LUA;
    uintptr_t m_dwFilter = 0;  // as wide as an object's address: never cut to 32 bits
    int32_t m_nExtra = -1;     // never read
    int m_nLuaFunc = -1;       // a reference of the engine's Lua script engine
    lua_State* m_pLuaState = nullptr;
};

template <>
struct XMemPoolBlock<XEvent> {
    static constexpr uint16_t value = 64;
};
