#pragma once
// The script functions that reach the Java bridge and the state machine's exit.
struct lua_State;

class XLuaSdkFuncs {
public:
    XLuaSdkFuncs() = delete;

    static int SureExitGame(lua_State* L);
    static int SendCharge(lua_State* L);
    static int GetSeverListInfo(lua_State* L);
    static int StartSDK(lua_State* L);
    static int SetImageView(lua_State* L);
    static int PlayCaricatureVideo(lua_State* L);
};
