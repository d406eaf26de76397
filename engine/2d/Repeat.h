#pragma once
// Runs an action a number of times in a row; each time starts again from the
// node's state at that moment, with what was left of the step before. An action
// that takes no time runs all its times in one step; 0 times ends at once.
#include "engine/2d/FiniteTimeAction.h"

namespace eng {

class Repeat : public FiniteTimeAction {
public:
    // Null (logged) for a null action. The action is retained.
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    Repeat(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override { return m_dwDone >= m_dwTimes; }

private:
    FiniteTimeAction* m_pInner;
    unsigned m_dwTimes;
    unsigned m_dwDone = 0;
};

}  // namespace eng
