#pragma once
// Moves the node's position by a distance from where it is when the move starts.
#include "engine/2d/MoveTo.h"

namespace eng {

class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, const Vec2& distance);

    MoveBy(float duration, const Vec2& distance) : MoveTo(duration, distance) {}

protected:
    Vec2 endFrom(const Vec2& start) const override;
};

}  // namespace eng
