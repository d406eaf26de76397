#pragma once
// The protected call used by every call from C into Lua. The caller logs the
// error in its own words and the stack top comes back as it was (XLuaStackTop).
#include <tolua++.h>

class XLuaCall {
public:
    XLuaCall() = delete;

    // Calls the function that lies below its nArgs arguments. True: the
    // nResults results are on the stack. False: the error message is.
    static bool Call(lua_State* L, int nArgs, int nResults);
    // The message at `index` as text, also for an error value that is no string.
    static const char* Message(lua_State* L, int index = -1);
};
