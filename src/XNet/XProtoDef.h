#pragma once
// The items of a message type, in wire order, in one array it owns.
#include <cstdint>

class XPValue;

class XProtoDef {
public:
    XProtoDef();
    ~XProtoDef();
    XProtoDef(const XProtoDef&) = delete;
    XProtoDef& operator=(const XProtoDef&) = delete;

    // Replaces the items by `num` fresh ones; false (none held) when there is no room.
    bool Make(uint16_t num);

    uint16_t m_wNum = 0;
    XPValue* m_pValues = nullptr;

private:
    void Free();
};
