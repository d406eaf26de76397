#pragma once
// Fades the node's opacity to a value, from the opacity it has when the fade
// starts (fractions are cut: 0 to 255 shows 127 halfway). Fading in is fading
// to 255, fading out fading to 0.
#include <cstdint>

#include "engine/2d/ActionInterval.h"

namespace eng {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    static FadeTo* createIn(float duration) { return create(duration, 255); }
    static FadeTo* createOut(float duration) { return create(duration, 0); }

    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), m_byTo(opacity) {}

    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;

private:
    uint8_t m_byFrom = 0;
    uint8_t m_byTo;
};

}  // namespace eng
