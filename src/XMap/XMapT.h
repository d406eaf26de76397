#pragma once
// One row of Map.xls as the table stores it (27 bytes, little-endian). The two
// file names are string handles of the table's own store.
#include <cstdint>

#pragma pack(push, 1)
struct XMapT {
    uint8_t m_byUnused;
    uint16_t m_wX0;            // 1: left edge of the walk band
    uint16_t m_wY0;            // 3: top of the walk band
    uint16_t m_wWidth;         // 5
    uint16_t m_wHeight;        // 7: the band's bottom is y0 - height
    uint16_t m_wMusicID;       // 9: background music, 0xFFFF none
    uint8_t m_byWeather1;      // 11
    uint8_t m_byChance1;       // 12: percent
    uint8_t m_byWeather2;      // 13
    uint8_t m_byChance2;       // 14
    uint8_t m_byWeather3;      // 15
    uint8_t m_byChance3;       // 16
    uint16_t m_wLightning;     // 17: 0 none, else a bolt with chance 1 in this per tick
    uint32_t m_dwSprFile;      // 19: decoration table, empty for none
    uint32_t m_dwInfoFile;     // 23: NPC or stage table, empty for none
};
#pragma pack(pop)

static_assert(sizeof(XMapT) == 27, "the Map.xls row is 27 bytes");
