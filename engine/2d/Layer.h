#pragma once
// A full-window node that takes input: targeted touches (one at a time, with
// touch ids, through the director's touch dispatcher), the back and menu keys
// (through the director's keypad dispatcher) and an accelerometer switch. Each
// switch registers the layer while it is running and unregisters it when it
// leaves the stage; switching on a layer that is off the stage registers it on
// its next enter.
#include "engine/base/KeypadDelegate.h"
#include "engine/2d/Node.h"
#include "engine/base/TouchDelegate.h"

namespace eng {

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static Layer* create();

    Layer();
    // Leaves both dispatchers.
    ~Layer() override;

    // Content size = the director's window size; touch and accelerometer off.
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Adds the layer as a targeted delegate with its touch priority, swallowing
    // the touches it claims.
    virtual void registerWithTouchDispatcher();
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_bTouchEnabled; }
    // Takes effect at the next registration (lower is asked first; 0 default).
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_nTouchPriority; }
    virtual void setAccelerometerEnabled(bool enabled) { m_bAccelerometerEnabled = enabled; }
    bool isAccelerometerEnabled() const { return m_bAccelerometerEnabled; }
    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_bKeypadEnabled; }

    // Targeted touches: nothing is claimed unless a subclass says so.
    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;

private:
    void unregisterAll();

    int m_nTouchPriority = 0;
    bool m_bTouchEnabled = false;
    bool m_bAccelerometerEnabled = false;
    bool m_bKeypadEnabled = false;
};

}  // namespace eng
