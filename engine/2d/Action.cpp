/*
 * Sets and clears an action's target; each start raises the run number, stopping does not.
 */
#include "engine/2d/Action.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    m_pTarget = target;
    ++m_dwRun;
}

void Action::stop() { m_pTarget = nullptr; }

}  // namespace eng
