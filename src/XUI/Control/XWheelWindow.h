#pragma once
// The prize wheel: its children laid out on a circle, the first at the top and
// the others clockwise at equal angles, and a pointer image turning in its
// centre. A spin adds a whole step to the target angle each tick until the
// degrees asked for are used up, the pointer easing after it, and WHELL_END
// is raised once the pointer has settled on the target.
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"

class XSprite;
class XWheelWindow;

template <>
struct XMemPoolBlock<XWheelWindow> {
    static constexpr uint16_t value = 2;
};

class XWheelWindow : public XPooledWindow<XWheelWindow> {
public:
    static constexpr const char* kControlName = "XWheelWindow";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToWheelWindow";
    static constexpr uint8_t LAYOUT_PENDING = 255;  // m_byLayout
    static constexpr int32_t SLOT_DEGREES = 36;     // ten slots to a turn
    static constexpr float EASING = 0.2f;           // share of the gap the pointer closes per tick
    static constexpr float SETTLED = 0.01f;         // degrees short of the target that count as there

    bool OnCreate() override;
    // Added as a window adds a child; the circle is laid out again on the next tick.
    bool AddChild(XBaseWindow* child) override;
    void OnFrame() override;
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;

    // The pointer from an image file or a frame, anchored at its corner; an
    // empty name only drops the pointer there was.
    void SetPointImg(const char* path);
    void SetPointImgByFrame(const char* frame);
    void SetPointAnchorPoint(float x, float y);
    // Stops any spin without an event.
    void SetPointAngle(float angle);
    // turns * 360 + slot * 36 degrees to go, `step` of them a tick.
    void SetWheelInfo(uint8_t turns, uint8_t slot, uint8_t step);
    void StartWheel(bool start) { m_byIsWheel = start ? 1 : 0; }
    void SetRadius(float radius) { m_fRadius = radius; }

    // The pointer goes back with the window.
    void ReleaseOwned();

    uint8_t m_byIsWheel = 0;      // 1 while the spin runs
    uint8_t m_byLayout = 0;       // LAYOUT_PENDING after AddChild
    int32_t m_nDegreesLeft = 0;   // still to add to the target
    uint8_t m_byStep = 0;         // degrees added to the target per tick
    float m_fRadius = 0.0f;       // of the children's circle
    float m_fPointAngle = 0.0f;   // the pointer's rotation, clockwise, in degrees
    float m_fTargetAngle = 0.0f;  // what the pointer eases toward
    XSprite* m_pPointSprite = nullptr;

private:
    void SetPointer(XSprite* (*make)(const char*), const char* name, const char* failure);
    void Layout();
    void Spin();
};
