/*
 * Turns the time elapsed in a run into the fraction passed to update.
 */
#include "engine/2d/ActionInterval.h"

#include <algorithm>

namespace eng {

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_fElapsed = 0.0f;
    m_bDone = false;
}

// With duration 1, elapsed 0.75 and dt 0.5, update gets 1 and 0.25 is returned.
float ActionInterval::step(float dt) {
    m_fElapsed += std::max(dt, 0.0f);
    const float duration = getDuration();
    m_bDone = m_fElapsed >= duration;
    update(duration > 0.0f ? std::min(m_fElapsed / duration, 1.0f) : 1.0f);
    return m_bDone ? m_fElapsed - duration : 0.0f;
}

}  // namespace eng
