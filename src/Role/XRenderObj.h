#pragma once
// A moving object that draws itself.
#include "Role/XMoveObj.h"

class XRenderObj : public XMoveObj {
public:
    XRenderObj() = default;
    ~XRenderObj() override = default;

    virtual void OnDraw() = 0;
    // The soul and shadow passes draw nothing unless a kind has them.
    virtual void OnDrawSoul();
    virtual void OnDrawShadow();
    // Visibility is a role's matter; anything else is always seen.
    virtual void SetEnableSee(unsigned char see);
    virtual unsigned char GetEnableSee();
};
