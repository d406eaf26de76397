#pragma once
// The wipe window: shows a ratio of its own rectangle, measured from one edge,
// by a clip on the one scissor stack around its drawing and its children's.
// The ratio is set at once, moved over logic ticks or over a time in
// milliseconds of the game clock; XSCREEN_CHANGE follows every new clip and
// XSCREEN_SHOWEND the end of a move. Loading windows and the update bar fill
// one from 0 to 1. Its own bodies let exceptions through to the caller, as its
// callers expect of it. GL thread only.
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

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
    // m_byMode
    static constexpr uint8_t MODE_TICKS = 0;
    static constexpr uint8_t MODE_TIME = 1;
    // m_byType: the edge the shown part grows from.
    static constexpr uint8_t GROW_LEFT = 0;
    static constexpr uint8_t GROW_TOP = 1;
    static constexpr uint8_t GROW_RIGHT = 2;
    static constexpr uint8_t GROW_BOTTOM = 3;
    static constexpr uint32_t FRESH_TICKS = 100;  // a new window counts these towards 0

    bool OnCreate() override;
    // The common attributes, then `type`.
    bool InitByXml(tinyxml2::XMLElement* element) override;
    // The base window's frame step, then one step of the move, shown or not.
    void OnFrame() override;
    // The window and its children inside the shown part.
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;

    // At once; a move in progress ends there without XSCREEN_SHOWEND.
    void ShowSeto(float ratio);
    // In equal steps over `ticks` logic ticks (0: at once).
    void ShowGotoF(float ratio, uint32_t ticks);
    // Linearly over `ms` of the game clock; the first tick after its end snaps.
    void ShowGotoT(float ratio, uint32_t ms);
    float GetCurRatio() const { return m_fCurRatio; }
    float GetTargetRatio() const { return m_fTargetRatio; }
    // While the current ratio is more than 0.00001 away from the target.
    bool IsShowing() const;
    // Taken at the next new clip.
    void SetType(uint8_t type) { m_byType = type; }

    uint8_t m_byMode = MODE_TICKS;
    uint8_t m_byType = GROW_LEFT;
    uint32_t m_dwTicksLeft = FRESH_TICKS;
    uint32_t m_dwLastTime = 0;   // the game clock at the last timed step
    uint32_t m_dwEndTime = 0;    // when the timed move ends; 0: none
    float m_fCurRatio = 0.0f;
    float m_fTargetRatio = 0.0f;
    float m_fClipX = 0.0f;       // the shown part, in the coordinates of m_fX, m_fY
    float m_fClipY = 0.0f;
    float m_fClipW = 100.0f;
    float m_fClipH = 100.0f;

private:
    // One of the equal steps; the last one lands on the target.
    void StepTicks();
    // The timed step at `now`.
    void StepTime(uint32_t now);
    // The shown part for the current ratio (another type keeps the last one),
    // then XSCREEN_CHANGE.
    void RecomputeClip();
    void SetClip(float x, float y, float w, float h);
};
