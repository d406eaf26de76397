// The binding kit on a small bound pair of classes: a counter and a named
// counter on it as base.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <lualib.h>

#include "XHelper/XLua/XLuaArgs.h"
#include "XHelper/XLua/XLuaCall.h"
#include "XHelper/XLua/XLuaOverload.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XHelper/XLua/XLuaStackTop.h"

namespace {

// The one C++ struct behind both Lua classes: methods registered under "Counter" and under "Named"
// alike cast self to it, so a Named object can be handed to SetByte or GetByte unchanged.
struct Counter {
    uint8_t byValue = 0;
    uint32_t dwWide = 0;
    double dText = 0;
};

// Lua gets this object by address, so a test can run a chunk and then read the fields directly
// from C++. It outlives each Lua state, which is why SetUp has to reset it.
Counter g_stShared;

// Counter:SetByte(n [, step = 7]): the byte keeps the low bits, as a field does.
int SetByte(lua_State* L) {
    XLuaArgs args(L);
    if (!args.Self("Counter").Number().Number(true).End()) return args.Fail("SetByte");
    Counter* pSelf = XLuaArgs::SelfOf<Counter>(L, "SetByte");
    // The number goes through uint32_t before it is cut to a byte: 300 becomes 44, while -3 is
    // expected as 0 and not as 253.
    pSelf->byValue = XLuaArgs::Int<uint8_t, uint32_t>(L, 2);
    pSelf->dwWide = XLuaArgs::Int<uint32_t>(L, 3, 7);
    return 0;
}

int GetByte(lua_State* L) {
    XLuaArgs args(L);
    if (!args.Self("Counter").End()) return args.Fail("GetByte");
    lua_pushnumber(L, XLuaArgs::SelfOf<Counter>(L, "GetByte")->byValue);
    return 1;
}

// Named:Set(number) or Named:Set(string): the text's length is stored.
int SetNumber(lua_State* L, tolua_Error* err) {
    XLuaArgs args(L);
    // The comma expression stores the reason in *err first and then returns kRefused, so a refusal
    // raises nothing here and leaves the next signature free to try.
    if (!args.Self("Named").Number().End()) return *err = args.Error(), XLuaOverload::kRefused;
    XLuaArgs::SelfOf<Counter>(L, "Set")->dText = lua_tonumber(L, 2);
    return 0;
}

int SetText(lua_State* L, tolua_Error* err) {
    XLuaArgs args(L);
    if (!args.Self("Named").String().End()) return *err = args.Error(), XLuaOverload::kRefused;
    // The length is stored negated so that dText also tells which overload ran: 2.5 comes from
    // SetNumber, -4 from SetText with 'abcd'.
    XLuaArgs::SelfOf<Counter>(L, "Set")->dText = -static_cast<double>(std::string(lua_tostring(L, 2)).size());
    return 0;
}

int Set(lua_State* L) {
    static const XLuaOverload::Signature s_apfn[] = {SetNumber, SetText};
    return XLuaOverload::Call(L, "Set", s_apfn);
}

// Counter:Apply(f [, n = 1]): the byte becomes f(n); an error inside f is the
// caller's to see, not a raise of this function.
int Apply(lua_State* L) {
    XLuaArgs args(L);
    if (!args.Self("Counter").Function().Number(true).End()) return args.Fail("Apply");
    Counter* pSelf = XLuaArgs::SelfOf<Counter>(L, "Apply");
    // With n left out, index 3 lies above the top and the default 1 applies; after lua_pushvalue
    // the same index would hold the copy of f.
    const lua_Number dArg = tolua_tonumber(L, 3, 1);  // before the pushes move the top
    XLuaStackTop top(L);
    lua_pushvalue(L, 2);
    lua_pushnumber(L, dArg);
    // A successful call leaves its one result at -1, cut like SetByte's argument; 0xEE marks a
    // failed call. The guard above then drops whatever is left on the stack.
    pSelf->byValue = XLuaCall::Call(L, 1, 1) ? XLuaArgs::Int<uint8_t, uint32_t>(L, -1) : 0xEE;
    return 0;
}

// Named:Shared(): a static on the class table, giving a user object.
int Shared(lua_State* L) {
    XLuaArgs args(L);
    // The colon call Named:Shared() passes the class table as the first argument, and that is what
    // is checked here; Named.Shared(5) is refused.
    if (!args.Table("Named").End()) return args.Fail("Shared");
    tolua_pushusertype(L, &g_stShared, "Named");
    return 1;
}

class LuaKit : public ::testing::Test {
protected:
    void SetUp() override {
        m_pL = luaL_newstate();
        luaL_openlibs(m_pL);
        XLuaReg::Class(m_pL, "Counter", "", {{"SetByte", SetByte}, {"GetByte", GetByte}, {"Apply", Apply}});
        XLuaReg::Class(m_pL, "Named", "Counter", {{"Set", Set}, {"Shared", Shared}});
        XLuaReg::Number(m_pL, "KIT_SEVEN", 7);
        g_stShared = Counter();
    }
    void TearDown() override { lua_close(m_pL); }

    // Runs a chunk; "" on success, else the error text.
    std::string Run(const char* szChunk) {
        XLuaStackTop top(m_pL);
        if (luaL_loadstring(m_pL, szChunk) != 0 || !XLuaCall::Call(m_pL, 0, 0))
            return XLuaCall::Message(m_pL);
        return "";
    }

    lua_State* m_pL = nullptr;
};

TEST_F(LuaKit, ClassesInheritAndStaticsLiveOnTheClassTable) {
    EXPECT_EQ(Run("local o = Named:Shared(); o:SetByte(12); assert(o:GetByte() == 12)"), "");
    EXPECT_EQ(g_stShared.byValue, 12);
    EXPECT_EQ(Run("assert(KIT_SEVEN == 7 and type(Counter) == 'table')"), "");
}

TEST_F(LuaKit, MethodsAddedLaterJoinTheClassAndItsHeirs) {
    XLuaReg::Methods(m_pL, "Counter", {{"Apply2", Apply}});
    // No n is passed, so f receives the default 1 and the byte becomes 1 + 4 = 5.
    EXPECT_EQ(Run("local o = Named:Shared(); o:Apply2(function(n) return n + 4 end); assert(o:GetByte() == 5)"), "");
    EXPECT_EQ(Run("assert(Counter.SetByte and Counter.Apply)"), "");  // the first ones stay
}

TEST_F(LuaKit, ArgumentErrorsNameTheFunction) {
    struct Case {
        const char* szChunk;
        const char* szText;
    };
    // Each text is only searched for within the message, so other words may surround it. A nil
    // self has its own wording, apart from that of a wrong argument.
    const Case aCases[] = {
        {"Named:Shared():SetByte('x')", "error in function 'SetByte'."},
        {"Named:Shared():SetByte(1, 2, 3)", "error in function 'SetByte'."},  // extra argument
        {"Named:Shared():GetByte(1)", "error in function 'GetByte'."},
        {"Named:Shared():Set(true)", "error in function 'Set'."},  // no overload fits
        {"Named.Shared(5)", "error in function 'Shared'."},
        {"Counter.SetByte(nil, 1)", "invalid 'self' in function 'SetByte'"},
        {"Named:Shared():Apply(5)", "error in function 'Apply'."},
        {"Named:Shared():Apply()", "error in function 'Apply'."},
    };
    for (const Case& c : aCases) {
        const std::string text = Run(c.szChunk);
        EXPECT_NE(text.find(c.szText), std::string::npos) << c.szChunk << " -> " << text;
    }
}

TEST_F(LuaKit, OverloadsTryTheNextSignature) {
    EXPECT_EQ(Run("Named:Shared():Set(2.5)"), "");
    EXPECT_EQ(g_stShared.dText, 2.5);
    EXPECT_EQ(Run("Named:Shared():Set('abcd')"), "");
    EXPECT_EQ(g_stShared.dText, -4.0);
}

TEST_F(LuaKit, NumbersAreCutToTheFieldAndDefaultsFillMissingArguments) {
    struct Case {
        const char* szChunk;
        uint8_t byValue;
        uint32_t dwWide;
    };
    // Fractions are dropped (2.9 gives 2, 5.99 gives 5), a missing step gives 7, and values
    // outside uint32_t stop at its ends: -9 gives 0 and 1e12 gives UINT32_MAX.
    const Case aCases[] = {
        {"Named:Shared():SetByte(300)", 44, 7},
        {"Named:Shared():SetByte(-3, -9)", 0, 0},
        {"Named:Shared():SetByte(2.9, 5.99)", 2, 5},
        {"Named:Shared():SetByte(255, 1e12)", 255, UINT32_MAX},
    };
    for (const Case& c : aCases) {
        ASSERT_EQ(Run(c.szChunk), "") << c.szChunk;
        EXPECT_EQ(g_stShared.byValue, c.byValue) << c.szChunk;
        EXPECT_EQ(g_stShared.dwWide, c.dwWide) << c.szChunk;
    }
}

TEST_F(LuaKit, ABoundFunctionCallsBackIntoLuaProtected) {
    EXPECT_EQ(Run("Named:Shared():Apply(function(n) return n * 100 end, 3)"), "");
    EXPECT_EQ(g_stShared.byValue, 44);  // 300 cut to a byte
    EXPECT_EQ(Run("Named:Shared():Apply(function(n) return n + 1 end)"), "");
    EXPECT_EQ(g_stShared.byValue, 2);
    EXPECT_EQ(Run("Named:Shared():Apply(function() error('inner') end)"), "");
    EXPECT_EQ(g_stShared.byValue, 0xEE);
}

TEST_F(LuaKit, ProtectedCallLeavesTheStackAsFound) {
    // With this value at index 1, a final top of 1 shows that the guard removed the error or the
    // two results without taking the caller's entry along.
    lua_pushinteger(m_pL, 99);  // something of the caller's below
    {
        XLuaStackTop top(m_pL);
        // The error object is a table, which has no text of its own, so Message must supply a
        // fixed one.
        luaL_loadstring(m_pL, "error({})");
        EXPECT_FALSE(XLuaCall::Call(m_pL, 0, 0));
        EXPECT_STREQ(XLuaCall::Message(m_pL), "(error object is not a string)");
    }
    EXPECT_EQ(lua_gettop(m_pL), 1);
    {
        XLuaStackTop top(m_pL);
        luaL_loadstring(m_pL, "return 1, 2");
        ASSERT_TRUE(XLuaCall::Call(m_pL, 0, 2));
        EXPECT_EQ(lua_tointeger(m_pL, -1), 2);
    }
    EXPECT_EQ(lua_gettop(m_pL), 1);
}

}  // namespace
