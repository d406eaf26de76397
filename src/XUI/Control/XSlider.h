#pragma once
// The horizontal slider: a knob dragged between the window's left and right
// ends, over a track (the window's background picture) drawn from the left
// edge up to the knob. Its value is the knob position, 0 to w, which the
// scripts read and write as a fraction of w; every change made by touch
// raises XSLIDER_CHANGED. GL thread only.
#include "XUI/Control/XPooledWindow.h"
#include "engine/base/Types.h"

class XSlider;

template <>
struct XMemPoolBlock<XSlider> {
    static constexpr uint16_t value = 4;
};

class XSlider : public XPooledWindow<XSlider> {
public:
    static constexpr const char* kControlName = "XSlider";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToSlider";
    static constexpr uint8_t kDownKnobAlpha = 160;  // the dragged knob is never more opaque

    bool OnCreate() override;
    // The grab area is the window widened by half the knob on every side, so
    // a knob at either end can be caught whole. The drag is relative: a finger
    // that went beyond an end moves the knob back as soon as it turns. The
    // holds-touch byte is the drag: disabling the slider or clearing its
    // touch ends it.
    int ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // After the common attributes: `up`, `down` and `Disabled` knob frames; a
    // missing frame fails the element.
    bool InitByXml(tinyxml2::XMLElement* element) override;
    // The track and one knob; no nine-slice, back effect or children.
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;

    void CheckBtnPos();
    // The position over w, clamped first; 0 for a window without width.
    float GetCurrPrec();
    // Not clamped and no event: the knob may stand beyond an end until a
    // touch or GetCurrPrec brings it back. A value that makes no number is
    // refused.
    void SetCurrPrec(float prec);

    void DelUpSpr();
    void DelDownSpr();
    void DelDiabledSpr();
    void DelBtnSpr();
    void ReleaseOwned() { DelBtnSpr(); }

    XSprite* m_pUpSpr = nullptr;        // the knob at rest
    XSprite* m_pDownSpr = nullptr;      // the knob while dragged
    XSprite* m_pDisabledSpr = nullptr;  // the knob of a disabled slider
    float m_fPos = 0.0f;                // knob position, 0 to w
    float m_fBtnHalfW = 0.0f;           // half the up knob's size
    float m_fBtnHalfH = 0.0f;
    eng::Vec2 m_stLastTouch;            // the last point of the drag

private:
    // The window widened by half the knob on each side, edges included.
    bool InGrabArea(const eng::Vec2& point) const;
    // Clamps, and raises XSLIDER_CHANGED when the position is not `before`.
    void MovedFrom(float before);
    // Draws the track up to the knob; a window without width shows none.
    void DrawTrack(float x, float y, float scale);
    void DrawKnob(float x, float y, float scale, uint8_t alpha);
    // The knob sprite this state shows (or null) and its opacity.
    XSprite* KnobShown(uint8_t& alpha) const;
};
