#pragma once
// Overloads of one bound name: each signature is tried in turn, the next one
// when a signature's checks refuse the arguments, and only when every one has
// refused is the error raised, for the last refusal.
#include <tolua++.h>

class XLuaOverload {
public:
    XLuaOverload() = delete;

    // Runs the call when the arguments fit (its result count), else fills the
    // error and gives kRefused without raising anything.
    using Signature = int (*)(lua_State* L, tolua_Error* err);
    static constexpr int kRefused = -1;

    template <int N>
    static int Call(lua_State* L, const char* name, const Signature (&signatures)[N]) {
        return Call(L, name, signatures, N);
    }
    static int Call(lua_State* L, const char* name, const Signature* signatures, int count);
};
