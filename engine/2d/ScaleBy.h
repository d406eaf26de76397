#pragma once
// Multiplies the node's scales (x and y apart) by factors, from the scales it
// has when the action starts.
#include "engine/2d/ScaleTo.h"

namespace eng {

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    ScaleBy(float duration, float factorX, float factorY) : ScaleTo(duration, factorX, factorY) {}

protected:
    Vec2 endFrom(const Vec2& start) const override;
};

}  // namespace eng
