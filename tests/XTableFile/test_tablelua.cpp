/*
 * Runs one-line Lua calls of XTable and XMaxRowID and compares their results with the C++ tables
 * behind them. SetUp loads the tables before it opens a Lua state and registers the functions in
 * it, so each test starts with a state of its own. Run leaves a call's results on the stack and
 * Field reads columns from the table at the top, so Field has to follow a Run that returned a row.
 * Failing calls are checked by their result count and by their captured log lines.
 */
#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "XTableFile/TableFileTest.h"
#include "XHelper/XTable/XTableLua.h"

namespace {

using TF = XTableFile;

class TableLua : public xtest::TableFileTest {
protected:
    void SetUp() override {
        TableFileTest::SetUp();
        ASSERT_EQ(TF::InitAllTable(), 1);
        L = luaL_newstate();
        ASSERT_NE(L, nullptr);
        ASSERT_EQ(tolua_XTable_open(L), 1);
    }

    void TearDown() override {
        // A failed assertion in SetUp skips the test body but not TearDown, so L can still be null
        // here.
        if (L) lua_close(L);
        TableFileTest::TearDown();
    }

    // Runs "return <call>" and leaves its results on the empty stack; their count.
    int Run(const std::string& call) {
        lua_settop(L, 0);
        std::string chunk = "return " + call;
        EXPECT_EQ(luaL_loadstring(L, chunk.c_str()), 0) << call;
        EXPECT_EQ(lua_pcall(L, 0, LUA_MULTRET, 0), 0) << call << ": " << lua_tostring(L, -1);
        // LUA_MULTRET keeps all results, so 0 (nothing returned) differs from 1 (a single nil). A
        // chunk that fails also gives 1, its error message, which is why both steps above have
        // their own check.
        return lua_gettop(L);
    }

    // Field `name` of the table at the top, as bytes; "<nil>" when absent.
    std::string Field(const char* name) {
        lua_getfield(L, -1, name);
        size_t len = 0;
        // lua_tolstring turns a number into text in place, which changes only the copy pushed by
        // lua_getfield and not the row. The length is needed because a text may hold zero bytes,
        // and the bytes are copied before the pop, after which Lua may free them.
        const char* text = lua_isnil(L, -1) ? nullptr : lua_tolstring(L, -1, &len);
        std::string value = text ? std::string(text, len) : "<nil>";
        lua_pop(L, 1);
        return value;
    }

    lua_State* L = nullptr;
};

TEST_F(TableLua, XTableReturnsTheRowByColumnName) {
    xtest::LogCapture log;
    ASSERT_EQ(Run("XTable('Texture', 1)"), 1);
    ASSERT_TRUE(lua_istable(L, -1));
    EXPECT_EQ(Field("szFile"), TF::stTblXSpr.GetString(1, 0));
    EXPECT_EQ(Field("wWidth"), std::to_string(TF::stTblXSpr.GetUnsignedNumber(1, 1)));
    EXPECT_EQ(Field("wHeight"), std::to_string(TF::stTblXSpr.GetUnsignedNumber(1, 2)));
    EXPECT_EQ(Field("byScale"), std::to_string(TF::stTblXSpr.GetUnsignedNumber(1, 3)));
    EXPECT_TRUE(log.lines().empty());
}

// A wide table's text reaches Lua as its UTF-16LE bytes with both zero bytes.
TEST_F(TableLua, XTableGivesWideTextsAsRawBytes) {
    ASSERT_EQ(Run("XTable('SvrLang', 2)"), 1);
    const char* text = TF::stSvrLang.GetString(2, 0);
    ASSERT_NE(text, nullptr);
    // Counts two-byte units up to the first whose bytes are both zero; a single zero byte is no
    // end, since 'a' is 61 00. For "ab" units is 2, and 2 * 2 + 2 = 6 bytes are expected.
    size_t units = 0;
    while (text[2 * units] || text[2 * units + 1]) ++units;
    EXPECT_EQ(Field("szText"), std::string(text, 2 * units + 2));
}

TEST_F(TableLua, XMaxRowIDReturnsTheRowBound) {
    ASSERT_EQ(Run("XMaxRowID('Texture')"), 1);
    EXPECT_EQ(lua_tointeger(L, -1), static_cast<lua_Integer>(TF::stTblXSpr.GetMaxRowID()));
    ASSERT_EQ(Run("XMaxRowID('InitLang')"), 0);  // not loaded by InitAllTable
}

struct BadCall {
    const char* szCall;
    std::vector<std::string> lines;
};

// Bad calls log their reason and the function's error line, return nothing and
// raise no Lua error.
TEST_F(TableLua, BadCallsLogAndReturnNothing) {
    // A number is refused as a name although Lua would convert it to a string. In the row with \\0
    // Lua receives a name with a zero byte inside: it is not found although the log prints it as
    // 'Texture', so the lookup must not stop at that byte.
    const std::vector<BadCall> cases = {
        {"XTable('Texture')", {"[Error]XTableData param num must be 2!", "[Error]XTableData Error"}},
        {"XTable()", {"[Error]XTableData param num must be 2!", "[Error]XTableData Error"}},
        {"XTable('Texture', 1, 2)", {"[Error]XTableData param num must be 2!", "[Error]XTableData Error"}},
        {"XTable(5, 1)", {"[Error]XTableData param 1 must be string!", "[Error]XTableData Error"}},
        {"XTable({}, 1)", {"[Error]XTableData param 1 must be string!", "[Error]XTableData Error"}},
        {"XTable(nil, 1)", {"[Error]XTableData param 1 must be string!", "[Error]XTableData Error"}},
        {"XTable('Nope', 1)", {"[Error]XTableData Table 'Nope' is not found!", "[Error]XTableData Error"}},
        {"XTable('', 1)", {"[Error]XTableData Table '' is not found!", "[Error]XTableData Error"}},
        {"XTable('texture', 1)", {"[Error]XTableData Table 'texture' is not found!", "[Error]XTableData Error"}},
        {"XTable('Texture\\0x', 1)", {"[Error]XTableData Table 'Texture' is not found!", "[Error]XTableData Error"}},
        {"XTable('Texture', 99)",
         {"[Error]XTableData Table 'Texture' row 99 read error!", "[Error]XTableData Error"}},
        {"XTable('Texture', -1)",
         {"[Error]XTableData Table 'Texture' row -1 read error!", "[Error]XTableData Error"}},
        {"XMaxRowID()", {"[Error]XTableNum param num must be 1!", "[Error]XTableNum Error"}},
        {"XMaxRowID('Texture', 1)", {"[Error]XTableNum param num must be 1!", "[Error]XTableNum Error"}},
        {"XMaxRowID(7)", {"[Error]XTableNum param 1 must be string!", "[Error]XTableNum Error"}},
        {"XMaxRowID(true)", {"[Error]XTableNum param 1 must be string!", "[Error]XTableNum Error"}},
        {"XMaxRowID('Nope')", {"[Error]XTableNum Table 'Nope' is not found!", "[Error]XTableNum Error"}},
        {"XMaxRowID('')", {"[Error]XTableNum Table '' is not found!", "[Error]XTableNum Error"}},
    };
    for (const BadCall& c : cases) {
        SCOPED_TRACE(c.szCall);
        // A new capture for each case, because the lines are compared as a whole and one left from
        // the case before would fail it.
        xtest::LogCapture log;
        EXPECT_EQ(Run(c.szCall), 0);
        EXPECT_EQ(log.lines(), c.lines);
    }
}

TEST(TableLuaOpen, RefusesANullState) { EXPECT_EQ(tolua_XTable_open(nullptr), 0); }

}  // namespace
