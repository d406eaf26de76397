/*
 * Reads the start value when the action starts, derives the end from it, and writes the
 * interpolated pair on each update.
 */
#include "engine/2d/Vec2Tween.h"

namespace eng {

void Vec2Tween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_stFrom = read(*target);
    m_stTo = endFrom(m_stFrom);
}

void Vec2Tween::update(float t) {
    write(*getTarget(), Vec2(lerp(m_stFrom.x, m_stTo.x, t), lerp(m_stFrom.y, m_stTo.y, t)));
}

Vec2 Vec2Tween::endFrom(const Vec2&) const { return m_stGoal; }

}  // namespace eng
