/*
 * Replaces only the end value of the inherited tween: start scales (2, 3) with factors (0.5, 2)
 * end at (1, 6).
 */
#include "engine/2d/ScaleBy.h"

namespace eng {

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createAction<ScaleBy>(duration, factorX, factorY);
}

Vec2 ScaleBy::endFrom(const Vec2& start) const { return Vec2(start.x * m_stGoal.x, start.y * m_stGoal.y); }

}  // namespace eng
