#pragma once
// One row of a map's decoration table (15 bytes, little-endian).
#include <cstdint>

#pragma pack(push, 1)
struct XMapSprT {
    uint16_t m_wID;         // 0: Texture.xls row (kind 0) or effect id (kind 1)
    uint8_t m_byKind;       // 2: 0 texture, 1 effect, others ignored
    uint8_t m_byLayer;      // 3: textures go to layer 2L, effects to 2L + 1; bit 7 ignored
    int16_t m_sX;           // 4
    int16_t m_sY;           // 6
    int16_t m_sOffX;        // 8
    int16_t m_sOffY;        // 10
    uint8_t m_byRepeat;     // 12: texture copies side by side, 0 none
    uint16_t m_wParallax;   // 13: per mille of the camera scroll, 0 moves with the world
};
#pragma pack(pop)

static_assert(sizeof(XMapSprT) == 15, "the decoration row is 15 bytes");
