#pragma once
// An action spread over its duration: each step adds its delta to the elapsed
// time and shows the fraction reached (0 at the start, 1 at the end, kept at
// 1 past it). A zero duration shows 1 in its first step and leaves that whole
// step's delta over.
#include "engine/2d/FiniteTimeAction.h"

namespace eng {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return m_bDone; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}

    // Shows the fraction t (0 to 1) on the target.
    virtual void update(float t) = 0;
    // The value at fraction t from `from` to `to`; exactly `to` at the end.
    static float lerp(float from, float to, float t) { return t >= 1.0f ? to : from + (to - from) * t; }

private:
    float m_fElapsed = 0.0f;
    bool m_bDone = false;
};

}  // namespace eng
