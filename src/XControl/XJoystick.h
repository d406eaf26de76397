#pragma once
// The base of the on-screen controls driven by one finger: a touch rectangle
// and a centre, the finger's offset from the centre turned into a unit
// direction snapped to a 10-degree grid and a compass angle, handed to the
// subclass (the movement stick, the gesture pad). Touch points are design
// units with y from the bottom.
//
// Each control follows the finger it took at began and no other: the
// dispatcher hands every finger of the game layer to both controls, so a
// second finger must never steer the first one's control. That finger's end or
// cancel always ends the touch, wherever it lifts.
#include <cstdint>

#include "engine/base/Types.h"

namespace eng {
class Event;
class Touch;
}  // namespace eng

class XRole;
class XSprite;

class XJoystick {
public:
    XJoystick() = default;
    virtual ~XJoystick();
    XJoystick(const XJoystick&) = delete;
    XJoystick& operator=(const XJoystick&) = delete;

    // What the subclass does with the current direction (touch true, key 255)
    // or with a key given by a replay or a script.
    virtual void UpdateRole(bool touch, unsigned char key) = 0;
    // Stores the control rectangle, the centre, the radius and its square.
    virtual void SetCtrlRect(const eng::Rect& rect, const eng::Vec2& centre, float radius);
    // The base (name2), direction (name1) and top (name3) sprites from sprite
    // frames, centred on the control at opacity 200; the old ones go first.
    // When one cannot be made the rest are not made.
    virtual void SetPointSpr(const char* name1, const char* name2, const char* name3);
    // The sprites when shown (the direction one turned by the angle); the knob
    // drifts back while idle. With debug, the control's circle and the knob's.
    virtual void OnDraw(bool debug);
    // Distance, snapped direction and angle from the current point, then
    // UpdateRole(true, 255); nothing without a living controlled role.
    virtual void Update();
    // The knob half way back to the centre on each axis.
    virtual void PointReturn();
    virtual bool ccTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void ccTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void ccTouchEnded(eng::Touch* touch, eng::Event* event);
    // The system took the finger away: the touch ends as if lifted outside.
    virtual void ccTouchCancelled(eng::Touch* touch, eng::Event* event);
    // The touching finger lifted outside the area (or was taken away): the
    // touch is over without the point; the stick stops its role.
    virtual void OnTouchLost();

    // Back to the centre: the direction sprite unturned, angle and knob 0.
    void ReSetPos();

    static XRole* m_opCtrlRole;   // the controlled role, null for none
    static uint8_t m_byJump;      // pending dodge ticks
    static uint8_t m_byKeyCache;  // the gesture key waiting to be replayed, 255 none
    static uint8_t m_bDrawLine;   // debug switch of the game layer's menu

    eng::Vec2 m_stCentre;
    eng::Vec2 m_stBegin;    // where the current touch began
    eng::Vec2 m_stCurrent;  // the finger's last accepted point
    eng::Rect m_stCtrlRect; // where a touch may begin
    float m_fRadius = 0.0f;
    float m_fRadiusSq = 0.0f;
    float m_fDirX = 0.0f;  // snapped unit direction from the centre
    float m_fDirY = 0.0f;
    float m_fDistance = 0.0f;  // from the begin point
    uint8_t m_byTouching = 0;
    uint32_t m_dwBeginTime = 0;  // game clock at the touch's start
    float m_fAngle = 0.0f;       // compass degrees: 0 up, 90 right
    uint8_t m_byShow = 1;
    uint8_t m_byEnable = 1;
    XSprite* m_pDirSpr = nullptr;
    XSprite* m_pTopSpr = nullptr;
    XSprite* m_pBaseSpr = nullptr;
    float m_fKnobX = 0.0f;
    float m_fKnobY = 0.0f;
    uint8_t m_byStrictArea = 255;  // 0: moves and ends are only refused right of the area

    // The finger this control follows, while m_byFingerDown is set.
    uint8_t m_byFingerDown = 0;
    int m_nFingerID = 0;

protected:
    // The controlled role when it lives (HP above 0), else null.
    static XRole* LiveCtrlRole();
    // Whether a began may be taken: shown, enabled, no finger held yet and
    // the point inside the rectangle (edges included).
    bool CanTake(const eng::Touch* touch) const;
    // The finger becomes this control's: begin and current point, touching,
    // the begin time.
    void Take(const eng::Touch& touch);

private:
    bool InRect(const eng::Vec2& point) const;
    // Whether a move or end point counts: inside the rectangle, or with the
    // strict check off only not right of it.
    bool Accepts(const eng::Vec2& point) const;
    // Whether the touch is this control's finger and the control takes moves.
    bool Follows(const eng::Touch* touch) const;
    // The finger is let go; true when it was this control's.
    bool LetGo(const eng::Touch* touch);
    // Each snapped component of (x, y) from the direction table.
    static void Snap(float& x, float& y);
    // Compass degrees of the offset.
    static float CompassAngle(float dx, float dy);
    void CleanSprites();
    // A sprite of the frame at the centre; null when the frame is missing.
    XSprite* MakeSprite(const char* frame) const;
    void DrawCircles() const;
};
