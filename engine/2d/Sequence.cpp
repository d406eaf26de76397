/*
 * Keeps one part active at a time, the one at m_nCurrent, and lets step pass the unused time along
 * the list. Start, step and stop all rely on that index; an index equal to the list's size means
 * the sequence is done.
 */
#include "engine/2d/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        log("Sequence::create: refused a null part");
        return nullptr;
    }
    return createAction<Sequence>(actions);
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions)
    : FiniteTimeAction(totalDuration(actions)), m_aActions(actions) {
    m_aActions.erase(std::remove(m_aActions.begin(), m_aActions.end(), nullptr), m_aActions.end());
    for (FiniteTimeAction* action : m_aActions) action->retain();
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : m_aActions) action->release();
}

float Sequence::totalDuration(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0.0f;
    // Runs on the caller's list before the constructor has removed null parts, so a null counts as
    // 0 here.
    for (const FiniteTimeAction* action : actions) total += action ? action->getDuration() : 0.0f;
    return total;
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_nCurrent = 0;
    if (!m_aActions.empty()) m_aActions.front()->startWithTarget(target);
}

void Sequence::stop() {
    // Parts before the index were stopped by step when they ended, and later ones have not
    // started.
    if (m_nCurrent < m_aActions.size()) m_aActions[m_nCurrent]->stop();
    FiniteTimeAction::stop();
}

float Sequence::step(float dt) {
    const unsigned run = getRun();
    while (m_nCurrent < m_aActions.size()) {
        FiniteTimeAction* current = m_aActions[m_nCurrent];
        dt = current->step(dt);
        // A changed run means that m_nCurrent may no longer belong to this call, so it is left
        // alone.
        if (!isSameRun(run) || !current->isDone()) return 0.0f;
        current->stop();
        if (++m_nCurrent < m_aActions.size()) m_aActions[m_nCurrent]->startWithTarget(getTarget());
    }
    return dt;
}

}  // namespace eng
