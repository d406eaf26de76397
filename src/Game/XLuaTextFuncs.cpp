#include "Game/XLuaTextFuncs.h"

#include <lua.hpp>

#include "Game/XLuaGlobalArgs.h"
#include "XHelper/XStrConvert.h"
#include "XHelper/XTable/XEdition.h"
#include "XUI/XFont/XFontManager.h"

namespace {

typedef char* (XStrConvert::*Conversion)(const char*);

// Pushes `text` up to its first zero byte; "" for null.
int PushText(lua_State* L, const char* text) {
    lua_pushstring(L, text ? text : "");
    return 1;
}

// One argument, text in, converted text out. A nil argument gives "".
int ConvertText(lua_State* L, const char* message, Conversion conversion) {
    if (!XLuaGlobalArgs::Count(L, 1, message)) return 0;
    if (lua_isnil(L, 1)) return PushText(L, "");
    return PushText(L, (_stXStrCnvMainTh.*conversion)(lua_tostring(L, 1)));
}

// The same with a UTF-16 argument, bounded by the Lua string's end.
int ConvertUnits(lua_State* L, const char* message, Conversion conversion) {
    if (!XLuaGlobalArgs::Count(L, 1, message)) return 0;
    const std::u16string units = XLuaGlobalArgs::Units(L, 1);
    return PushText(L, (_stXStrCnvMainTh.*conversion)(reinterpret_cast<const char*>(units.c_str())));
}

}  // namespace

int XLuaTextFuncs::Utf8ToGB2312(lua_State* L) {
    return ConvertText(L, "<-- ERROR -->[lua_Utf8ToGB2312] param must be 1!", &XStrConvert::XUTF8_TO_GB2312);
}

int XLuaTextFuncs::GB2312ToUtf8(lua_State* L) {
    return ConvertText(L, "<-- ERROR -->[lua_GB2312ToUtf8] param must be 1!", &XStrConvert::XGB2312_TO_UTF8);
}

int XLuaTextFuncs::GB2132ToUniCode(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 1, "<-- ERROR -->[lua_XGB2312_TO_UNICODE] param must be 1!")) return 0;
    const std::u16string units = XLuaGlobalArgs::Units(L, 1);
    // The units with their zero unit when the text had one; a text that starts
    // with a zero unit gives "".
    size_t len = 0;
    const char* text = lua_tolstring(L, 1, &len);
    size_t bytes = 2 * units.size();
    if (!units.empty() && bytes + 2 <= len) bytes += 2;
    lua_pushlstring(L, units.empty() ? "" : text, units.empty() ? 0 : bytes);
    return 1;
}

int XLuaTextFuncs::UniCodeToGB2312(lua_State* L) {
    return ConvertUnits(L, "<-- ERROR -->[lua_XUNICODE_TO_GB2312] param must be 1!", &XStrConvert::XUNICODE_TO_GB2312);
}

int XLuaTextFuncs::Utf8ToUniCode(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 1, "<-- ERROR -->[lua_XUTF8_TO_UNICODE] param must be 1!")) return 0;
    const char* text = lua_isnil(L, 1) ? "" : lua_tostring(L, 1);
    const char16_t* units = reinterpret_cast<const char16_t*>(_stXStrCnvMainTh.XUTF8_TO_UNICODE(text));
    const size_t count = std::char_traits<char16_t>::length(units);
    // The units with their zero unit; an empty conversion gives "".
    lua_pushlstring(L, reinterpret_cast<const char*>(units), count ? 2 * (count + 1) : 0);
    return 1;
}

int XLuaTextFuncs::UniCodeToUtf8(lua_State* L) {
    return ConvertUnits(L, "<-- ERROR -->[lua_XUNICODE_TO_UTF8] param must be 1!", &XStrConvert::XUNICODE_TO_UTF8);
}

int XLuaTextFuncs::GetUnicodeLenth(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 1, "<-- ERROR -->[GetUnicodeLenth] param must be 1!")) return 0;
    size_t len = 0;
    const char* text = lua_isstring(L, 1) ? lua_tolstring(L, 1, &len) : nullptr;
    if (text && XEditionIsThai())
        len = size_t(XFontManager::InstancePtr()->GetThaiUniStrLen(text, len));
    lua_pushinteger(L, lua_Integer(text ? len : 0));
    return 1;
}
