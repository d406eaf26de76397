/*
 * Hands the notice label's settings and texts to scripts. A Lua call enters one of the LuaXxx
 * functions, goes through XWindowLuaBind with the class and function names, and reaches a wrapper
 * that calls the member on the label. Scripts should set type and font size before the text,
 * because the text places the label and starts the run.
 */
#include "XUI/Control/XNoticeLabelLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XNoticeLabel.h"
#include "XUI/XWindowLuaBind.h"

namespace {

constexpr const char* kNotice = "XNoticeLabel";

// The self check has made sure the window is a notice label.
XNoticeLabel& Notice(XBaseWindow& window) { return static_cast<XNoticeLabel&>(window); }

void SetType(XBaseWindow& w, uint8_t type) { Notice(w).setNoticeLabelType(type); }
void SetTime(XBaseWindow& w, float ms) { Notice(w).setNoticeTime(ms); }
// Sets the length of the fade-in as well as the fade-out, whatever the Lua name says.
void SetFade(XBaseWindow& w, float ms) { Notice(w).setFadeOutTime(ms); }
void SetBG(XBaseWindow& w, const char* frame, float width, float height) { Notice(w).setNoticeBG(frame, width, height); }
void SetText(XBaseWindow& w, const char* utf8) { Notice(w).setNoticeText(utf8); }
// UTF-16 holds a zero byte in plain Latin letters, so the text cannot travel as an ordinary C
// string; the binder's own type marks it.
void SetTextByUnicode(XBaseWindow& w, XWindowLuaBind::XUtf16 utf16) { Notice(w).setNoticeTextByUnicode(utf16.Text()); }
void SetColor(XBaseWindow& w, uint8_t r, uint8_t g, uint8_t b) { Notice(w).setTextColor(r, g, b); }
void SetFontSize(XBaseWindow& w, uint8_t size) { Notice(w).setFontSize(size); }
void SetDefaultFontSize(XBaseWindow& w) { Notice(w).setFontSize(XNoticeLabel::DEFAULT_FONT_SIZE); }

int LuaSetType(lua_State* L) { return XWindowLuaBind::Do<&SetType>(L, kNotice, "setNoticeLabelType"); }
int LuaSetTime(lua_State* L) { return XWindowLuaBind::Do<&SetTime>(L, kNotice, "setNoticeTime"); }
int LuaSetFade(lua_State* L) { return XWindowLuaBind::Do<&SetFade>(L, kNotice, "setFadeOutTime"); }
int LuaSetBG(lua_State* L) { return XWindowLuaBind::Do<&SetBG>(L, kNotice, "setNoticeBG"); }
int LuaSetText(lua_State* L) { return XWindowLuaBind::Do<&SetText>(L, kNotice, "setNoticeText"); }
int LuaSetTextByUnicode(lua_State* L) {
    return XWindowLuaBind::Do<&SetTextByUnicode>(L, kNotice, "setNoticeTextByUnicode");
}
int LuaSetColor(lua_State* L) { return XWindowLuaBind::Do<&SetColor>(L, kNotice, "setTextColor"); }
int LuaSetFontSize(lua_State* L) {
    // The stack counts the window itself: notice:setFontSize() has 1 entry and takes size 20,
    // notice:setFontSize(24) has 2. A nil passed outright also counts, so it goes to the second
    // path.
    if (lua_gettop(L) < 2) return XWindowLuaBind::Do<&SetDefaultFontSize>(L, kNotice, "setFontSize");
    return XWindowLuaBind::Do<&SetFontSize>(L, kNotice, "setFontSize");
}

}  // namespace

void XNoticeLabelLua::Open(lua_State* L) {
    try {
        // These are the names scripts call; the copies passed to Do above have to be kept the
        // same.
        XLuaReg::Methods(L, kNotice,
                         {{"setNoticeLabelType", &LuaSetType},
                          {"setNoticeTime", &LuaSetTime},
                          {"setFadeOutTime", &LuaSetFade},
                          {"setNoticeBG", &LuaSetBG},
                          {"setNoticeText", &LuaSetText},
                          {"setNoticeTextByUnicode", &LuaSetTextByUnicode},
                          {"setTextColor", &LuaSetColor},
                          {"setFontSize", &LuaSetFontSize}});
    } catch (...) {
        X_LOG_CATCH();
    }
}
