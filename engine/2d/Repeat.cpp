/*
 * Plays the held action through step and counts finished rounds in m_dwDone, on which isDone
 * depends.
 */
#include "engine/2d/Repeat.h"

#include "engine/base/Log.h"

namespace eng {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat::create: refused a null action");
        return nullptr;
    }
    return createAction<Repeat>(action, times);
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : FiniteTimeAction(action->getDuration() * static_cast<float>(times)), m_pInner(action), m_dwTimes(times) {
    m_pInner->retain();
}

Repeat::~Repeat() { m_pInner->release(); }

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_dwDone = 0;
    if (m_dwTimes > 0) m_pInner->startWithTarget(target);
}

void Repeat::stop() {
    // Once the last round ends, step has already stopped the inner action, so only an unfinished
    // repeat stops it here.
    if (!isDone()) m_pInner->stop();
    FiniteTimeAction::stop();
}

float Repeat::step(float dt) {
    const unsigned run = getRun();
    while (m_dwDone < m_dwTimes) {
        dt = m_pInner->step(dt);
        // The run number taken before the loop guards the count: if the inner step changed the
        // run, nothing more is touched.
        if (!isSameRun(run) || !m_pInner->isDone()) return 0.0f;
        m_pInner->stop();
        if (++m_dwDone < m_dwTimes) m_pInner->startWithTarget(getTarget());
    }
    return dt;
}

}  // namespace eng
