/*
 * Chains rounds of the held action within one step, until a round is unfinished, takes no time or
 * the run has changed.
 */
#include "engine/2d/RepeatForever.h"

#include "engine/base/Log.h"

namespace eng {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever::create: refused a null action");
        return nullptr;
    }
    return createAction<RepeatForever>(action);
}

RepeatForever::RepeatForever(FiniteTimeAction* action) : m_pInner(action) { m_pInner->retain(); }

RepeatForever::~RepeatForever() { m_pInner->release(); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_pInner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_pInner->stop();
    Action::stop();
}

float RepeatForever::step(float dt) {
    const unsigned run = getRun();
    for (;;) {
        const float before = dt;
        dt = m_pInner->step(dt);
        if (!isSameRun(run) || !m_pInner->isDone()) return 0.0f;
        m_pInner->stop();
        m_pInner->startWithTarget(getTarget());
        // With an inner duration of 0.25, a step of 0.6 leaves 0.35, then 0.1, and the third round
        // stays open. A round that leaves dt unchanged would keep this loop going without end.
        if (dt >= before) return 0.0f;  // a time that took no time: go on next frame
    }
}

}  // namespace eng
