#pragma once
// Moves the node's position in a straight line to a point.
#include "engine/2d/ActionInterval.h"
#include "engine/base/Types.h"

namespace eng {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);

    MoveTo(float duration, const Vec2& position) : ActionInterval(duration), m_stGoal(position) {}

    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;
    // Where the move ends when it starts at `start`.
    virtual Vec2 endFrom(const Vec2& start) const;

    // The point, or the distance of a move by.
    Vec2 m_stGoal;

private:
    Vec2 m_stFrom;
    Vec2 m_stTo;
};

}  // namespace eng
