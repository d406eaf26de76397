#pragma once
// Registration of the bound API on the tolua++ runtime: classes on a base class
// with their functions on the class table, plain global functions and global
// numbers. Every call leaves the Lua stack as it found it.
#include <initializer_list>

#include <tolua++.h>

struct XLuaFunc {
    const char* m_szName;
    lua_CFunction m_pfnFunc;
};

class XLuaReg {
public:
    XLuaReg() = delete;

    // The user type `name` (and `base`, "" for none) and the class table of that
    // name in the globals, holding `funcs`: static functions and methods alike.
    static void Class(lua_State* L, const char* name, const char* base, std::initializer_list<XLuaFunc> funcs = {});
    // More functions on the class table of `name`, registered before.
    static void Methods(lua_State* L, const char* name, std::initializer_list<XLuaFunc> funcs);
    static void Function(lua_State* L, const char* name, lua_CFunction func);
    static void Number(lua_State* L, const char* name, lua_Number value);
};
