#pragma once
// Scales the node (x and y apart) to given scales.
#include "engine/2d/Vec2Tween.h"

namespace eng {

class ScaleTo : public Vec2Tween {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    ScaleTo(float duration, float scaleX, float scaleY) : Vec2Tween(duration, Vec2(scaleX, scaleY)) {}

protected:
    // The scales as (x, y).
    Vec2 read(const Node& target) const override;
    void write(Node& target, const Vec2& value) override;
};

}  // namespace eng
