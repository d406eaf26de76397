/*
 * Runs Lua functions through lua_pcall with no message handler and turns the error value into
 * printable text.
 */
#include "XHelper/XLua/XLuaCall.h"

#include "XBase/XCatch.h"

bool XLuaCall::Call(lua_State* L, int nArgs, int nResults) {
    try {
        return lua_pcall(L, nArgs, nResults, 0) == 0;
    } catch (...) {
        X_LOG_CATCH();
        return false;
    }
}

const char* XLuaCall::Message(lua_State* L, int index) {
    try {
        // lua_tostring gives null for tables, nil and booleans, hence the fallback.
        const char* szText = lua_tostring(L, index);
        return szText ? szText : "(error object is not a string)";
    } catch (...) {
        X_LOG_CATCH();
        return "";
    }
}
