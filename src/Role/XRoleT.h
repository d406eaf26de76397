#pragma once
// One row of XRole.xls as the table stores it (79 bytes, little-endian). The
// bytes left unnamed are read by the AI and the scripts, or by nobody.
#include <cstdint>

#pragma pack(push, 1)
struct XRoleT {
    uint16_t m_wNameID;       // 0: row of SvrLang.xls
    uint8_t m_abyPad0[3];
    uint16_t m_wWalkSpd;      // 5: pixels per second before the speed scale
    uint16_t m_wRunSpd;       // 7
    uint16_t m_wJumpSpd;      // 9
    uint16_t m_wWalkBand;     // 11: 0xFFFF the map holds the role in its walk band, else it may leave
    uint16_t m_wAttRangeX;    // 13
    uint16_t m_wAttRangeY;    // 15
    int16_t m_sPlateH;        // 17: name plate height
    uint8_t m_bySoulRate;     // 19: chance in percent of a soul at death
    uint16_t m_wShadow;       // 20: shadow size in thousandths, 0 none
    uint16_t m_wAniSet;       // 22: "valAniId", 0xFFFF the role's own id
    uint8_t m_abyPad2[8];
    uint32_t m_dwSklLvlBase;  // 32: first SklLvl.xls row of the skills
    uint32_t m_dwLevelRow;    // 36: RoleLevel.xls row of its default statistics
    uint8_t m_abyPad3[5];
    uint16_t m_awSkillDmg[4]; // 45: damage percent of skill slots 0-3
    uint16_t m_wRideSkl1;     // 53: ride-skill slot byte of show stage 1
    uint8_t m_abyPad4[2];
    uint16_t m_wRideSkl2;     // 57
    uint8_t m_abyPad5[2];
    uint16_t m_wRideSkl3;     // 61
    uint8_t m_abyPad6[6];
    uint16_t m_wDeadSnd;      // 69
    uint8_t m_byDeadSndRate;  // 71: percent
    uint8_t m_byScale;        // 72: percent
    uint16_t m_awHurtSnd[3];  // 73
};
#pragma pack(pop)

static_assert(sizeof(XRoleT) == 79, "the XRole.xls row is 79 bytes");
