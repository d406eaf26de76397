/*
 * Records the stack top on construction and restores it on destruction, so early returns drop
 * leftover values too.
 */
#include "XHelper/XLua/XLuaStackTop.h"

#include "XBase/XCatch.h"

XLuaStackTop::XLuaStackTop(lua_State* L) : m_pL(L), m_nTop(0) {
    try {
        m_nTop = lua_gettop(L);
    } catch (...) {
        X_LOG_CATCH();
    }
}

XLuaStackTop::~XLuaStackTop() {
    try {
        lua_settop(m_pL, m_nTop);
    } catch (...) {
        X_LOG_CATCH();
    }
}
