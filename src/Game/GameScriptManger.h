#pragma once
// The Lua host of the game: holds the engine's Lua state, registers the bound
// API on the first load, runs the edition's start script and asks its
// GameScript.OnLoad whether the game may go on.
#include <cstdint>

#include <lua.hpp>

#include "XBase/XSingleton.h"

class GameScriptManger : public XSingleton<GameScriptManger> {
public:
    GameScriptManger();
    ~GameScriptManger() override;
    GameScriptManger(const GameScriptManger&) = delete;
    GameScriptManger& operator=(const GameScriptManger&) = delete;

    // 1 when GameScript.OnLoad returned a non-zero number, else 0. Only the
    // first call that finds no state loads `path`; every call runs OnLoad.
    int LoadScript(const char* path);
    // A full garbage collection of the held state; nothing without one.
    void LuaGC();

    // The edition's start script.
    static const char* StartScript(uint16_t wChannel);

    lua_State* m_pLuaState;  // null until the first LoadScript, then never cleared
    uint8_t m_byLoaded;      // 255 once a LoadScript ran to its end

private:
    // The engine's state, taken and given the API; false when there is none.
    bool TakeState();
    // Reads and runs the start script; false (logged) on any failure.
    bool RunStartScript(const char* path);
    void SetEditionGlobals();
    // GameScript.OnLoad's answer into nAnswer (0 without such a function);
    // false (logged) when the call failed or gave no number.
    bool CallOnLoad(int& nAnswer);
    static void SetGlobalNumber(lua_State* L, const char* name, lua_Number value);
};
