#include "XMap/XMapLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaArgs.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XMap/XIZMap.h"

int tolua_XMap_open(lua_State* L) {
    XLuaReg::Class(L, "XMap", "");
    return 0;
}

namespace {

const char* const kIZMap = "XIZMap";

// The dungeon map of a colon call with `numbers` number arguments after it;
// null after the Lua error is raised.
XIZMap* IZSelf(lua_State* L, const char* name, int numbers) {
    XLuaArgs args(L);
    args.Self(kIZMap);
    for (int i = 0; i < numbers; ++i) args.Number();
    if (!args.End()) {
        args.Fail(name);
        return nullptr;
    }
    return XLuaArgs::SelfOf<XIZMap>(L, name);
}

void PushRole(lua_State* L, XRole* role) { tolua_pushusertype(L, role, "XRole"); }

int LoadNextStageRes(lua_State* L) {
    XIZMap* map = IZSelf(L, "LoadNextStageRes", 0);
    if (map) map->LoadNextStageRes();
    return 0;
}

int GetRoleByID(lua_State* L) {
    XIZMap* map = IZSelf(L, "GetRoleByID", 1);
    PushRole(L, map ? map->GetRoleByID(XLuaArgs::Int<uint16_t, uint32_t>(L, 2)) : nullptr);
    return 1;
}

int GetBoss(lua_State* L) {
    XIZMap* map = IZSelf(L, "GetBoss", 0);
    PushRole(L, map ? map->GetBoss() : nullptr);
    return 1;
}

int GetBossId(lua_State* L) {
    XIZMap* map = IZSelf(L, "GetBossId", 0);
    tolua_pushnumber(L, map ? map->GetBossId() : 0xFFFF);
    return 1;
}

int GetIZInfo(lua_State* L) {
    XIZMap* map = IZSelf(L, "GetIZInfo", 2);
    unsigned char stages = XLuaArgs::Int<uint8_t, uint32_t>(L, 2);
    unsigned char boss = XLuaArgs::Int<uint8_t, uint32_t>(L, 3);
    try {
        if (map) map->GetIZInfo(stages, boss);
    } catch (...) {
        X_LOG_CATCH();
    }
    tolua_pushnumber(L, stages);
    tolua_pushnumber(L, boss);
    return 2;
}

}  // namespace

int tolua_XIZMap_open(lua_State* L) {
    XLuaReg::Class(L, kIZMap, "XMap",
                   {{"LoadNextStageRes", LoadNextStageRes},
                    {"GetRoleByID", GetRoleByID},
                    {"GetBoss", GetBoss},
                    {"GetBossId", GetBossId},
                    {"GetIZInfo", GetIZInfo}});
    return 0;
}
