#pragma once
// The role, in its least form: the one-time set-up the game scene calls and
// what effects use of a role (position, height, facing, camp, scale, the list
// of effects bound to it and the attacker's side of a hit). The roles' own
// issue completes it.
#include <cstdint>

#include "Role/XEffect.h"
#include "Role/XMapObj.h"
#include "XBase/XSinglyLink.h"

class XRole : public XMapObj {
public:
    XRole();
    ~XRole() override;

    // Prepares the role pools and tables; 1.
    static int Initialize();

    int OnFrame() override;
    bool NeedRemove() override;
    void Release() override;
    void Cleanup() override;
    void OnDraw() override;
    // The victim's side of a hit: `effect` reached this role's body, `side`
    // true when it came from the right; whether the hit was taken.
    virtual bool OnHurt(XEffect* effect, bool side);
    // The attacker's side of a hit: `effect` of this role hit `target`.
    virtual void OnHit(XEffect* effect, XRole* target);

    float m_fRoleScale = 1.0f;          // the role's drawing scale; effects take it
    XSinglyLink<XEffect> m_lstEffect;   // effects bound to the role

    static uint32_t m_dwInitStamp;  // XCallStamp of the last Initialize
};
