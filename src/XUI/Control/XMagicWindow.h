#pragma once
// The scaling picture: its background picture scaled from one size to another
// over logic ticks, about its left, centre or right point, then held for some
// ticks; MIGIC_STOP when a hold begins, MIGIC_END at the end. Given an
// alignment it draws only the picture (no children); until then it draws as a
// plain window. GL thread only.
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

class XMagicWindow;

template <>
struct XMemPoolBlock<XMagicWindow> {
    static constexpr uint16_t value = 16;
};

class XMagicWindow : public XPooledWindow<XMagicWindow> {
public:
    static constexpr const char* kControlName = "XMagicWindow";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToMigicWindow";
    // m_byAlign: the picture's point that stays in place.
    static constexpr uint8_t ALIGN_LEFT = 0;
    static constexpr uint8_t ALIGN_CENTRE = 1;
    static constexpr uint8_t ALIGN_RIGHT = 2;
    static constexpr uint8_t ALIGN_PLAIN = 3;  // and above: drawn as a plain window

    bool OnCreate() override;
    // The common attributes only.
    bool InitByXml(tinyxml2::XMLElement* element) override;
    // While shown: the base window's frame step, then one step of the scaling or the hold.
    void OnFrame() override;
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;
    virtual void SetPosition(float x, float y);

    // From scale `from` to `to` over `ticks`; an alignment above 2 does
    // nothing, and without a picture only the alignment is kept.
    void SetInfo(uint8_t align, int16_t ticks, float from, float to);
    void SetStayFrame(int16_t ticks) { m_nHoldTicks = ticks; }

    uint8_t m_byAlign = ALIGN_PLAIN;
    float m_fCurScale = 1.0f;
    float m_fScaleStep = 1.0f;   // taken off the scale each tick
    int16_t m_nTicksLeft = 0;    // of the scaling
    int16_t m_nHoldTicks = 0;    // after the scaling

private:
    // One tick of the scaling; at its end MIGIC_STOP when a hold was set
    // (counted to 0 only), and the hold or MIGIC_END.
    void StepScaling();
    // One tick of the hold; MIGIC_END when it is over.
    void StepHold();
    // A hold above 0 is left to count; any other ends now with MIGIC_END.
    void HoldOrEnd();
    void DrawPicture(float x, float y, float scale, uint8_t alpha);
};
