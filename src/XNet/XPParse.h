#pragma once
// One record type of the protocol description: its items, its name, the
// handler file its messages are given to, and the Lua thread that runs it.
#include <cstdint>

#include "XNet/XProtoBase.h"
#include "XNet/XProtoDef.h"

class XPValue;

class XPParse : public XProtoBase {
public:
    // Records nest at most this deep; each level asks Lua for stack room.
    static constexpr int kMaxDepth = 32;

    XPParse();
    ~XPParse() override;

    // L null: a whole message with its handler call; else a nested record
    // into a new table left on L's stack. The bytes read, -1 on failure.
    int ReadFromBuf(lua_State* L, char* data, uint16_t len) override;
    // The table on the top of L's stack, item by item: the bytes written,
    // negative on failure.
    int WriteToBuf(lua_State* L, char* out, uint16_t room) override;

    XProtoDef m_stDef;
    char* m_szName = nullptr;     // in the description's string chain
    char* m_szLuaPath = nullptr;  // likewise
    lua_State* m_pLuaThread = nullptr;

private:
    // Enters one more level of nesting on L; false (logged) past the cap.
    bool EnterLevel(lua_State* L, const char* szWhere);
    typedef int (XPValue::*XItemStep)(lua_State*, char*, uint16_t);
    // Each item in turn over the bytes at `at`: the bytes taken, or the
    // first failure, logged for szWhere with the item's index.
    int EachItem(lua_State* L, char* at, uint16_t size, XItemStep step, const char* szWhere, const char* szVerb);
    int WriteItems(lua_State* L, char* out, uint16_t room);
    int ReadItems(lua_State* L, char* data, uint16_t len);
    int ReadNested(lua_State* L, char* data, uint16_t len);
    // The top-level decode and the handler call on the type's thread.
    int Dispatch(char* data, uint16_t len);
    // The type's thread with its handler file run; false (logged) on failure.
    bool MakeThread();
    bool RunHandlerFile();

    static int s_nDepth;  // GL thread only
};
