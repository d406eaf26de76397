#pragma once
// Argument reading shared by the plain Lua global functions (the bound classes
// check theirs with XLuaArgs of the binding kit). None of them raises
// a Lua error: a bad count is logged and the caller returns no result.
#include <cstddef>
#include <cstdint>
#include <string>

#include "XBase/XCatch.h"

struct lua_State;

// The signature text the "%s" messages name, as "int ShopBitValue(lua_State*)".
#define X_LUA_SIG(name) "int " #name "(lua_State*)"
// The brackets of those messages, as the system's log has always had them.
#define X_LUA_OPEN "\xB0\xE6"
#define X_LUA_CLOSE "\xB0\xF8"

class XLuaGlobalArgs {
public:
    XLuaGlobalArgs() = delete;

    // true when the call has `count` arguments; otherwise logs `message`
    // (formatted with `signature` when it holds "%s") and gives false.
    static bool Count(lua_State* L, int count, const char* message, const char* signature = "");
    // Logs one of the functions' fixed messages, with `signature` for its "%s".
    static void Log(const char* message, const char* signature);

    // Argument `index` by the number-to-integer rule (truncation; not a number: 0).
    static int32_t Int(lua_State* L, int index);
    // Its low 8 and 16 bits.
    static uint8_t Byte(lua_State* L, int index);
    static uint16_t Word(lua_State* L, int index);

    // Clears `count` bytes, then byte i = t[i] (raw, as a byte) for i = 0 to
    // `used` - 1 from the table at `index`; anything but a table sets nothing.
    static void FillBytes(lua_State* L, int index, uint8_t* bytes, int count, int used);

    // The UTF-16 text of argument `index` as whole 16-bit units up to its first
    // zero unit or the string's end, terminated by one zero unit. A Lua string
    // need not hold a zero unit, nor an even number of bytes.
    static std::u16string Units(lua_State* L, int index);

    // F wrapped for registration: no exception leaves it into Lua.
    template <int (*F)(lua_State*)>
    static int Guard(lua_State* L) {
        try {
            return F(L);
        } catch (...) {
            X_LOG_CATCH();
        }
        return 0;
    }
};
