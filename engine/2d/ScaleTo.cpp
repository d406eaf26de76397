/*
 * Connects the Vec2 tween to a node's two scales through read and write; the one-scale create uses
 * its value for both axes.
 */
#include "engine/2d/ScaleTo.h"

#include "engine/2d/Node.h"

namespace eng {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAction<ScaleTo>(duration, scaleX, scaleY);
}

Vec2 ScaleTo::read(const Node& target) const { return Vec2(target.getScaleX(), target.getScaleY()); }

void ScaleTo::write(Node& target, const Vec2& value) {
    target.setScaleX(value.x);
    target.setScaleY(value.y);
}

}  // namespace eng
