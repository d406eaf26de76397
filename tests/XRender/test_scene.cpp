/*
 * Checks which layers an XScene ticks, in what order, and what happens when they come and go. A
 * layer joins the scene's list when it enters as a direct child, and m_pLinkOwner is null while it
 * is in no list. OnFrame() walks that list and returns one more than the number of layers it
 * ticked, while the journal records who ran. Most tests call OnFrame() directly to get a single
 * pass without going through the director's timing.
 */
#include <gtest/gtest.h>

#include "XBase/XMemLog.h"
#include "XRenderStage.h"
#include "engine/2d/Scene.h"
#include "support/LogCapture.h"

namespace {

using xtest::Journal;
using xtest::TickLayer;

// A running XScene of the stage's director: layers added to it enter at once,
// in the order they are added.
class LogicTree : public xtest::XRenderStage {
protected:
    // The scene only starts running in this frame's draw step. Without it, added layers would not
    // enter at once.
    LogicTree() : m_pScene(RunScene()) { FrameAt(0); }

    XScene* m_pScene;
};

// Drawing by z-order would give second, third, first. Three ticks make OnFrame() return 4.
TEST_F(LogicTree, LayersTickInTheOrderTheyEnteredNotInZOrder) {
    AddLayer(m_pScene, "first", 5);
    AddLayer(m_pScene, "second", -3);
    AddLayer(m_pScene, "third", 0);
    EXPECT_EQ(m_pScene->OnFrame(), 4);
    EXPECT_EQ(m_aJournal, (Journal{"first", "second", "third"}));
}

TEST_F(LogicTree, LayerThatLeftIsNoLongerTicked) {
    TickLayer* first = AddLayer(m_pScene, "first");
    AddLayer(m_pScene, "second");
    m_pScene->OnFrame();
    // The scene holds the only other reference, so without this retain the layer would be
    // destroyed by removeChild and the check below would read freed memory.
    first->retain();
    m_pScene->removeChild(first, true);
    EXPECT_EQ(first->m_pLinkOwner, nullptr);
    m_aJournal.clear();
    EXPECT_EQ(m_pScene->OnFrame(), 2);
    EXPECT_EQ(m_aJournal, Journal{"second"});

    m_pScene->addChild(first);  // entering again joins at the end
    first->release();
    m_aJournal.clear();
    m_pScene->OnFrame();
    EXPECT_EQ(m_aJournal, (Journal{"second", "first"}));
}

TEST_F(LogicTree, LayerLeavingInItsOwnTickEndsThatWalk) {
    TickLayer* leaving = AddLayer(m_pScene, "leaving");
    AddLayer(m_pScene, "next");
    bool gone = false;
    leaving->m_pbGone = &gone;
    // The scene holds the only reference: leaving lets the layer go.
    leaving->m_fnTick = [](TickLayer& self) { self.removeFromParentAndCleanup(true); };

    // Only the leaving layer ticks, hence 2, and "next" has to wait for the following pass.
    // `leaving` dangles after this call.
    EXPECT_EQ(m_pScene->OnFrame(), 2);
    EXPECT_EQ(m_aJournal, Journal{"leaving"});
    EXPECT_TRUE(gone);
    m_aJournal.clear();
    m_pScene->OnFrame();
    EXPECT_EQ(m_aJournal, Journal{"next"});
}

TEST_F(LogicTree, LayerUnderALayerIsDrawnButNotTicked) {
    TickLayer* outer = AddLayer(m_pScene, "outer");
    TickLayer* inner = AddLayer(outer, "inner");
    EXPECT_TRUE(inner->isRunning());
    EXPECT_EQ(inner->m_pLinkOwner, nullptr);
    m_pScene->OnFrame();
    FrameAt(20);
    // One tick comes from the direct OnFrame() and one from the frame at 20 ms. Only that frame
    // draws, so the inner layer is drawn once.
    EXPECT_EQ(m_aJournal, (Journal{"outer", "outer"}));
    EXPECT_EQ(inner->m_nTicks, 0);
    EXPECT_EQ(inner->m_nDraws, 1);
}

TEST_F(LogicTree, LayerOnAPlainSceneJoinsNoList) {
    eng::Scene* plain = eng::Scene::create();
    // The director never runs this scene, so it is entered by hand to make the added layer enter
    // too, and onExit() balances that at the end.
    plain->onEnter();
    TickLayer* layer = AddLayer(plain, "plain");
    EXPECT_TRUE(layer->isRunning());
    EXPECT_EQ(layer->m_pLinkOwner, nullptr);
    plain->onExit();
}

TEST_F(LogicTree, RunLayerIsTheFirstEnteredLayer) {
    xtest::LogCapture log;
    EXPECT_EQ(m_pScene->getRunLayer(), nullptr);
    EXPECT_TRUE(log.lines().empty());
    TickLayer* first = AddLayer(m_pScene, "first", 9);
    AddLayer(m_pScene, "second", -9);
    EXPECT_EQ(m_pScene->getRunLayer(), first);
    EXPECT_TRUE(log.contains("XScene::getRunLayer"));

    // Without the waiting layer as its run layer, the jump changes nothing.
    log.clear();
    director().jumpToUpdateScene();
    EXPECT_TRUE(log.contains("XScene::getRunLayer"));
    EXPECT_EQ(director().getRunningScene(), m_pScene);
    EXPECT_EQ(director().getNextScene(), nullptr);
}

TEST_F(LogicTree, SceneWithoutLayersTicksToOne) { EXPECT_EQ(m_pScene->OnFrame(), 1); }

TEST(XSceneCreate, AutoreleasedSizedAndCountedUntilReleased) {
    ASSERT_NE(XDirector::sharedDirector(), nullptr);
    // Read after the director exists, so anything counted while making it is already included.
    const uint32_t before = XMemLog::m_dwNew;
    XScene* scene = XScene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_GT(XMemLog::m_dwNew, before);  // counted while it lives
    EXPECT_EQ(scene->getReferenceCount(), 1u);
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(scene->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(scene->getContentSize(), XDirector::sharedDirector()->getWinSize());
    EXPECT_EQ(scene->m_dwCount, 0u);
    // The pool owns the single reference, so popping it destroys the scene and the count returns
    // to its earlier value. `scene` must not be used after this.
    eng::PoolManager::getInstance()->pop();
    EXPECT_EQ(XMemLog::m_dwNew, before);
}

TEST_F(LogicTree, LayerInitSizesToTheWindowWithInputOff) {
    TickLayer* layer = AddLayer(m_pScene, "a");
    // Switched on first, so the false below proves that init() turns touch off.
    layer->setTouchEnabled(true);
    EXPECT_TRUE(layer->init());
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_FALSE(layer->isAccelerometerEnabled());
    EXPECT_EQ(layer->getContentSize(), XDirector::sharedDirector()->getWinSize());
}

}  // namespace
