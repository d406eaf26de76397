#pragma once
// Chunks the bindings must refuse, each with the start of the error it raises.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include <lua.hpp>

namespace xtest {

// A chunk's error without its place; "" when it runs.
inline std::string LuaError(lua_State* L, const std::string& chunk) {
    const int top = lua_gettop(L);
    std::string text;
    if (luaL_dostring(L, chunk.c_str()) != 0) text = lua_tostring(L, -1);
    lua_settop(L, top);
    const size_t place = text.find("]:");
    const size_t start = place == std::string::npos ? place : text.find(": ", place + 2);
    return start == std::string::npos ? text : text.substr(start + 2);
}

struct LuaRefusal {
    const char* chunk;
    const char* error;
};

// `errorOf(chunk)` runs a chunk and gives its error without the chunk's place.
template <size_t N, class ErrorOf>
void ExpectRefused(const LuaRefusal (&refusals)[N], ErrorOf errorOf) {
    for (const LuaRefusal& r : refusals) {
        const std::string text = errorOf(r.chunk);
        EXPECT_EQ(text.find(r.error), 0u) << r.chunk << " gave " << text;
    }
}

}  // namespace xtest
