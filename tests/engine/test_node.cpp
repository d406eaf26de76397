// The node tree: child order, tags, parent links, removal, transforms, visit
// order and the stage events.
#include <cmath>

#include "EngineStage.h"
#include "engine/gl/MatrixStack.h"
#include "engine/base/Scheduler.h"

namespace {

using eng::Node;
using eng::Vec2;
using xtest::EngineStage;
using xtest::Journal;
using xtest::RecordingNode;

// The list holds tags in the order getChildren() gives them, so it shows the sorted child order. A
// test that compares it needs a distinct tag per child, since two equal tags could swap unseen.
std::vector<std::string> names(const Node& parent) {
    std::vector<std::string> out;
    for (Node* child : parent.getChildren()) out.push_back(std::to_string(child->getTag()));
    return out;
}

// The fixture owns one reference to the root and gives it up in its destructor. The root and the
// nodes from child() write to the same inherited journal, so one list shows the order of events
// across the tree.
class NodeTree : public EngineStage {
protected:
    NodeTree() : m_pRoot(new RecordingNode(&m_aJournal, "root")) {}
    // This body runs before the base class is torn down, so the inherited journal still exists
    // when the dying nodes write their last entries into it.
    ~NodeTree() override { m_pRoot->release(); }

    // The new node starts with one reference and addChild() takes a second. After the release the
    // returned pointer is only borrowed: it goes stale as soon as the root lets go of the child.
    RecordingNode* child(const std::string& name, int z, int tag) {
        auto* node = new RecordingNode(&m_aJournal, name);
        m_pRoot->addChild(node, z, tag);
        node->release();  // the parent's reference is the one left
        return node;
    }

    RecordingNode* m_pRoot;
};

TEST_F(NodeTree, ChildrenOrderByZThenArrivalAndReorderGoesLast) {
    // Sorting by z gives -1 for tags 2 and 5, 0 for tags 3 and 4, and 1 for tag 1. Within one z
    // the earlier arrival stays ahead, which gives 2, 5, 3, 4, 1.
    child("a", 1, 1);
    child("b", -1, 2);
    Node* c = child("c", 0, 3);
    child("d", 0, 4);
    child("e", -1, 5);
    EXPECT_EQ((std::vector<std::string>{"2", "5", "3", "4", "1"}), names(*m_pRoot));

    // The z does not change here, yet c counts as a fresh arrival and moves behind d: 3, 4 becomes
    // 4, 3.
    m_pRoot->reorderChild(c, 0);
    EXPECT_EQ((std::vector<std::string>{"2", "5", "4", "3", "1"}), names(*m_pRoot));
    // Setting the z on the child itself must also re-sort the parent's list. With -5 it goes below
    // the two children at -1 and comes first.
    c->setZOrder(-5);
    EXPECT_EQ((std::vector<std::string>{"3", "2", "5", "4", "1"}), names(*m_pRoot));
    EXPECT_EQ(-5, c->getZOrder());
}

TEST_F(NodeTree, TagsParentsAndRefusedSecondParent) {
    Node* a = child("a", 0, 7);
    EXPECT_EQ(a, m_pRoot->getChildByTag(7));
    EXPECT_EQ(nullptr, m_pRoot->getChildByTag(8));
    EXPECT_EQ(m_pRoot, a->getParent());
    EXPECT_EQ(1u, a->getReferenceCount());  // the parent's

    // The would-be second parent lives on the stack. A refused add must leave no trace on either
    // side: no entry in its list, the old parent link kept, and tag 7 not overwritten by 9.
    Node other;
    other.addChild(a, 0, 9);  // already has a parent: refused
    EXPECT_EQ(0u, other.getChildrenCount());
    EXPECT_EQ(m_pRoot, a->getParent());
    EXPECT_EQ(7, a->getTag());

    // A node that held itself as a child would keep its own reference count above zero and send a
    // visit round in a loop. The count stays at 1, which is child a.
    m_pRoot->addChild(m_pRoot);  // itself: refused
    EXPECT_EQ(1u, m_pRoot->getChildrenCount());
}

TEST_F(NodeTree, DestroyedParentLetsGoOfItsChildren) {
    auto* parent = new Node();
    auto* kept = new Node();
    parent->addChild(kept);
    // One reference is the test's own and one is the parent's. The test keeps its own so that the
    // child outlives the parent and can be examined.
    EXPECT_EQ(2u, kept->getReferenceCount());
    // This drops the parent's last reference and destroys it. The child must then have a null
    // parent link, since a kept one would point to freed memory, and its count falls from 2 to 1.
    parent->release();
    EXPECT_EQ(nullptr, kept->getParent());
    EXPECT_EQ(1u, kept->getReferenceCount());
    kept->release();
}

class Ticking : public Node {
public:
    // The signature with one float is what schedule_selector() needs. The counter shows whether
    // the scheduler ever reached the node.
    void tick(float) { ++m_nTicks; }
    int m_nTicks = 0;
};

TEST_F(NodeTree, RemoveWithCleanupStopsScheduledCallbacksWithoutKeepsThem) {
    m_pRoot->onEnter();
    // Both passes reuse tag 1, which works because each pass removes its node before the next one
    // adds another.
    for (bool cleanup : {true, false}) {
        // The reference from new is not released after addChild(), so the node survives its
        // removal and its state can still be read.
        auto* node = new Ticking();
        m_pRoot->addChild(node, 0, 1);
        // Two kinds of registration are made, a selector and the per-frame update, because cleanup
        // has to end both.
        node->schedule(schedule_selector(Ticking::tick));
        node->scheduleUpdate();
        m_pRoot->removeChildByTag(1, cleanup);
        EXPECT_EQ(nullptr, node->getParent());
        EXPECT_FALSE(node->isRunning());
        // With cleanup true the selector is gone, so the expected value is false; with cleanup
        // false it is still registered. The next two checks follow the same pattern.
        EXPECT_EQ(!cleanup, node->isScheduled(schedule_selector(Ticking::tick))) << cleanup;
        EXPECT_EQ(!cleanup, director().getScheduler()->isUpdateScheduled(node)) << cleanup;
        // Callbacks that were kept must be paused, because the node is no longer running. After a
        // cleanup the scheduler has no such target left, so it does not report it as paused.
        EXPECT_EQ(!cleanup, director().getScheduler()->isTargetPaused(node)) << cleanup;
        director().getScheduler()->update(0.1f);
        EXPECT_EQ(0, node->m_nTicks);
        // The one reference is the test's. The parent has given its own back, and a callback left
        // in the scheduler does not keep the node alive.
        EXPECT_EQ(1u, node->getReferenceCount());
        node->release();  // the destructor unschedules what is left
        // The node of this pass is destroyed by now. An entry that had outlived it would make this
        // update call into freed memory.
        director().getScheduler()->update(0.1f);
    }
    m_pRoot->onExit();
}

TEST_F(NodeTree, RemoveAllChildrenClearsParentsAndRunsCleanup) {
    m_pRoot->onEnter();
    child("a", 0, 1);
    child("b", 0, 2);
    // Dropping the entries written so far leaves only what the removal itself causes.
    m_aJournal.clear();
    m_pRoot->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(0u, m_pRoot->getChildrenCount());
    // The first child goes through its whole sequence, destructor included, before the second one
    // starts. The destructor comes last because the parent's reference was the only one.
    EXPECT_EQ((Journal{"a.exitStart", "a.exit", "a.cleanup", "a.dtor", "b.exitStart", "b.exit", "b.cleanup",
                       "b.dtor"}),
              m_aJournal);
    m_pRoot->onExit();
}

// The local point is in the node's own space, with a content size of 100 x 50 for every case; the
// expected point is in the parent's space.
struct TransformCase {
    Vec2 position;
    Vec2 anchor;
    bool ignoreAnchor;
    float scale;
    float rotation;
    Vec2 local;
    Vec2 expected;
};

TEST_F(EngineStage, NodeToParentTransformPlacesPoints) {
    const TransformCase cases[] = {
        // The anchor point lands on the position.
        {{200, 100}, {0.5f, 0.5f}, false, 1.0f, 0.0f, {50, 25}, {200, 100}},
        // Scale 2 and a quarter turn clockwise about the anchor.
        {{200, 100}, {0.5f, 0.5f}, false, 2.0f, 90.0f, {100, 50}, {250, 0}},
        // Anchor at the origin: scaling grows up and to the right.
        {{10, 20}, {0.0f, 0.0f}, false, 3.0f, 0.0f, {100, 50}, {310, 170}},
        // Ignored anchor: the origin lands on the position.
        {{200, 100}, {0.5f, 0.5f}, true, 1.0f, 0.0f, {0, 0}, {200, 100}},
        // Ignored anchor still turns about the anchor point.
        {{0, 0}, {0.5f, 0.5f}, true, 1.0f, 180.0f, {0, 0}, {100, 50}},
    };
    // Take the second case: the anchor in points is (50, 25), so local (100, 50) is (50, 25) away
    // from it. Scaled by 2 that is (100, 50), turned clockwise (50, -100), and added to the
    // position (250, 0). In the last case the offset (-50, -25) turns into (50, 25) and the
    // ignored anchor adds another (50, 25), giving (100, 50).
    for (const TransformCase& c : cases) {
        Node node;
        node.setContentSize(eng::Size(100, 50));
        node.setAnchorPoint(c.anchor);
        node.ignoreAnchorPointForPosition(c.ignoreAnchor);
        node.setPosition(c.position);
        node.setScale(c.scale);
        node.setRotation(c.rotation);
        const Vec2 got = node.nodeToParentTransform().apply(c.local);
        // The sine and cosine of a turn are not exact in floats, so the points are compared within
        // a thousandth.
        EXPECT_NEAR(c.expected.x, got.x, 1e-3) << c.rotation << " " << c.scale;
        EXPECT_NEAR(c.expected.y, got.y, 1e-3) << c.rotation << " " << c.scale;
        // The inverse is fed the computed point, not the expected one, so this checks that the two
        // transforms undo each other.
        const Vec2 back = node.parentToNodeTransform().apply(got);
        EXPECT_NEAR(c.local.x, back.x, 1e-3);
        EXPECT_NEAR(c.local.y, back.y, 1e-3);
    }
}

TEST_F(EngineStage, TransformFollowsSettersAndChainsThroughParents) {
    Node parent;
    parent.setPosition(100, 0);
    parent.setScale(2.0f);
    Node* kid = new Node();
    parent.addChild(kid);
    kid->release();
    kid->setPosition(10, 10);
    // The child's origin is at (10, 10) in the parent, which doubles it and adds 100 across: 2 *
    // 10 + 100 = 120 and 2 * 10 = 20.
    EXPECT_EQ(Vec2(120, 20), kid->convertToWorldSpace(Vec2(0, 0)));
    EXPECT_EQ(Vec2(0, 0), kid->convertToNodeSpace(Vec2(120, 20)));

    parent.setPosition(0, 0);  // the cached transform is rebuilt
    // Only the parent moved. The child's own transform is unchanged, so the new result has to come
    // from walking up through the parent again.
    EXPECT_EQ(Vec2(20, 20), kid->convertToWorldSpace(Vec2(0, 0)));
    kid->setContentSize(eng::Size(5, 5));
    // The box is in the parent's space, so the parent's scale of 2 is not in it and the size stays
    // 5 x 5.
    const eng::Rect box = kid->boundingBox();
    EXPECT_EQ(eng::Rect(10, 10, 5, 5), box);
}

// The anchor in points and the transform are kept between sets: whatever the
// order of the sets, and through a turn and back, a node ends with the
// transform of a node given only its final values.
TEST_F(EngineStage, KeptTransformFollowsSetsInAnyOrder) {
    const eng::Size size(40, 30);
    // With the size 40 x 30 this anchor is 0.25 * 40 = 10 and 1.0 * 30 = 30 in points, the (10,
    // 30) checked in the loop below.
    const Vec2 anchor(0.25f, 1.0f), position(7, -3);
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so the final values
        // have to come in as arguments.
        void (*sets)(Node&, const eng::Size&, const Vec2&, const Vec2&);
    };
    const Case cases[] = {
        {"anchor and size after the position",
         [](Node& n, const eng::Size& s, const Vec2& a, const Vec2& p) {
             n.setPosition(p);
             // The result is thrown away on purpose. The call makes the node build its transform,
             // so the next setter has something stale to replace.
             n.nodeToParentTransform();
             n.setAnchorPoint(a);
             n.nodeToParentTransform();
             n.setContentSize(s);
         }},
        {"size before the anchor, position between",
         [](Node& n, const eng::Size& s, const Vec2& a, const Vec2& p) {
             // This size and the anchor after it are throwaway values. The anchor in points goes
             // from (1, 0) to (40, 0) with the real size and to (10, 30) with the real anchor, and
             // nothing of the earlier steps may stay behind.
             n.setContentSize(eng::Size(1, 1));
             n.setAnchorPoint(Vec2(1, 0));
             n.nodeToParentTransform();
             n.setContentSize(s);
             n.setPosition(p);
             n.nodeToParentTransform();
             n.setAnchorPoint(a);
         }},
        {"turned and back to 0",
         [](Node& n, const eng::Size& s, const Vec2& a, const Vec2& p) {
             n.setContentSize(s);
             n.setAnchorPoint(a);
             n.setPosition(p);
             // The transform is built while turned, so a sine or cosine kept from 30 degrees would
             // show in the values after the turn back.
             n.setRotation(30.0f);
             n.nodeToParentTransform();
             n.setRotation(0.0f);
         }},
    };
    // This node gets its final values once and builds its transform once, so no earlier state can
    // influence it.
    Node reference;
    reference.setContentSize(size);
    reference.setAnchorPoint(anchor);
    reference.setPosition(position);
    const eng::AffineTransform expected = reference.nodeToParentTransform();
    for (const Case& c : cases) {
        Node node;
        c.sets(node, size, anchor, position);
        EXPECT_EQ(Vec2(10, 30), node.getAnchorPointInPoints()) << c.name;
        const eng::AffineTransform got = node.nodeToParentTransform();
        const float gotValues[] = {got.a, got.b, got.c, got.d, got.tx, got.ty};
        const float expectedValues[] = {expected.a, expected.b, expected.c, expected.d, expected.tx, expected.ty};
        // The comparison is exact, without a tolerance: equal final values must give equal floats,
        // whatever was set before them.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(expectedValues[i], gotValues[i]) << c.name << " value " << i;
    }
}

// Records the model-view top's image of its origin when drawn.
class Probe : public RecordingNode {
public:
    using RecordingNode::RecordingNode;
    // The stack has to be read here, while the visit is under way, because the visit takes its
    // matrices off again when it is done. Calling the base keeps the draw in the journal.
    void draw() override {
        RecordingNode::draw();
        m_stDrawnAt = eng::MatrixStack::modelView().top().transformPoint(Vec2(0, 0));
    }
    Vec2 m_stDrawnAt;
};

TEST_F(NodeTree, VisitDrawsNegativeZFirstThenSelfThenTheRestWithTheMatrixStack) {
    child("a", 1, 1);
    child("b", -1, 2);
    auto* probe = new Probe(&m_aJournal, "p");
    m_pRoot->addChild(probe, 0, 3);
    probe->release();
    probe->setPosition(7, 9);
    m_pRoot->setPosition(100, 200);
    // This child never appears in the expected draws, which shows that an invisible child is
    // passed over.
    child("hidden", 2, 4)->setVisible(false);

    // The depth is compared after the visit, since a push without its pop would shift whatever is
    // drawn later.
    const size_t depth = eng::MatrixStack::modelView().depth();
    m_aJournal.clear();
    m_pRoot->visit();
    EXPECT_EQ((Journal{"b.draw", "root.draw", "p.draw", "a.draw"}), m_aJournal);
    // The root's position and the probe's add up: 100 + 7 and 200 + 9.
    EXPECT_EQ(Vec2(107, 209), probe->m_stDrawnAt);
    EXPECT_EQ(depth, eng::MatrixStack::modelView().depth());

    m_aJournal.clear();
    // Hiding the root silences its visible children too, so the journal stays empty.
    m_pRoot->setVisible(false);
    m_pRoot->visit();
    EXPECT_TRUE(m_aJournal.empty());
}

TEST_F(NodeTree, EnterAndExitPassDownAndSetTheRunningFlag) {
    Node* a = child("a", 0, 1);
    auto* grandchild = new RecordingNode(&m_aJournal, "g");
    a->addChild(grandchild);
    grandchild->release();
    EXPECT_TRUE(m_aJournal.empty());  // nothing enters off the stage

    // The two calls are separate walks of the tree: the grandchild has entered before the root
    // reports that its entering is done.
    m_pRoot->onEnter();
    m_pRoot->onEnterTransitionDidFinish();
    EXPECT_EQ((Journal{"root.enter", "a.enter", "g.enter", "root.enterDone", "a.enterDone", "g.enterDone"}),
              m_aJournal);
    EXPECT_TRUE(grandchild->isRunning());

    m_aJournal.clear();
    child("late", 0, 2);  // added to a running parent: enters at once
    EXPECT_EQ((Journal{"late.enter", "late.enterDone"}), m_aJournal);

    m_aJournal.clear();
    // The start of the exit goes through the whole tree before any node exits. Each walk finishes
    // a's subtree before its sibling, so g comes ahead of late.
    m_pRoot->onExitTransitionDidStart();
    m_pRoot->onExit();
    EXPECT_EQ((Journal{"root.exitStart", "a.exitStart", "g.exitStart", "late.exitStart", "root.exit", "a.exit",
                       "g.exit", "late.exit"}),
              m_aJournal);
    EXPECT_FALSE(m_pRoot->isRunning());
    EXPECT_FALSE(grandchild->isRunning());
}

// A child that leaves its parent while the parent passes onExit down.
class Leaver : public Node {
public:
    void onExit() override {
        // The base runs first, so the node has finished its own exit before it leaves the tree.
        // The removal can drop the last reference, so no member may be touched after it.
        Node::onExit();
        removeFromParentAndCleanup(true);
    }
};

TEST_F(NodeTree, ChildLeavingDuringExitDoesNotBreakThePropagation) {
    m_pRoot->onEnter();
    auto* leaver = new Leaver();
    m_pRoot->addChild(leaver);
    leaver->release();
    // This sibling comes after the leaver in the list. A walk that lost its place when the list
    // shrank could skip it and leave it running.
    Node* after = child("after", 0, 2);
    m_pRoot->onExit();
    EXPECT_FALSE(after->isRunning());
    EXPECT_EQ(1u, m_pRoot->getChildrenCount());
}

TEST_F(EngineStage, CreateHandsTheNodeToThePool) {
    Node* node = Node::create();
    ASSERT_NE(nullptr, node);
    // The pool holds the single reference that a created node has, so the test must not release
    // it. Code that wants to keep such a node has to retain it.
    EXPECT_TRUE(eng::PoolManager::getInstance()->getCurrentPool()->contains(node));
    EXPECT_EQ(1u, node->getReferenceCount());
}

}  // namespace
