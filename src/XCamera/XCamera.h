#pragma once
// The camera, in its least form: the view size the game scene gives it, its
// position and shake offsets as plain fields, the two conversions between
// world and screen points, and effect requests recorded. The camera's own
// issue completes it with following, limits and running the effects.
#include <cstdint>

#include "XBase/XSingleton.h"

class XCamera : public XSingleton<XCamera> {
public:
    // Stores the view size and its integer halves.
    void SetViewSize(int width, int height);
    // World point to screen point in place: the camera position scaled by
    // parallax (thousandths; 1000 moves with the camera) is taken off and the
    // shake offsets added. Returns whether a w x h box from there is on screen.
    bool GetRenderPos(float& x, float& y, int w, int h, int parallax);
    // Screen point to world point in place: the camera position is added.
    void PosRenderToScenen(float& x, float& y);
    // Starts camera effect `id` of Camera.xls; for now the request is only
    // recorded (the last id and how many came).
    void Effect(unsigned short id);

    int m_nViewW = 0;
    int m_nViewH = 0;
    int m_nHalfW = 0;
    int m_nHalfH = 0;
    uint32_t m_dwViewStamp = 0;  // XCallStamp of the last SetViewSize
    float m_fX = 0;       // the world point at the screen's origin
    float m_fY = 0;
    float m_fShakeX = 0;  // offsets of the running shake
    float m_fShakeY = 0;
    uint16_t m_wEffectID = 0xFFFF;  // the last effect requested
    uint32_t m_dwEffectCount = 0;   // effects requested so far
};
