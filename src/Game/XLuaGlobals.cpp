/*
 * Gives a Lua state its constants and its table of C functions, and implements the arithmetic,
 * debug and version functions among them. Table entries are registered through
 * XLuaGlobalArgs::Guard, so a C++ exception ends as a logged call without results instead of
 * crossing Lua's own frames. The debug switches write globals and static members, so their effect
 * outlasts the call and does not belong to one Lua state.
 */
#include "Game/XLuaGlobals.h"

#include <climits>
#include <lua.hpp>

#include "Game/XLuaGlobalArgs.h"
#include "Game/XLuaSdkFuncs.h"
#include "Game/XLuaStoreFuncs.h"
#include "Game/XLuaTextFuncs.h"
#include "XBase/XCatch.h"
#include "XBase/XDebugLog.h"
#include "XBase/XScreenGlobals.h"
#include "XHelper/XTable/XEdition.h"
#include "XNet/XOffLine.h"
#include "XRender/XDirector.h"
#include "XRender/XLoader/XImage.h"
#include "XRender/XScrSprite.h"
#include "XUI/XShowUILine.h"
#include "engine/base/Log.h"
#include "platform/Random.h"

namespace {

struct XGlobalFunc {
    const char* m_szName;
    lua_CFunction m_pFunc;
};

// The method's own name becomes the script's name for it, so renaming a method here renames the
// global that scripts call.
#define X_FUNC(cls, name) {#name, &XLuaGlobalArgs::Guard<&cls::name>}

// The registration order the scripts have always seen.
const XGlobalFunc s_astFuncs[] = {
    X_FUNC(XLuaGlobals, NewName),
    X_FUNC(XLuaTextFuncs, Utf8ToGB2312),
    X_FUNC(XLuaTextFuncs, GB2312ToUtf8),
    X_FUNC(XLuaTextFuncs, GB2132ToUniCode),
    X_FUNC(XLuaTextFuncs, UniCodeToGB2312),
    X_FUNC(XLuaTextFuncs, Utf8ToUniCode),
    X_FUNC(XLuaTextFuncs, UniCodeToUtf8),
    X_FUNC(XLuaGlobals, DivideExactly),
    X_FUNC(XLuaGlobals, GetRandomWithNum),
    X_FUNC(XLuaGlobals, DebugInfo),
    X_FUNC(XLuaStoreFuncs, SetIZStateBits),
    X_FUNC(XLuaStoreFuncs, SetIZStateValue),
    X_FUNC(XLuaStoreFuncs, MarkIZStateBit),
    X_FUNC(XLuaStoreFuncs, IZStateBitValue),
    X_FUNC(XLuaStoreFuncs, SetIZChapterStateBits),
    X_FUNC(XLuaStoreFuncs, SetIZChapterValue),
    X_FUNC(XLuaStoreFuncs, IZChapterBitValue),
    X_FUNC(XLuaStoreFuncs, MarkIZChapterValue),
    X_FUNC(XLuaStoreFuncs, SetShopBits),
    X_FUNC(XLuaStoreFuncs, MarkShopBit),
    X_FUNC(XLuaStoreFuncs, ShopBitValue),
    X_FUNC(XLuaStoreFuncs, SetGuildState),
    X_FUNC(XLuaStoreFuncs, MarkGuild),
    X_FUNC(XLuaStoreFuncs, GuildValue),
    X_FUNC(XLuaStoreFuncs, ClearGuild),
    X_FUNC(XLuaStoreFuncs, SetGuildMax),
    X_FUNC(XLuaSdkFuncs, SureExitGame),
    X_FUNC(XLuaGlobals, OpenBloom),
    X_FUNC(XLuaGlobals, XLog),
    X_FUNC(XLuaGlobals, ShowUILine),
    X_FUNC(XLuaSdkFuncs, SendCharge),
    X_FUNC(XLuaSdkFuncs, GetSeverListInfo),
    X_FUNC(XLuaGlobals, IsOffLine),
    X_FUNC(XLuaTextFuncs, GetUnicodeLenth),
    X_FUNC(XLuaGlobals, ChangeRGBState),
    X_FUNC(XLuaSdkFuncs, StartSDK),
    X_FUNC(XLuaSdkFuncs, SetImageView),
    X_FUNC(XLuaGlobals, GetResVersion),
    X_FUNC(XLuaSdkFuncs, PlayCaricatureVideo),
};

#undef X_FUNC

void SetGlobalNumber(lua_State* L, const char* name, lua_Integer value) {
    lua_pushinteger(L, value);
    lua_setglobal(L, name);
}

// 0 becomes 255 and anything else 0.
uint8_t Toggled(uint8_t value) { return value ? 0 : 255; }

}  // namespace

int XLuaGlobals::Register(lua_State* L, const char* szDevice) {
    try {
        // Two slots are enough for the whole function, since each pushed value is popped by the
        // set-global call that follows it.
        if (!L || !lua_checkstack(L, 2)) return 0;
        SetGlobalNumber(L, "SCR_W", SCR_W);
        SetGlobalNumber(L, "SCR_H", SCR_H);
        SetGlobalNumber(L, "FPS", 30);
        lua_pushstring(L, szDevice ? szDevice : "");
        lua_setglobal(L, "Device");
        for (const XGlobalFunc& func : s_astFuncs) lua_register(L, func.m_szName, func.m_pFunc);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XLuaGlobals::NewName(lua_State*) { return 0; }

// Divides as C++ does, toward zero: -7 by 2 gives -3. A zero divisor gives 0 instead of undefined
// behaviour. For -1 the negation is done unsigned, where wrapping is defined, so INT_MIN comes
// back as INT_MIN.
int XLuaGlobals::DivideExactly(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 2, "[DivideExactly] lua param must be 2 !")) return 0;
    const int32_t a = XLuaGlobalArgs::Int(L, 1);
    const int32_t b = XLuaGlobalArgs::Int(L, 2);
    // INT_MIN / -1 does not fit; its nearest sane result is INT_MIN.
    const int32_t q = b == 0 ? 0 : (b == -1 ? int32_t(0u - uint32_t(a)) : a / b);
    lua_pushinteger(L, q);
    return 1;
}

// Zero is tested before the remainder is taken, because % 0 is undefined; it gives 0. With n = 10
// the result stays below 10.
int XLuaGlobals::GetRandomWithNum(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 1, "[GetRandomWithNum] lua param must be 1 !")) return 0;
    const long n = XLuaGlobalArgs::Int(L, 1);
    lua_pushinteger(L, n == 0 ? 0 : lua_Integer(plat::nextRandom() % n));
    return 1;
}

int XLuaGlobals::DebugInfo(lua_State*) {
    // Static, so the mode survives between calls: the first call shows mode 1, then 2, 3, 0 and 1
    // again.
    static uint8_t s_byMode = 0;
    s_byMode = uint8_t((s_byMode + 1) % 4);
    XDirector::ShowDebug(s_byMode);
    return 0;
}

int XLuaGlobals::ShowUILine(lua_State*) {
    g_ShowUILine = Toggled(g_ShowUILine);
    return 0;
}

// The flag is atomic and stored with release order, so a thread that loads it with acquire also
// sees what was written before. The log gets the new value, 255 or 0.
int XLuaGlobals::ChangeRGBState(lua_State*) {
    const uint8_t value = Toggled(g_byRGBA4444.load(std::memory_order_acquire));
    g_byRGBA4444.store(value, std::memory_order_release);
    XDebugLog::Log("ChangeRGBState %d", value);
    return 0;
}

// Argument 1 must be a number: a Lua `true` reads as 0 and switches the shader off. The second
// argument counts only when switching on, but must be passed in both cases or the count check
// refuses the call.
int XLuaGlobals::OpenBloom(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 2, "[OpenBloom] lua param must be 2!")) return 0;
    const bool on = XLuaGlobalArgs::Int(L, 1) != 0;
    XScrSprite::m_byShaderType = on ? 1 : 0;
    XScrSprite::m_byShaderParam = on ? XLuaGlobalArgs::Byte(L, 2) : 0;
    return 0;
}

// The exact type test refuses numbers, which lua_isstring would accept. A wrong call is dropped
// without a log entry. The text goes through "%s" so that a percent sign in it is not taken as a
// format, and it ends at its first zero byte.
int XLuaGlobals::XLog(lua_State* L) {
    size_t len = 0;
    const char* text = lua_gettop(L) == 1 && lua_type(L, 1) == LUA_TSTRING ? lua_tolstring(L, 1, &len) : nullptr;
    if (!text || len == 0) return 0;
    XDebugLog::Log("%s", text);
    eng::log("%s", text);
    return 0;
}

// The result is a number, and 0 counts as true in Lua, so scripts must compare it with 0 instead
// of testing it directly.
int XLuaGlobals::IsOffLine(lua_State* L) {
    lua_pushinteger(L, g_byOffLine);
    return 1;
}

// Splits one decimal number into three parts, the lower two of four digits each and printed
// without leading zeros: 100020003 gives "1.2.3".
int XLuaGlobals::GetResVersion(lua_State* L) {
    const uint32_t v = g_dwResVersion;
    lua_pushfstring(L, "%d.%d.%d", int(v / 100000000u), int(v % 100000000u / 10000u), int(v % 10000u));
    return 1;
}
