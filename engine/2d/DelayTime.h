#pragma once
// Waits: a sequence's pause between its parts.
#include "engine/2d/ActionInterval.h"

namespace eng {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    explicit DelayTime(float duration) : ActionInterval(duration) {}

protected:
    void update(float) override {}
};

}  // namespace eng
