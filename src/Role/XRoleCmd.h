#pragma once
// What a role is told to do, by the controls, the AI, the maps or a script:
// 0 wait, 1 move in a direction (a, b x 1000; flag: run), 2 move to a point
// (flag: run), 3 jump, 4 dodge, 5 skill (flag: the skill number).
#include <cstdint>

#pragma pack(push, 1)
struct XRoleCmd {
    enum : uint8_t { WAIT = 0, MOVE = 1, MOVETO = 2, JUMP = 3, DODGE = 4, SKILL = 5 };

    uint8_t type;
    uint8_t flag;
    int16_t a;
    int16_t b;
};
#pragma pack(pop)

static_assert(sizeof(XRoleCmd) == 6, "a command is 6 bytes on the wire and in the AI");
