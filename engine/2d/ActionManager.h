#pragma once
// Runs the nodes' actions: the director's scheduler calls update() once per
// drawn frame with the frame's delta, before every other update, and each
// running action of each node that is not paused takes one step. A finished
// action is stopped and let go. Nodes are advanced in the order they got their
// first action, each node's actions in the order they were run.
//
// Changes from inside a step are safe: an action added during update() first
// steps in the next frame; one removed gets no further step; the node and the
// action that step are held for the step, so a callback may stop actions,
// remove its node, or have the node freed or handed out again by its pool.
//
// The manager retains the actions it runs, not their nodes: a node removes its
// actions when it is cleaned up or destroyed. GL thread only.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager() = default;
    // Lets every action go.
    ~ActionManager() override;

    // Starts the action on the target (refused, logged, for a null one or an
    // action that runs already). `paused` applies when the target has no
    // running action yet; otherwise the target keeps its state.
    void addAction(Action* action, Node* target, bool paused);
    // Stops the action and lets it go; an action not run here is left alone.
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    // The first running action of the target with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    unsigned numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    // One step of every running action not paused.
    void update(float dt);

private:
    // A target's actions; one removed during update() leaves a null slot until
    // the walk ends. An element without actions may outlive its node until the
    // next update(): its target is never touched then.
    struct Element {
        Node* m_pTarget;
        std::vector<Action*> m_aActions;
        bool m_bPaused;
        // The slots the walk in progress steps: those filled before it began.
        size_t m_nStepped;
    };

    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    static bool hasActions(const Element& element);
    void stepTarget(size_t index, float dt);
    void stepAction(size_t index, size_t slot, float dt);
    // Empties a slot: the action stops and is let go.
    void detach(Element& element, size_t slot);
    // Outside update(): drops the target's null slots (its element stays, so
    // that removing never moves other elements).
    void dropEmptySlots(const Node* target);
    // After update(): drops null slots and elements without actions.
    void compact();

    std::vector<Element> m_aElements;
    std::unordered_map<const Node*, size_t> m_aIndex;
    bool m_bUpdating = false;
};

}  // namespace eng
