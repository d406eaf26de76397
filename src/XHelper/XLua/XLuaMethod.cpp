/*
 * Turns a string of kind letters into one XLuaArgs chain, starting with the receiver at position
 * 1.
 */
#include "XHelper/XLua/XLuaMethod.h"

// Nothing here may have a destructor: a refusal leaves by a Lua error.
void XLuaMethod::Check(lua_State* L, bool bOnClass, const char* owner, const char* name, const char* kinds,
                       const char* user, const char* user2) {
    try {
        XLuaArgs args(L);
        if (bOnClass)
            args.Table(owner);
        else
            args.Self(owner);
        // With "nB" the number is read at position 2 and the optional boolean at 3, and End() then
        // refuses anything at 4.
        for (; *kinds; ++kinds) {
            if (*kinds == 'n') args.Number();
            if (*kinds == 'b' || *kinds == 'B') args.Boolean(*kinds == 'B');
            if (*kinds == 's') args.String();
            if (*kinds == 'u') args.User(user);
            if (*kinds == 'v') args.User(user2);
        }
        if (!args.End()) args.Fail(name);
    } catch (...) {
        X_LOG_CATCH();
    }
}
