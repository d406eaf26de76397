#pragma once
// One area a map tests for collisions in the current frame: an effect's attack
// area or a role's body.
#include <cstdint>

class XMapObj;

struct XCollisionArea {
    float m_fX1 = 0;
    float m_fX2 = 0;
    float m_fY1 = 0;
    float m_fY2 = 0;
    float m_fDepth = 0;      // depth centre
    float m_fHalfDepth = 0;  // half the depth range
    XMapObj* m_pOwner = nullptr;  // the effect or the role
    uint16_t m_wOwnerType = 0xFFFF;  // the owner's m_byTypeA; 0xFFFF never filled
};
