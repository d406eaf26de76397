#pragma once
// The engine's scene-graph node. A node has children ordered by z (lower first)
// and, within one z, by arrival (each add or reorder takes the next arrival
// number); a tag to find a child by; a parent link; and the geometry of its
// node-to-parent transform:
//   position      where the anchor point lands in the parent (or, with the
//                 ignore-anchor flag, where the node's origin lands);
//   anchor point  a fraction of the content size, (0.5, 0.5) is the centre;
//   scale x/y, rotation (degrees, positive clockwise, about the anchor point).
// Setters skip a value equal to the current one.
//
// visit() draws the subtree: it pushes the model-view stack, multiplies in the
// node-to-parent transform, visits the children with z < 0, draws the node,
// visits the rest, and pops. An invisible node draws nothing of its subtree.
//
// Life on the stage: a node is running between onEnter and onExit; both (and
// the two transition notifications) pass down to the children. Adding a child
// to a running node makes it enter; removing it makes it exit. cleanup() stops
// the node's actions and scheduled callbacks, then its children's. Children are
// retained by their parent.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Action;
class ActionManager;
class Scheduler;
class Sprite;

class Node : public Ref {
public:
    static constexpr int kTagInvalid = -1;

    // An initialised, autoreleased node; null when init fails.
    static Node* create();

    Node();
    // Children are let go (parent links cleared and released); the node's own
    // actions and scheduled callbacks are removed.
    ~Node() override;

    // Set-up after construction; true on success.
    virtual bool init();

    // Children.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    // A child that already has a parent is refused (logged).
    virtual void addChild(Node* child, int zOrder, int tag);
    // The child exits when this node runs, is cleaned up when asked, loses its
    // parent link and is released. A node that is not a child is left alone.
    virtual void removeChild(Node* child, bool cleanup);
    void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParentAndCleanup(bool cleanup);
    // New z; the child goes after the others of that z.
    virtual void reorderChild(Node* child, int zOrder);
    // The first child with the tag, or null.
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return m_aChildren; }
    size_t getChildrenCount() const { return m_aChildren.size(); }
    Node* getParent() const { return m_pParent; }

    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }
    int getZOrder() const { return m_nZOrder; }
    // Through the parent's reorderChild when there is a parent.
    void setZOrder(int zOrder);
    unsigned getOrderOfArrival() const { return m_dwOrderOfArrival; }

    // Geometry.
    // Inline: pooled sprites move every frame through it.
    virtual void setPosition(const Vec2& position) {
        if (position == m_stPosition) return;
        m_stPosition = position;
        markTransformDirty();
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_stPosition; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_stAnchorPoint; }
    // Anchor point times content size (kept with them).
    const Vec2& getAnchorPointInPoints() const { return m_stAnchorInPoints; }
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchor; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_stContentSize; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    // The x scale (the two are one scale unless set apart).
    float getScale() const { return m_fScaleX; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    virtual void setRotation(float degrees);
    float getRotation() const { return m_fRotation; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return m_bVisible; }
    // What the fade actions change: nodes that draw (sprites, labels) keep an
    // opacity; a plain node keeps none and shows 255.
    virtual void setOpacity(uint8_t opacity);
    virtual uint8_t getOpacity() const;

    // Transforms.
    // Node space to parent space (cached until a geometry setter changes it).
    virtual AffineTransform nodeToParentTransform();
    AffineTransform parentToNodeTransform();
    // Through every ancestor.
    AffineTransform nodeToWorldTransform();
    AffineTransform worldToNodeTransform();
    Vec2 convertToNodeSpace(const Vec2& worldPoint);
    Vec2 convertToWorldSpace(const Vec2& nodePoint);
    // The content rectangle in parent space.
    Rect boundingBox();

    // Drawing.
    virtual void visit();
    // The node's own drawing, in node space; nothing here.
    virtual void draw();
    // The node as a sprite, or null: the batch node's checks ask it of every
    // node they add, where a dynamic_cast cost as much as the add itself.
    virtual Sprite* asSprite() { return nullptr; }
    const Sprite* asSprite() const { return const_cast<Node*>(this)->asSprite(); }
    // Multiplies the node-to-parent transform into the model-view top.
    void transform();

    // Stage.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return m_bRunning; }

    // Scheduling through the director's scheduler; paused while the node is off
    // the stage, resumed when it enters.
    Scheduler* getScheduler() const;
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // interval 0: every frame.
    void schedule(SEL_SCHEDULE selector, float interval = 0.0f);
    void unschedule(SEL_SCHEDULE selector);
    // Updates and selectors of this node.
    void unscheduleAllSelectors();
    bool isScheduled(SEL_SCHEDULE selector) const;
    // The per-frame update, when scheduled.
    virtual void update(float dt);

    // Actions, through the director's action manager; like the scheduled
    // callbacks they are paused while the node is off the stage.
    ActionManager* getActionManager() const;
    // Starts the action on this node and returns it; null when the manager
    // refused it (null, or running already).
    Action* runAction(Action* action);
    void stopAllActions();
    // An action that does not run on this node is left alone.
    void stopAction(Action* action);
    // The first running action with the tag, or null.
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

protected:
    void markTransformDirty() { m_bTransformDirty = true; }

private:
    // Marks the nodes it is given actions for, however they were added.
    friend class ActionManager;

    // Stores a geometry value that differs from the current one and marks the
    // transform for rebuilding; false for an equal value.
    template <class T>
    bool assignGeometry(T& field, const T& value);
    // Anchor point or content size changed.
    void updateAnchorInPoints();
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup);
    // A copy, so that handlers may change the children while it is walked.
    template <class Step>
    void forEachChildCopy(Step step);

    static unsigned s_dwGlobalOrderOfArrival;

    std::vector<Node*> m_aChildren;
    Node* m_pParent = nullptr;
    int m_nTag = kTagInvalid;
    int m_nZOrder = 0;
    unsigned m_dwOrderOfArrival = 0;

    Vec2 m_stPosition;
    Vec2 m_stAnchorPoint;
    Vec2 m_stAnchorInPoints;
    Size m_stContentSize;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    float m_fRotation = 0.0f;
    bool m_bIgnoreAnchor = false;
    bool m_bVisible = true;
    bool m_bRunning = false;
    bool m_bScheduled = false;  // has asked the scheduler for something
    bool m_bActions = false;    // has been given an action (set by the action manager)
    bool m_bTransformDirty = true;
    AffineTransform m_stTransform;
};

// An initialised, autoreleased T (deleted and null when init fails): the common
// body of every create().
template <class T>
T* createAutoreleased() {
    T* object = new T();
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace eng
