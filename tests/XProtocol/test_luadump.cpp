// The debug listing of a Lua stack: one line per slot with its type name and
// value, logged as returned.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "XNet/XLuaDump.h"
#include "support/LogCapture.h"

namespace {

TEST(LuaDump, ListsEverySlotWithItsTypeAndValue) {
    xtest::LogCapture log;
    lua_State* L = luaL_newstate();
    lua_pushnumber(L, 2.5);
    lua_pushstring(L, "hi");
    lua_pushboolean(L, 0);
    lua_newtable(L);
    lua_pushnil(L);
    const std::string text = LuaDump(L);
    EXPECT_EQ(text, "[LuaDump][Top:5][number]2.5\n[string]hi\n[boolean]FALSE\n[table]Unknow\n[nil]Unknow\n\n");
    EXPECT_TRUE(log.contains(text));
    EXPECT_EQ(lua_gettop(L), 5);
    lua_settop(L, 0);
    EXPECT_EQ(std::string(LuaDump(L)), "[LuaDump][Top:0]\n");
    lua_close(L);
}

TEST(LuaDump, AHugeStackIsCutAtTheTextsEnd) {
    lua_State* L = luaL_newstate();
    const std::string big(70000, 'x');
    lua_pushlstring(L, big.data(), big.size());
    EXPECT_EQ(std::string(LuaDump(L)).size(), 65535u);
    lua_close(L);
}

}  // namespace
