#pragma once
// Fades the node's opacity down to 0 from where it is.
#include "engine/2d/FadeTo.h"

namespace eng {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace eng
