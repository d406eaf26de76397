#pragma once
// One item of a message type: its name (the field of the Lua table), its
// type code, its element count (fixed, or the last value of the item it
// refers to) and, for a nested record, that record's type.
#include <cstdint>

#include <lua.hpp>

class XPParse;

class XPValue {
public:
    XPValue();
    virtual ~XPValue();
    XPValue(const XPValue&) = delete;
    XPValue& operator=(const XPValue&) = delete;

    // One item into (or from) the table on the top of L's stack.
    virtual int ReadFromBuf(lua_State* L, char* data, uint16_t len);
    virtual int WriteToBuf(lua_State* L, char* out, uint16_t room);

    uint8_t m_byType;
    uint16_t m_wNameLen = 0;
    char* m_szName = nullptr;
    uint32_t m_dwValue = 0;  // the last value read or written
    uint16_t m_wCount = 1;
    XPValue* m_pRefer = nullptr;
    XPParse* m_pUserDef = nullptr;
};
