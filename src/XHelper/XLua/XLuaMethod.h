#pragma once
// The frame of a bound function whose arguments are named by kinds after the
// object or the class table: 'n' number, 'b' boolean, 'B' a boolean that may
// be left out, 's' string, 'u' and 'v' a user object of the first or second
// type given (nil allowed). The checks run in order and refuse
// any extra argument ("#ferror in function 'Name'."), a nil object raises the
// invalid-self error, and the body runs with every exception caught and
// logged. The body pushes its results and gives their count, or gives
// nothing when it has no results.
//
//   return XLuaMethod::Call<XMap>(L, "XMap", "GetNpc", "n", "XRole",
//                                 [](XMap& map, lua_State* S) { ...; return 1; });
#include <type_traits>

#include <tolua++.h>

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaArgs.h"

class XLuaMethod {
public:
    XLuaMethod() = delete;

    // A colon call on an object of `self`.
    template <typename T, typename Body>
    static int Call(lua_State* L, const char* self, const char* name, const char* kinds, const char* user, Body body) {
        Check(L, false, self, name, kinds, user);
        T* pSelf = XLuaArgs::SelfOf<T>(L, name);
        try {
            return Results([&] { return body(*pSelf, L); });
        } catch (...) {
            X_LOG_CATCH();
        }
        return 0;
    }

    // A colon call on the class table `owner`, never on an object.
    template <typename Body>
    static int Static(lua_State* L, const char* owner, const char* name, const char* kinds, const char* user,
                      Body body) {
        Check(L, true, owner, name, kinds, user);
        try {
            return Results([&] { return body(L); });
        } catch (...) {
            X_LOG_CATCH();
        }
        return 0;
    }

    // The argument checks alone, for frames that push their results their own
    // way. Returns only when every argument fits; a refusal leaves by a Lua
    // error.
    static void Check(lua_State* L, bool bOnClass, const char* owner, const char* name, const char* kinds,
                      const char* user, const char* user2 = nullptr);

private:
    template <typename Run>
    static int Results(Run run) {
        if constexpr (std::is_void_v<decltype(run())>) {
            run();
            return 0;
        } else {
            return run();
        }
    }
};
