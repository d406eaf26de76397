#pragma once
// An action that ends: its duration is known before it runs (0 for one that
// ends in the step that starts it). Sequences and repeats are made of these.
#include "engine/2d/Action.h"

namespace eng {

class FiniteTimeAction : public Action {
public:
    // Seconds.
    float getDuration() const { return m_fDuration; }

protected:
    // A negative duration counts as 0.
    explicit FiniteTimeAction(float duration) : m_fDuration(duration > 0.0f ? duration : 0.0f) {}

private:
    float m_fDuration;
};

}  // namespace eng
