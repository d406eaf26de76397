#include "engine/script/LuaEngine.h"

#include <tolua++.h>

#include "engine/base/Log.h"
#include "engine/io/LuaPackLoader.h"

namespace eng {
namespace {

// The registry key of the reference table: an address no string key can take.
char s_cRefTableKey;

// Pushes the reference table, making it on first use.
void pushRefTable(lua_State* L) {
    lua_pushlightuserdata(L, &s_cRefTableKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlightuserdata(L, &s_cRefTableKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

LuaEngine::~LuaEngine() { close(); }

LuaEngine* LuaEngine::getInstance() {
    static LuaEngine s_oInstance;
    return &s_oInstance;
}

lua_State* LuaEngine::getLuaState() {
    if (m_pState) return m_pState;
    lua_State* L = luaL_newstate();
    if (!L) {
        log("LuaEngine: cannot make a Lua state");
        return nullptr;
    }
    luaL_openlibs(L);
    installLuaPackLoader(L);
    m_pState = L;
    return m_pState;
}

int LuaEngine::retainFunction(lua_State* L, int index) {
    if (!L || !lua_checkstack(L, 3)) return 0;
    const int absIndex = index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
    pushRefTable(L);
    // References are dense from 1, so the next one is the table's length + 1;
    // `false` stands for a value that calls nothing and keeps the run dense.
    const int ref = int(lua_objlen(L, -1)) + 1;
    if (lua_isfunction(L, absIndex))
        lua_pushvalue(L, absIndex);
    else
        lua_pushboolean(L, 0);
    lua_rawseti(L, -2, ref);
    lua_pop(L, 1);
    return ref;
}

bool LuaEngine::pushFunction(lua_State* L, int ref) {
    if (!L) return false;
    pushRefTable(L);
    lua_rawgeti(L, -1, ref);
    lua_remove(L, -2);
    if (lua_isfunction(L, -1)) return true;
    lua_pop(L, 1);
    lua_pushnil(L);
    return false;
}

void LuaEngine::pushUserObject(lua_State* L, void* object, const char* className) {
    if (!L) return;
    // tolua pushes nothing at all for a class it does not know: nil instead,
    // so that callers can count what they pushed.
    luaL_getmetatable(L, className ? className : "");
    const bool known = lua_istable(L, -1);
    lua_pop(L, 1);
    if (!object || !known) {
        lua_pushnil(L);
        return;
    }
    tolua_pushusertype(L, object, className);
}

void LuaEngine::close() {
    if (!m_pState) return;
    lua_close(m_pState);
    m_pState = nullptr;
}

void LuaEngine::purgeInstance() { getInstance()->close(); }

}  // namespace eng
