#pragma once
// One item of a message type: its name (the field of the Lua table), its
// type code, its element count (fixed, or the last value of the item it
// refers to) and, for a nested record, that record's type.
#include <cstdint>

#include <lua.hpp>

class XPParse;

class XPValue {
public:
    // Counts above this are refused: no body holds more elements, and
    // elements of no bytes would otherwise loop for a 32-bit count.
    static constexpr uint32_t kMaxElements = 65535;

    XPValue();
    virtual ~XPValue();
    XPValue(const XPValue&) = delete;
    XPValue& operator=(const XPValue&) = delete;

    // One item into (or from) the table on the top of L's stack; the bytes
    // read or written, -1 (logged) on failure. L's stack is left as it was.
    virtual int ReadFromBuf(lua_State* L, char* data, uint16_t len);
    virtual int WriteToBuf(lua_State* L, char* out, uint16_t room);

    // The low 32 bits of the number at `index` (0 for none); numbers beyond
    // the 64-bit range are clamped to it first.
    static uint32_t LowBits(lua_State* L, int index);

    uint8_t m_byType;
    uint16_t m_wNameLen = 0;
    char* m_szName = nullptr;
    uint32_t m_dwValue = 0;  // the last value read or written
    uint16_t m_wCount = 1;
    XPValue* m_pRefer = nullptr;
    XPParse* m_pUserDef = nullptr;

private:
    // The bytes of one element of a number code; 0 for the other codes.
    uint8_t Width() const;
    // The element count; false for a refer that gives none.
    bool ElementCount(uint32_t& count) const;
    // Before the elements of a number or record item: 1 with the count to
    // do, 0 for a count of 0, -1 (logged) for a bad count or no bytes.
    int StartArray(uint32_t& count, uint16_t size, bool bWrite) const;
    void LogOverrun(bool bWrite, int done, uint16_t size) const;
    void PushName(lua_State* L) const;
    // Pushes this item's field of the table on the top of L's stack.
    void PushField(lua_State* L) const;

    int WriteItem(lua_State* L, char* out, uint16_t room);
    int WriteString(lua_State* L, char* out, uint16_t room);
    int WriteWide(lua_State* L, char* out, uint16_t room);
    int WriteCounted(const char* bytes, uint16_t n, char* out, uint16_t room);
    int WriteArray(lua_State* L, char* out, uint16_t room);
    // The value on the top of L's stack as one element.
    int WriteElement(lua_State* L, char* out, uint16_t room);

    int ReadItem(lua_State* L, char* data, uint16_t len);
    int ReadString(lua_State* L, char* data, uint16_t len, bool bWide);
    int ReadArray(lua_State* L, char* data, uint16_t len);
    // Pushes one element read from data.
    int ReadElement(lua_State* L, char* data, uint16_t len);
};

// Copies the wide text under `key` of the table on the top of L's stack into
// `out` (capacity bytes, at least 2): 16-bit little-endian units up to the
// first zero unit, the rest zeros, ended by a zero unit.
void ReadTableFromKeyStrW(lua_State* L, const char* key, uint16_t* out, int capacity);
