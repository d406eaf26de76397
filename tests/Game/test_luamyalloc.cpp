// The counting allocator: every block of a state is counted, and the counter is
// back at its start once the state is closed.
#include <gtest/gtest.h>

#include <cstdlib>

#include <lua.hpp>

#include "Game/LuaMyAlloc.h"
#include "XBase/XMemLog.h"

namespace {

void* PlainAlloc(void*, void* ptr, size_t, size_t nsize) {
    if (nsize == 0) {
        std::free(ptr);
        return nullptr;
    }
    return std::realloc(ptr, nsize);
}

class LuaMyAllocTest : public ::testing::Test {
protected:
    LuaMyAllocTest() : m_pfnPrevious(_pfnLuaAlloc) { _pfnLuaAlloc = PlainAlloc; }
    ~LuaMyAllocTest() override { _pfnLuaAlloc = m_pfnPrevious; }

    lua_Alloc m_pfnPrevious;
};

TEST_F(LuaMyAllocTest, TheCounterGrowsWithTheStateAndComesBackWhenItCloses) {
    const uint32_t dwStart = XMemLog::m_dwLua;
    lua_State* L = lua_newstate(lua_MyAlloc, nullptr);
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    const uint32_t dwOpened = XMemLog::m_dwLua;
    EXPECT_GT(dwOpened, dwStart);
    // Growing tables and strings reallocate their blocks many times.
    ASSERT_EQ(luaL_dostring(L, "t = {} for i = 1, 5000 do t[i] = i; t['k' .. i] = string.rep('x', i % 64) end"), 0);
    EXPECT_GT(XMemLog::m_dwLua, dwOpened);
    lua_close(L);
    EXPECT_EQ(XMemLog::m_dwLua, dwStart);
}

TEST_F(LuaMyAllocTest, AReallocationCountsTheNewSizeInPlaceOfTheOld) {
    const uint32_t dwStart = XMemLog::m_dwLua;
    void* pBlock = lua_MyAlloc(nullptr, nullptr, 0, 100);
    EXPECT_EQ(XMemLog::m_dwLua, dwStart + 100);
    pBlock = lua_MyAlloc(nullptr, pBlock, 100, 300);
    EXPECT_EQ(XMemLog::m_dwLua, dwStart + 300);
    lua_MyAlloc(nullptr, pBlock, 300, 0);
    EXPECT_EQ(XMemLog::m_dwLua, dwStart);
}

TEST_F(LuaMyAllocTest, InstallingKeepsTheStatesOwnAllocatorUnderneath) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    void* pUd = nullptr;
    const lua_Alloc pfnOwn = lua_getallocf(L, &pUd);
    lua_MyAllocInstall(L);
    EXPECT_EQ(_pfnLuaAlloc, pfnOwn);
    EXPECT_EQ(lua_getallocf(L, &pUd), lua_MyAlloc);
    EXPECT_EQ(pUd, nullptr);
    const uint32_t dwBefore = XMemLog::m_dwLua;
    ASSERT_EQ(luaL_dostring(L, "s = string.rep('y', 10000)"), 0);
    EXPECT_GE(XMemLog::m_dwLua, dwBefore + 10000);
    lua_close(L);
}

TEST_F(LuaMyAllocTest, InstallingTwiceKeepsTheOwnAllocator) {
    // A second set-up on the same state must not make the counter its own
    // allocator underneath, which would call itself without end.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    void* pUd = nullptr;
    const lua_Alloc pfnOwn = lua_getallocf(L, &pUd);
    lua_MyAllocInstall(L);
    lua_MyAllocInstall(L);
    EXPECT_EQ(_pfnLuaAlloc, pfnOwn);
    ASSERT_EQ(luaL_dostring(L, "s = string.rep('y', 1000)"), 0);
    lua_close(L);
}

}  // namespace
