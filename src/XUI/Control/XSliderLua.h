#pragma once
// The slider's own functions on its Lua class "XSlider": its value as a
// fraction of its width. The class table itself is the control pattern's
// (XControlLua).
struct lua_State;

class XSliderLua {
public:
    XSliderLua() = delete;

    static void Open(lua_State* L);
};
