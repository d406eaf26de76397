#pragma once
// The Lua globals the game scene gives the scripts before any script runs: the
// screen size, FPS and the device name, then the plain global functions in
// their fixed order (text conversion, arithmetic, debug switches, the four
// stores, the Java bridge). None of them raises a Lua error.
struct lua_State;

class XLuaGlobals {
public:
    XLuaGlobals() = delete;

    // Sets SCR_W, SCR_H, FPS (30) and Device (null: ""), then the 39
    // functions. 1, or 0 for a null state or after an exception.
    static int Register(lua_State* L, const char* szDevice);

    static int NewName(lua_State* L);
    static int DivideExactly(lua_State* L);
    static int GetRandomWithNum(lua_State* L);
    static int DebugInfo(lua_State* L);
    static int ShowUILine(lua_State* L);
    static int ChangeRGBState(lua_State* L);
    static int OpenBloom(lua_State* L);
    static int XLog(lua_State* L);
    static int IsOffLine(lua_State* L);
    static int GetResVersion(lua_State* L);
};
