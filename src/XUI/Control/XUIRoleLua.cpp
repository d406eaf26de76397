/*
 * Puts nine functions on the UI role view's Lua class table. Eight go through two layers: a Lua
 * function names the class and the method for XWindowLuaBind, which is given a typed wrapper that
 * casts the window and forwards the call. SetRole reads its own arguments, as one of them is a
 * role object.
 */
#include "XUI/Control/XUIRoleLua.h"

#include "Role/XRole.h"
#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaArgs.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XUIRole.h"
#include "XUI/XWindowLuaBind.h"

namespace {

constexpr const char* kView = "XUIRole";

// The self check has made sure the window is a UI role view.
XUIRole& View(XBaseWindow& window) { return static_cast<XUIRole&>(window); }

// The wrappers are free functions with the window first because their addresses are template
// arguments of the binding.
void SetRoleById(XBaseWindow& w, unsigned short id) { View(w).SetRoleById(id); }
void SetNPCById(XBaseWindow& w, unsigned short id) { View(w).SetNPCById(id); }
void DelRole(XBaseWindow& w) { View(w).DelRole(); }
void SetScale(XBaseWindow& w, float scale) { View(w).SetScale(scale); }
void SetIsSkill(XBaseWindow& w, bool skill) { View(w).SetIsSkill(skill); }
void SetMoveInfo(XBaseWindow& w, int frames, float x, float y, int delay) { View(w).SetMoveInfo(frames, x, y, delay); }
void RestInfo(XBaseWindow& w) { View(w).RestInfo(); }
void SetFlipX(XBaseWindow& w, bool flip) { View(w).SetFlipX(flip); }

// A value of the role class, nil for none.
int LuaSetRole(lua_State* L) {
    XLuaArgs args(L);
    // The view, the role and the end of the argument list are checked before any of them is used;
    // on a mismatch the view stays as it was.
    if (!args.Self(kView).User("XRole").End()) return args.Fail("SetRole");
    XUIRole* pView = XLuaArgs::SelfOf<XUIRole>(L, "SetRole");
    try {
        // Index 2, as the view itself is argument 1. The role is only lent, so the view will not
        // clean it up.
        pView->SetRole(XLuaArgs::Object<XRole>(L, 2));
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int LuaSetRoleById(lua_State* L) { return XWindowLuaBind::Do<&SetRoleById>(L, kView, "SetRoleById"); }
int LuaSetNPCById(lua_State* L) { return XWindowLuaBind::Do<&SetNPCById>(L, kView, "SetNPCById"); }
int LuaDelRole(lua_State* L) { return XWindowLuaBind::Do<&DelRole>(L, kView, "DelRole"); }
int LuaSetScale(lua_State* L) { return XWindowLuaBind::Do<&SetScale>(L, kView, "SetScale"); }
int LuaSetIsSkill(lua_State* L) { return XWindowLuaBind::Do<&SetIsSkill>(L, kView, "SetIsSkill"); }
int LuaSetMoveInfo(lua_State* L) { return XWindowLuaBind::Do<&SetMoveInfo>(L, kView, "SetMoveInfo"); }
int LuaRestInfo(lua_State* L) { return XWindowLuaBind::Do<&RestInfo>(L, kView, "RestInfo"); }
int LuaSetFlipX(lua_State* L) { return XWindowLuaBind::Do<&SetFlipX>(L, kView, "SetFlipX"); }

}  // namespace

void XUIRoleLua::Open(lua_State* L) {
    try {
        // Each key here and the name inside the matching function are separate texts, so a rename
        // has to change both.
        XLuaReg::Methods(L, kView,
                         {{"SetRole", &LuaSetRole},
                          {"SetRoleById", &LuaSetRoleById},
                          {"SetNPCById", &LuaSetNPCById},
                          {"DelRole", &LuaDelRole},
                          {"SetScale", &LuaSetScale},
                          {"SetIsSkill", &LuaSetIsSkill},
                          {"SetMoveInfo", &LuaSetMoveInfo},
                          {"RestInfo", &LuaRestInfo},
                          {"SetFlipX", &LuaSetFlipX}});
    } catch (...) {
        X_LOG_CATCH();
    }
}
