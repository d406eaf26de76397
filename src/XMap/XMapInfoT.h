#pragma once
// One row of a map's NPC table (towns) or stage table (dungeons), 25 bytes,
// little-endian.
#include <cstdint>

#pragma pack(push, 1)
struct XMapInfoT {
    uint16_t m_wRoleID;       // 0: XRole.xls row; 0xFFFF in a dungeon ends a stage
    uint8_t m_byIZKind;       // 2: dungeon role kind
    uint16_t m_wAIID;         // 3
    uint8_t m_byPartner;      // 5: 0xFF none, else the row creates a partner
    uint8_t m_byPartnerOnly;  // 6: non-zero: not created by itself
    uint8_t m_byPartnerRow;   // 7
    uint16_t m_wX;            // 8: for an end-of-stage row the stage's right edge
    uint16_t m_wY;            // 10
    uint16_t m_wH;            // 12: stored height
    int8_t m_cStage;          // 14
    uint8_t m_byLevel;        // 15
    uint8_t m_byBornAct;      // 16: 0xFF none
    uint8_t m_byKeep1;        // 17: kept in the role
    uint8_t m_byFaceRight;    // 18
    uint8_t m_byKeep2;        // 19: kept in the role as a flag
    uint8_t m_byStageBound;   // 20
    uint16_t m_wDropID;       // 21: 0xFFFF none
    uint16_t m_wDropOrLogic;  // 23: dungeons the drop chance in percent, towns the NPC's logic id
};
#pragma pack(pop)

static_assert(sizeof(XMapInfoT) == 25, "the map info row is 25 bytes");
