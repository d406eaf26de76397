// Targeted touch dispatch by touch id, layers as touch and key receivers.
#include "EngineStage.h"
#include "engine/base/KeypadDispatcher.h"
#include "engine/base/Touch.h"
#include "engine/base/TouchDelegate.h"
#include "engine/base/TouchDispatcher.h"

namespace {

using eng::Touch;
using eng::TouchDispatcher;
using xtest::EngineStage;
using xtest::Journal;

// Claims touches that begin inside [minX, maxX) (GL x) and writes
// "<name>.<phase>:<id>@<x>,<y>" with the GL location.
class Catcher : public eng::TouchDelegate {
public:
    // The journal is borrowed and must outlive the catcher. The range excludes its upper end, so
    // equal bounds claim nothing.
    Catcher(Journal* journal, std::string name, float minX, float maxX)
        : m_pJournal(journal), m_szName(std::move(name)), m_fMinX(minX), m_fMaxX(maxX) {}

    // The answer decides whether the later phases of this touch come here. It is worked out before
    // the hook runs, so whatever the hook does to the dispatcher cannot change it.
    bool ccTouchBegan(Touch* touch, eng::Event*) override {
        const bool mine = touch->getLocation().x >= m_fMinX && touch->getLocation().x < m_fMaxX;
        record(mine ? "began" : "refused", touch);
        if (m_fnDuring) m_fnDuring();
        return mine;
    }
    void ccTouchMoved(Touch* touch, eng::Event*) override { record("moved", touch); }
    void ccTouchEnded(Touch* touch, eng::Event*) override { record("ended", touch); }
    void ccTouchCancelled(Touch* touch, eng::Event*) override { record("cancelled", touch); }

    // Runs inside ccTouchBegan, for refused touches as well, which lets a test change the
    // delegates in the middle of a dispatch. Left empty, it is skipped.
    std::function<void()> m_fnDuring;

private:
    // Coordinates are cut to whole numbers. The stage is 600 high and GL's y runs upwards, so a
    // touch at view y 150 is written as 450.
    void record(const char* phase, const Touch* touch) {
        const eng::Vec2 at = touch->getLocation();
        m_pJournal->push_back(m_szName + "." + phase + ":" + std::to_string(touch->getID()) + "@" +
                              std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
    }

    Journal* m_pJournal;
    std::string m_szName;
    float m_fMinX;
    float m_fMaxX;
};

class TouchTest : public EngineStage {
protected:
    // The dispatcher belongs to the director and outlives the catchers on a test's stack, so each
    // test that registers them ends by removing all delegates.
    TouchDispatcher& touches() { return *director().getTouchDispatcher(); }
};

TEST_F(TouchTest, TwoFingersEachGoToTheirClaimerAndEndThereAfterMovingOff) {
    Catcher left(&m_aJournal, "left", 0, 400);
    Catcher right(&m_aJournal, "right", 400, 800);
    // With equal priorities the order of adding decides: left is asked about finger 2 and refuses
    // before right is asked. Finger 1 never reaches right, because left claims and swallows it.
    touches().addTargetedDelegate(&left, 0, true);
    touches().addTargetedDelegate(&right, 0, true);

    touches().touchBegan(1, 100, 100);  // view y 100 is GL y 500
    touches().touchBegan(2, 600, 300);
    // The claim made at the start decides the receiver, not the position: x 700 lies in right's
    // range, yet left gets the move and the end.
    touches().touchMoved(1, 700, 100);  // finger 1 over the right catcher now
    touches().touchMoved(2, 610, 300);
    touches().touchEnded(1, 700, 150);
    touches().touchEnded(2, 620, 300);
    EXPECT_EQ((Journal{"left.began:1@100,500", "left.refused:2@600,300", "right.began:2@600,300",
                       "left.moved:1@700,500", "right.moved:2@610,300", "left.ended:1@700,450",
                       "right.ended:2@620,300"}),
              m_aJournal);
    EXPECT_EQ(nullptr, touches().findTouch(1));
    EXPECT_EQ(nullptr, touches().findTouch(2));

    m_aJournal.clear();
    touches().touchMoved(1, 0, 0);  // an ended finger is unknown
    touches().touchEnded(3, 0, 0);
    EXPECT_TRUE(m_aJournal.empty());
    touches().removeAllDelegates();
}

TEST_F(TouchTest, PriorityDecidesWhoIsAskedFirstAndSwallowingEndsTheOffer) {
    Catcher back(&m_aJournal, "back", 0, 800);
    Catcher front(&m_aJournal, "front", 0, 800);
    Catcher watcher(&m_aJournal, "watch", 0, 800);
    // Lower numbers are asked first, here -10, -1, 5. The back catcher is added first to show that
    // priority outweighs the order of adding.
    touches().addTargetedDelegate(&back, 5, true);
    touches().addTargetedDelegate(&watcher, -10, false);  // claims, lets others see it
    touches().addTargetedDelegate(&front, -1, true);
    touches().touchBegan(4, 10, 600);
    // The end goes to both claimers, the watcher and front. Back was never offered the touch,
    // since front swallowed it.
    touches().touchEnded(4, 10, 600);
    EXPECT_EQ((Journal{"watch.began:4@10,0", "front.began:4@10,0", "watch.ended:4@10,0", "front.ended:4@10,0"}),
              m_aJournal);

    m_aJournal.clear();
    // At 10, front now comes after back at 5, and back swallows the touch before front is asked.
    touches().setPriority(10, &front);
    touches().removeDelegate(&watcher);
    touches().touchBegan(5, 10, 600);
    EXPECT_EQ((Journal{"back.began:5@10,0"}), m_aJournal);
    touches().removeAllDelegates();
}

TEST_F(TouchTest, DelegateRemovedDuringADispatchGetsNoFurtherCall) {
    Catcher first(&m_aJournal, "first", 1000, 1000);  // claims nothing
    Catcher second(&m_aJournal, "second", 0, 800);
    touches().addTargetedDelegate(&first, 0, true);
    touches().addTargetedDelegate(&second, 1, true);
    // Removing and adding the same delegate must not bring it back into the running dispatch:
    // neither its old entry nor its new one may be called for this touch.
    first.m_fnDuring = [&] {
        touches().removeDelegate(&second);
        touches().addTargetedDelegate(&second, 2, true);  // joins after this dispatch
    };
    touches().touchBegan(1, 10, 0);
    EXPECT_EQ((Journal{"first.refused:1@10,600"}), m_aJournal);
    // Once the dispatch is over the new entry is in place, and the removed one no longer counts.
    EXPECT_EQ(2u, touches().delegateCount());

    m_aJournal.clear();
    // Without this, the next touch would remove second again before its turn, and it would never
    // be asked.
    first.m_fnDuring = nullptr;
    touches().touchBegan(2, 10, 0);
    EXPECT_EQ((Journal{"first.refused:2@10,600", "second.began:2@10,600"}), m_aJournal);
    touches().removeAllDelegates();
    touches().touchEnded(2, 10, 0);  // its claimer is gone: nothing to call
}

TEST_F(TouchTest, BeganOnAFingerStillDownCancelsTheLostOneFirst) {
    Catcher all(&m_aJournal, "all", 0, 800);
    touches().addTargetedDelegate(&all, 0, true);
    touches().touchBegan(7, 10, 0);
    // The same id begins again with no end in between. The claimer first gets a cancel, which
    // already carries the new point (20), and is then offered a fresh touch.
    touches().touchBegan(7, 20, 0);
    EXPECT_EQ((Journal{"all.began:7@10,600", "all.cancelled:7@20,600", "all.began:7@20,600"}), m_aJournal);
    ASSERT_NE(nullptr, touches().findTouch(7));
    // A start of 20 and not 10 shows that the touch was begun anew and not merely moved.
    EXPECT_EQ(eng::Vec2(20, 0), touches().findTouch(7)->getStartLocationInView());
    touches().removeAllDelegates();
}

class InputLayer : public xtest::RecordingLayer {
public:
    using xtest::RecordingLayer::Recording;
    bool ccTouchBegan(Touch*, eng::Event*) override {
        note("began");
        // Leaving may destroy this layer, so the note is written first and nothing after this line
        // uses a member.
        if (m_bLeaveOnTouch) removeFromParentAndCleanup(true);
        return true;
    }
    void ccTouchEnded(Touch*, eng::Event*) override { note("ended"); }
    void keyBackClicked() override { note("back"); }
    void keyMenuClicked() override { note("menu"); }
    bool m_bLeaveOnTouch = false;
};

TEST_F(TouchTest, LayerTakesTouchesAndKeysOnlyWhileOnTheStage) {
    auto* scene = make<eng::Scene>();
    auto* layer = new InputLayer(nullptr, "layer");
    layer->init();
    // Off the stage the setting is only remembered, so the delegate count stays 0 until onEnter.
    layer->setTouchEnabled(true);  // off the stage: registers on enter
    layer->setKeypadEnabled(true);
    EXPECT_EQ(0u, touches().delegateCount());
    scene->addChild(layer);
    // The scene now holds the only reference to the layer, and its release at the end destroys
    // both.
    layer->release();
    scene->onEnter();
    EXPECT_EQ(1u, touches().delegateCount());

    eng::KeypadDispatcher* keys = director().getKeypadDispatcher();
    EXPECT_TRUE(keys->dispatchKeypad(eng::KeypadKey::Back));
    EXPECT_TRUE(keys->dispatchKeypad(eng::KeypadKey::Menu));

    // On the stage the switch takes effect at once, with no need to leave and enter again.
    layer->setTouchEnabled(false);
    EXPECT_EQ(0u, touches().delegateCount());
    layer->setTouchEnabled(true);
    EXPECT_EQ(1u, touches().delegateCount());

    // Leaving the stage unregisters the layer though both settings stay on. With no receiver left,
    // the key dispatch below returns false.
    scene->onExit();
    EXPECT_EQ(0u, touches().delegateCount());
    EXPECT_FALSE(keys->dispatchKeypad(eng::KeypadKey::Back));
    scene->release();
}

TEST_F(TouchTest, KeysReachEveryKeypadLayerAndALayerMayLeaveInsideItsTouch) {
    auto* scene = make<eng::Scene>();
    auto* first = new InputLayer(&m_aJournal, "first");
    auto* second = new InputLayer(&m_aJournal, "second");
    for (InputLayer* layer : {first, second}) {
        layer->init();
        layer->setKeypadEnabled(true);
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        layer->release();
    }
    scene->onEnter();
    // Unlike a swallowed touch, a key goes on to the next layer after one has handled it, in the
    // order the layers entered.
    director().getKeypadDispatcher()->dispatchKeypad(eng::KeypadKey::Back);
    director().getKeypadDispatcher()->dispatchKeypad(eng::KeypadKey::Menu);
    EXPECT_EQ((Journal{"first.enter", "second.enter", "first.back", "second.back", "first.menu", "second.menu"}),
              m_aJournal);

    m_aJournal.clear();
    first->m_bLeaveOnTouch = true;  // leaves the stage and is destroyed inside began
    // The first layer claims the touch and is gone before the call returns, so its pointer must
    // not be used after this. The end that follows finds no receiver, and the second layer is
    // never offered the touch.
    touches().touchBegan(1, 5, 5);
    touches().touchEnded(1, 5, 5);
    EXPECT_EQ((Journal{"first.began", "first.exitStart", "first.exit", "first.cleanup", "first.dtor"}), m_aJournal);
    EXPECT_EQ(1u, touches().delegateCount());
    scene->onExit();
    scene->release();
}

}  // namespace
