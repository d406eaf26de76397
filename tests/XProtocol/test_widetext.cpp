// The wide text of a table field as the encoder takes it: units up to the
// first zero unit, zeros after it, cut to the capacity with room for the end.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdint>
#include <vector>

#include "XNet/XPValue.h"

namespace {

TEST(ReadTableFromKeyStrW, CopiesUnitsToTheFirstZeroCutsToCapacityAndEndsWithZero) {
    lua_State* L = luaL_newstate();
    lua_newtable(L);
    lua_pushlstring(L, "A\0\0\0B\0C", 7);
    lua_setfield(L, -2, "w");
    const struct {
        const char* szKey;
        int nCapacity;
        std::vector<uint16_t> awWant;
    } cases[] = {
        {"w", 16, {0x41, 0, 0, 0, 0xEEEE}},  // 3 whole units, zeros after the first zero unit
        {"w", 4, {0x41, 0, 0xEEEE}},          // 2 bytes of room for text
        {"none", 16, {0, 0xEEEE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nCapacity);
        std::vector<uint16_t> out(8, 0xEEEE);
        ReadTableFromKeyStrW(L, c.szKey, out.data(), c.nCapacity);
        EXPECT_EQ(std::vector<uint16_t>(out.begin(), out.begin() + long(c.awWant.size())), c.awWant);
    }
    EXPECT_EQ(lua_gettop(L), 1);
    lua_close(L);
}

}  // namespace
