/*
 * Keeps a tree of nodes, draws it, and ties each node's actions and timers to its time on stage. A
 * parent retains its children and keeps them sorted by z order, which visit() relies on to draw in
 * one pass. Geometry setters only mark the transform dirty, and nodeToParentTransform() rebuilds
 * it when next asked. onEnter() and onExit() resume and pause what runs on the node; cleanup() and
 * the destructor remove it.
 */
#include "engine/2d/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Action.h"
#include "engine/2d/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/gl/MatrixStack.h"
#include "engine/base/Scheduler.h"

namespace eng {

unsigned Node::s_dwGlobalOrderOfArrival = 1;

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() = default;

Node::~Node() {
    stopAllActions();
    if (m_bScheduled) getScheduler()->unscheduleAllForTarget(this);
    for (Node* child : m_aChildren) {
        // A child retained elsewhere outlives this node and must not keep a pointer to it.
        child->m_pParent = nullptr;
        child->release();
    }
}

bool Node::init() { return true; }

// A null child is passed on, so that the last overload refuses and logs it.
void Node::addChild(Node* child) { addChild(child, child ? child->m_nZOrder : 0); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->m_nTag : kTagInvalid); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this || child->m_pParent) {
        log("Node::addChild: refused child %p (null, self or already has a parent)", static_cast<void*>(child));
        return;
    }
    child->retain();
    child->m_nTag = tag;
    child->m_pParent = this;
    insertChild(child, zOrder);
    // On a running parent the child enters at once; otherwise it enters together with the parent.
    if (m_bRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The child goes behind those of equal order: a 0 added to -1, 0, 0, 2 lands just before the 2.
// Siblings of one z order are therefore drawn in the order they were inserted.
void Node::insertChild(Node* child, int zOrder) {
    child->m_nZOrder = zOrder;
    child->m_dwOrderOfArrival = s_dwGlobalOrderOfArrival++;
    auto pos = std::upper_bound(m_aChildren.begin(), m_aChildren.end(), zOrder,
                                [](int z, const Node* other) { return z < other->m_nZOrder; });
    m_aChildren.insert(pos, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(m_aChildren.begin(), m_aChildren.end(), child);
    if (it == m_aChildren.end()) return;
    // Out of the list before the exit callbacks run, so that they no longer find the child here,
    // though its parent pointer still stands.
    m_aChildren.erase(it);
    detachChild(child, cleanup);
}

// The release comes last, as it gives back addChild()'s retain and may free the child. Without
// cleanup the child's actions and timers stay, paused, and go on when it enters again.
void Node::detachChild(Node* child, bool cleanup) {
    if (m_bRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->m_pParent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // The swap empties the list before the callbacks run, so that children they add or remove do
    // not disturb this walk.
    children.swap(m_aChildren);
    for (Node* child : children) detachChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_pParent) m_pParent->removeChild(this, cleanup);
}

// Only the place in the list changes: the child neither exits nor enters, and the parent's retain
// carries over. It ends up behind its new equals, even when the z order is the same as before.
void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(m_aChildren.begin(), m_aChildren.end(), child);
    if (it == m_aChildren.end()) return;
    m_aChildren.erase(it);
    insertChild(child, zOrder);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_aChildren)
        if (child->m_nTag == tag) return child;
    return nullptr;
}

void Node::setZOrder(int zOrder) {
    // The parent's list is sorted by this number, so the two must change together.
    if (m_pParent)
        m_pParent->reorderChild(this, zOrder);
    else
        m_nZOrder = zOrder;
}

// Stores a value the transform is built from. An equal value keeps the cached transform; the
// result tells the caller whether values derived from the field need working out again.
template <class T>
bool Node::assignGeometry(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    markTransformDirty();
    return true;
}

// Must follow each change of size or anchor: 200 x 100 with an anchor of (0.5, 0.5) gives (100,
// 50).
void Node::updateAnchorInPoints() {
    m_stAnchorInPoints = Vec2(m_stContentSize.width * m_stAnchorPoint.x, m_stContentSize.height * m_stAnchorPoint.y);
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (assignGeometry(m_stAnchorPoint, anchor)) updateAnchorInPoints();
}

void Node::ignoreAnchorPointForPosition(bool ignore) { assignGeometry(m_bIgnoreAnchor, ignore); }

void Node::setContentSize(const Size& size) {
    if (assignGeometry(m_stContentSize, size)) updateAnchorInPoints();
}

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScaleX(float scale) { assignGeometry(m_fScaleX, scale); }

void Node::setScaleY(float scale) { assignGeometry(m_fScaleY, scale); }

void Node::setRotation(float degrees) { assignGeometry(m_fRotation, degrees); }

void Node::setVisible(bool visible) { m_bVisible = visible; }

// A plain node drops the opacity it is given and reports 255.
void Node::setOpacity(uint8_t) {}

uint8_t Node::getOpacity() const { return 255; }

AffineTransform Node::nodeToParentTransform() {
    if (!m_bTransformDirty) return m_stTransform;
    // Scale, then rotate (clockwise) about the anchor point, then move the
    // anchor point (or the origin, when the anchor is ignored) to the position.
    // Unturned nodes, the common case, skip the cosine and sine: 1 and the
    // signed zero that sin(+-0) gives.
    const float radians = -m_fRotation * 3.14159265358979323846f / 180.0f;
    const bool turned = m_fRotation != 0.0f;
    const float cosR = turned ? std::cos(radians) : 1.0f;
    const float sinR = turned ? std::sin(radians) : radians;
    AffineTransform t;
    t.a = cosR * m_fScaleX;
    t.b = sinR * m_fScaleX;
    t.c = -sinR * m_fScaleY;
    t.d = cosR * m_fScaleY;
    // A 200 x 100 node at (10, 20), centre anchor, unscaled and unturned: with the anchor ignored
    // the pivot is (110, 70) and the origin lands on (10, 20); otherwise the pivot is (10, 20) and
    // the origin lands on (-90, -30).
    const Vec2 pivot = m_bIgnoreAnchor ? m_stPosition + m_stAnchorInPoints : m_stPosition;
    const Vec2 anchorMoved(t.a * m_stAnchorInPoints.x + t.c * m_stAnchorInPoints.y,
                           t.b * m_stAnchorInPoints.x + t.d * m_stAnchorInPoints.y);
    t.tx = pivot.x - anchorMoved.x;
    t.ty = pivot.y - anchorMoved.y;
    m_stTransform = t;
    m_bTransformDirty = false;
    return t;
}

AffineTransform Node::parentToNodeTransform() { return nodeToParentTransform().invert(); }

AffineTransform Node::nodeToWorldTransform() {
    AffineTransform t = nodeToParentTransform();
    // Going upwards applies each ancestor's transform after those below it. The product is not
    // cached, so each call walks to the root.
    for (Node* p = m_pParent; p; p = p->m_pParent) t = t.concat(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() { return nodeToWorldTransform().invert(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) { return nodeToWorldTransform().apply(nodePoint); }

// The content rectangle in the parent's space; children reaching beyond it are not counted.
Rect Node::boundingBox() {
    return nodeToParentTransform().apply(Rect(0.0f, 0.0f, m_stContentSize.width, m_stContentSize.height));
}

void Node::transform() { MatrixStack::modelView().multiply(Mat4::fromAffine(nodeToParentTransform())); }

void Node::visit() {
    // Hides the whole subtree, as the children are visited from here.
    if (!m_bVisible) return;
    MatrixStack& stack = MatrixStack::modelView();
    stack.push();
    transform();
    size_t i = 0;
    // With z orders -2, -1, 0, 3 this stops at i = 2; the node draws itself, and the second loop
    // goes on from there.
    for (; i < m_aChildren.size() && m_aChildren[i]->m_nZOrder < 0; ++i) m_aChildren[i]->visit();
    draw();
    for (; i < m_aChildren.size(); ++i) m_aChildren[i]->visit();
    stack.pop();
}

void Node::draw() {}

template <class Step>
void Node::forEachChildCopy(Step step) {
    // The copy keeps the loop's iterators valid when a step changes m_aChildren; the retain keeps
    // the child alive through its own step.
    const std::vector<Node*> children = m_aChildren;
    for (Node* child : children) {
        child->retain();
        step(child);
        child->release();
    }
}

void Node::onEnter() {
    // Set before the children enter, so that a child added by one of their callbacks enters
    // through addChild(); it is not in the copy being walked, so it enters once.
    m_bRunning = true;
    forEachChildCopy([](Node* child) { child->onEnter(); });
    if (m_bScheduled) getScheduler()->resumeTarget(this);
    if (m_bActions) getActionManager()->resumeTarget(this);
}

void Node::onEnterTransitionDidFinish() {
    forEachChildCopy([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChildCopy([](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    if (m_bScheduled) getScheduler()->pauseTarget(this);
    if (m_bActions) getActionManager()->pauseTarget(this);
    // Cleared before the children exit, so that a child added by their callbacks does not enter a
    // node that is leaving.
    m_bRunning = false;
    forEachChildCopy([](Node* child) { child->onExit(); });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChildCopy([](Node* child) { child->cleanup(); });
}

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The unschedule methods here leave this set; it spares nodes that scheduled nothing the calls
    // to the scheduler.
    m_bScheduled = true;
    // Off the stage the timer starts paused, and onEnter() resumes it.
    getScheduler()->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void Node::unscheduleUpdate() {
    if (m_bScheduled) getScheduler()->unscheduleUpdateForTarget(this);
}

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    m_bScheduled = true;
    getScheduler()->scheduleSelector(selector, this, interval, !m_bRunning);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    if (m_bScheduled) getScheduler()->unscheduleSelector(selector, this);
}

void Node::unscheduleAllSelectors() {
    if (m_bScheduled) getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return m_bScheduled && getScheduler()->isScheduled(selector, this);
}

void Node::update(float) {}

ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }

Action* Node::runAction(Action* action) {
    getActionManager()->addAction(action, this, !m_bRunning);
    // The target tells whether the action was taken: one that runs on another node is refused and
    // gives null, while one already running on this node is returned as it is.
    return action && action->getTarget() == this ? action : nullptr;
}

void Node::stopAllActions() {
    if (m_bActions) getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // The target check leaves actions of other nodes running.
    if (m_bActions && action && action->getTarget() == this) getActionManager()->removeAction(action);
}

Action* Node::getActionByTag(int tag) const {
    return m_bActions ? getActionManager()->getActionByTag(tag, this) : nullptr;
}

unsigned Node::numberOfRunningActions() const {
    return m_bActions ? getActionManager()->numberOfRunningActionsInTarget(this) : 0;
}

}  // namespace eng
