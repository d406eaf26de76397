#pragma once
// Fades the node's opacity up to 255 from where it is.
#include "engine/2d/FadeTo.h"

namespace eng {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace eng
