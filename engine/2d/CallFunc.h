#pragma once
// Calls a function once, in the step that starts it, and leaves that step's
// whole delta to what follows. The function may stop the action or its node,
// or remove the node.
#include <functional>

#include "engine/2d/FiniteTimeAction.h"

namespace eng {

// A member function of a Ref-derived class without arguments, given as
// callfunc_selector(Class::method).
using SEL_CallFunc = void (Ref::*)();
#define callfunc_selector(SELECTOR) static_cast<eng::SEL_CallFunc>(&SELECTOR)

class CallFunc : public FiniteTimeAction {
public:
    // Null for an empty function.
    static CallFunc* create(std::function<void()> function);
    // (target->*selector)(); the target is retained while the action lives (a
    // node that calls itself from an endless action lives until its clean-up
    // stops it). Null for a null target or selector.
    static CallFunc* create(Ref* target, SEL_CallFunc selector);

    explicit CallFunc(std::function<void()> function) : FiniteTimeAction(0.0f), m_fnCall(std::move(function)) {}
    CallFunc(Ref* target, SEL_CallFunc selector);
    ~CallFunc() override;

    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return m_bCalled; }

private:
    std::function<void()> m_fnCall;
    Ref* m_pRetained = nullptr;
    bool m_bCalled = false;
};

}  // namespace eng
