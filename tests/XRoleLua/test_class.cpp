// The registration of the role class: its functions, the name plate class
// whose base and methods come from the UI, the statics on the class table,
// no collector, and the binding kit's errors for wrong, missing and extra
// arguments.
#include <algorithm>
#include <vector>

#include "RoleLuaStage.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/XUILua.h"

namespace {

// The helpers below work directly on the Lua stack and empty it before they return, so a test can
// mix them with its own stack calls as long as it keeps nothing there across a helper.
class RoleClass : public xtest::RoleLuaStage {
protected:
    // The function names of a global class table (metamethods and tolua++'s
    // own dotted keys left out), sorted.
    std::vector<std::string> Functions(const char* cls) {
        std::vector<std::string> names;
        lua_getglobal(L, cls);
        // lua_next takes the key from the top and pushes the next key with its value. The step of
        // the loop drops the value and leaves the key, also after a continue; dropping both would
        // break the walk.
        for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1)) {
            // The key's type is tested before lua_tostring, which turns a number key into a string
            // in place and would confuse lua_next.
            if (lua_type(L, -2) != LUA_TSTRING || !lua_isfunction(L, -1)) continue;
            const std::string name = lua_tostring(L, -2);
            if (name.rfind("__", 0) != 0 && name[0] != '.') names.push_back(name);
        }
        lua_settop(L, 0);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Whether an object pushed as a name plate passes a check for `type`.
    bool PlateIs(const char* type) {
        // The address of a local is enough: the check looks at the type attached to the value and
        // does not read the object.
        int plate = 0;
        tolua_pushusertype(L, &plate, "XHeadEffect");
        tolua_Error err = {};
        // tolua++ accepts an object for a base of its type as well, so this tells whether the base
        // has been registered.
        const bool is = tolua_isusertype(L, lua_gettop(L), type, 0, &err) != 0;
        lua_settop(L, 0);
        return is;
    }

    // Whether `role` is handed out by the role pool.
    static bool InUse(XRole* role) {
        bool found = false;
        // Compares addresses and does not look into the role, so it may also be asked about one
        // that has been given back.
        XRole::ForEachInUse([&](XRole* taken) { found = found || taken == role; });
        return found;
    }
};

TEST_F(RoleClass, TheClassHoldsTheFunctionsOfItsListAndNoOther) {
    std::vector<std::string> list = {
        "Create", "Release", "Cleanup", "SetAITarget", "MoveTo", "SetPosition", "SetCamp", "Wait", "LoadAction",
        "SetRoleID", "GetRoleId", "SetTypeA", "SetTypeB", "SetTypeC", "GetTypeA", "GetTypeB", "GetTypeC",
        "GetPosX", "GetPosY", "GetCDTimer", "SetLevel", "GetLevel", "SetHp", "GetHp", "SetMaxHp", "GetMaxHp",
        "SetMp", "GetMp", "SetMaxMp", "GetMaxMp", "SetAttPhy", "GetAttPhy", "SetDefPhy", "GetDefPhy",
        "SetAttSkl", "GetAttSkl", "SetDefSkl", "GetDefSkl", "SetCritRate", "GetCritRate",
        "SetCritRateCoefficient", "GetCritRateCoefficient", "SetCritRateMax", "GetCritRateMax",
        "SetCritRateMin", "GetCritRateMin", "SetCriMul", "GetCriMul", "SetCritLvl", "GetCritLvl", "SetSkillLvl",
        "GetSkillLvl", "SetReMp", "GetReMp", "GetSP", "SetSP", "GetMaxSP", "SetMaxSP", "SetRoleName",
        "SetRoleNameByUnicode", "SetEffectId", "GetRoleHeadEffect", "GetRoleName", "GetIZFinishTick",
        "GetComboMaxNum", "SetComboTimer", "Revive", "OnLevelUp", "GetSKillPosByDir", "setSKillPosByDir",
        "UsePlayerAI", "ResetPAI", "SetRoleElf", "UseSklAfterRunTo", "ChangeAct", "SetFlipX", "Dead", "Disappear",
        "OnHurt", "AIEnabled", "SetDeadAlphaOffSet", "SetAI", "GetAIID", "SetElemType", "SetElemVal",
        "SetSpdScale", "GetSpdScale", "SetRoleScale", "SetFightNum", "GetFightNum", "DelRoleEquipEffect",
        "SetEquipEffectId", "EquipRide", "TakeOffRide", "ChangeRideForm", "SetRoleEffect", "SetPetFramePer",
        "SetEnableSee", "SetBornActID", "PlayBornSkill", "SetReviveCount", "GetReviveCount"};
    // Both sides are sorted, so the order of the list is free. A function added to or dropped from
    // the binding fails the test until the list follows. The spelling counts too, odd capitals
    // included, as scripts call these names.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(Functions("XRole"), list);
    // The plate has no methods yet, because the UI binding has not been opened in this state.
    EXPECT_TRUE(Functions("XHeadEffect").empty());
    EXPECT_EQ(Bytes("type(rawget(XRole, '.collector'))"), "nil") << "Lua never frees a role";
}

TEST_F(RoleClass, TheModuleLoaderNameOpensTheSameClass) {
    // A bare state without the stage's setup, so luaopen_XRole has to register what the class
    // needs by itself.
    lua_State* fresh = luaL_newstate();
    luaL_openlibs(fresh);
    luaopen_XRole(fresh);
    EXPECT_EQ(luaL_dostring(fresh, "assert(XRole.SetHp and XRole.GetReviveCount and XHeadEffect)"), 0)
        << lua_tostring(fresh, -1);
    // Closed last, because the failure text above is read from this state's stack.
    lua_close(fresh);
}

// Either order of the two bindings, and opening the role class again, leaves
// the name plate its base and the methods the UI gives it.
TEST_F(RoleClass, TheNamePlateKeepsTheBaseAndMethodsTheUIGivesIt) {
    // The stage has the role class open and the UI not, so the plate has no base at first. Opening
    // the UI and then the role class again covers both orders.
    EXPECT_FALSE(PlateIs("XBaseWindow"));
    tolua_XUI_Open(L);
    tolua_XRole_open(L);
    EXPECT_TRUE(PlateIs("XBaseWindow"));
    std::vector<std::string> methods{"Create",        "ToBaseWindow", "ToLabel",       "SetSize",
                                             "setRoleName",   "setRoleGuild", "setGuildColor", "SetRoleNameByUnicode",
                                             "setNameColor",  "setVipResPath", "setVipLevel",  "setVipColor",
                                             "setTitle",      "setPKTitle",   "ClearPKTitle"};
    std::sort(methods.begin(), methods.end());
    EXPECT_EQ(Functions("XHeadEffect"), methods);
    int plate = 0;
    // The value serves for looking up methods, none of which is called, so the int behind it is
    // not used as a plate.
    tolua_pushusertype(L, &plate, "XHeadEffect");
    lua_setglobal(L, "plate");
    // IsTouchEnable is not in the plate's own list above; it is found through the base.
    EXPECT_EQ(Bytes("type(plate.IsTouchEnable)"), "function") << "inherited from the window";
    EXPECT_EQ(Bytes("type(plate.setTitle)"), "function");
    EXPECT_EQ(Bytes("type(XRole.SetHp)"), "function");
}

TEST_F(RoleClass, CreateHandsOutAPooledRoleThatTheCollectorLeavesAlone) {
    RunLua("made = XRole:Create()");
    lua_getglobal(L, "made");
    // The raw pointer is kept because the next step drops Lua's reference, and the pool is then
    // asked about this address.
    XRole* made = static_cast<XRole*>(tolua_tousertype(L, -1, nullptr));
    lua_settop(L, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Bytes("tolua.type(made)"), "XRole");
    RunLua("made = nil collectgarbage('collect')");
    EXPECT_TRUE(InUse(made));
    // The global was set to nil for the collection, so the role is handed to Lua again to be
    // cleaned up.
    Give("made", made);
    RunLua("made:Cleanup()");
    EXPECT_FALSE(InUse(made)) << "Cleanup gives it back";
}

TEST_F(RoleClass, WrongMissingAndExtraArgumentsRaiseTheKitsErrors) {
    struct Case {
        const char* chunk;
        const char* text;
    };
    // Self counts as argument 1, which makes the 'x' argument 2. A nil self passes the type check
    // and is caught afterwards as an invalid 'self', whereas the class table in its place already
    // fails the type check.
    const Case cases[] = {
        {"role:SetHp('x')", "error in function 'SetHp'.\n     argument #2 is 'string'; 'number' expected."},
        {"XRole.SetHp(nil, 5)", "invalid 'self' in function 'SetHp'"},
        {"XRole.GetHp(nil)", "invalid 'self' in function 'GetHp'"},
        {"role:SetHp(5, 6)", "error in function 'SetHp'."},
        {"role:SetHp()", "error in function 'SetHp'."},
        {"role:SetHp(nil)", "error in function 'SetHp'."},
        {"XRole:SetHp(5)", "error in function 'SetHp'."},
        {"role:GetHp(1)", "error in function 'GetHp'."},
        {"role:Wait(1)", "error in function 'Wait'."},
        {"role:Wait(true, false)", "error in function 'Wait'."},
        {"role:SetAI(3, 1)", "error in function 'SetAI'."},
        {"role:MoveTo(1, 2)", "error in function 'MoveTo'."},
        {"role:EquipRide(1, 2, 3, 4)", "error in function 'EquipRide'."},
        {"role:SetAITarget(3)", "error in function 'SetAITarget'."},
        {"role:OnHurt(other)", "error in function 'OnHurt'."},
        {"role:SetRoleNameByUnicode({})", "error in function 'SetRoleNameByUnicode'."},
        {"role:SetFlipX(1)", "error in function 'SetFlipX'."},
        {"role:GetSKillPosByDir(1)", "error in function 'GetSKillPosByDir'."},
        {"XRole:Create(1)", "error in function 'Create'."},
        {"XRole:SetDeadAlphaOffSet()", "error in function 'SetDeadAlphaOffSet'."},
    };
    // Both values are 50, so a SetHp(5) that got through would show as 5 in the check below.
    m_rRole.m_dwMaxHP = m_rRole.m_dwHP = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        // The text is searched for within the message, so whatever Lua puts around it does not
        // matter.
        EXPECT_NE(LuaError(c.chunk).find(c.text), std::string::npos);
    }
    EXPECT_EQ(m_rRole.m_dwHP, 50u) << "a refused call changes nothing";
    EXPECT_EQ(XRole::m_byDeadAlphaOffSet, 4);
    EXPECT_EQ(Number("role:GetHp()"), 50) << "the state goes on after the errors";
}

// Statics are called on the class table; a nil role, a nil target and a
// number in a string are what tolua++ lets through.
TEST_F(RoleClass, TheStaticsLiveOnTheClassTableAndNilOrNumericStringsPass) {
    // The offset is kept in a byte: 300 - 256 = 44.
    RunLua("XRole:setSKillPosByDir(3, 6) XRole:SetDeadAlphaOffSet(300)");
    EXPECT_EQ(XRole::m_obySkillUse[3], 6);
    EXPECT_EQ(XRole::m_byDeadAlphaOffSet, 44);
    EXPECT_EQ(Number("XRole:GetSKillPosByDir(3)"), 6);
    // The string '12' is taken as the number 12, and nil is accepted where a role or a string is
    // expected.
    RunLua("role:SetLevel('12') role:SetAITarget(nil) role:SetRoleName(nil)");
    EXPECT_EQ(m_rRole.m_byLevel, 12);
    EXPECT_FALSE(Boolean("role:OnHurt(nil)")) << "no effect: no hit";
}

}  // namespace
