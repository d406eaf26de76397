#pragma once
// Scripts on the real host: the first LoadScript takes the engine's state and
// registers the whole API, as the game does. The UI layers, the waiting mark
// and the connection state are put back after each test, and the windows the
// layers held go back to their pools.
#include <gtest/gtest.h>

#include <tolua++.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "Game/ScriptHostStage.h"
#include "XBase/XScreenGlobals.h"
#include "XNet/XOffLine.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XUIManger.h"
#include "engine/base/Event.h"
#include "engine/base/Touch.h"
#include "support/LogCapture.h"

namespace xtest {

class UILuaStage : public ScriptHostStage {
protected:
    UILuaStage() {
        LogCapture quiet;  // the host's own lines
        m_oHost.LoadScript("");
        L = m_oHost.m_pLuaState;
    }
    ~UILuaStage() override {
        for (XLinkManager<XBaseWindow>& layer : XUIManger::m_arrayLayer) {
            while (XBaseWindow* pWindow = layer.m_pHead) {
                layer.XLM_DelLinkItem(pWindow);
                pWindow->Cleanup();
            }
        }
        for (uint32_t& dwEvent : XUIManger::m_aunLayerEvent) dwEvent = 0;
        XUIManger::m_byWaiting = 0;
        g_byOffLine = 0;
    }

    // Runs a chunk; "" on success, else the error text.
    std::string Run(const std::string& chunk) {
        const int nTop = lua_gettop(L);
        std::string szError;
        if (luaL_dostring(L, chunk.c_str()) != 0) szError = lua_tostring(L, -1);
        lua_settop(L, nTop);
        return szError;
    }

    // The error a chunk raises without the chunk's place before it; "" when
    // it runs.
    std::string Error(const std::string& chunk) {
        const std::string szText = Run(chunk);
        const size_t nPlace = szText.find("\"]:");
        if (szText.compare(0, 9, "[string \"") != 0 || nPlace == std::string::npos) return szText;
        const size_t nText = szText.find(": ", nPlace);
        return nText == std::string::npos ? szText : szText.substr(nText + 2);
    }

    // The window a global holds, or null.
    XBaseWindow* Window(const char* global) {
        lua_getglobal(L, global);
        XBaseWindow* pWindow = static_cast<XBaseWindow*>(tolua_tousertype(L, -1, nullptr));
        lua_pop(L, 1);
        return pWindow;
    }

    // Hands a window to the scripts as a global of the bound class `type`.
    void Give(const char* global, XBaseWindow* window, const char* type = "XBaseWindow") {
        tolua_pushusertype(L, window, type);
        lua_setglobal(L, global);
    }

    // Registers a window under its instance name, as a layout does.
    static void Name(XBaseWindow* window, const char* name) {
        std::strncpy(window->m_szInstName, name, sizeof(window->m_szInstName) - 1);
        XUIManger::m_HashControl.Push(name, window);
    }

    // A touch that begins at a design point (y up) of the screen.
    static bool TouchAt(float x, float y) {
        eng::Touch oTouch;
        oTouch.setTouchInfo(1, x, SCR_H - y);
        eng::Event oEvent;
        const bool bTaken = XUIManger::ccTouchBegan(&oTouch, &oEvent);
        XUIManger::ccTouchEnded(&oTouch, &oEvent);
        return bTaken;
    }

    lua_State* L = nullptr;
};

}  // namespace xtest
