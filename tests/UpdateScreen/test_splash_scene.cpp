// The waiting layer: nothing until the director's jump hook signals it, then
// one hand-over to a new update scene; the hook reaches the run layer only and
// changes nothing in any other layer.
#include <gtest/gtest.h>

#include "SplashScene.h"
#include "UpdateScreenStage.h"
#include "XRender/XDirector.h"
#include "XRender/XScene.h"

namespace {

// A layer with a byte of its own right behind its layer part, where the go
// byte of the waiting layer sits.
class ByteLayer : public XLayer {
public:
    uint8_t m_byFirst = 0;
};

class Splash : public xtest::UpdateScreenStage {
protected:
    Splash() { Install(0); }

    static XDirector& Director() { return *static_cast<XDirector*>(eng::Director::getInstance()); }

    // A scene of the layers, in this order, running after the next frame; the
    // stage's own scene waits below it.
    XScene* Run(std::initializer_list<eng::Layer*> layers) {
        XScene* scene = XScene::create();
        for (eng::Layer* layer : layers) scene->addChild(layer);
        Director().pushScene(scene);
        Frame();
        EXPECT_EQ(Director().getRunningScene(), scene);
        return scene;
    }
};

TEST_F(Splash, SwitchesToANewUpdateSceneOnceOnTheSignal) {
    SplashScene* splash = SplashScene::create();
    ASSERT_NE(splash, nullptr);
    splash->retain();
    EXPECT_EQ(splash->GetStart(), 0);
    XScene* scene = Run({splash});
    Frames(3);
    EXPECT_EQ(Director().getRunningScene(), scene) << "it waits for the signal";
    EXPECT_EQ(splash->GetStart(), 0);

    Director().jumpToUpdateScene();
    EXPECT_EQ(splash->GetStart(), SplashScene::GO_SIGNALLED);
    Frame();
    EXPECT_EQ(splash->GetStart(), SplashScene::GO_DONE);
    XScene* next = dynamic_cast<XScene*>(Director().getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, scene);
    ASSERT_EQ(next->getChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<UpdateScene*>(next->getChildren()[0]), nullptr);

    // Only once: a later signal or tick asks for nothing more.
    splash->OnJumpToUpdate();
    splash->OnFrame();
    EXPECT_EQ(splash->GetStart(), SplashScene::GO_DONE);
    EXPECT_EQ(Director().getNextScene(), nullptr);
    splash->release();
}

TEST_F(Splash, TheSignalReachesOnlyTheRunLayerAndOnlyTheSplashTakesIt) {
    ByteLayer* first = new ByteLayer;
    ASSERT_TRUE(first->init());
    SplashScene* splash = SplashScene::create();
    ASSERT_NE(splash, nullptr);
    XScene* scene = Run({first, splash});
    first->release();
    Director().jumpToUpdateScene();
    EXPECT_EQ(first->m_byFirst, 0) << "no write into another layer";
    EXPECT_EQ(splash->GetStart(), 0) << "not the run layer";
    Frame();
    EXPECT_EQ(Director().getRunningScene(), scene);
    EXPECT_EQ(Director().getNextScene(), nullptr);
}

}  // namespace
