#pragma once
// The common body of the actions that carry a pair of the node's values (its
// position, its two scales) in a straight line from where they are when the
// action starts to where the action says.
#include "engine/2d/ActionInterval.h"
#include "engine/base/Types.h"

namespace eng {

class Vec2Tween : public ActionInterval {
public:
    void startWithTarget(Node* target) override;

protected:
    Vec2Tween(float duration, const Vec2& goal) : ActionInterval(duration), m_stGoal(goal) {}

    void update(float t) override;
    virtual Vec2 read(const Node& target) const = 0;
    virtual void write(Node& target, const Vec2& value) = 0;
    // Where the values end when they start at `start`: the goal itself, or
    // the goal applied to the start for the actions "by".
    virtual Vec2 endFrom(const Vec2& start) const;

    Vec2 m_stGoal;

private:
    Vec2 m_stFrom;
    Vec2 m_stTo;
};

}  // namespace eng
