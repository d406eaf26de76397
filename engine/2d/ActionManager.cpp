/*
 * Steps the actions of many nodes and holds a reference on each action until detach lets it go.
 * Each node has one Element whose slots hold its actions, and m_aIndex maps the node's address to
 * the element's position. update walks by index, because a step may add or remove actions and
 * elements. During the walk a removed action leaves a null slot; compact closes the gaps
 * afterwards, drops empty elements and rebuilds the index.
 */
#include "engine/2d/ActionManager.h"

#include <algorithm>

#include "engine/2d/Action.h"
#include "engine/2d/Node.h"
#include "engine/base/Log.h"

namespace eng {

ActionManager::~ActionManager() {
    // Letting an action go may free a node, which then asks its manager to
    // remove its actions: this one is already empty by then.
    std::vector<Element> elements;
    elements.swap(m_aElements);
    m_aIndex.clear();
    for (Element& element : elements)
        for (size_t slot = 0; slot < element.m_aActions.size(); ++slot)
            if (element.m_aActions[slot]) detach(element, slot);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target || action->getTarget()) {
        log("ActionManager::addAction: refused action %p on %p (null, or running already)", static_cast<void*>(action),
            static_cast<void*>(target));
        return;
    }
    Element* element = find(target);
    if (!element) {
        // Taken before the push, the size is the position the new element will have.
        m_aIndex[target] = m_aElements.size();
        m_aElements.push_back(Element{target, {}, paused, 0});
        element = &m_aElements.back();
    } else if (!hasActions(*element)) {
        // A node met again, or a new one at a freed one's address. The slots
        // stay: a walk in progress may still index them.
        element->m_pTarget = target;
        element->m_bPaused = paused;
    }
    // The node then asks this manager to pause, resume and remove them.
    target->m_bActions = true;
    // This reference belongs to the slot and is given back by detach. It is taken before the
    // action starts, as the start is virtual code that may do more than set the target.
    action->retain();
    element->m_aActions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    // The element is found through the action's own target, so an action that is not running, or a
    // null one, is ignored.
    const Node* target = action ? action->getTarget() : nullptr;
    Element* element = find(target);
    if (!element) return;
    auto it = std::find(element->m_aActions.begin(), element->m_aActions.end(), action);
    if (it == element->m_aActions.end()) return;
    detach(*element, static_cast<size_t>(it - element->m_aActions.begin()));
    dropEmptySlots(target);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    auto known = m_aIndex.find(target);
    if (known == m_aIndex.end()) return;
    // By index: letting an action go can run destructors that call back here.
    const size_t index = known->second;
    // The element is looked up afresh on each pass, since a callback that adds an action may move
    // the vector.
    for (size_t slot = 0; slot < m_aElements[index].m_aActions.size(); ++slot)
        if (m_aElements[index].m_aActions[slot]) detach(m_aElements[index], slot);
    dropEmptySlots(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Element* element = find(target))
        for (Action* action : element->m_aActions)
            if (action && action->getTag() == tag) return action;
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    // Null slots are left out: with two actions and one gap, 3 - 1 gives 2.
    return static_cast<unsigned>(element->m_aActions.size() -
                                 std::count(element->m_aActions.begin(), element->m_aActions.end(), nullptr));
}

void ActionManager::pauseTarget(const Node* target) {
    // The flag lives in the element, so pausing a node that has none does nothing; addAction's
    // paused argument sets the state when actions begin.
    if (Element* element = find(target)) element->m_bPaused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* element = find(target)) element->m_bPaused = false;
}

void ActionManager::update(float dt) {
    if (m_bUpdating) return;  // called again from inside a step
    m_bUpdating = true;
    // Elements and slots added during the walk lie past these counts.
    const size_t count = m_aElements.size();
    // An action added to an element already in the list also waits for the next update, because
    // its slot lies past this count.
    for (Element& element : m_aElements) element.m_nStepped = element.m_aActions.size();
    for (size_t index = 0; index < count; ++index) stepTarget(index, dt);
    m_bUpdating = false;
    compact();
}

void ActionManager::stepTarget(size_t index, float dt) {
    // An element without actions may outlive its node, so its m_pTarget must not be touched;
    // hasActions is tested before the retain below.
    if (m_aElements[index].m_bPaused || !hasActions(m_aElements[index])) return;
    Node* target = m_aElements[index].m_pTarget;
    target->retain();
    const size_t slots = m_aElements[index].m_nStepped;
    // The pause flag is read before each slot, so a step that pauses its own node holds back the
    // actions after it.
    for (size_t slot = 0; slot < slots && !m_aElements[index].m_bPaused; ++slot) stepAction(index, slot, dt);
    target->release();
}

void ActionManager::stepAction(size_t index, size_t slot, float dt) {
    Action* action = m_aElements[index].m_aActions[slot];
    if (!action) return;
    action->retain();
    // Stays true when the step throws or the action has already lost its target, so in both cases
    // the slot is released below.
    bool ended = true;
    if (action->getTarget()) {
        try {
            action->step(dt);
            ended = action->isDone();
        } catch (...) {
            log("ActionManager::update: a step of action %p threw; the action is stopped", static_cast<void*>(action));
        }
    }
    // The step may have added elements (the vector moved) or removed this one.
    Element& element = m_aElements[index];
    // If the step removed the action, its slot is already null and detaching again would release
    // it twice.
    if (ended && element.m_aActions[slot] == action) detach(element, slot);
    action->release();
}

void ActionManager::detach(Element& element, size_t slot) {
    Action* action = element.m_aActions[slot];
    // The slot is emptied before stop and release, so code they run no longer finds the action
    // here.
    element.m_aActions[slot] = nullptr;
    action->stop();
    action->release();
}

void ActionManager::dropEmptySlots(const Node* target) {
    // During a walk the slots must keep their positions for stepAction, so the gaps are left to
    // compact.
    Element* element = m_bUpdating ? nullptr : find(target);
    if (!element) return;
    auto& actions = element->m_aActions;
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
}

void ActionManager::compact() {
    bool removed = false;
    for (Element& element : m_aElements) {
        auto& actions = element.m_aActions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        removed = removed || actions.empty();
    }
    // Closing gaps inside elements moves no element, so the index still holds unless one became
    // empty.
    if (!removed) return;
    m_aElements.erase(std::remove_if(m_aElements.begin(), m_aElements.end(),
                                     [](const Element& element) { return element.m_aActions.empty(); }),
                      m_aElements.end());
    // Erasing shifts the elements behind the gap, so every stored position is rebuilt.
    m_aIndex.clear();
    for (size_t index = 0; index < m_aElements.size(); ++index) m_aIndex[m_aElements[index].m_pTarget] = index;
}

ActionManager::Element* ActionManager::find(const Node* target) {
    // Going through a const pointer picks the const overload; without it this function would call
    // itself.
    const ActionManager* self = this;
    return const_cast<Element*>(self->find(target));
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    // The node serves only as a key and is not dereferenced, so looking up the address of a freed
    // node is harmless.
    auto known = m_aIndex.find(target);
    return known == m_aIndex.end() ? nullptr : &m_aElements[known->second];
}

bool ActionManager::hasActions(const Element& element) {
    return std::any_of(element.m_aActions.begin(), element.m_aActions.end(), [](const Action* a) { return a; });
}

}  // namespace eng
