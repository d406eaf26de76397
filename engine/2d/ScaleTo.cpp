#include "engine/2d/ScaleTo.h"

#include "engine/2d/Node.h"

namespace eng {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAction<ScaleTo>(duration, scaleX, scaleY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_stFrom = Vec2(target->getScaleX(), target->getScaleY());
    m_stTo = endFrom(m_stFrom);
}

void ScaleTo::update(float t) {
    Node* target = getTarget();
    target->setScaleX(lerp(m_stFrom.x, m_stTo.x, t));
    target->setScaleY(lerp(m_stFrom.y, m_stTo.y, t));
}

Vec2 ScaleTo::endFrom(const Vec2&) const { return m_stGoal; }

}  // namespace eng
