#include "engine/2d/MoveTo.h"

#include "engine/2d/Node.h"

namespace eng {

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createAction<MoveTo>(duration, position); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_stFrom = target->getPosition();
    m_stTo = endFrom(m_stFrom);
}

void MoveTo::update(float t) {
    getTarget()->setPosition(Vec2(lerp(m_stFrom.x, m_stTo.x, t), lerp(m_stFrom.y, m_stTo.y, t)));
}

Vec2 MoveTo::endFrom(const Vec2&) const { return m_stGoal; }

}  // namespace eng
