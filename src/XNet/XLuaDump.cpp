/*
 * Turns a Lua stack into text by appending piece after piece to one static buffer, with `used`
 * carrying the length so far. The next call overwrites the returned text, and the stack's values
 * are left as they are.
 */
#include "XNet/XLuaDump.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "XBase/XCatch.h"
#include "XRender/XDirector.h"

namespace {

char s_szDump[65536];

void Append(size_t& used, const char* text) {
    // The last byte is kept for the zero, so `room` falls to 0 and cannot wrap; text that no
    // longer fits is cut silently.
    const size_t room = sizeof s_szDump - 1 - used;
    const size_t size = std::min(std::strlen(text), room);
    std::memcpy(s_szDump + used, text, size);
    used += size;
    s_szDump[used] = '\0';
}

void AppendValue(lua_State* L, int index, size_t& used) {
    char szNumber[64];
    switch (lua_type(L, index)) {
        case LUA_TNUMBER:
            // Six significant digits: 1234567 shows as 1.23457e+06. lua_tostring here would turn
            // the slot itself into a string.
            std::snprintf(szNumber, sizeof szNumber, "%g", double(lua_tonumber(L, index)));
            Append(used, szNumber);
            break;
        case LUA_TSTRING: Append(used, lua_tostring(L, index)); break;
        case LUA_TBOOLEAN: Append(used, lua_toboolean(L, index) ? "TRUE" : "FALSE"); break;
        default: Append(used, "Unknow"); break;
    }
}

}  // namespace

const char* LuaDump(lua_State* L) {
    try {
        s_szDump[0] = '\0';
        if (!L) return s_szDump;
        size_t used = 0;
        char szLine[96];
        const int top = lua_gettop(L);
        std::snprintf(szLine, sizeof szLine, "[LuaDump][Top:%d]", top);
        Append(used, szLine);
        for (int i = 1; i <= top; ++i) {
            std::snprintf(szLine, sizeof szLine, "[%s]", lua_typename(L, lua_type(L, i)));
            Append(used, szLine);
            AppendValue(L, i, used);
            Append(used, "\n");
        }
        Append(used, "\n");
        XDirector::DebugLog("%s", s_szDump);
    } catch (...) {
        X_LOG_CATCH();
    }
    return s_szDump;
}
