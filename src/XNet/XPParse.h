#pragma once
// One record type of the protocol description: its items, its name, the
// handler file its messages are given to, and the Lua thread that runs it.
#include <cstdint>

#include "XNet/XProtoBase.h"
#include "XNet/XProtoDef.h"

class XPParse : public XProtoBase {
public:
    XPParse();
    ~XPParse() override;

    // L null: a whole message with its handler call; else a nested record
    // into a new table left on L's stack.
    int ReadFromBuf(lua_State* L, char* data, uint16_t len) override;
    // The table on the top of L's stack, item by item.
    int WriteToBuf(lua_State* L, char* out, uint16_t room) override;

    XProtoDef m_stDef;
    char* m_szName = nullptr;     // in the description's string chain
    char* m_szLuaPath = nullptr;  // likewise
    lua_State* m_pLuaThread = nullptr;
};
