/*
 * Makes the methods of the item window callable from Lua. A script call enters one of the
 * int(lua_State*) functions, which hands the state to XWindowLuaBind along with an adapter, the
 * class name and the method name. The adapter casts the window to XItemWindow and forwards the
 * arguments to the method of the same name. Open puts the entry points on the class table under
 * the names that scripts use. Nothing is kept here between calls: the state belongs to the window.
 */
#include "XUI/Control/XItemWindowLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XItemWindow.h"
#include "XUI/XWindowLuaBind.h"

namespace {

// Names both the class table that Open extends and the class the binder is given with a call, so
// the two stay the same.
constexpr const char* kItem = "XItemWindow";

// The self check has made sure the window is an item window.
XItemWindow& Item(XBaseWindow& window) { return static_cast<XItemWindow&>(window); }

// An adapter takes the window first and the script's arguments after it. The binder gets the
// adapter as a template argument, so the parameter types written here are the ones it has to work
// with.
void SetItemImg(XBaseWindow& w, const char* path) { Item(w).SetItemImg(path); }
void SetItemImgThread(XBaseWindow& w, const char* path, float width, float height) {
    Item(w).SetItemImgThread(path, width, height);
}
void SetItemImgByFrame(XBaseWindow& w, const char* frame) { Item(w).SetItemImgByFrame(frame); }
void SetItemCDImg(XBaseWindow& w, const char* path) { Item(w).SetItemCDImg(path); }
void SetCDTimer(XBaseWindow& w, float ms, uint8_t type) { Item(w).SetCDTimer(ms, type); }
void SetCDBegin(XBaseWindow& w) { Item(w).SetCDBegin(); }
void ResetCD(XBaseWindow& w) { Item(w).ResetCD(); }
void SetItemCenter(XBaseWindow& w) { Item(w).SetItemCenter(); }
void SetItemOffset(XBaseWindow& w, float x, float y) { Item(w).SetItemOffset(x, y); }
// The count is an unsigned 16-bit number, so it reaches the window as 0 to 65535 and never as a
// negative value.
void SetCount(XBaseWindow& w, uint16_t n) { Item(w).SetCount(n); }
void SetCountEx(XBaseWindow& w, uint16_t n, uint8_t align, uint8_t withX) { Item(w).SetCountEx(n, align, withX); }
void SetCountExByUnicode(XBaseWindow& w, uint16_t n, uint8_t align, uint8_t withX) {
    Item(w).SetCountExByUnicode(n, align, withX);
}
void SetTextColor(XBaseWindow& w, uint8_t r, uint8_t g, uint8_t b) { Item(w).SetTextColor(r, g, b); }
uint16_t GetCount(XBaseWindow& w) { return Item(w).GetCount(); }
void SetPos(XBaseWindow& w, uint16_t pos) { Item(w).SetPos(pos); }
uint16_t GetPos(XBaseWindow& w) { return Item(w).GetPos(); }
void DelItem(XBaseWindow& w) { Item(w).DelItem(); }

// Lua calls a plain function that gets nothing but its state, so the target cannot be passed at
// run time. Each method therefore has its own entry point with the adapter fixed at compile time.
int LuaSetItemImg(lua_State* L) { return XWindowLuaBind::Do<&SetItemImg>(L, kItem, "SetItemImg"); }
int LuaSetItemImgThread(lua_State* L) { return XWindowLuaBind::Do<&SetItemImgThread>(L, kItem, "SetItemImgThread"); }
int LuaSetItemImgByFrame(lua_State* L) {
    return XWindowLuaBind::Do<&SetItemImgByFrame>(L, kItem, "SetItemImgByFrame");
}
int LuaSetItemCDImg(lua_State* L) { return XWindowLuaBind::Do<&SetItemCDImg>(L, kItem, "SetItemCDImg"); }
int LuaSetCDTimer(lua_State* L) { return XWindowLuaBind::Do<&SetCDTimer>(L, kItem, "SetCDTimer"); }
int LuaSetCDBegin(lua_State* L) { return XWindowLuaBind::Do<&SetCDBegin>(L, kItem, "SetCDBegin"); }
int LuaResetCD(lua_State* L) { return XWindowLuaBind::Do<&ResetCD>(L, kItem, "ResetCD"); }
int LuaSetItemCenter(lua_State* L) { return XWindowLuaBind::Do<&SetItemCenter>(L, kItem, "SetItemCenter"); }
int LuaSetItemOffset(lua_State* L) { return XWindowLuaBind::Do<&SetItemOffset>(L, kItem, "SetItemOffset"); }
int LuaSetCount(lua_State* L) { return XWindowLuaBind::Do<&SetCount>(L, kItem, "SetCount"); }
int LuaSetCountEx(lua_State* L) { return XWindowLuaBind::Do<&SetCountEx>(L, kItem, "SetCountEx"); }
int LuaSetCountExByUnicode(lua_State* L) {
    return XWindowLuaBind::Do<&SetCountExByUnicode>(L, kItem, "SetCountExByUnicode");
}
int LuaSetTextColor(lua_State* L) { return XWindowLuaBind::Do<&SetTextColor>(L, kItem, "SetTextColor"); }
// The adapter returns a value for the script, so this goes through Get; adapters that return void
// go through Do.
int LuaGetCount(lua_State* L) { return XWindowLuaBind::Get<&GetCount>(L, kItem, "GetCount"); }
int LuaSetPos(lua_State* L) { return XWindowLuaBind::Do<&SetPos>(L, kItem, "SetPos"); }
int LuaGetPos(lua_State* L) { return XWindowLuaBind::Get<&GetPos>(L, kItem, "GetPos"); }
int LuaDelItem(lua_State* L) { return XWindowLuaBind::Do<&DelItem>(L, kItem, "DelItem"); }

}  // namespace

void XItemWindowLua::Open(lua_State* L) {
    try {
        // A new method needs an adapter, an entry point and a row here. The row's text should
        // match the name the entry point gives the binder.
        XLuaReg::Methods(L, kItem,
                         {{"SetItemImg", &LuaSetItemImg},
                          {"SetItemImgThread", &LuaSetItemImgThread},
                          {"SetItemImgByFrame", &LuaSetItemImgByFrame},
                          {"SetItemCDImg", &LuaSetItemCDImg},
                          {"SetCDTimer", &LuaSetCDTimer},
                          {"SetCDBegin", &LuaSetCDBegin},
                          {"ResetCD", &LuaResetCD},
                          {"SetItemCenter", &LuaSetItemCenter},
                          {"SetItemOffset", &LuaSetItemOffset},
                          {"SetCount", &LuaSetCount},
                          {"SetCountEx", &LuaSetCountEx},
                          {"SetCountExByUnicode", &LuaSetCountExByUnicode},
                          {"SetTextColor", &LuaSetTextColor},
                          {"GetCount", &LuaGetCount},
                          {"SetPos", &LuaSetPos},
                          {"GetPos", &LuaGetPos},
                          {"DelItem", &LuaDelItem}});
    } catch (...) {
        // A failed registration is logged and goes no further; the caller gets no result to test.
        X_LOG_CATCH();
    }
}
