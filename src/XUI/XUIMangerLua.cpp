/*
 * Gives Lua the UI manager's statics as functions on a class table. The bindings are thin calls
 * into XWindowLuaBind, which checks the arguments against the C++ signature, converts them and
 * calls the manager: Get where the result goes back to Lua, Do where there is none. ShowWindow has
 * two C++ forms and is the one name resolved by overload; the waiting flag is a plain field, so
 * two small functions stand in front of it.
 */
#include "XUI/XUIMangerLua.h"

#include "XHelper/XLua/XLuaOverload.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XNet/XOffLine.h"
#include "XUI/XUIManger.h"
#include "XUI/XWindowLuaBind.h"

namespace {

using Bind = XWindowLuaBind;
constexpr const char* kClass = "XUIManger";

// While offline nothing waits for the server, so only switching off is taken.
void SetWaitingValue(uint8_t value) {
    if (value == 0 || g_byOffLine == 0) XUIManger::m_byWaiting = value;
}

uint8_t Waiting() { return XUIManger::m_byWaiting; }

// The name ShowWindow alone means two functions, so each cast picks one before it can be a
// template argument.
constexpr auto kShowByName = static_cast<void (*)(const char*, bool)>(&XUIManger::ShowWindow);
constexpr auto kShowByWindow = static_cast<void (*)(XBaseWindow*, bool)>(&XUIManger::ShowWindow);

// Try reports refused arguments through err instead of raising a Lua error, which lets ShowWindow
// go on to the next form.
int ShowByName(lua_State* L, tolua_Error* err) { return Bind::Try<kShowByName>(L, kClass, "ShowWindow", err); }
int ShowByWindow(lua_State* L, tolua_Error* err) { return Bind::Try<kShowByWindow>(L, kClass, "ShowWindow", err); }

// An exception caught in the binding leaves Lua no result at all rather than false.
int InitByXml(lua_State* L) { return Bind::Get<&XUIManger::InitByXml>(L, kClass, "InitByXml"); }
int LoadText(lua_State* L) { return Bind::Get<&XUIManger::LoadText>(L, kClass, "LoadText"); }
int LoadImage(lua_State* L) { return Bind::Get<&XUIManger::LoadImage>(L, kClass, "LoadImage"); }
// An unknown name comes back as nil.
int GetWindow(lua_State* L) { return Bind::Get<&XUIManger::GetWindow>(L, kClass, "GetWindow"); }
int ShowWindowByName(lua_State* L) { return Bind::Do<kShowByName>(L, kClass, "ShowWindow"); }
// A window first; anything else is taken as a name.
int ShowWindow(lua_State* L) {
    static const XLuaOverload::Signature s_apfn[] = {ShowByWindow, ShowByName};
    return XLuaOverload::Call(L, "ShowWindow", s_apfn);
}
int SetLayerEvent(lua_State* L) { return Bind::Do<&XUIManger::SetLayerEvent>(L, kClass, "SetLayerEvent"); }
int HideWindowByLayer(lua_State* L) {
    return Bind::Do<&XUIManger::HideWindowByLayer>(L, kClass, "HideWindowByLayer");
}
// All five arguments are checked. A nil window passes the binding and is refused by the manager,
// which only logs it, so the script gets no error.
int CreateGuild(lua_State* L) { return Bind::Do<&XUIManger::CreateGuild>(L, kClass, "CreateGuild"); }
int SetGuildOffset(lua_State* L) { return Bind::Do<&XUIManger::SetGuildOffset>(L, kClass, "SetGuildOffset"); }
int ResetGuild(lua_State* L) { return Bind::Do<&XUIManger::ResetGuild>(L, kClass, "ResetGuild"); }
int SetWaiting(lua_State* L) { return Bind::Do<&SetWaitingValue>(L, kClass, "SetWaiting"); }
int GetWaiting(lua_State* L) { return Bind::Get<&Waiting>(L, kClass, "GetWaiting"); }
int SetLayerTop(lua_State* L) { return Bind::Do<&XUIManger::SetLayerTop>(L, kClass, "SetLayerTop"); }

}  // namespace

int tolua_XUIManger_open(lua_State* L) {
    // The second ShowWindow replaces the first on the class table; it falls
    // back to the first's form.
    XLuaReg::Class(L, kClass, "",
                   {{"InitByXml", InitByXml},
                    {"LoadText", LoadText},
                    {"LoadImage", LoadImage},
                    {"GetWindow", GetWindow},
                    {"ShowWindow", ShowWindowByName},
                    {"ShowWindow", ShowWindow},
                    {"SetLayerEvent", SetLayerEvent},
                    {"HideWindowByLayer", HideWindowByLayer},
                    {"CreateGuild", CreateGuild},
                    {"SetGuildOffset", SetGuildOffset},
                    {"ResetGuild", ResetGuild},
                    {"SetWaiting", SetWaiting},
                    {"GetWaiting", GetWaiting},
                    {"SetLayerTop", SetLayerTop}});
    return 0;
}
