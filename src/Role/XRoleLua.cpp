#include "Role/XRoleLua.h"

#include "XHelper/XLua/XLuaReg.h"

int tolua_XRole_open(lua_State* L) {
    XLuaReg::Class(L, "XRole", "");
    return 0;
}
