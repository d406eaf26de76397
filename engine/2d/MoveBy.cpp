/*
 * Takes the stored goal as a distance, added to the start.
 */
#include "engine/2d/MoveBy.h"

namespace eng {

MoveBy* MoveBy::create(float duration, const Vec2& distance) { return createAction<MoveBy>(duration, distance); }

Vec2 MoveBy::endFrom(const Vec2& start) const { return start + m_stGoal; }

}  // namespace eng
