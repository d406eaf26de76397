#pragma once
// The stage of the role class tests: the role stage with the role handed to
// Lua as `role` and a second one as `other`, and readers of what a chunk
// returns.
#include "XRole/RoleStage.h"

#include <string>

namespace xtest {

class RoleLuaStage : public RoleStage {
protected:
    RoleLuaStage() {
        Give("role", &m_rRole);
        Give("other", &m_rOther);
    }

    // What `return <expr>` gives, as Lua sees it.
    double Number(const std::string& expr) {
        const double value = Returned(expr) ? lua_tonumber(L, -1) : -1;
        lua_settop(L, 0);
        return value;
    }
    bool Boolean(const std::string& expr) {
        const bool value = Returned(expr) && lua_toboolean(L, -1);
        lua_settop(L, 0);
        return value;
    }
    // The bytes of a string result; "<type>" for anything else.
    std::string Bytes(const std::string& expr) {
        std::string value = "<error>";
        if (Returned(expr)) {
            size_t size = 0;
            const char* bytes = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &size) : nullptr;
            value = bytes ? std::string(bytes, size) : "<" + std::string(luaL_typename(L, -1)) + ">";
        }
        lua_settop(L, 0);
        return value;
    }

    XRole& m_rRole = m_aoRoles[0];
    XRole& m_rOther = m_aoRoles[1];

private:
    bool Returned(const std::string& expr) {
        const bool ok = luaL_dostring(L, ("return " + expr).c_str()) == 0;
        EXPECT_TRUE(ok) << expr << ": " << lua_tostring(L, -1);
        return ok;
    }
};

}  // namespace xtest
