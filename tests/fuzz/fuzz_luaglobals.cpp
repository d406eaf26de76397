// Arbitrary bytes as the text argument of the script text functions, from Lua:
// no call may raise a Lua error, and the UTF-16 ones read the argument only up
// to its first zero unit or its end, whichever comes first.
#include <cstdint>
#include <cstring>
#include <lua.hpp>
#include <string>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "Game/XLuaGlobals.h"
#include "XHelper/XTable/XEdition.h"

namespace {

using xfuzz::Require;

lua_State* State() {
    static lua_State* s_pState = [] {
        lua_State* L = luaL_newstate();
        XLuaGlobals::Register(L, "fuzz");
        return L;
    }();
    return s_pState;
}

// Calls the global `name` with the input; its one result, or "(none)".
std::string Call(lua_State* L, const char* name, const std::string& input) {
    lua_getglobal(L, name);
    lua_pushlstring(L, input.data(), input.size());
    Require(lua_pcall(L, 1, LUA_MULTRET, 0) == 0);
    std::string result = "(none)";
    if (lua_gettop(L) == 1) {
        size_t len = 0;
        const char* text = lua_tolstring(L, 1, &len);
        result.assign(text, len);
    }
    lua_settop(L, 0);
    return result;
}

// The whole units of `input` before its first zero unit.
size_t UnitsBeforeZero(const std::string& input) {
    size_t i = 0;
    while (i + 1 < input.size() && (input[i] != 0 || input[i + 1] != 0)) i += 2;
    return i / 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    if (size > (1u << 16)) return 0;
    lua_State* L = State();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t units = UnitsBeforeZero(input);

    // The argument itself, cut after its first zero unit or at its last whole unit.
    const std::string same = Call(L, "GB2132ToUniCode", input);
    const size_t expected = units == 0 ? 0 : 2 * units + (2 * units + 2 <= size ? 2 : 0);
    Require(same == input.substr(0, expected));

    Call(L, "UniCodeToGB2312", input);
    Call(L, "UniCodeToUtf8", input);
    Call(L, "Utf8ToUniCode", input);
    Call(L, "Utf8ToGB2312", input);
    Call(L, "GB2312ToUtf8", input);

    const uint16_t edition = g_wChannelNum;
    g_wChannelNum = 0;
    Require(Call(L, "GetUnicodeLenth", input) == std::to_string(size));
    g_wChannelNum = 4;
    const long thai = std::stol(Call(L, "GetUnicodeLenth", input));
    Require(thai >= 0 && size_t(thai) <= units);
    g_wChannelNum = edition;
    return 0;
}
