#pragma once
// One row of InstZones.xls (91 bytes, little-endian). The native code reads the
// named fields; the other bytes belong to the scripts.
#include <cstdint>

#pragma pack(push, 1)
struct XInstZonesT {
    uint8_t byKind;           // 0: zone kind (3, 4, 5 zone switches; 11 endless; 13 portal)
    uint8_t m_abyPad0[8];
    uint16_t wMapID;          // 9
    uint8_t m_abyPad1[56];
    uint16_t wStartX;         // 67
    uint16_t wStartY;         // 69
    uint8_t m_abyPad2[3];
    uint8_t byHPAdd;          // 74: percent
    uint8_t byAttAdd;         // 75
    uint8_t byDefAdd;         // 76
    uint8_t m_abyPad3[14];
};
#pragma pack(pop)

static_assert(sizeof(XInstZonesT) == 91, "the InstZones.xls row is 91 bytes");
