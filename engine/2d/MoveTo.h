#pragma once
// Moves the node's position in a straight line to a point.
#include "engine/2d/Vec2Tween.h"

namespace eng {

class MoveTo : public Vec2Tween {
public:
    static MoveTo* create(float duration, const Vec2& position);

    MoveTo(float duration, const Vec2& position) : Vec2Tween(duration, position) {}

protected:
    Vec2 read(const Node& target) const override;
    void write(Node& target, const Vec2& value) override;
};

}  // namespace eng
