#pragma once
// The game-state API's tests: a script engine with the API registered, the
// five real states made, and the manager's fields the tests change put back.
#include <gtest/gtest.h>

#include <tolua++.h>

#include <string>

#include "Game/XGameStateLua.h"
#include "Game/XGameStateManger.h"
#include "XEvent/LuaBusStage.h"
#include "XHelper/XTable/XEdition.h"

namespace xtest {

class GameStateLuaStage : public LuaBusStage {
protected:
    GameStateLuaStage() : m_wEdition(g_wChannelNum) {
        for (uint8_t n = 0; n < XGameStateManger::STATE_COUNT; ++n) XGameStateManger::Create(n);
        tolua_GameState_Open(L);
    }
    ~GameStateLuaStage() override {
        g_wChannelNum = m_wEdition;
        XGameStateManger::m_byHEARTBEAT_REQ = 0;
        XGameStateManger::m_byCheckWaiting = 0;
        XGameStateManger::m_byNextFrameExitGame = 0;
    }

    // `object` as the Lua global `name` of user type `type`.
    void Give(const char* name, void* object, const char* type) {
        tolua_pushusertype(L, object, type);
        lua_setglobal(L, name);
    }
    // The error a chunk raises, "" when it runs.
    std::string ErrorOf(const std::string& chunk) {
        std::string error;
        if (luaL_dostring(L, chunk.c_str()) != 0) error = lua_tostring(L, -1);
        lua_settop(L, 0);
        return error;
    }

private:
    uint16_t m_wEdition;
};

}  // namespace xtest
