#include "engine/io/LuaPackLoader.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/XPFFileApi.h"

// Lua raises its errors with longjmp: nothing below keeps an object with a
// destructor alive across a Lua call.

namespace eng {
namespace {

// Pushes the next template of a ';'-separated search path and returns where the
// rest begins; NULL when no template is left. Empty templates are skipped.
const char* pushNextTemplate(lua_State* L, const char* path) {
    while (*path == ';') ++path;
    if (*path == '\0') return nullptr;
    const char* end = std::strchr(path, ';');
    if (!end) end = path + std::strlen(path);
    lua_pushlstring(L, path, size_t(end - path));
    return end;
}

// Leaves on the stack the name of the module's file (the candidate, else its
// full path) and returns it, or NULL with the search message on the stack.
const char* findModuleFile(lua_State* L, const char* name) {
    lua_getfield(L, lua_upvalueindex(1), "path");
    const char* path = lua_tostring(L, -1);
    if (!path) luaL_error(L, "'package.path' must be a string");
    lua_pushliteral(L, "");  // the search message
    while ((path = pushNextTemplate(L, path)) != nullptr) {
        const char* candidate = luaL_gsub(L, lua_tostring(L, -1), "?", name);
        lua_remove(L, -2);  // the template
        lua_pushstring(L, GetRealPath(candidate));
        const char* fullPath = lua_tostring(L, -1);
        const char* found = IsFileExist(candidate) ? candidate : IsFileExist(fullPath) ? fullPath : nullptr;
        if (found) {
            lua_pushstring(L, found);
            return lua_tostring(L, -1);
        }
        lua_pushfstring(L, "\n\tno file '%s'", fullPath);
        lua_remove(L, -2);  // the full path
        lua_remove(L, -2);  // the candidate
        lua_concat(L, 2);
    }
    return nullptr;
}

// Compiles the module's file from its text; leaves the chunk or a message.
void loadModuleFile(lua_State* L, const char* file) {
    lua_pushfstring(L, "@%s", file);
    const char* chunkName = lua_tostring(L, -1);
    XPFFileData text = OpenXPFFile(file);
    if (!text.data) {
        lua_pushfstring(L, "\n\tno data in file '%s'", file);
        return;
    }
    int status = luaL_loadbuffer(L, reinterpret_cast<const char*>(text.data), text.size, chunkName);
    CloseXPFFile(text.data);
    if (status != 0)
        luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", lua_tostring(L, 1), file,
                   lua_tostring(L, -1));
}

// `require` hands searchers the module name as a C string, cut at any NUL.
int searchPacks(lua_State* L) {
    const char* name = luaL_gsub(L, luaL_checkstring(L, 1), ".", "/");
    const char* file = findModuleFile(L, name);
    if (file) loadModuleFile(L, file);
    return 1;
}

}  // namespace

bool installLuaPackLoader(lua_State* L) {
    int top = lua_gettop(L);
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) lua_getfield(L, -1, "loaders");
    if (!lua_istable(L, -1)) {
        log("installLuaPackLoader: the Lua state has no package.loaders");
        lua_settop(L, top);
        return false;
    }
    int count = int(lua_objlen(L, -1));
    int slot = count >= 1 ? 2 : 1;  // right behind the preload searcher
    for (int i = count; i >= slot; --i) {
        lua_rawgeti(L, -1, i);
        lua_rawseti(L, -2, i + 1);
    }
    lua_pushvalue(L, -2);
    lua_pushcclosure(L, searchPacks, 1);
    lua_rawseti(L, -2, slot);
    lua_pop(L, 2);
    return true;
}

}  // namespace eng
