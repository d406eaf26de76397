/*
 * Makes five polygon methods callable from Lua through two thin layers. A function taking the
 * window and plain C++ arguments forwards to XPoly, and a Lua-callable wrapper passes that
 * function to XWindowLuaBind::Do. Open then puts the wrappers on the class table under their
 * script names.
 */
#include "XUI/Control/XPolyLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XPoly.h"
#include "XUI/XWindowLuaBind.h"

namespace {

// Used both for the self check in the wrappers and for the table in Open, so the two have to
// agree.
constexpr const char* kPoly = "XPoly";

// The self check has made sure the window is a polygon.
XPoly& Poly(XBaseWindow& window) { return static_cast<XPoly&>(window); }

void AddVertice(XBaseWindow& w, float x, float y) { Poly(w).AddVertice(x, y); }
void SetLineWidth(XBaseWindow& w, uint8_t width) { Poly(w).SetLineWidth(width); }
void SetLineColor(XBaseWindow& w, uint8_t r, uint8_t g, uint8_t b, uint8_t a) { Poly(w).SetLineColor(r, g, b, a); }
void SetPolyType(XBaseWindow& w, uint8_t type) { Poly(w).SetPolyType(type); }
void CleanVertices(XBaseWindow& w) { Poly(w).CleanVertices(); }

// The target is a template argument, so the wrapper keeps the bare lua_State* signature that Lua
// calls and needs no upvalue.
int LuaAddVertice(lua_State* L) { return XWindowLuaBind::Do<&AddVertice>(L, kPoly, "AddVertice"); }
int LuaSetLineWidth(lua_State* L) { return XWindowLuaBind::Do<&SetLineWidth>(L, kPoly, "SetLineWidth"); }
int LuaSetLineColor(lua_State* L) { return XWindowLuaBind::Do<&SetLineColor>(L, kPoly, "SetLineColor"); }
int LuaSetPolyType(lua_State* L) { return XWindowLuaBind::Do<&SetPolyType>(L, kPoly, "SetPolyType"); }
int LuaCleanVertices(lua_State* L) { return XWindowLuaBind::Do<&CleanVertices>(L, kPoly, "CleanVertices"); }

}  // namespace

// The class table has to be registered before this runs. A new method needs a forwarding function,
// a wrapper and an entry here.
void XPolyLua::Open(lua_State* L) {
    try {
        XLuaReg::Methods(L, kPoly,
                         {{"AddVertice", &LuaAddVertice},
                          {"SetLineWidth", &LuaSetLineWidth},
                          {"SetLineColor", &LuaSetLineColor},
                          {"SetPolyType", &LuaSetPolyType},
                          {"CleanVertices", &LuaCleanVertices}});
    } catch (...) {
        X_LOG_CATCH();
    }
}
