/*
 * Gives scripts the linker's link data and underline colour. A Lua call enters a LuaXxx function,
 * passes through XWindowLuaBind to a plain wrapper, and reaches the XLinker member of the same
 * name.
 */
#include "XUI/Control/XLinkerLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XLinker.h"
#include "XUI/XWindowLuaBind.h"

namespace {

constexpr const char* kLinker = "XLinker";

// The self check has made sure the window is a linker.
XLinker& Linker(XBaseWindow& window) { return static_cast<XLinker&>(window); }

void setLinkData(XBaseWindow& w, const char* data) { Linker(w).setLinkData(data); }
const char* getLinkData(XBaseWindow& w) { return Linker(w).getLinkData(); }
void setTextColor(XBaseWindow& w, uint8_t r, uint8_t g, uint8_t b) { Linker(w).setTextColor(r, g, b); }

// The binder is handed no list of argument types, so the wrapper's own signature is what states
// them: a change there changes what scripts must pass.
int LuaSetLinkData(lua_State* L) { return XWindowLuaBind::Do<&setLinkData>(L, kLinker, "setLinkData"); }
int LuaGetLinkData(lua_State* L) { return XWindowLuaBind::Get<&getLinkData>(L, kLinker, "getLinkData"); }
int LuaSetTextColor(lua_State* L) { return XWindowLuaBind::Do<&setTextColor>(L, kLinker, "setTextColor"); }

}  // namespace

void XLinkerLua::Open(lua_State* L) {
    try {
        XLuaReg::Methods(L, kLinker,
                         {{"setLinkData", &LuaSetLinkData},
                          {"getLinkData", &LuaGetLinkData},
                          {"setTextColor", &LuaSetTextColor}});
    } catch (...) {
        X_LOG_CATCH();
    }
}
