#pragma once
// A Lua state of the engine's script engine with the event and timer globals,
// a log capture, and the bus, the timers and the state cleared again after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/XTimerLua.h"
#include "Game/XTimerManger.h"
#include "XEvent/XEventLua.h"
#include "XEvent/XEventManger.h"
#include "engine/script/LuaEngine.h"
#include "support/LogCapture.h"
#include "support/LuaEval.h"

namespace xtest {

class LuaBusStage : public testing::Test {
protected:
    LuaBusStage() : L(eng::LuaEngine::getInstance()->getLuaState()) {
        tolua_XEvent_open(L);
        tolua_XTimer_open(L);
    }
    ~LuaBusStage() override {
        XEventManger::Clear();
        for (int index = 0; index < XTimerManger::TIMER_COUNT; ++index) XTimerManger::DelTimeById(index);
        eng::LuaEngine::purgeInstance();
    }

    // Runs a chunk that must succeed.
    void run(const std::string& chunk) { RunChunk(L, chunk); }

    // The texts of the Lua list `global`, which starts empty again.
    std::vector<std::string> TakeList(const char* global) {
        std::vector<std::string> items;
        lua_getglobal(L, global);
        for (int i = 1; i <= int(lua_objlen(L, -1)); ++i) {
            lua_rawgeti(L, -1, i);
            items.emplace_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_settop(L, 0);
        run(std::string(global) + " = {}");
        return items;
    }
    // The value of a Lua expression as text ("nil" for nil).
    std::string eval(const std::string& expression) { return EvalText(L, expression); }

    lua_State* L;
    LogCapture m_log;
};

}  // namespace xtest
