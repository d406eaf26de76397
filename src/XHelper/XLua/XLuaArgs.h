#pragma once
// Argument checks of a bound function, the tolua++ way: a chain of checks by
// position that ends with the refusal of any extra argument, and the two error
// texts the scripts see. The raising functions leave through a Lua error, so
// nothing with a destructor may live in the calling frame at that point.
//
//   XLuaArgs args(L);
//   if (!args.Self("XRole").Number().Number(true).End()) return args.Fail("SetHp");
#include <tolua++.h>

#include "XBase/XNumCast.h"

class XLuaArgs {
public:
    explicit XLuaArgs(lua_State* L);

    // Each check looks at the next position; once one refuses, the rest pass
    // through and the first refusal is the one reported. `bOptional` lets the
    // argument be missing (its default is then taken).
    XLuaArgs& Self(const char* type);       // a user object of `type` (or nil)
    XLuaArgs& Table(const char* type);      // the class table itself: a colon call on the class
    XLuaArgs& User(const char* type, bool bOptional = false);
    XLuaArgs& Number(bool bOptional = false);
    XLuaArgs& String(bool bOptional = false);
    XLuaArgs& Boolean(bool bOptional = false);
    XLuaArgs& Function(bool bOptional = false);
    // No argument beyond the checked ones; true when every check passed.
    bool End();

    const tolua_Error& Error() const { return m_stError; }
    // Raises "#ferror in function 'name'." for the first refused argument.
    int Fail(const char* name);
    static int Fail(lua_State* L, const char* name, tolua_Error& err);
    // Raises "invalid 'self' in function 'name'".
    static int InvalidSelf(lua_State* L, const char* name);

    // Readers by position; a missing argument gives `def`.
    template <typename Field, typename Wide = Field>
    static Field Int(lua_State* L, int index, double def = 0) {
        return XNumCast<Field, Wide>(tolua_tonumber(L, index, def));
    }
    static float Float(lua_State* L, int index, float def = 0.0f);
    static const char* Str(lua_State* L, int index, const char* def = "");
    static bool Bool(lua_State* L, int index, bool def = false);
    template <typename T>
    static T* Object(lua_State* L, int index) {
        return static_cast<T*>(tolua_tousertype(L, index, nullptr));
    }
    // The object of a colon call; a nil one raises the invalid-self error.
    template <typename T>
    static T* SelfOf(lua_State* L, const char* name) {
        T* pSelf = Object<T>(L, 1);
        if (!pSelf) InvalidSelf(L, name);
        return pSelf;
    }

private:
    XLuaArgs& Check(bool bPassed);

    lua_State* m_pL;
    int m_nNext;   // position of the next check
    bool m_bOk;    // no check refused so far
    tolua_Error m_stError;
};
