#include "XUI/Control/XPanelScript.h"

#include <tolua++.h>

#include "Game/GameScriptManger.h"
#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaCall.h"
#include "XHelper/XLua/XLuaStackTop.h"
#include "XRender/XDirector.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XWindowWalk.h"
#include "engine/io/FileUtils.h"

namespace {

constexpr const char* kWindowType = "XBaseWindow";

const char* HookName(uint8_t hook) {
    switch (hook) {
        case XPanelScript::HOOK_SHOW:
            return "OnShow";
        case XPanelScript::HOOK_HIDE:
            return "OnHide";
        default:
            return "OnReLoad";
    }
}

void LogLoadFailed(const char* className, const char* file, const char* reason) {
    XDirector::DebugLog("%s::LoadScript luaL_dofile [%s] Faild, Error Info is [%s]", className, file, reason);
}

// Reads and runs the chunk; its results are left for the caller's guard.
bool RunChunk(lua_State* L, const char* className, const char* file) {
    eng::FileUtils* pUtils = eng::FileUtils::getInstance();
    unsigned long dwSize = 0;
    unsigned char* pData = pUtils->getFileData(file, "rt", &dwSize);
    if (!pData) {
        // Only the name is known here: the stack's top is whatever the caller
        // left there, no string at all when the call came from C.
        LogLoadFailed(className, file, "the file cannot be read");
        return false;
    }
    const bool bRan = luaL_loadbuffer(L, reinterpret_cast<const char*>(pData), dwSize, file) == 0 &&
                      XLuaCall::Call(L, 0, LUA_MULTRET);
    pUtils->delFileData(pData);
    if (!bRan) LogLoadFailed(className, file, XLuaCall::Message(L));
    return bRan;
}

// A window as a value of its class; a class without a Lua class (the complex
// label) as a plain window.
void PushTyped(lua_State* L, XBaseWindow& window) {
    const char* szType = window.GetControlName();
    luaL_getmetatable(L, szType);
    if (!lua_istable(L, -1)) szType = kWindowType;
    lua_pop(L, 1);
    tolua_pushusertype(L, &window, szType);
}

// The entry of `window` in the table on the top.
void Enter(lua_State* L, XBaseWindow& window) {
    PushTyped(L, window);
    lua_setfield(L, -2, window.m_szInstName);
}

// tCtrl: the children and theirs, under their names; later names win.
void PushControls(lua_State* L, XBaseWindow& panel) {
    lua_newtable(L);
    for (XBaseWindow* child = panel.m_pHead; child; child = child->m_pLinkNext) {
        Enter(L, *child);
        for (XBaseWindow* grandchild = child->m_pHead; grandchild; grandchild = grandchild->m_pLinkNext)
            Enter(L, *grandchild);
    }
}

// The table on the top's functions among the hooks.
uint8_t FindHooks(lua_State* L) {
    uint8_t byFlags = 0;
    for (uint8_t hook : {XPanelScript::HOOK_SHOW, XPanelScript::HOOK_HIDE, XPanelScript::HOOK_RELOAD}) {
        lua_getfield(L, -1, HookName(hook));
        if (lua_isfunction(L, -1)) byFlags |= hook;
        lua_pop(L, 1);
    }
    return byFlags;
}

// The table's function `name`, called when it is one; the table is on the top.
void CallField(lua_State* L, const XBaseWindow& panel, const char* name) {
    lua_getfield(L, -1, name);
    if (!lua_isfunction(L, -1)) return;
    if (!XLuaCall::Call(L, 0, 0))
        XDirector::DebugLog("[ERROR]LoadScript panel[%s] %s Filad Error Info is[%s]!!!", panel.m_szInstName, name,
                            XLuaCall::Message(L));
}

// The panel's global table on the top; false (logged with `hook`'s text, or
// the loading text without one) when the global is no table.
bool PushTable(lua_State* L, const XBaseWindow& panel, const char* hook) {
    lua_getglobal(L, panel.m_szInstName);
    if (lua_istable(L, -1)) return true;
    if (hook)
        XDirector::DebugLog("【ERROR】%s()[%s] is not table!!!", hook, panel.m_szInstName);
    else
        XDirector::DebugLog("【ERROR】[%s] is not table!!!", panel.m_szInstName);
    return false;
}

}  // namespace

void XPanelScript::Load(XBaseWindow& panel, const char* file, lua_State*& state, uint8_t& flags) {
    try {
        const char* className = panel.GetControlName();
        if (!file || !*file || state) return;
        lua_State* L = XSingleton<GameScriptManger>::InstancePtr()->m_pLuaState;
        if (!L) {
            LogLoadFailed(className, file, "no script host");
            return;
        }
        XLuaStackTop top(L);
        if (!RunChunk(L, className, file)) return;
        state = L;
        if (!PushTable(L, panel, nullptr)) return;
        tolua_pushusertype(L, &panel, className);
        lua_setfield(L, -2, "tPanel");
        PushControls(L, panel);
        lua_setfield(L, -2, "tCtrl");
        flags = FindHooks(L);
        CallField(L, panel, "OnLoad");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XPanelScript::Call(XBaseWindow& panel, lua_State* state, uint8_t flags, uint8_t hook) {
    try {
        if (!state || !(flags & hook)) return;
        XLuaStackTop top(state);
        const char* szHook = HookName(hook);
        if (PushTable(state, panel, szHook)) CallField(state, panel, szHook);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XPanelScript::Show(XBaseWindow& panel, lua_State* state, uint8_t flags, bool show) {
    try {
        Call(panel, state, flags, show ? HOOK_SHOW : HOOK_HIDE);
        XWindowWalk::Children(panel, false, [show](XBaseWindow& child) {
            if (!child.IsShown()) return false;
            if (show)
                child.OnShow();
            else
                child.OnHide();
            return false;
        });
    } catch (...) {
        X_LOG_CATCH();
    }
}
