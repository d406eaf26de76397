#pragma once
// The gesture pad on the right half of the screen: a tap is the controlled
// role's normal attack, a swipe up, down, right or left the skill the player
// put on that direction. A skill that cannot start now becomes the pending key,
// which the dungeon's next tick replays once.
#include "XBase/XSingleton.h"
#include "XControl/XJoystick.h"

class XJSGesture : public XJoystick, public XSingleton<XJSGesture> {
public:
    // touch false: replays the pending key; touch true with key 255: the key
    // of the current touch; touch true with key 1-5: that key (a script's).
    void UpdateRole(bool touch, unsigned char key) override;
    // Taken only within the pad's circle; nothing is sent at the start.
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    float m_fSwipe = 0.0f;  // the distance from the begin point that makes a swipe

private:
    // 1 tap, 2 left, 3 right, 4 up, 5 down, from the distance and direction.
    unsigned char TouchKey() const;
    // Keys 2-5: the direction's skill slot, if it is learned, paid for and can
    // start now; else the key waits (from a touch) or is dropped (a replay).
    void UseDirSkill(XRole& role, bool touch, unsigned char key);
    // Whether the role may start a skill of `slot` now.
    static bool CanStart(const XRole& role, unsigned char slot);
};
