#pragma once
// Runs an action again and again until it is stopped; each time starts from
// the node's state at that moment, with what was left of the step before. A
// time that takes no time (an action without duration) ends the step, so such
// an action runs once a frame.
#include "engine/2d/FiniteTimeAction.h"

namespace eng {

class RepeatForever : public Action {
public:
    // Null (logged) for a null action. The action is retained.
    static RepeatForever* create(FiniteTimeAction* action);

    explicit RepeatForever(FiniteTimeAction* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override { return false; }

private:
    FiniteTimeAction* m_pInner;
};

}  // namespace eng
