#pragma once
// What every game state is to the state machine: the eight operations the
// manager calls on the current state, in this slot order. No fields.
namespace eng {
class Event;
class Touch;
}  // namespace eng

class XGameSateBase {
public:
    virtual ~XGameSateBase() = default;

    // 1 when the state is ready, 0 on failure.
    virtual int OnInit() = 0;
    // One logic tick.
    virtual int OnFrame() = 0;
    virtual void OnDraw() = 0;
    // The state is left.
    virtual void OnRealse() = 0;
    // The whole game reloads.
    virtual void OnReLoad() = 0;
    // Whether the touch was taken.
    virtual bool ccTouchBegan(eng::Touch* touch, eng::Event* event) = 0;
    virtual void ccTouchMoved(eng::Touch* touch, eng::Event* event) = 0;
    virtual void ccTouchEnded(eng::Touch* touch, eng::Event* event) = 0;
};
