#pragma once
// Runs its parts one after the other. A part that ends hands what is left of
// the step to the next one, which starts (from the node's state at that
// moment) and steps in the same frame; parts that take no time all run in the
// step that reaches them.
#include <cstddef>
#include <vector>

#include "engine/2d/FiniteTimeAction.h"

namespace eng {

class Sequence : public FiniteTimeAction {
public:
    // Null (logged) when a part is null. The parts are retained.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    // Null parts are left out.
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override { return m_nCurrent >= m_aActions.size(); }

private:
    static float totalDuration(const std::vector<FiniteTimeAction*>& actions);

    std::vector<FiniteTimeAction*> m_aActions;
    size_t m_nCurrent = 0;
};

}  // namespace eng
