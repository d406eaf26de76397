#pragma once
// The ratio clip window, in its least form: a pooled window that shows the part
// of itself its current ratio gives, measured from one edge, through a clip on
// the one scissor stack. The ratio is set at once or moved over logic ticks.
// The controls' own issue adds the timed move, the type setter, the events and
// the layout and Lua sides. GL thread only.
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"

class XScreen;

template <>
struct XMemPoolBlock<XScreen> {
    static constexpr uint16_t value = 64;
};

class XScreen : public XPooledWindow<XScreen> {
public:
    static constexpr const char* kControlName = "XScreen";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToScreen";
    // m_byType: the edge the shown part grows from.
    static constexpr uint8_t GROW_LEFT = 0;
    static constexpr uint8_t GROW_TOP = 1;
    static constexpr uint8_t GROW_RIGHT = 2;
    static constexpr uint8_t GROW_BOTTOM = 3;

    bool OnCreate() override;
    // The base window's frame step, then one step of a move by ticks.
    void OnFrame() override;
    // The window and its children, clipped to the shown part.
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;

    // Shows the ratio at once; a move in progress ends there.
    void ShowSeto(float ratio);
    // Moves to the ratio in equal steps over `ticks` logic ticks (0: at once).
    void ShowGotoF(float ratio, uint32_t ticks);
    float GetCurRatio() const { return m_fCurRatio; }
    float GetTargetRatio() const { return m_fTargetRatio; }
    // While the current ratio is more than 0.00001 away from the target.
    bool IsShowing() const;

    uint8_t m_byType = GROW_LEFT;
    uint32_t m_dwTicksLeft = 100;  // ticks until the target is reached
    float m_fCurRatio = 0.0f;
    float m_fTargetRatio = 0.0f;
    float m_fClipX = 0.0f;         // the shown part, in the coordinates of m_fX, m_fY
    float m_fClipY = 0.0f;
    float m_fClipW = 100.0f;
    float m_fClipH = 100.0f;

private:
    // The shown part for the current ratio; another type keeps the last one.
    void RecomputeClip();
    void SetClip(float x, float y, float w, float h);
};
