#pragma once
// A Lua state of a test's own with the standard libraries, and chunks run in
// it through the protected call.
#include <lua.hpp>

#include <string>

#include "XHelper/XLua/XLuaCall.h"
#include "XHelper/XLua/XLuaStackTop.h"

namespace xtest {

class LuaChunks {
public:
    LuaChunks() : m_pL(luaL_newstate()) { luaL_openlibs(m_pL); }
    ~LuaChunks() { lua_close(m_pL); }
    LuaChunks(const LuaChunks&) = delete;
    LuaChunks& operator=(const LuaChunks&) = delete;

    lua_State* state() const { return m_pL; }

    // Runs a chunk; "" on success, else the error text.
    std::string Run(const std::string& chunk) const {
        XLuaStackTop top(m_pL);
        if (luaL_loadstring(m_pL, chunk.c_str()) != 0 || !XLuaCall::Call(m_pL, 0, 0)) return XLuaCall::Message(m_pL);
        return "";
    }
    // The string a chunk returns (its bytes as they are); the error text when
    // it fails.
    std::string Result(const std::string& chunk) const {
        XLuaStackTop top(m_pL);
        if (luaL_loadstring(m_pL, chunk.c_str()) != 0 || !XLuaCall::Call(m_pL, 0, 1)) return XLuaCall::Message(m_pL);
        size_t length = 0;
        const char* text = lua_tolstring(m_pL, -1, &length);
        return text ? std::string(text, length) : std::string("(no string)");
    }

private:
    lua_State* m_pL;
};

}  // namespace xtest
