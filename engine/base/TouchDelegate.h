#pragma once
// The receiver of targeted touches: one touch at a time. Began decides whether
// the delegate claims the touch; moved, ended and cancelled of a claimed touch
// then go to it alone, wherever the finger is.

namespace eng {

class Event;
class Touch;

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    // True claims the touch.
    virtual bool ccTouchBegan(Touch* touch, Event* event) = 0;
    virtual void ccTouchMoved(Touch* touch, Event* event) = 0;
    virtual void ccTouchEnded(Touch* touch, Event* event) = 0;
    virtual void ccTouchCancelled(Touch* touch, Event* event) = 0;
};

}  // namespace eng
