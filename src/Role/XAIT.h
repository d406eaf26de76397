#pragma once
// One row of AI.xls as the table stores it: how often a role thinks, which
// skills it uses and how likely, when it flees, and its threshold and get-up
// skills.
#include <cstdint>

#pragma pack(push, 1)
struct XAIT {
    uint8_t m_byVertical;    // walk straight to the target's depth first
    uint16_t m_wFlee;        // non-zero: may flee after a skill
    uint8_t m_byThink;       // think every (value + 1) ticks
    uint8_t m_byGetUpSkill;  // skill number used after getting up
    uint8_t m_byGetUpRate;   // its chance in percent
    uint16_t m_awSkillRate[4];  // chances of skills 1-4 per 10,000
    uint8_t m_byHPA;
    uint8_t m_bySkillA;
    uint8_t m_byHPB;
    uint8_t m_bySkillB;
};
#pragma pack(pop)

static_assert(sizeof(XAIT) == 18, "the AI.xls row is 18 bytes");
