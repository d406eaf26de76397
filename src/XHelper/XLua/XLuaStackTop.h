#pragma once
// Puts the Lua stack top back where it was when the guard was made.
#include <tolua++.h>

class XLuaStackTop {
public:
    explicit XLuaStackTop(lua_State* L);
    ~XLuaStackTop();
    XLuaStackTop(const XLuaStackTop&) = delete;
    XLuaStackTop& operator=(const XLuaStackTop&) = delete;

    int Top() const { return m_nTop; }

private:
    lua_State* m_pL;
    int m_nTop;
};
