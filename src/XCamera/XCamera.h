#pragma once
// The one camera of the side-scrolling maps: follows the controlled role with
// a dead zone and easing inside the scene's bounds, converts between world and
// screen points (parallax, shake) and plays the zoom and shake effects of the
// "Camera" table, two at a time.
#include <cstdint>

#include "XBase/XSingleton.h"

class XCamera : public XSingleton<XCamera> {
public:
    static constexpr int kEffectSlots = 2;
    static constexpr int kEffectRowSize = 9;  // bytes of a "Camera" row

    virtual ~XCamera() = default;

    // Stores the view size and its integer halves.
    void SetViewSize(int width, int height);
    // Sets the scene's bounds and snaps the camera to its left edge.
    void SetSceneWidth(int x0, int y0, int width, int height);
    void SetSceneWH(int width, int height);
    void SetScenePos(int x0, int y0);
    void GetSceneWH(float& width, float& height) const;
    // Follows the role at (x, y) of height h one tick; snap jumps at once and
    // runs no effect.
    void UpdatePosition(float x, float y, float h, bool snap);
    // World point to screen point in place (parallax in thousandths, 0 for a
    // screen-fixed point). Returns whether a w x h box from there is on screen.
    bool GetRenderPos(float& x, float& y, int w, int h, int parallax);
    // Screen point to world point in place: the camera position is added.
    void PosRenderToScenen(float& x, float& y);
    // Starts camera effect `id` of the "Camera" table in a free slot.
    void Effect(unsigned short id);
    // Advances the running effects by one step.
    void EffectRun();

    // The horizontal scroll of the last update, which drives the weather.
    static int16_t _shWeatherX;

    int m_nViewW = 0;
    int m_nViewH = 0;
    int m_nHalfW = 0;
    int m_nHalfH = 0;
    uint32_t m_dwViewStamp = 0;  // XCallStamp of the last SetViewSize
    float m_fX = 0;              // world point at the screen's left-bottom corner
    float m_fY = 0;
    float m_fZoom = 1.0f;        // zoom of the running zoom effect
    int m_nSceneW = 0;
    int m_nSceneH = 0;
    int m_nSceneX0 = 0;
    int m_nSceneY0 = 0;
    const uint8_t* m_apEffect[kEffectSlots] = {nullptr, nullptr};  // rows of the running effects
    uint8_t m_aabyEffect[kEffectSlots][kEffectRowSize] = {};       // their working copies
    float m_fShakeX = 0;  // offsets of the running shake
    float m_fShakeY = 0;
    uint16_t m_wEffectID = 0xFFFF;  // the last effect requested
    uint32_t m_dwEffectCount = 0;   // effects requested so far

private:
    // Returns the slot a new effect of `type` takes, -1 when it is ignored, -2
    // when both slots are taken.
    int FreeSlotFor(uint8_t type) const;
    void FollowRole(float x);
    void ClampToScene();
    void RunZoom(int slot);
    void RunShake(int slot);
    void FreeSlot(int slot);
};
