/*
 * Exposes a window's methods and fields to Lua as the class named by kClass. A call from a script
 * enters one of the int(lua_State*) wrappers, which hands a target fixed at compile time to
 * Bind::Do or Bind::Get; the target is either a member of XBaseWindow or one of the small adapters
 * at the top. Adapters that return a value go through Get, those that return void through Do.
 * tolua_XBaseWindow_open must run on a Lua state before its scripts can use the class, since it
 * ties the script names to the wrappers.
 */
#include "XUI/XBaseWindowLua.h"

#include <utility>

#include "XHelper/XLua/XLuaReg.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XWindowLuaBind.h"

namespace {

using Bind = XWindowLuaBind;
// The same name registers the class and goes with every call to Bind, so the two cannot drift
// apart.
constexpr const char* kClass = Bind::kWindow;

// The thin accessors: fields the scripts set and read as they are.
template <typename M>
struct XFieldOf;
// The primary template has no body, so a pointer that does not match here fails to compile. A
// `float XBaseWindow::*` gives Type = float. A field declared in a base class does not match, even
// when written &XBaseWindow::name, because the language gives that pointer the base's type; such a
// field needs an adapter of its own.
template <typename T>
struct XFieldOf<T XBaseWindow::*> {
    using Type = T;
};

// The parameter has the field's own declared type, so a change of that type carries over to the
// signature by itself. It is a bare write: no window method runs, so use it only for fields whose
// change needs no further work.
template <auto Field>
void SetField(XBaseWindow& window, typename XFieldOf<decltype(Field)>::Type value) {
    window.*Field = value;
}

// Plain auto drops references, so the scripts get the value as it was at the call.
template <auto Field>
auto GetField(XBaseWindow& window) {
    return window.*Field;
}

// The order of the template arguments is the order of the script's numbers: m_fX before m_fY,
// m_fEffectW before m_fEffectH.
template <auto FieldA, auto FieldB>
void SetFields(XBaseWindow& window, float a, float b) {
    window.*FieldA = a;
    window.*FieldB = b;
}

// Turns the stored byte into a real bool, so a value of 2 reads as true just like 1.
bool TouchEnabled(XBaseWindow& window) { return window.m_byTouchEnable != 0; }

// No copy is made here: the pointer leads to the window's own data and must be used before that
// name changes or the window goes away.
const char* InstName(XBaseWindow& window) { return window.m_szInstName; }

// The tail of this window's own child list, the pointer XChildWalk starts from when it walks from
// the tail; it is not an ancestor of the window.
XBaseWindow* TopWindow(XBaseWindow& window) { return window.m_pTail; }

// An identity for the scripts (event filters): the whole address.
uintptr_t ObjGuid(XBaseWindow& window) { return reinterpret_cast<uintptr_t>(&window); }

// The scripts pass two numbers that are not read.
std::pair<float, float> Position(XBaseWindow& window, float, float) { return {window.m_fX, window.m_fY}; }

std::pair<float, float> ScreenPos(XBaseWindow& window, float, float) {
    // GetScreenPos fills the pair through references, so it starts at zero: a coordinate the
    // window leaves unwritten comes back as 0 and not as garbage.
    std::pair<float, float> stPos(0.0f, 0.0f);
    window.GetScreenPos(stPos.first, stPos.second);
    return stPos;
}

// The two numbers go in as the size's starting values, as the window's
// in-out arguments.
std::pair<float, float> Size(XBaseWindow& window, float w, float h) {
    // w and h are this adapter's own copies. If GetSize changes neither, a call with 10 and 20
    // gives back {10, 20}; if it writes only the first, the 20 stays.
    window.GetSize(w, h);
    return {w, h};
}

// Sets the common scale and both axis scales together, so the order of script calls matters:
// SetEffectScale(2) then SetEffectScaleX(3) leaves 2, 3 and 2, while the reverse order ends with 2
// in all three.
void EffectScale(XBaseWindow& window, float scale) {
    window.m_fEffectScale = scale;
    window.m_fEffectScaleX = scale;
    window.m_fEffectScaleY = scale;
}

// The bool parameter limits the stored byte to 0 or 1.
void Clip(XBaseWindow& window, bool clip) { window.m_byClip = clip ? 1 : 0; }

// The channels are bytes, so each is within 0 to 255 here, and the colour is replaced as a whole.
void BgColor(XBaseWindow& window, uint8_t r, uint8_t g, uint8_t b) { window.m_stBgColor = XWindowColor{r, g, b}; }

// The parameter lives until this function returns, so a pointer into it stays good while the
// window reads the text, but no longer than that.
void TextByUnicode(XBaseWindow& window, Bind::XUtf16 text) { window.setTextByUnicode(text.Text()); }

// The target is a template argument and not run-time data, so a wrapper needs no upvalue and stays
// a plain function of the kind Lua can call. The target's name must not be overloaded, because the
// address of an overload set cannot be deduced there; an adapter therefore cannot share its
// wrapper's name, as Clip and SetClip show.
int Create(lua_State* L) { return Bind::Get<&XBaseWindow::Create>(L, kClass, "Create"); }
int IsTouchEnable(lua_State* L) { return Bind::Get<&TouchEnabled>(L, kClass, "IsTouchEnable"); }
int AddChild(lua_State* L) { return Bind::Do<&XBaseWindow::AddChild>(L, kClass, "AddChild"); }
int AddToHead(lua_State* L) { return Bind::Do<&XBaseWindow::AddToHead>(L, kClass, "AddToHead"); }
int InsertChild(lua_State* L) { return Bind::Do<&XBaseWindow::InsertChild>(L, kClass, "InsertChild"); }
int DelChild(lua_State* L) { return Bind::Do<&XBaseWindow::DelChild>(L, kClass, "DelChild"); }
// The script name differs from the C++ one, so renaming IsShown must leave the string alone.
int IsWindowShow(lua_State* L) { return Bind::Get<&XBaseWindow::IsShown>(L, kClass, "IsWindowShow"); }
int ShowWindow(lua_State* L) { return Bind::Do<&XBaseWindow::ShowWindow>(L, kClass, "ShowWindow"); }
int GetControlName(lua_State* L) { return Bind::Get<&XBaseWindow::GetControlName>(L, kClass, "GetControlName"); }
int GetInstName(lua_State* L) { return Bind::Get<&InstName>(L, kClass, "GetInstName"); }
// Writes both coordinates straight into the window, unlike SetSize, which goes through the
// window's method. Work added for a move has to cover this path as well as SetPosX and SetPosY,
// which write the same fields.
int SetPosition(lua_State* L) {
    return Bind::Do<&SetFields<&XBaseWindow::m_fX, &XBaseWindow::m_fY>>(L, kClass, "SetPosition");
}
int GetPosition(lua_State* L) { return Bind::Get<&Position>(L, kClass, "GetPosition"); }
int SetPosX(lua_State* L) { return Bind::Do<&SetField<&XBaseWindow::m_fX>>(L, kClass, "SetPosX"); }
int GetPosX(lua_State* L) { return Bind::Get<&GetField<&XBaseWindow::m_fX>>(L, kClass, "GetPosX"); }
int SetPosY(lua_State* L) { return Bind::Do<&SetField<&XBaseWindow::m_fY>>(L, kClass, "SetPosY"); }
int GetPosY(lua_State* L) { return Bind::Get<&GetField<&XBaseWindow::m_fY>>(L, kClass, "GetPosY"); }
int SetSize(lua_State* L) { return Bind::Do<&XBaseWindow::SetSize>(L, kClass, "SetSize"); }
int GetSize(lua_State* L) { return Bind::Get<&Size>(L, kClass, "GetSize"); }
// Lua names are case-sensitive, so the lower-case first letter here, as in setOpacity and setText,
// is part of what scripts must write.
int setFlipX(lua_State* L) { return Bind::Do<&XBaseWindow::setFlipX>(L, kClass, "setFlipX"); }
int setFlipY(lua_State* L) { return Bind::Do<&XBaseWindow::setFlipY>(L, kClass, "setFlipY"); }
int GetLayer(lua_State* L) { return Bind::Get<&GetField<&XBaseWindow::m_cLayer>>(L, kClass, "GetLayer"); }
// A change of layer goes through the window's method although GetLayer reads m_cLayer directly.
// Replacing this with SetField would skip whatever the method does beyond the store.
int SetLayer(lua_State* L) { return Bind::Do<&XBaseWindow::SetLayer>(L, kClass, "SetLayer"); }
int GetTopWindow(lua_State* L) { return Bind::Get<&TopWindow>(L, kClass, "GetTopWindow"); }
int GetParentWindow(lua_State* L) {
    return Bind::Get<&XBaseWindow::GetParentWindow>(L, kClass, "GetParentWindow");
}
// The value tells windows apart only while they are in use: a window that went back to its pool
// and is taken out again can carry an address the scripts have seen before.
int GetObjGuid(lua_State* L) { return Bind::Get<&ObjGuid>(L, kClass, "GetObjGuid"); }
int DelSpr(lua_State* L) { return Bind::Do<&XBaseWindow::DelSpr>(L, kClass, "DelSpr"); }
int PlayerEffect(lua_State* L) { return Bind::Do<&XBaseWindow::PlayerEffect>(L, kClass, "PlayerEffect"); }
int StopEffect(lua_State* L) { return Bind::Do<&XBaseWindow::StopEffect>(L, kClass, "StopEffect"); }
int CreateEffect(lua_State* L) { return Bind::Do<&XBaseWindow::CreateEffect>(L, kClass, "CreateEffect"); }
int CreateLoopEffect(lua_State* L) {
    return Bind::Do<&XBaseWindow::CreateLoopEffect>(L, kClass, "CreateLoopEffect");
}
int CreateBackEffect(lua_State* L) {
    return Bind::Do<&XBaseWindow::CreateBackEffect>(L, kClass, "CreateBackEffect");
}
int CreateBackLoopEffect(lua_State* L) {
    return Bind::Do<&XBaseWindow::CreateBackLoopEffect>(L, kClass, "CreateBackLoopEffect");
}
int SetSprByFrameName(lua_State* L) {
    return Bind::Do<&XBaseWindow::SetSprByFrameName>(L, kClass, "SetSprByFrameName");
}
int SetScale9ByFrame(lua_State* L) {
    return Bind::Do<&XBaseWindow::SetScale9ByFrame>(L, kClass, "SetScale9ByFrame");
}
int SetScale9ByPath(lua_State* L) { return Bind::Do<&XBaseWindow::SetScale9ByPath>(L, kClass, "SetScale9ByPath"); }
int SetSprByPath(lua_State* L) { return Bind::Do<&XBaseWindow::SetSprByPath>(L, kClass, "SetSprByPath"); }
int SetSprByPathThread(lua_State* L) {
    return Bind::Do<&XBaseWindow::SetSprByPathThread>(L, kClass, "SetSprByPathThread");
}
int SetSprByPathAutoScale(lua_State* L) {
    return Bind::Do<&XBaseWindow::SetSprByPathAutoScale>(L, kClass, "SetSprByPathAutoScale");
}
int SetSprByFrameNameAutoScale(lua_State* L) {
    return Bind::Do<&XBaseWindow::SetSprByFrameNameAutoScale>(L, kClass, "SetSprByFrameNameAutoScale");
}
int SetTouchEnable(lua_State* L) { return Bind::Do<&XBaseWindow::SetTouchEnable>(L, kClass, "SetTouchEnable"); }
// Nothing here checks the number, so two windows can carry the same one.
int setBaseWindowID(lua_State* L) {
    return Bind::Do<&SetField<&XBaseWindow::m_nBaseWindowID>>(L, kClass, "setBaseWindowID");
}
int getBaseWindowID(lua_State* L) {
    return Bind::Get<&GetField<&XBaseWindow::m_nBaseWindowID>>(L, kClass, "getBaseWindowID");
}
int ClearChild(lua_State* L) { return Bind::Do<&XBaseWindow::ClearChild>(L, kClass, "ClearChild"); }
int SetEffectPosType(lua_State* L) {
    return Bind::Do<&SetField<&XBaseWindow::m_byEffectPosType>>(L, kClass, "SetEffectPosType");
}
int SetEffectScale(lua_State* L) { return Bind::Do<&EffectScale>(L, kClass, "SetEffectScale"); }
int SetEffect(lua_State* L) { return Bind::Do<&XBaseWindow::SetEffect>(L, kClass, "SetEffect"); }
int SetLoopEffect(lua_State* L) { return Bind::Do<&XBaseWindow::SetLoopEffect>(L, kClass, "SetLoopEffect"); }
int SetBackEffect(lua_State* L) { return Bind::Do<&XBaseWindow::SetBackEffect>(L, kClass, "SetBackEffect"); }
int SetBackLoopEffect(lua_State* L) {
    return Bind::Do<&XBaseWindow::SetBackLoopEffect>(L, kClass, "SetBackLoopEffect");
}
int DelEffect(lua_State* L) { return Bind::Do<&XBaseWindow::DelEffect>(L, kClass, "DelEffect"); }
// Writes this window's field only; its children are not visited here.
int setOpacity(lua_State* L) { return Bind::Do<&SetField<&XBaseWindow::m_byOpacity>>(L, kClass, "setOpacity"); }
int GetScreenPos(lua_State* L) { return Bind::Get<&ScreenPos>(L, kClass, "GetScreenPos"); }
// Only the two fields change; no effect is created or restarted from here.
int SetEffectSize(lua_State* L) {
    return Bind::Do<&SetFields<&XBaseWindow::m_fEffectW, &XBaseWindow::m_fEffectH>>(L, kClass, "SetEffectSize");
}
int Cleanup(lua_State* L) { return Bind::Do<&XBaseWindow::Cleanup>(L, kClass, "Cleanup"); }
int SetWEFadeInfo(lua_State* L) { return Bind::Do<&XBaseWindow::SetWEFadeInfo>(L, kClass, "SetWEFadeInfo"); }
int SetWELoopFadeInfo(lua_State* L) {
    return Bind::Do<&XBaseWindow::SetWELoopFadeInfo>(L, kClass, "SetWELoopFadeInfo");
}
int SetWEScaleInfo(lua_State* L) { return Bind::Do<&XBaseWindow::SetWEScaleInfo>(L, kClass, "SetWEScaleInfo"); }
int SetWESpecScaleInfo(lua_State* L) {
    return Bind::Do<&XBaseWindow::SetWESpecScaleInfo>(L, kClass, "SetWESpecScaleInfo");
}
int RestFadeAttr(lua_State* L) { return Bind::Do<&XBaseWindow::RestFadeAttr>(L, kClass, "RestFadeAttr"); }
int RestScaleAttr(lua_State* L) { return Bind::Do<&XBaseWindow::RestScaleAttr>(L, kClass, "RestScaleAttr"); }
int SetWEScaleAnchor(lua_State* L) {
    return Bind::Do<&XBaseWindow::SetWEScaleAnchor>(L, kClass, "SetWEScaleAnchor");
}
int ReSetWEScaleAnchor(lua_State* L) {
    return Bind::Do<&XBaseWindow::ReSetWEScaleAnchor>(L, kClass, "ReSetWEScaleAnchor");
}
// No wrapper here writes this field directly, so scripts can affect it only through the window's
// own methods.
int GetCurrWEScaleState(lua_State* L) {
    return Bind::Get<&GetField<&XBaseWindow::m_byWEScaleState>>(L, kClass, "GetCurrWEScaleState");
}
int GetCurrWEFadeState(lua_State* L) {
    return Bind::Get<&GetField<&XBaseWindow::m_byWEFadeState>>(L, kClass, "GetCurrWEFadeState");
}
int setText(lua_State* L) { return Bind::Do<&XBaseWindow::setText>(L, kClass, "setText"); }
int setTextByGB2132(lua_State* L) { return Bind::Do<&XBaseWindow::setTextByGB2132>(L, kClass, "setTextByGB2132"); }
// Needs an adapter because the argument arrives as Bind::XUtf16, while setText and setTextByGB2132
// bind the window's methods directly.
int setTextByUnicode(lua_State* L) { return Bind::Do<&TextByUnicode>(L, kClass, "setTextByUnicode"); }
int SetClip(lua_State* L) { return Bind::Do<&Clip>(L, kClass, "SetClip"); }
int GetHead(lua_State* L) { return Bind::Get<&XBaseWindow::GetHead>(L, kClass, "GetHead"); }
// No wrapper here reads m_byWEScaleEx back, so a script that needs the value later has to remember
// it.
int SetWEScaleEx(lua_State* L) { return Bind::Do<&SetField<&XBaseWindow::m_byWEScaleEx>>(L, kClass, "SetWEScaleEx"); }
int SetEffectScaleX(lua_State* L) {
    return Bind::Do<&SetField<&XBaseWindow::m_fEffectScaleX>>(L, kClass, "SetEffectScaleX");
}
int SetEffectScaleY(lua_State* L) {
    return Bind::Do<&SetField<&XBaseWindow::m_fEffectScaleY>>(L, kClass, "SetEffectScaleY");
}
int SetBgColor(lua_State* L) { return Bind::Do<&BgColor>(L, kClass, "SetBgColor"); }

}  // namespace

// To add a method, write a wrapper above and an entry in this list; a wrapper without an entry
// stays out of the scripts' reach. The string in the entry and the one inside the wrapper are
// separate literals, and the compiler does not check that they agree.
int tolua_XBaseWindow_open(lua_State* L) {
    XLuaReg::Class(L, kClass, "",
                   {{"Create", Create},
                    {"IsTouchEnable", IsTouchEnable},
                    {"AddChild", AddChild},
                    {"AddToHead", AddToHead},
                    {"InsertChild", InsertChild},
                    {"DelChild", DelChild},
                    {"IsWindowShow", IsWindowShow},
                    {"ShowWindow", ShowWindow},
                    {"GetControlName", GetControlName},
                    {"GetInstName", GetInstName},
                    {"SetPosition", SetPosition},
                    {"GetPosition", GetPosition},
                    {"SetPosX", SetPosX},
                    {"GetPosX", GetPosX},
                    {"SetPosY", SetPosY},
                    {"GetPosY", GetPosY},
                    {"SetSize", SetSize},
                    {"GetSize", GetSize},
                    {"setFlipX", setFlipX},
                    {"setFlipY", setFlipY},
                    {"GetLayer", GetLayer},
                    {"SetLayer", SetLayer},
                    {"GetTopWindow", GetTopWindow},
                    {"GetParentWindow", GetParentWindow},
                    {"GetObjGuid", GetObjGuid},
                    {"DelSpr", DelSpr},
                    {"PlayerEffect", PlayerEffect},
                    {"StopEffect", StopEffect},
                    {"CreateEffect", CreateEffect},
                    {"CreateLoopEffect", CreateLoopEffect},
                    {"CreateBackEffect", CreateBackEffect},
                    {"CreateBackLoopEffect", CreateBackLoopEffect},
                    {"SetSprByFrameName", SetSprByFrameName},
                    {"SetScale9ByFrame", SetScale9ByFrame},
                    {"SetScale9ByPath", SetScale9ByPath},
                    {"SetSprByPath", SetSprByPath},
                    {"SetSprByPathThread", SetSprByPathThread},
                    {"SetSprByPathAutoScale", SetSprByPathAutoScale},
                    {"SetSprByFrameNameAutoScale", SetSprByFrameNameAutoScale},
                    {"SetTouchEnable", SetTouchEnable},
                    {"setBaseWindowID", setBaseWindowID},
                    {"getBaseWindowID", getBaseWindowID},
                    {"ClearChild", ClearChild},
                    {"SetEffectPosType", SetEffectPosType},
                    {"SetEffectScale", SetEffectScale},
                    {"SetEffect", SetEffect},
                    {"SetLoopEffect", SetLoopEffect},
                    {"SetBackEffect", SetBackEffect},
                    {"SetBackLoopEffect", SetBackLoopEffect},
                    {"DelEffect", DelEffect},
                    {"setOpacity", setOpacity},
                    {"GetScreenPos", GetScreenPos},
                    {"SetEffectSize", SetEffectSize},
                    {"Cleanup", Cleanup},
                    {"SetWEFadeInfo", SetWEFadeInfo},
                    {"SetWELoopFadeInfo", SetWELoopFadeInfo},
                    {"SetWEScaleInfo", SetWEScaleInfo},
                    {"SetWESpecScaleInfo", SetWESpecScaleInfo},
                    {"RestFadeAttr", RestFadeAttr},
                    {"RestScaleAttr", RestScaleAttr},
                    {"SetWEScaleAnchor", SetWEScaleAnchor},
                    {"ReSetWEScaleAnchor", ReSetWEScaleAnchor},
                    {"GetCurrWEScaleState", GetCurrWEScaleState},
                    {"GetCurrWEFadeState", GetCurrWEFadeState},
                    {"setText", setText},
                    {"setTextByGB2132", setTextByGB2132},
                    {"setTextByUnicode", setTextByUnicode},
                    {"SetClip", SetClip},
                    {"GetHead", GetHead},
                    {"SetWEScaleEx", SetWEScaleEx},
                    {"SetEffectScaleX", SetEffectScaleX},
                    {"SetEffectScaleY", SetEffectScaleY},
                    {"SetBgColor", SetBgColor}});
    // As the result of a Lua C function, 0 means that no values are handed back on the stack.
    return 0;
}
