/*
 * Puts the map and its instance dungeon variant within reach of Lua scripts. Each script function
 * hands its name, its argument kinds and a lambda to one of three wrappers, which pass them on to
 * XLuaMethod; the lambda reads its arguments, calls the map or touches a field, and gives the
 * number of results it pushed. The map or class table takes stack index 1, so a function's own
 * arguments start at 2. The two open functions then register these functions under the class names
 * the wrappers use.
 */
#include "XMap/XMapLua.h"

#include "Role/XRole.h"
#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaArgs.h"
#include "XHelper/XLua/XLuaMethod.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XMap/XIZMap.h"
#include "XMap/XMap.h"

namespace {

const char* const kMap = "XMap";
const char* const kRole = "XRole";

// A method's work on its map: it pushes its results and gives their count,
// or gives nothing. Argument kinds after the map: 'n' number, 'b' boolean,
// 's' string, 'u' role.
template <typename Body>
int Method(lua_State* L, const char* name, const char* kinds, Body body) {
    return XLuaMethod::Call<XMap>(L, kMap, name, kinds, kRole, body);
}

// A static: called on the class table, never on a map.
template <typename Body>
int Static(lua_State* L, const char* name, const char* kinds, Body body) {
    // The class table fills index 1 as a map would, so these bodies also read from index 2. They
    // get no map and may touch only static members.
    return XLuaMethod::Static(L, kMap, name, kinds, kRole, body);
}

// Script numbers as the parameter's unsigned width.
template <typename Field>
Field U(lua_State* L, int index) {
    // The caller picks Field to match what the map takes: uint8_t for indexes, masks and counts,
    // uint16_t for ids.
    return XLuaArgs::Int<Field, uint32_t>(L, index);
}

XRole* RoleAt(lua_State* L, int index) { return XLuaArgs::Object<XRole>(L, index); }

// Every Push gives 1, so a body can return it directly as its result count. Numbers must be cast
// to lua_Number first: an integer converts equally well to bool and to lua_Number, and the call
// would be ambiguous. A const XRole* would quietly pick the bool overload.
int Push(lua_State* L, XRole* role) {
    tolua_pushusertype(L, role, kRole);  // nil for none
    return 1;
}
int Push(lua_State* L, bool value) {
    tolua_pushboolean(L, value ? 1 : 0);
    return 1;
}
int Push(lua_State* L, lua_Number value) {
    tolua_pushnumber(L, value);
    return 1;
}

int AddRole(lua_State* L) {
    return Method(L, "AddRole", "u", [](XMap& m, lua_State* S) { return Push(S, m.AddRole(RoleAt(S, 2))); });
}
int DelRole(lua_State* L) {
    return Method(L, "DelRole", "u", [](XMap& m, lua_State* S) { return Push(S, m.DelRole(RoleAt(S, 2))); });
}
int SetControl(lua_State* L) {
    // SetControl gives no value, so the lambda pushes nothing and returns void.
    return Method(L, "SetControl", "u", [](XMap& m, lua_State* S) { m.SetControl(RoleAt(S, 2)); });
}
int GetType(lua_State* L) {
    return Method(L, "GetType", "", [](XMap& m, lua_State* S) { return Push(S, lua_Number(m.GetType())); });
}
int GetNpcNum(lua_State* L) {
    // Extra NPCs are counted too, as the last entries: with 7 NPCs of which 2 are extra, this
    // gives 7 and the extra ones sit at indexes 5 and 6.
    return Method(L, "GetNpcNum", "", [](XMap& m, lua_State* S) { return Push(S, lua_Number(m.m_byNpcNum)); });
}
int GetNpc(lua_State* L) {
    return Method(L, "GetNpc", "n", [](XMap& m, lua_State* S) { return Push(S, m.GetNpc(U<uint8_t>(S, 2))); });
}
int MoveToNpc(lua_State* L) {
    return Method(L, "MoveToNpc", "u", [](XMap& m, lua_State* S) { m.MoveToNpc(RoleAt(S, 2)); });
}
int GetNpcID(lua_State* L) {
    return Method(L, "GetNpcID", "n",
                  [](XMap& m, lua_State* S) { return Push(S, lua_Number(m.GetNpcID(U<uint8_t>(S, 2)))); });
}
int MoveToNpcId(lua_State* L) {
    return Method(L, "MoveToNpcId", "n", [](XMap& m, lua_State* S) { m.MoveToNpcId(U<uint16_t>(S, 2)); });
}
int ShowGroundEffect(lua_State* L) {
    return Method(L, "ShowGroundEffect", "b", [](XMap& m, lua_State* S) {
        // Only the flag changes; the marker effect is neither made nor moved here.
        m.m_byShowMarker = XLuaArgs::Bool(S, 2) ? 255 : 0;
    });
}
int SetMapState(lua_State* L) {
    // The state is shared by every map and outlives each of them, so a script that sets it must
    // also set it back.
    return Static(L, "SetMapState", "n", [](lua_State* S) { XMap::m_byIZMapState = U<uint8_t>(S, 2); });
}
int LoadAddMapInfo(lua_State* L) {
    return Method(L, "LoadAddMapInfo", "sn", [](XMap& m, lua_State* S) {
        // The mask's highest bit stands for row 0: 0xA0 picks rows 0 and 2, and its 8 bits cover
        // the ADD_NPC_ROWS rows.
        return Push(S, m.LoadAddMapInfo(XLuaArgs::Str(S, 2), U<uint8_t>(S, 3)));
    });
}
int ReleaseAddMapInfo(lua_State* L) {
    return Method(L, "ReleaseAddMapInfo", "", [](XMap& m, lua_State*) { m.ReleaseAddMapInfo(); });
}
int RemoveAddNPCByIndex(lua_State* L) {
    return Method(L, "RemoveAddNPCByIndex", "n", [](XMap& m, lua_State* S) {
        // Despite the function's name the number is handed on as a row mask, not as an index: 0x40
        // means row 1.
        m.RemoveAddNPCByIndex(U<uint8_t>(S, 2));
    });
}
int GetAddIndexByRole(lua_State* L) {
    // A role that is no extra NPC gives the number 255, not nil, so scripts must compare with 255.
    return Method(L, "GetAddIndexByRole", "u",
                  [](XMap& m, lua_State* S) { return Push(S, lua_Number(m.GetAddIndexByRole(RoleAt(S, 2)))); });
}
int SetDrawPlayerNum(lua_State* L) {
    // Written straight to the field; the limit stays 50 until a script changes it, and each map
    // has its own.
    return Method(L, "SetDrawPlayerNum", "n", [](XMap& m, lua_State* S) { m.m_byDrawPlayerNum = U<uint8_t>(S, 2); });
}
int GetDrawPlayerNum(lua_State* L) {
    return Method(L, "GetDrawPlayerNum", "",
                  [](XMap& m, lua_State* S) { return Push(S, lua_Number(m.m_byDrawPlayerNum)); });
}
int EnableSeeAddNpc(lua_State* L) {
    // Takes a number where ShowGroundEffect takes a boolean.
    return Method(L, "EnableSeeAddNpc", "n", [](XMap& m, lua_State* S) { m.EnableSeeAddNpc(U<uint8_t>(S, 2)); });
}
int GetRoleByTypeB(lua_State* L) {
    return Method(L, "GetRoleByTypeB", "n",
                  [](XMap& m, lua_State* S) { return Push(S, m.GetRoleByTypeB(U<uint8_t>(S, 2))); });
}
// The two values go in and come back as the map leaves them.
int GetIZInfo(lua_State* L) {
    // A town leaves both values alone, so a script passing 3 and 0 gets 3 and 0 back; a dungeon
    // overwrites them.
    return Method(L, "GetIZInfo", "nn", [](XMap& m, lua_State* S) {
        unsigned char stages = U<uint8_t>(S, 2);
        unsigned char boss = U<uint8_t>(S, 3);
        m.GetIZInfo(stages, boss);
        Push(S, lua_Number(stages));
        // Counts the stages pushed just before plus this one: two results, stages first.
        return 1 + Push(S, lua_Number(boss));
    });
}
int SetLogicID(lua_State* L) {
    return Static(L, "SetLogicID", "nn", [](lua_State* S) {
        // Both values are static, so they hold for every map and stay set across map changes.
        XMap::m_wLogicID = U<uint16_t>(S, 2);
        XMap::m_byLogicState = U<uint8_t>(S, 3);
    });
}

}  // namespace

// Exceptions end here and are logged, so none unwinds through the calling Lua code. The result is
// 0 either way, and the caller can't tell a failed registration from a good one.
int tolua_XMap_open(lua_State* L) {
    try {
        tolua_usertype(L, kRole);  // the roles the functions take and give
        XLuaReg::Class(L, kMap, "",
                       {{"AddRole", AddRole},
                        {"DelRole", DelRole},
                        {"SetControl", SetControl},
                        {"GetType", GetType},
                        {"GetNpcNum", GetNpcNum},
                        {"GetNpc", GetNpc},
                        {"MoveToNpc", MoveToNpc},
                        {"GetNpcID", GetNpcID},
                        {"MoveToNpcId", MoveToNpcId},
                        {"ShowGroundEffect", ShowGroundEffect},
                        {"SetMapState", SetMapState},
                        {"LoadAddMapInfo", LoadAddMapInfo},
                        {"ReleaseAddMapInfo", ReleaseAddMapInfo},
                        {"RemoveAddNPCByIndex", RemoveAddNPCByIndex},
                        {"GetAddIndexByRole", GetAddIndexByRole},
                        {"SetDrawPlayerNum", SetDrawPlayerNum},
                        {"GetDrawPlayerNum", GetDrawPlayerNum},
                        {"EnableSeeAddNpc", EnableSeeAddNpc},
                        {"GetRoleByTypeB", GetRoleByTypeB},
                        {"GetIZInfo", GetIZInfo},
                        {"SetLogicID", SetLogicID}});
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// The name follows Lua's luaopen_ convention for modules. It opens the XMap class alone; XIZMap
// needs its own open call.
int luaopen_XMap(lua_State* L) { return tolua_XMap_open(L); }

namespace {

const char* const kIZMap = "XIZMap";

// A method of the instance dungeon map, as Method is for every map.
template <typename Body>
int IZMethod(lua_State* L, const char* name, const char* kinds, Body body) {
    // Checking against kIZMap gives the body an XIZMap, whose stage and boss functions XMap lacks.
    return XLuaMethod::Call<XIZMap>(L, kIZMap, name, kinds, kRole, body);
}

int LoadNextStageRes(lua_State* L) {
    return IZMethod(L, "LoadNextStageRes", "", [](XIZMap& m, lua_State*) { m.LoadNextStageRes(); });
}
int GetRoleByID(lua_State* L) {
    return IZMethod(L, "GetRoleByID", "n",
                    [](XIZMap& m, lua_State* S) { return Push(S, m.GetRoleByID(U<uint16_t>(S, 2))); });
}
int GetBoss(lua_State* L) {
    return IZMethod(L, "GetBoss", "", [](XIZMap& m, lua_State* S) { return Push(S, m.GetBoss()); });
}
int GetBossId(lua_State* L) {
    return IZMethod(L, "GetBossId", "", [](XIZMap& m, lua_State* S) { return Push(S, lua_Number(m.GetBossId())); });
}

}  // namespace

// The dungeon answers GetIZInfo through the map's own function: the call is
// virtual, so the dungeon gives its stage count and boss flag.
int tolua_XIZMap_open(lua_State* L) {
    try {
        // Naming kMap as the base lets a dungeon use the functions registered for XMap without
        // listing them again. GetRoleByID and GetBoss push roles as kRole, a type registered in
        // tolua_XMap_open and not here.
        XLuaReg::Class(L, kIZMap, kMap,
                       {{"LoadNextStageRes", LoadNextStageRes},
                        {"GetRoleByID", GetRoleByID},
                        {"GetBoss", GetBoss},
                        {"GetBossId", GetBossId},
                        {"GetIZInfo", GetIZInfo}});
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}
