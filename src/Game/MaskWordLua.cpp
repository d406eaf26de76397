#include "Game/MaskWordLua.h"

#include <string>

#include "Game/MaskWord.h"
#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaArgs.h"
#include "XHelper/XLua/XLuaReg.h"

namespace {

// The text argument's bytes and its length in whole units (an odd last byte
// is no unit).
const signed char* TextArg(lua_State* L, size_t* units) {
    size_t bytes = 0;
    const char* text = lua_tolstring(L, 2, &bytes);
    *units = bytes / 2;
    return reinterpret_cast<const signed char*>(text);
}

int InitMaskWord(lua_State* L) {
    XLuaArgs args(L);
    if (!args.Table("MaskWord").String().End()) return args.Fail("InitMaskWord");
    MaskWord::InitMaskWord(const_cast<char*>(lua_tostring(L, 2)));
    return 0;
}

// Pushes the masked text with its zero unit. The result is kept outside the
// frame, since a failing push leaves through a Lua error.
void PushMasked(lua_State* L, const signed char* text, size_t units) {
    static std::u16string s_szMasked;
    try {
        s_szMasked = MaskWord::CheckMaskWord(text, units);
    } catch (...) {
        X_LOG_CATCH();
        s_szMasked.clear();
    }
    lua_pushlstring(L, reinterpret_cast<const char*>(s_szMasked.c_str()), (s_szMasked.size() + 1) * 2);
}

int CheckMaskWord(lua_State* L) {
    XLuaArgs args(L);
    if (!args.Table("MaskWord").String().End()) return args.Fail("CheckMaskWord");
    size_t units = 0;
    const signed char* text = TextArg(L, &units);
    PushMasked(L, text, units);
    return 1;
}

int OnlyCheck(lua_State* L) {
    XLuaArgs args(L);
    if (!args.Table("MaskWord").String().End()) return args.Fail("OnlyCheck");
    size_t units = 0;
    const signed char* text = TextArg(L, &units);
    lua_pushnumber(L, MaskWord::OnlyCheck(text, units));
    return 1;
}

}  // namespace

int tolua_MaskWord_open(lua_State* L) {
    XLuaReg::Class(L, "MaskWord", "",
                   {{"InitMaskWord", InitMaskWord}, {"CheckMaskWord", CheckMaskWord}, {"OnlyCheck", OnlyCheck}});
    return 1;
}
