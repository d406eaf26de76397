// The map's Lua class: each of its functions through a Lua state, with its
// argument checks, the number conversion, roles as user objects and nil, the
// two statics on the class table, and the dungeon class on it as its base.
#include <gtest/gtest.h>

#include <lua.hpp>
#include <tolua++.h>

#include <memory>
#include <string>

#include "Role/XRole.h"
#include "Role/XRoleLua.h"
#include "XControl/XJoystick.h"
#include "XMap/XCreateRoleMap.h"
#include "XMap/XMap.h"
#include "XMap/XMapLua.h"
#include "XMap/XSimpleMap.h"
#include "support/LogCapture.h"
#include "support/LuaEval.h"

namespace {

// A dungeon's answer to GetIZInfo, noting what it was handed.
class StageMap : public XMap {
public:
    int GetType() override { return TYPE_IZ; }
    // Both parameters go in and come out: the values received are kept for the test to check, then
    // replaced by 3 and 1, which a caller can tell from what it passed.
    void GetIZInfo(unsigned char& stages, unsigned char& boss) override {
        m_byGivenStages = stages;
        m_byGivenBoss = boss;
        stages = 3;
        boss = 1;
    }
    unsigned char m_byGivenStages = 0;
    unsigned char m_byGivenBoss = 0;
};

// One Lua state with a global for each kind of map and one role. The role is declared before the
// maps, so it outlives them when the members are destroyed in reverse order.
class MapLua : public ::testing::Test {
protected:
    MapLua() : m_pCreate(XCreateRoleMap::CreateByID()) {
        L = luaL_newstate();
        luaL_openlibs(L);
        // Comes before the class openers, which register their types in the tables it creates.
        // XMap is opened ahead of XIZMap, which has it as its base.
        tolua_open(L);
        tolua_XMap_open(L);
        tolua_XIZMap_open(L);
        tolua_XRole_open(L);
        // Lua gets plain pointers and does not own the objects; the fixture does. Only the dungeon
        // is pushed as XIZMap, so its calls also prove that the derived class finds the base's
        // functions.
        Give("town", &m_oTown, "XMap");
        Give("crm", m_pCreate.get(), "XMap");
        Give("simple", &m_oSimple, "XMap");
        Give("dungeon", &m_oDungeon, "XIZMap");
        Give("role", &m_oRole, "XRole");
        // GetIZInfo gives two results and Eval reads one text, so this joins them: 7 and 9 become
        // "7 9".
        xtest::RunChunk(L, "function pair(a, b) return tostring(a) .. ' ' .. tostring(b) end");
    }
    // The state is closed in the destructor's body, before the members its user objects point to
    // are destroyed. The statics go back to zero or null for the next test.
    ~MapLua() override {
        lua_close(L);
        XMap::m_byIZMapState = 0;
        XMap::m_wLogicID = 0;
        XMap::m_byLogicState = 0;
        XJoystick::m_opCtrlRole = nullptr;
    }
    void Give(const char* global, void* object, const char* type) {
        tolua_pushusertype(L, object, type);
        lua_setglobal(L, global);
    }
    std::string Eval(const std::string& expression) { return xtest::EvalText(L, expression); }
    // The Lua error a chunk raises, "" when it runs.
    std::string Error(const std::string& chunk) {
        std::string error;
        // The message is copied into the string before the stack is emptied, because Lua may free
        // its own text after that.
        if (luaL_dostring(L, chunk.c_str()) != 0) error = lua_tostring(L, -1);
        lua_settop(L, 0);
        return error;
    }

    xtest::LogCapture m_log;
    XRole m_oRole;
    XMap m_oTown;
    StageMap m_oDungeon;
    XSimpleMap m_oSimple;
    std::unique_ptr<XCreateRoleMap> m_pCreate;
    lua_State* L = nullptr;
};

// Every function with arguments it takes, as a method or on the class table.
struct Function {
    const char* name;
    // Lua source text, pasted between the brackets of the call; "role" here is the global set by
    // the fixture.
    const char* args;
    bool isStatic;
};
const Function kFunctions[] = {
    {"AddRole", "role", false},          {"DelRole", "role", false},
    {"SetControl", "role", false},       {"GetType", "", false},
    {"GetNpcNum", "", false},            {"GetNpc", "1", false},
    {"MoveToNpc", "role", false},        {"GetNpcID", "1", false},
    {"MoveToNpcId", "355", false},       {"ShowGroundEffect", "true", false},
    {"SetMapState", "0", true},          {"LoadAddMapInfo", "'', 160", false},
    {"ReleaseAddMapInfo", "", false},    {"RemoveAddNPCByIndex", "160", false},
    {"GetAddIndexByRole", "role", false}, {"SetDrawPlayerNum", "50", false},
    {"GetDrawPlayerNum", "", false},     {"EnableSeeAddNpc", "255", false},
    {"GetRoleByTypeB", "4", false},      {"GetIZInfo", "7, 9", false},
    {"SetLogicID", "0, 0", true},
};

// The colon passes the object or class table as self. GetNpc on "town" with the extra "1" gives
// town:GetNpc(1, 1), and GetType, which has no arguments, gives town:GetType(1).
std::string Call(const std::string& on, const Function& f, const std::string& extra = "") {
    std::string args = f.args;
    if (!extra.empty()) args += args.empty() ? extra : ", " + extra;
    return on + ":" + f.name + "(" + args + ")";
}

TEST_F(MapLua, EachFunctionRunsOnEveryMapKindAndRefusesAnExtraArgument) {
    for (const Function& f : kFunctions) {
        const std::string refused = std::string("error in function '") + f.name + "'.";
        // Self is checked in both directions: a static accepts the class table and refuses a map,
        // and a method does the reverse.
        if (f.isStatic) {
            EXPECT_EQ(Error(Call("XMap", f)), "") << f.name;
            EXPECT_NE(Error(Call("town", f)).find(refused), std::string::npos) << f.name << " on a map";
        } else {
            for (const char* map : {"town", "crm", "simple", "dungeon"})
                EXPECT_EQ(Error(Call(map, f)), "") << map << ":" << f.name;
            EXPECT_NE(Error(Call("XMap", f)).find(refused), std::string::npos) << f.name << " on the class";
        }
        EXPECT_NE(Error(Call(f.isStatic ? "XMap" : "town", f, "1")).find(refused), std::string::npos)
            << f.name << " with an extra argument";
    }
}

TEST_F(MapLua, ANilMapIsAnInvalidSelf) {
    for (const Function& f : kFunctions) {
        if (f.isStatic) continue;
        // The call uses a dot and passes nil by hand, as in XMap.GetNpc(nil, 1). With a colon on
        // nil, Lua itself would fail before the function was reached.
        const std::string args = *f.args ? std::string(", ") + f.args : "";
        EXPECT_NE(Error(std::string("XMap.") + f.name + "(nil" + args + ")")
                      .find(std::string("invalid 'self' in function '") + f.name + "'"),
                  std::string::npos)
            << f.name;
    }
}

TEST_F(MapLua, WrongArgumentsAreRefusedWithTheFunctionsName) {
    // Covers a wrong type, a missing argument, a role given as self, and a static called with a
    // dot, where 238 lands in the place of the class table.
    const struct {
        const char* chunk;
        const char* name;
    } cases[] = {
        {"town:GetNpc('x')", "GetNpc"},           {"town:GetNpc()", "GetNpc"},
        {"town:AddRole(town)", "AddRole"},        {"town:SetControl(1)", "SetControl"},
        {"town:ShowGroundEffect(1)", "ShowGroundEffect"}, {"town:GetIZInfo(7)", "GetIZInfo"},
        {"town:LoadAddMapInfo({}, 1)", "LoadAddMapInfo"}, {"XMap.GetType(role)", "GetType"},
        {"XMap:SetLogicID(1)", "SetLogicID"},     {"XMap.SetMapState(238)", "SetMapState"},
    };
    for (const auto& c : cases)
        EXPECT_NE(Error(c.chunk).find(std::string("error in function '") + c.name + "'."), std::string::npos)
            << c.chunk;
}

TEST_F(MapLua, ResultsAsTheMapGivesThem) {
    // Only the count is set and no slot is filled, which is enough for GetNpcNum.
    m_oTown.m_byNpcNum = 3;
    // "No such thing" has several forms: nil for a role, 65535 for an NPC id and 255 for an added
    // index. The town returns the GetIZInfo arguments as converted, while the dungeon's override
    // replaces them. The role-selection map answers false to AddRole even for a role it takes.
    const struct {
        const char* expression;
        const char* value;
    } cases[] = {
        {"town:GetType()", "0"},
        {"dungeon:GetType()", "1"},
        {"crm:GetType()", "2"},
        {"simple:GetType()", "3"},
        {"town:GetNpcNum()", "3"},
        {"town:GetNpc(25)", "nil"},
        {"town:GetNpcID(25)", "65535"},
        {"pair(town:GetIZInfo(7, 9))", "7 9"},
        {"pair(town:GetIZInfo(263, -4))", "7 0"},  // cut to a byte, negative to 0
        {"pair(dungeon:GetIZInfo(7, 9))", "3 1"},
        {"town:GetAddIndexByRole(role)", "255"},
        {"town:GetAddIndexByRole(nil)", "255"},
        {"town:GetRoleByTypeB(99)", "nil"},
        {"town:GetDrawPlayerNum()", "50"},
        {"town:LoadAddMapInfo('', 160)", "false"},
        {"town:AddRole(nil)", "false"},
        {"town:DelRole(nil)", "false"},
        {"crm:AddRole(role)", "false"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.value) << c.expression;
    EXPECT_EQ(m_oDungeon.m_byGivenStages, 7);
    EXPECT_EQ(m_oDungeon.m_byGivenBoss, 9);
}

TEST_F(MapLua, TheSettersAndTheStatics) {
    xtest::RunChunk(L, "XMap:SetMapState(238) XMap:SetLogicID(70000, 257) town:ShowGroundEffect(true)"
                       " town:SetDrawPlayerNum(300)");
    EXPECT_EQ(XMap::m_byIZMapState, 238);
    // The id keeps 16 bits, so 70000 becomes 4464; the state keeps 8, so 257 becomes 1.
    EXPECT_EQ(XMap::m_wLogicID, 70000 - 65536);
    EXPECT_EQ(XMap::m_byLogicState, 1);
    // True is stored as 255, not 1.
    EXPECT_EQ(m_oTown.m_byShowMarker, 255);
    EXPECT_EQ(m_oTown.m_byDrawPlayerNum, 44) << "300 cut to a byte";
    EXPECT_EQ(Eval("town:GetDrawPlayerNum()"), "44");
    xtest::RunChunk(L, "XMap:SetMapState(300) town:ShowGroundEffect(false) town:SetDrawPlayerNum(-1)");
    EXPECT_EQ(XMap::m_byIZMapState, 44);
    EXPECT_EQ(m_oTown.m_byShowMarker, 0);
    EXPECT_EQ(m_oTown.m_byDrawPlayerNum, 0) << "negative gives 0";
}

TEST_F(MapLua, RolesGoInAndComeOutAsUserObjects) {
    EXPECT_EQ(Eval("town:AddRole(role)"), "true");
    EXPECT_EQ(m_oRole.m_pMap, &m_oTown);
    EXPECT_EQ(m_oTown.m_pHead, &m_oRole);
    xtest::RunChunk(L, "town:SetControl(role)");
    // SetControl writes two places, the map's own pointer and the joystick's static, and nil has
    // to clear both.
    EXPECT_EQ(m_oTown.m_pCtrlRole, &m_oRole);
    EXPECT_EQ(XJoystick::m_opCtrlRole, &m_oRole);
    xtest::RunChunk(L, "town:SetControl(nil)");
    EXPECT_EQ(m_oTown.m_pCtrlRole, nullptr);
    EXPECT_EQ(XJoystick::m_opCtrlRole, nullptr);
    EXPECT_EQ(Eval("town:DelRole(role)"), "true");
    EXPECT_EQ(m_oTown.m_dwCount, 0u);
    EXPECT_EQ(Eval("town:DelRole(role)"), "false") << "no longer listed";
}

// What a function gives in Lua is what the map gives, for the same converted
// arguments: the same user object for a role, nil for none.
TEST_F(MapLua, LookupsAgreeWithTheMap) {
    m_oRole.m_byTypeA = 1;
    m_oRole.m_byTypeB = 4;
    m_oRole.m_wRoleID = 355;
    ASSERT_TRUE(m_oTown.AddMapObj(&m_oRole));
    // The slot and the count are filled by hand so that index 0 is known to hold this role.
    m_oTown.m_apNpc[0] = &m_oRole;
    m_oTown.m_byNpcNum = 1;
    const struct {
        const char* expression;
        XRole* role;
    } roles[] = {
        {"town:GetNpc(0)", m_oTown.GetNpc(0)},
        {"town:GetNpc(256)", m_oTown.GetNpc(0)},
        {"town:GetNpc(25)", m_oTown.GetNpc(25)},
        {"town:GetRoleByTypeB(4)", m_oTown.GetRoleByTypeB(4)},
        {"town:GetRoleByTypeB(260)", m_oTown.GetRoleByTypeB(4)},
    };
    for (const auto& c : roles) {
        // A null role is pushed as nil, so the empty lookup is compared as nil with nil. For a
        // real role, the equality holds when both sides refer to the same object. The indices wrap
        // to a byte: 256 asks for NPC 0 and 260 for kind 4.
        tolua_pushusertype(L, c.role, "XRole");
        lua_setglobal(L, "expected");
        EXPECT_EQ(Eval(std::string(c.expression) + " == expected"), "true") << c.expression;
    }
    EXPECT_EQ(Eval("town:GetNpcID(256)"), std::to_string(m_oTown.GetNpcID(0)));
    EXPECT_EQ(Eval("town:GetAddIndexByRole(role)"), std::to_string(m_oTown.GetAddIndexByRole(&m_oRole)));
    // Undoes the hand-made entry before the role is taken out, so the slot does not go on pointing
    // to it.
    m_oTown.m_apNpc[0] = nullptr;
    m_oTown.DelMapObj(&m_oRole);
}

}  // namespace
