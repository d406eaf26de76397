#pragma once
// A position that moves under velocity and acceleration, in map coordinates:
// x to the right, y the ground depth, h the height above the ground.
#include <cstdint>

class XMoveObj {
public:
    XMoveObj() = default;
    virtual ~XMoveObj() = default;

    // One integration step of dt seconds: 0 when nothing moves, else 1.
    int RunMove(float dt);
    // A straight move towards (x, y) at speed pixels per second; under one
    // pixel away the target is kept but no move starts.
    void MoveTo(float x, float y, float speed);

    // The role and effect code's zero: within +-0.00001.
    static bool IsZero(float value) { return value <= 0.00001f && value >= -0.00001f; }

    uint8_t m_byMoving = 0;  // 1 while a move to the target is under way
    float m_fX = 0;
    float m_fY = 0;
    float m_fH = 0;
    float m_fToX = 0;
    float m_fToY = 0;
    float m_fVX = 0;
    float m_fVY = 0;
    float m_fVH = 0;
    float m_fAX = 0;
    float m_fAY = 0;
    float m_fAH = 0;
    float m_fScaleX = 1.0f;  // applied to a step's horizontal displacement
    float m_fScaleY = 1.0f;  // applied to a step's depth displacement

    static float m_ofGravity;   // on the height of an airborne role
    static float m_ofMovScale;  // never assigned: velocity moves nothing in skill acts

private:
    bool Still() const;
    // Whether the step from the current point to (x, y) reaches the target.
    bool Crosses(float x, float y) const;
    void StepPlane(float dt);
    void StepHeight(float dt);
    void EndMove();
};
