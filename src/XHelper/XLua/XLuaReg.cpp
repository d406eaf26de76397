/*
 * Registers classes, functions and constants through tolua++, with each public call opening the
 * globals table as the current module and closing it on return. Class() must come before Methods()
 * for a name, because Methods() opens the class table that Class() created.
 */
#include "XHelper/XLua/XLuaReg.h"

#include "XBase/XCatch.h"

namespace {

// The globals table as the current tolua++ module, for the body's length.
class XGlobalModule {
public:
    // tolua_beginmodule leaves the globals table on the Lua stack and the destructor's
    // tolua_endmodule pops it, so the scope of this object must enclose the registrations.
    explicit XGlobalModule(lua_State* L) : m_pL(L) {
        tolua_open(L);
        tolua_module(L, nullptr, 0);
        tolua_beginmodule(L, nullptr);
    }
    ~XGlobalModule() { tolua_endmodule(m_pL); }
    XGlobalModule(const XGlobalModule&) = delete;
    XGlobalModule& operator=(const XGlobalModule&) = delete;

private:
    lua_State* m_pL;
};

}  // namespace

void XLuaReg::Class(lua_State* L, const char* name, const char* base, std::initializer_list<XLuaFunc> funcs) {
    try {
        {
            // The inner block ends this module before Methods() opens its own, so the two do not
            // nest.
            XGlobalModule module(L);
            // The base must be a known type before the class can inherit from it.
            if (base && *base) tolua_usertype(L, base);
            tolua_usertype(L, name);
            tolua_cclass(L, name, name, base ? base : "", nullptr);
        }
        Methods(L, name, funcs);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLuaReg::Methods(lua_State* L, const char* name, std::initializer_list<XLuaFunc> funcs) {
    try {
        XGlobalModule module(L);
        // Opens the class table on top of the globals; the matching tolua_endmodule below must run
        // before the guard pops the globals.
        tolua_beginmodule(L, name);
        for (const XLuaFunc& func : funcs) tolua_function(L, func.m_szName, func.m_pfnFunc);
        tolua_endmodule(L);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLuaReg::Function(lua_State* L, const char* name, lua_CFunction func) {
    try {
        XGlobalModule module(L);
        tolua_function(L, name, func);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLuaReg::Number(lua_State* L, const char* name, lua_Number value) {
    try {
        XGlobalModule module(L);
        tolua_constant(L, name, value);
    } catch (...) {
        X_LOG_CATCH();
    }
}
