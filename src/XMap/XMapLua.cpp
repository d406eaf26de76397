#include "XMap/XMapLua.h"

#include "XHelper/XLua/XLuaReg.h"

int tolua_XMap_open(lua_State* L) {
    XLuaReg::Class(L, "XMap", "");
    return 0;
}

int tolua_XIZMap_open(lua_State* L) {
    XLuaReg::Class(L, "XIZMap", "XMap");
    return 0;
}
