/*
 * Ties the tween to the node's position: read() gives the present one, write() sets the next.
 */
#include "engine/2d/MoveTo.h"

#include "engine/2d/Node.h"

namespace eng {

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createAction<MoveTo>(duration, position); }

Vec2 MoveTo::read(const Node& target) const { return target.getPosition(); }

void MoveTo::write(Node& target, const Vec2& value) { target.setPosition(value); }

}  // namespace eng
