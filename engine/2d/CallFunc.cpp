/*
 * Turns a function or a Ref's member function into an action without duration; both kinds end up
 * in one stored function that step() calls. startWithTarget() arms it again, so that a repeat
 * calls it once per round.
 */
#include "engine/2d/CallFunc.h"

#include "engine/base/Log.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> function) {
    if (!function) {
        log("CallFunc::create: refused an empty function");
        return nullptr;
    }
    return createAction<CallFunc>(std::move(function));
}

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    if (!target || !selector) {
        log("CallFunc::create: refused a null target or selector");
        return nullptr;
    }
    return createAction<CallFunc>(target, selector);
}

CallFunc::CallFunc(Ref* target, SEL_CallFunc selector)
    : FiniteTimeAction(0.0f), m_fnCall([target, selector] { (target->*selector)(); }), m_pRetained(target) {
    m_pRetained->retain();
}

CallFunc::~CallFunc() {
    if (m_pRetained) m_pRetained->release();
}

void CallFunc::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_bCalled = false;
}

float CallFunc::step(float dt) {
    if (!m_bCalled) {
        // Set before the call, so that isDone() already holds while the function runs.
        m_bCalled = true;
        if (m_fnCall) m_fnCall();
    }
    return dt;
}

}  // namespace eng
