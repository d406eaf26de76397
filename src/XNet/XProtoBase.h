#pragma once
// What every part of a message type does: read its bytes into Lua and write
// them from Lua. The codec walks the type model through it.
#include <cstdint>

#include <lua.hpp>

class XProtoBase {
public:
    XProtoBase() = default;
    virtual ~XProtoBase() = default;
    XProtoBase(const XProtoBase&) = delete;
    XProtoBase& operator=(const XProtoBase&) = delete;

    virtual int ReadFromBuf(lua_State* L, char* data, uint16_t len) = 0;
    virtual int WriteToBuf(lua_State* L, char* out, uint16_t room) = 0;
};
