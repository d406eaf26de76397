#pragma once
// The scripted panel that is also a touch target: it takes every touch that
// begins inside it (for one of its controls or for itself), glides to a
// target over a number of ticks, and one such panel at a time can show the UI
// map (a simple map drawn under the panel's own background and controls).
// The layout and script side is the panels' shared one.
#include <cstdint>

#include "XUI/Control/XPanelWindow.h"
#include "engine/base/Types.h"

class XFuncPanel;
class XSimpleMap;

template <>
struct XMemPoolBlock<XFuncPanel> {
    static constexpr uint16_t value = 64;
};

class XFuncPanel : public XPanelWindow<XFuncPanel> {
public:
    static constexpr const char* kControlName = "XFuncPanel";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToPanel";
    static constexpr const char* kInitFailText = "[ERROR]XFuncPanel::InitByXml is faild!";
    static constexpr uint8_t MOVING = 255;  // m_byMoving while a move runs

    bool OnCreate() override;
    // Refused while hidden or moving, or outside the rectangle; otherwise
    // taken, by a shown enabled child or by the panel itself (185).
    int ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    // 186 on every end while resting; then the children's end or 187 for the
    // touch the panel held.
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void OnFrame() override;
    // The UI map first when this panel shows it; nothing at all while it
    // should and there is none.
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;

    // Glides to (x, y) in `frames` ticks after `delay` ticks; 0 frames: nothing.
    void SetMoveInfo(uint32_t frames, float x, float y, int16_t delay);
    void RestInfo();
    // Only with the UI-map flag: loads map `id` into the UI map, making it
    // on first use.
    void SetUIMapId(uint16_t id);
    // Empties the UI map (which stays), stops the move and lets go of the
    // textures nothing uses any more.
    void ClearUIMap();

    // Shared by every function panel; made by the first SetUIMapId and kept
    // for the whole run.
    static XSimpleMap* m_pUIMap;

    float m_fMoveStepX = 0.0f;  // added on each moving tick
    float m_fMoveStepY = 0.0f;
    uint8_t m_byMoving = 0;     // MOVING or 0
    int16_t m_wMoveDelay = 0;   // ticks before the move starts
    int16_t m_wMoveEvent = 0;   // moving ticks before 189; 0 none
    eng::Vec2 m_stMoveStart;
    eng::Vec2 m_stMoveTarget;
    uint8_t m_byUIMap = 0;      // non-zero: this panel shows the UI map

private:
    // Steps 3 and 4 of a touch begin: the children from the tail, then the
    // panel itself.
    int OfferToChildren(eng::Touch* touch, eng::Event* event);
    void RelayEnd(eng::Touch* touch, eng::Event* event);
    void MoveStep();
    void DrawUIMap(float x, float y, float scale, uint8_t alpha);
};
