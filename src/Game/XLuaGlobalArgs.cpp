/*
 * Reads the arguments of Lua calls for the global functions: the count is tested against the stack
 * top, and integers are cut from Lua numbers. Byte and Word pass through a 32-bit integer first,
 * so -1 becomes 255 or 65535. FillBytes applies the Byte rule to the table elements it reads.
 */
#include "Game/XLuaGlobalArgs.h"

#include <cstring>
#include <lua.hpp>

#include "XBase/XCatch.h"
#include "XBase/XDebugLog.h"
#include "XBase/XNumCast.h"

bool XLuaGlobalArgs::Count(lua_State* L, int count, const char* message, const char* signature) {
    if (lua_gettop(L) == count) return true;
    Log(message, signature);
    return false;
}

// The messages are the fixed texts of this folder, each with at most one "%s".
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void XLuaGlobalArgs::Log(const char* message, const char* signature) {
    try {
        XDebugLog::Log(message, signature);
    } catch (...) {
        X_LOG_CATCH();
    }
}
#pragma GCC diagnostic pop

int32_t XLuaGlobalArgs::Int(lua_State* L, int index) { return XNumCast<int32_t>(lua_tonumber(L, index)); }

uint8_t XLuaGlobalArgs::Byte(lua_State* L, int index) { return XNumCast<uint8_t, int32_t>(lua_tonumber(L, index)); }

uint16_t XLuaGlobalArgs::Word(lua_State* L, int index) { return XNumCast<uint16_t, int32_t>(lua_tonumber(L, index)); }

// Clearing comes before the table test, so a non-table still leaves the buffer zeroed. A missing
// key reads as nil, hence 0, and the loop's second bound keeps writes inside `count`.
void XLuaGlobalArgs::FillBytes(lua_State* L, int index, uint8_t* bytes, int count, int used) {
    std::memset(bytes, 0, size_t(count));
    if (!lua_istable(L, index) || !lua_checkstack(L, 1)) return;
    for (int i = 0; i < used && i < count; ++i) {
        lua_rawgeti(L, index, i);
        bytes[i] = Byte(L, -1);
        lua_pop(L, 1);
    }
}

std::u16string XLuaGlobalArgs::Units(lua_State* L, int index) {
    size_t len = 0;
    const char* text = lua_isstring(L, index) ? lua_tolstring(L, index, &len) : nullptr;
    std::u16string units;
    // Five bytes give two units; the odd last byte is dropped.
    for (size_t i = 0; text && i + 1 < len; i += 2) {
        char16_t unit = 0;
        // Copied because the string's bytes need not be aligned for char16_t.
        std::memcpy(&unit, text + i, 2);
        if (unit == 0) break;
        units.push_back(unit);
    }
    return units;
}
