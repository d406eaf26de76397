// Actions and the action manager: values at known times, time carried across
// the parts of sequences and repeats, callbacks and what they may do to their
// action and node, clean-up, pausing, and the director's frame driving it all.
#include <functional>
#include <sstream>

#include "EngineStage.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/FadeTo.h"
#include "engine/2d/MoveBy.h"
#include "engine/2d/MoveTo.h"
#include "engine/2d/Repeat.h"
#include "engine/2d/RepeatForever.h"
#include "engine/2d/ScaleBy.h"
#include "engine/2d/ScaleTo.h"
#include "engine/2d/Sequence.h"
#include "support/LogCapture.h"

namespace {

using eng::Action;
using eng::CallFunc;
using eng::FiniteTimeAction;
using eng::MoveBy;
using eng::Node;
using eng::Sequence;
using eng::Vec2;
using xtest::EngineStage;
using xtest::Journal;
using xtest::RecordingNode;

// A node with an opacity, as the nodes that draw have.
class Shade : public RecordingNode {
public:
    using RecordingNode::RecordingNode;
    void setOpacity(uint8_t opacity) override { m_byOpacity = opacity; }
    uint8_t getOpacity() const override { return m_byOpacity; }
    void ping() { note("ping"); }

private:
    uint8_t m_byOpacity = 255;
};

// "x,y sx,sy opacity"
std::string look(const Node& node) {
    std::ostringstream out;
    out << node.getPosition().x << ',' << node.getPosition().y << ' ' << node.getScaleX() << ',' << node.getScaleY()
        << ' ' << unsigned(node.getOpacity());
    return out.str();
}

class ActionsTest : public EngineStage {
protected:
    ActionsTest() : m_pRoot(new RecordingNode(nullptr, "root")) { m_pRoot->onEnter(); }
    ~ActionsTest() override {
        m_pRoot->onExit();
        m_pRoot->cleanup();
        m_pRoot->release();
    }

    // A shade on the stage, held by the root only; the journal starts again.
    Shade* shade(const std::string& name) {
        auto* node = new Shade(&m_aJournal, name);
        m_pRoot->addChild(node);
        node->release();
        m_aJournal.clear();
        return node;
    }
    // A callback that notes `what`, then runs `then`.
    CallFunc* call(const std::string& what, std::function<void()> then = nullptr) {
        return CallFunc::create([this, what, then] {
            m_aJournal.push_back(what);
            if (then) then();
        });
    }
    void frame(float dt) { director().getScheduler()->update(dt); }

    RecordingNode* m_pRoot;
};

struct TimedCase {
    const char* name;
    std::function<Action*()> make;
    std::function<void(Node&)> prepare;
    std::vector<std::pair<float, const char*>> steps;  // delta, look after it
};

TEST_F(ActionsTest, IntervalActionsShowTheirValueAtEachStepAndEndExactly) {
    const std::vector<TimedCase> cases = {
        {"move to", [] { return eng::MoveTo::create(1.0f, Vec2(100, -50)); }, [](Node& n) { n.setPosition(20, 10); },
         {{0.25f, "40,-5 1,1 255"}, {0.5f, "80,-35 1,1 255"}, {0.5f, "100,-50 1,1 255"}, {0.5f, "100,-50 1,1 255"}}},
        {"move by", [] { return MoveBy::create(0.5f, Vec2(8, 4)); }, [](Node& n) { n.setPosition(1, 1); },
         {{0.25f, "5,3 1,1 255"}, {0.25f, "9,5 1,1 255"}, {0.25f, "9,5 1,1 255"}}},
        {"move in no time", [] { return eng::MoveTo::create(0.0f, Vec2(7, 7)); }, [](Node&) {},
         {{0.0f, "7,7 1,1 255"}}},
        {"scale to", [] { return eng::ScaleTo::create(1.0f, 2.0f, 3.0f); }, [](Node&) {},
         {{0.5f, "0,0 1.5,2 255"}, {0.75f, "0,0 2,3 255"}}},
        {"scale by", [] { return eng::ScaleBy::create(1.0f, 2.0f); }, [](Node& n) { n.setScale(1.5f); },
         {{0.5f, "0,0 2.25,2.25 255"}, {0.5f, "0,0 3,3 255"}}},
        {"fade to", [] { return eng::FadeTo::create(1.0f, 55); }, [](Node&) {},
         {{0.5f, "0,0 1,1 155"}, {0.5f, "0,0 1,1 55"}}},
        {"fade in cuts fractions", [] { return eng::FadeTo::createIn(1.0f); }, [](Node& n) { n.setOpacity(0); },
         {{0.5f, "0,0 1,1 127"}, {1.0f, "0,0 1,1 255"}}},
        {"fade out from where it is", [] { return eng::FadeTo::createOut(1.0f); }, [](Node& n) { n.setOpacity(200); },
         {{0.25f, "0,0 1,1 150"}, {0.75f, "0,0 1,1 0"}}},
    };
    for (const TimedCase& c : cases) {
        Shade* node = shade(c.name);
        c.prepare(*node);
        node->runAction(c.make());
        EXPECT_EQ(1u, node->numberOfRunningActions()) << c.name;
        for (const auto& [dt, expected] : c.steps) {
            frame(dt);
            EXPECT_EQ(expected, look(*node)) << c.name << " after " << dt;
        }
        EXPECT_EQ(0u, node->numberOfRunningActions()) << c.name;
        node->removeFromParentAndCleanup(true);
    }
}

TEST_F(ActionsTest, SequenceHandsTheRestOfAStepToItsNextPart) {
    Shade* node = shade("n");
    node->runAction(Sequence::create({MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.25f, Vec2(0, 100)),
                                      call("call"), MoveBy::create(1.0f, Vec2(-100, 0))}));
    frame(0.375f);
    EXPECT_EQ("75,0 1,1 255", look(*node));
    // 0.125 ends the first part, 0.25 the second; the callback runs with the
    // 0 left and the last part starts from where the others ended.
    frame(0.375f);
    EXPECT_EQ((Journal{"call"}), m_aJournal);
    EXPECT_EQ("100,100 1,1 255", look(*node));
    frame(0.375f);
    EXPECT_EQ("62.5,100 1,1 255", look(*node));
    frame(0.625f);
    EXPECT_EQ("0,100 1,1 255", look(*node));
    EXPECT_EQ(0u, node->numberOfRunningActions());

    // One step longer than the whole sequence runs every part, each once.
    Shade* fast = shade("fast");
    fast->runAction(Sequence::create({MoveBy::create(0.5f, Vec2(100, 0)), call("fast call"),
                                      MoveBy::create(0.25f, Vec2(0, 100))}));
    frame(5.0f);
    EXPECT_EQ("100,100 1,1 255", look(*fast));
    EXPECT_EQ((Journal{"fast call"}), m_aJournal);
    EXPECT_EQ(0u, fast->numberOfRunningActions());
}

TEST_F(ActionsTest, RepeatsRunTheirTimesWithTheTimeCarriedOver) {
    Shade* node = shade("n");
    eng::Repeat* three = eng::Repeat::create(Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), call("lap")}), 3);
    EXPECT_FLOAT_EQ(1.5f, three->getDuration());
    node->runAction(three);
    frame(0.75f);  // one lap and half of the next
    EXPECT_EQ("15,0 1,1 255", look(*node));
    EXPECT_EQ(1u, m_aJournal.size());
    frame(0.75f);  // the rest of the second and the whole third
    EXPECT_EQ("30,0 1,1 255", look(*node));
    EXPECT_EQ(3u, m_aJournal.size());
    EXPECT_EQ(0u, node->numberOfRunningActions());

    m_aJournal.clear();
    node->runAction(eng::Repeat::create(call("instant"), 3));  // takes no time: all three now
    node->runAction(eng::Repeat::create(call("never"), 0));
    frame(0.0f);
    EXPECT_EQ((Journal{"instant", "instant", "instant"}), m_aJournal);
    EXPECT_EQ(0u, node->numberOfRunningActions());

    m_aJournal.clear();
    node->runAction(eng::RepeatForever::create(Sequence::create({eng::DelayTime::create(0.25f), call("beat")})));
    node->runAction(eng::RepeatForever::create(call("frame")));  // once a frame, never a loop without end
    frame(1.0f);
    frame(0.125f);
    frame(0.125f);
    EXPECT_EQ((Journal{"beat", "beat", "beat", "beat", "frame", "frame", "beat", "frame"}), m_aJournal);
    EXPECT_EQ(2u, node->numberOfRunningActions());
}

TEST_F(ActionsTest, CallbacksRunInTheOrderOfNodesThenActionsAndMembersKeepTheirTarget) {
    Shade* first = shade("first");
    Shade* second = shade("second");
    first->runAction(call("first a"));
    second->runAction(call("second a"));
    first->runAction(call("first b"));
    const uint32_t held = second->getReferenceCount();
    first->runAction(CallFunc::create(second, callfunc_selector(Shade::ping)));
    EXPECT_EQ(held + 1, second->getReferenceCount());
    frame(0.0f);
    EXPECT_EQ((Journal{"first a", "first b", "second.ping", "second a"}), m_aJournal);
    eng::PoolManager::getInstance()->pop();
    EXPECT_EQ(held, second->getReferenceCount());
}

TEST_F(ActionsTest, ACallbackThatStopsItsActionEndsItAtOnce) {
    Shade* node = shade("n");
    Sequence* sequence = nullptr;
    sequence = Sequence::create({call("stop", [&] { node->stopAction(sequence); }), MoveBy::create(1.0f, Vec2(10, 0))});
    node->runAction(sequence);
    sequence->retain();
    node->runAction(MoveBy::create(1.0f, Vec2(0, 10)));  // the next action still steps
    frame(0.5f);
    EXPECT_EQ("0,5 1,1 255", look(*node));
    EXPECT_EQ(1u, node->numberOfRunningActions());
    EXPECT_EQ(nullptr, sequence->getTarget());
    sequence->release();

    // Stopping every action of the node: the ones after it in this frame do not step either.
    Shade* other = shade("other");
    other->runAction(call("stop all", [&] { other->stopAllActions(); }));
    other->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    frame(0.5f);
    EXPECT_EQ("0,0 1,1 255", look(*other));
    EXPECT_EQ(0u, other->numberOfRunningActions());
}

TEST_F(ActionsTest, ACallbackMayRemoveAndFreeItsNode) {
    Shade* node = shade("n");
    node->runAction(Sequence::create({call("remove", [&] { node->removeFromParentAndCleanup(true); }),
                                      MoveBy::create(1.0f, Vec2(10, 0))}));
    Shade* other = shade("other");
    other->runAction(MoveBy::create(1.0f, Vec2(0, 10)));
    frame(0.5f);  // the node is freed after its step, the other one still moves
    EXPECT_EQ((Journal{"remove", "n.exitStart", "n.exit", "n.cleanup", "n.dtor"}), m_aJournal);
    EXPECT_EQ("0,5 1,1 255", look(*other));
    frame(0.5f);
    EXPECT_EQ("0,10 1,1 255", look(*other));
}

// Leaves its parent once it shrinks, from inside the setter.
class Shrinker : public Shade {
public:
    using Shade::Shade;
    void setScaleX(float scale) override {
        Shade::setScaleX(scale);
        if (scale < 1.0f) removeFromParentAndCleanup(true);
    }
};

TEST_F(ActionsTest, ANodeThatFreesItselfInsideAStepLivesUntilTheStepEnds) {
    auto* node = new Shrinker(&m_aJournal, "s");
    m_pRoot->addChild(node);
    node->release();
    node->runAction(eng::ScaleTo::create(1.0f, 0.5f));
    m_aJournal.clear();
    frame(0.5f);  // the y scale is still set on the live node
    EXPECT_EQ((Journal{"s.exitStart", "s.exit", "s.cleanup", "s.dtor"}), m_aJournal);
}

TEST_F(ActionsTest, ANodeCleanedUpAndHandedOutAgainInsideACallbackKeepsOnlyItsNewActions) {
    // As a pool does: cleaned up, then used again by someone else at once.
    Shade* node = shade("n");
    node->retain();
    node->runAction(Sequence::create({call("reuse", [&] {
                                          node->removeFromParentAndCleanup(true);
                                          m_pRoot->addChild(node);
                                          node->setPosition(50, 50);
                                          node->runAction(MoveBy::create(1.0f, Vec2(0, 10)));
                                      }),
                                      MoveBy::create(1.0f, Vec2(10, 0))}));
    frame(0.5f);
    EXPECT_EQ("50,50 1,1 255", look(*node));  // the new move first steps in the next frame
    EXPECT_EQ(1u, node->numberOfRunningActions());
    frame(0.5f);
    EXPECT_EQ("50,55 1,1 255", look(*node));
    node->release();
}

// Whichever node it goes to, one walked before the callback's or after it,
// with actions of its own or none, at the address of a node freed in the same
// step or not, a new action first steps in the next frame.
TEST_F(ActionsTest, AnActionAddedFromACallbackWaitsForTheNextFrameOnAnyNode) {
    struct Case {
        const char* what;
        bool busy;    // the other node runs an action already
        bool before;  // the other node got its first action before the callback's node
    };
    const Case cases[] = {{"later, idle", false, false}, {"later, busy", true, false}, {"earlier, busy", true, true}};
    for (const Case& c : cases) {
        Shade* other = c.before ? shade("other") : nullptr;
        if (other && c.busy) other->runAction(eng::DelayTime::create(5.0f));
        Shade* node = shade("n");
        if (!other) {
            other = shade("other");
            if (c.busy) other->runAction(eng::DelayTime::create(5.0f));
        }
        node->runAction(call("add", [other] { other->runAction(MoveBy::create(1.0f, Vec2(10, 0))); }));
        frame(0.5f);
        EXPECT_EQ("0,0 1,1 255", look(*other)) << c.what;
        frame(0.5f);
        EXPECT_EQ("5,0 1,1 255", look(*other)) << c.what;
        node->removeFromParentAndCleanup(true);
        other->removeFromParentAndCleanup(true);
    }
}

TEST_F(ActionsTest, CleanupAndDestructionLetTheActionsGo) {
    Shade* node = shade("n");
    Action* move = node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    move->setTag(7);
    move->retain();
    eng::PoolManager::getInstance()->pop();
    EXPECT_EQ(move, node->getActionByTag(7));
    EXPECT_EQ(nullptr, node->getActionByTag(8));
    EXPECT_EQ(2u, move->getReferenceCount());  // the manager's and the test's
    node->cleanup();
    EXPECT_EQ(0u, node->numberOfRunningActions());
    EXPECT_EQ(1u, move->getReferenceCount());
    EXPECT_EQ(nullptr, move->getTarget());
    frame(0.5f);
    EXPECT_EQ("0,0 1,1 255", look(*node));
    move->release();

    // Destroyed without a clean-up: the manager forgets it before it is gone.
    auto* loose = new Shade(nullptr, "loose");
    loose->onEnter();
    loose->runAction(eng::RepeatForever::create(MoveBy::create(1.0f, Vec2(1, 0))));
    loose->release();
    frame(0.5f);
    EXPECT_EQ(0u, director().getActionManager()->numberOfRunningActionsInTarget(loose));
}

// Actions given to a node through the manager itself (the form that can add
// them paused) are the node's as much as those it runs: it sees them, they
// wait while it is off the stage, and its clean-up lets them go.
TEST_F(ActionsTest, ActionsAddedThroughTheManagerFollowTheirNode) {
    Shade* node = shade("n");
    node->retain();
    eng::ActionManager& manager = *director().getActionManager();
    manager.addAction(MoveBy::create(1.0f, Vec2(10, 0)), node, false);
    EXPECT_EQ(1u, node->numberOfRunningActions());
    node->removeFromParentAndCleanup(false);
    frame(0.5f);
    EXPECT_EQ("0,0 1,1 255", look(*node));
    m_pRoot->addChild(node);
    frame(0.5f);
    EXPECT_EQ("5,0 1,1 255", look(*node));
    node->removeFromParentAndCleanup(true);
    EXPECT_EQ(0u, manager.numberOfRunningActionsInTarget(node));
    node->release();
}

TEST_F(ActionsTest, ActionsOfANodeOffTheStageWait) {
    Shade node(nullptr, "off");
    node.runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    frame(0.5f);
    EXPECT_EQ("0,0 1,1 255", look(node));
    node.onEnter();
    frame(0.5f);
    EXPECT_EQ("5,0 1,1 255", look(node));
    node.onExit();
    frame(0.25f);
    EXPECT_EQ("5,0 1,1 255", look(node));
    node.cleanup();
}

TEST_F(ActionsTest, RefusedActionsAreLoggedAndLeftAlone) {
    xtest::LogCapture log;
    Shade* a = shade("a");
    Shade* b = shade("b");
    Action* move = a->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    EXPECT_EQ(nullptr, b->runAction(move));  // runs on a already
    EXPECT_EQ(nullptr, b->runAction(nullptr));
    EXPECT_EQ(nullptr, Sequence::create({MoveBy::create(1.0f, Vec2()), nullptr}));
    EXPECT_TRUE(log.contains("ActionManager::addAction: refused"));
    b->stopAction(move);  // not b's
    frame(0.5f);
    EXPECT_EQ("5,0 1,1 255", look(*a));
    EXPECT_EQ(0u, b->numberOfRunningActions());
}

// Actions advance in the director's frame, by the measured frame time, before
// the nodes' own updates, and stand still while the director is paused.
class Follower : public Shade {
public:
    using Shade::Shade;
    void update(float) override { m_aSeen.push_back(getPosition().x); }
    std::vector<float> m_aSeen;
};

TEST_F(ActionsTest, TheDirectorsFrameDrivesActionsByTheMeasuredTime) {
    eng::Scene* root = make<eng::Scene>();
    root->autorelease();
    auto* node = new Follower(nullptr, "f");
    root->addChild(node);
    node->release();
    node->scheduleUpdate();
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    director().runWithScene(root);
    director().mainLoop();  // the scene enters after the scheduler ran
    m_oClock.advanceMillis(250);
    director().mainLoop();
    EXPECT_EQ((std::vector<float>{25.0f}), node->m_aSeen);
    director().pause();
    m_oClock.advanceMillis(250);
    director().mainLoop();
    director().resume();
    m_oClock.advanceMillis(250);
    director().mainLoop();  // the first delta after a resume is 0
    m_oClock.advanceMillis(500);
    director().mainLoop();
    EXPECT_EQ((std::vector<float>{25.0f, 25.0f, 75.0f}), node->m_aSeen);

    // A purge takes the manager off the scheduler; init puts it back.
    director().end();
    director().mainLoop();
    ASSERT_TRUE(director().init());
    Shade again(nullptr, "again");
    again.onEnter();
    again.runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    frame(0.5f);
    EXPECT_EQ("5,0 1,1 255", look(again));
    again.cleanup();
}

}  // namespace
