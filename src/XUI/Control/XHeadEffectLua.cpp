/*
 * Puts the head plate's setters on its Lua class. Each entry built by X_PLATE_DO is a small Lua
 * function that gives Bind::Do the class name, the script name and a plain wrapper. The wrapper
 * takes the window and typed arguments, casts the window to the plate and calls one method on it.
 * No state is kept here.
 */
#include "XUI/Control/XHeadEffectLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XHeadEffect.h"
#include "XUI/XWindowLuaBind.h"

namespace {

using Bind = XWindowLuaBind;
constexpr const char* kPlate = "XHeadEffect";

// The self check has made sure the window is a plate.
XHeadEffect& Plate(XBaseWindow& window) { return static_cast<XHeadEffect&>(window); }

void SetSize(XBaseWindow& w, float width, float height) { Plate(w).SetSize(width, height); }
void SetRoleName(XBaseWindow& w, const char* s) { Plate(w).setRoleName(s); }
void SetRoleGuild(XBaseWindow& w, const char* s) { Plate(w).setRoleGuild(s); }
void SetGuildColor(XBaseWindow& w, uint8_t r, uint8_t g, uint8_t b) { Plate(w).setGuildColor(r, g, b); }
// The holder lives only for this call, so the pointer from Text() is passed straight on and not
// kept here.
void SetRoleNameByUnicode(XBaseWindow& w, Bind::XUtf16 s) { Plate(w).SetRoleNameByUnicode(s.Text()); }
void SetNameColor(XBaseWindow& w, uint8_t r, uint8_t g, uint8_t b) { Plate(w).setNameColor(r, g, b); }
void SetVipResPath(XBaseWindow& w, const char* s) { Plate(w).setVipResPath(s); }
void SetVipLevel(XBaseWindow& w, uint8_t level) { Plate(w).setVipLevel(level); }
void SetVipColor(XBaseWindow& w, uint8_t r, uint8_t g, uint8_t b) { Plate(w).setVipColor(r, g, b); }
void SetTitle(XBaseWindow& w, const char* s) { Plate(w).setTitle(s); }
void SetPKTitle(XBaseWindow& w, const char* s) { Plate(w).setPKTitle(s); }
void ClearPKTitle(XBaseWindow& w) { Plate(w).ClearPKTitle(); }

// The lambda captures nothing, so it converts to the plain function pointer Lua needs. `name` is
// the spelling scripts use and `fn` the wrapper above: a script's setRoleName runs SetRoleName.
// The table key and the name given to Do come from the same argument and so can't drift apart.
#define X_PLATE_DO(name, fn) {#name, [](lua_State* s) { return Bind::Do<&fn>(s, kPlate, #name); }}

}  // namespace

void XHeadEffectLua::Open(lua_State* L) {
    try {
        XLuaReg::Methods(L, kPlate,
                         {X_PLATE_DO(SetSize, SetSize),
                          X_PLATE_DO(setRoleName, SetRoleName),
                          X_PLATE_DO(setRoleGuild, SetRoleGuild),
                          X_PLATE_DO(setGuildColor, SetGuildColor),
                          X_PLATE_DO(SetRoleNameByUnicode, SetRoleNameByUnicode),
                          X_PLATE_DO(setNameColor, SetNameColor),
                          X_PLATE_DO(setVipResPath, SetVipResPath),
                          X_PLATE_DO(setVipLevel, SetVipLevel),
                          X_PLATE_DO(setVipColor, SetVipColor),
                          X_PLATE_DO(setTitle, SetTitle),
                          X_PLATE_DO(setPKTitle, SetPKTitle),
                          X_PLATE_DO(ClearPKTitle, ClearPKTitle)});
    } catch (...) {
        X_LOG_CATCH();
    }
}
