#pragma once
// Scales the node (x and y apart) to given scales.
#include "engine/2d/ActionInterval.h"
#include "engine/base/Types.h"

namespace eng {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    ScaleTo(float duration, float scaleX, float scaleY) : ActionInterval(duration), m_stGoal(scaleX, scaleY) {}

    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;
    // The scales (x, y) the action ends at when it starts at `start`.
    virtual Vec2 endFrom(const Vec2& start) const;

    // The scales, or the factors of a scale by.
    Vec2 m_stGoal;

private:
    Vec2 m_stFrom;
    Vec2 m_stTo;
};

}  // namespace eng
