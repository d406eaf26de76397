/*
 * Reads the opacity once at the start and overwrites it at each update(); a node with Node's own
 * setOpacity() shows no change.
 */
#include "engine/2d/FadeTo.h"

#include "engine/2d/Node.h"

namespace eng {

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAction<FadeTo>(duration, opacity); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_byFrom = target->getOpacity();
}

void FadeTo::update(float t) { getTarget()->setOpacity(static_cast<uint8_t>(lerp(m_byFrom, m_byTo, t))); }

}  // namespace eng
