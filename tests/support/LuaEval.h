#pragma once
// Chunks run in a Lua state that a stage shares with the library: one that
// must succeed, and the text of an expression's value.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace xtest {

// Runs a chunk that must succeed; the stack is emptied after.
inline void RunChunk(lua_State* L, const std::string& chunk) {
    ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
    lua_settop(L, 0);
}

// The value of a Lua expression as text ("nil" for nil, "error: ..." when it fails).
inline std::string EvalText(lua_State* L, const std::string& expression) {
    const std::string chunk = "return tostring(" + expression + ")";
    if (luaL_dostring(L, chunk.c_str()) != 0) return std::string("error: ") + lua_tostring(L, -1);
    std::string value = lua_tostring(L, -1);
    lua_settop(L, 0);
    return value;
}

}  // namespace xtest
