#pragma once
// The Lua class "MaskWord": its statics InitMaskWord(path),
// CheckMaskWord(text) and OnlyCheck(text), called on the class table. Texts
// are strings of UTF-16 units; a scan ends at the string's end.
struct lua_State;

// Registers the class; 1.
int tolua_MaskWord_open(lua_State* L);
