/*
 * Walks the Lua arguments from position 1 with a chain of tolua++ checks that share a position, a
 * pass flag and one error record. A chain runs in argument order and finishes with End(); when
 * that is false, Fail() raises from the record. The static readers take explicit positions and
 * keep no state.
 */
#include "XHelper/XLua/XLuaArgs.h"

#include <cstdio>

#include "XBase/XCatch.h"

XLuaArgs::XLuaArgs(lua_State* L) : m_pL(L), m_nNext(1), m_bOk(true), m_stError() {}

// The flag can only go from true to false. The position advances even after a refusal, one step
// per check.
XLuaArgs& XLuaArgs::Check(bool bPassed) {
    try {
        m_bOk = m_bOk && bPassed;
        ++m_nNext;
    } catch (...) {
        X_LOG_CATCH();
    }
    return *this;
}

XLuaArgs& XLuaArgs::Self(const char* type) { return User(type); }

XLuaArgs& XLuaArgs::Table(const char* type) {
    // Once a check has refused, `!m_bOk` short-circuits the tolua call, so m_stError keeps the
    // first refusal. The other checks use the same guard.
    return Check(!m_bOk || tolua_isusertable(m_pL, m_nNext, type, 0, &m_stError));
}

XLuaArgs& XLuaArgs::User(const char* type, bool bOptional) {
    return Check(!m_bOk || tolua_isusertype(m_pL, m_nNext, type, bOptional ? 1 : 0, &m_stError));
}

XLuaArgs& XLuaArgs::Number(bool bOptional) {
    return Check(!m_bOk || tolua_isnumber(m_pL, m_nNext, bOptional ? 1 : 0, &m_stError));
}

XLuaArgs& XLuaArgs::String(bool bOptional) {
    return Check(!m_bOk || tolua_isstring(m_pL, m_nNext, bOptional ? 1 : 0, &m_stError));
}

XLuaArgs& XLuaArgs::Boolean(bool bOptional) {
    return Check(!m_bOk || tolua_isboolean(m_pL, m_nNext, bOptional ? 1 : 0, &m_stError));
}

XLuaArgs& XLuaArgs::Function(bool bOptional) {
    try {
        // lua_isnone is true only for an absent argument, so an explicit nil is refused even when
        // the function is optional.
        if (m_bOk && !(bOptional && lua_isnone(m_pL, m_nNext)) && !lua_isfunction(m_pL, m_nNext)) {
            m_stError.index = m_nNext;
            m_stError.array = 0;
            m_stError.type = "function";
            return Check(false);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    return Check(true);
}

bool XLuaArgs::End() {
    try {
        // After Self().Number().Number(true) the next position is 4, so a fourth argument is
        // refused here.
        return m_bOk && tolua_isnoobj(m_pL, m_nNext, &m_stError);
    } catch (...) {
        X_LOG_CATCH();
        return false;
    }
}

int XLuaArgs::Fail(const char* name) { return Fail(m_pL, name, m_stError); }

// The text lives in a plain buffer: tolua_error leaves this frame by a Lua error.
int XLuaArgs::Fail(lua_State* L, const char* name, tolua_Error& err) {
    try {
        char szText[128];
        // tolua_error treats the leading "#f" as a marker: it strips it and appends the argument
        // position with the expected and actual types from `err`.
        std::snprintf(szText, sizeof(szText), "#ferror in function '%s'.", name);
        tolua_error(L, szText, &err);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XLuaArgs::InvalidSelf(lua_State* L, const char* name) {
    try {
        char szText[128];
        std::snprintf(szText, sizeof(szText), "invalid 'self' in function '%s'", name);
        // Without a '#' prefix the error record is not consulted, so null is enough.
        tolua_error(L, szText, nullptr);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

float XLuaArgs::Float(lua_State* L, int index, float def) {
    try {
        return static_cast<float>(tolua_tonumber(L, index, def));
    } catch (...) {
        X_LOG_CATCH();
        return def;
    }
}

const char* XLuaArgs::Str(lua_State* L, int index, const char* def) {
    try {
        // The text belongs to the Lua string, so it must not be used after that value is
        // collected.
        return tolua_tostring(L, index, def);
    } catch (...) {
        X_LOG_CATCH();
        return def;
    }
}

bool XLuaArgs::Bool(lua_State* L, int index, bool def) {
    try {
        return tolua_toboolean(L, index, def ? 1 : 0) != 0;
    } catch (...) {
        X_LOG_CATCH();
        return def;
    }
}
