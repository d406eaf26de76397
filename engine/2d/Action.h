#pragma once
// The engine's actions: something a node does over time (move, scale, fade,
// wait, call back) or a composite of them (sequence, repeat). The action
// manager starts an action on its node when it is added and steps it once per
// drawn frame with the frame's delta time until it is done.
//
// Time carries over: a step returns the part of its delta left once the action
// ended, and a composite hands that rest to its next part in the same frame, so
// a sequence neither loses nor gains time at its boundaries.
//
// An action runs on one node at a time. A step may call back into the game,
// which may stop the action, stop every action of its node or remove the node
// (the manager holds both during the step); a composite checks after each part
// that its run still goes on and does nothing further when it does not.
#include <utility>

#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kTagInvalid = -1;

    // Begins a run on the target from the start.
    virtual void startWithTarget(Node* target);
    // Ends the run: the action forgets its target.
    virtual void stop();
    // Advances the run by dt seconds; returns what is left of dt after the
    // action ended (0 while it goes on).
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;

    // Null when the action is not running.
    Node* getTarget() const { return m_pTarget; }
    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }

protected:
    Action() = default;

    // The run that the last startWithTarget began; with isSameRun, a composite
    // sees whether a callback stopped or restarted it while a part stepped.
    unsigned getRun() const { return m_dwRun; }
    bool isSameRun(unsigned run) const { return m_pTarget && m_dwRun == run; }

private:
    Node* m_pTarget = nullptr;
    int m_nTag = kTagInvalid;
    unsigned m_dwRun = 0;
};

// A new T made of the arguments, autoreleased: the body of the actions' create
// functions.
template <class T, class... Args>
T* createAction(Args&&... args) {
    T* action = new T(std::forward<Args>(args)...);
    action->autorelease();
    return action;
}

}  // namespace eng
