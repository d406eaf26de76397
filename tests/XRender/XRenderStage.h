#pragma once
// The stage of the director tests: a fresh XDirector of the test's own,
// installed as the engine's director, with a fake GL view, a manual clock, the
// frame interval 1/60 s and the SDK gate open; layers that count their ticks and
// draws. The singleton director is initialised first, so that nothing the test
// makes installs it over the test's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "XRender/XDirector.h"
#include "XRender/XLayer.h"
#include "XRender/XScene.h"
#include "engine/EngineStage.h"
#include "engine/base/PoolManager.h"
#include "platform/ManualClock.h"

namespace xtest {

class TickLayer : public XLayer {
public:
    using Hook = std::function<void(TickLayer&)>;

    TickLayer(Journal* journal, std::string name) : m_pJournal(journal), m_szName(std::move(name)) {}
    ~TickLayer() override {
        if (m_pbGone) *m_pbGone = true;
    }

    int OnFrame() override {
        ++m_nTicks;
        if (m_pJournal) m_pJournal->push_back(m_szName);
        if (m_fnTick) m_fnTick(*this);
        return 0;
    }
    void draw() override { ++m_nDraws; }

    int m_nTicks = 0;
    int m_nDraws = 0;
    Hook m_fnTick;             // runs inside each tick
    bool* m_pbGone = nullptr;  // set by the destructor

private:
    Journal* m_pJournal;
    std::string m_szName;
};

// Counts its destruction: shows when the autorelease pool was drained.
class Probe : public eng::Ref {
public:
    explicit Probe(bool* gone) : m_pbGone(gone) {}
    ~Probe() override { *m_pbGone = true; }

private:
    bool* m_pbGone;
};

class XRenderStage : public ::testing::Test {
protected:
    XRenderStage() : m_oScopedClock(m_oClock) {
        XDirector::sharedDirector();
        m_pPrevious = eng::Director::getInstance();
        eng::PoolManager::getInstance()->pop();
        m_pDirector = std::make_unique<XDirector>();
        eng::Director::setInstance(m_pDirector.get());
        m_pDirector->init();
        m_pDirector->setOpenGLView(&m_oView);
        m_pDirector->setAnimationInterval(1.0 / 60.0);
        m_dwStart = m_oClock.nowMicros();
        XDirector::m_bySDKInit = 255;
    }
    ~XRenderStage() override {
        XDirector::m_bySDKInit = 0;
        eng::PoolManager::getInstance()->pop();
        m_pDirector.reset();
        eng::Director::setInstance(m_pPrevious);
    }

    XDirector& director() { return *m_pDirector; }

    // The time of day `ms` milliseconds after the stage was built.
    eng::TimeVal At(double ms) const { return eng::TimeVal::fromMicros(m_dwStart + uint64_t(ms * 1000.0)); }
    // One frame of the renderer at that time.
    void FrameAt(double ms) {
        m_oClock.setMicros(m_dwStart + uint64_t(ms * 1000.0));
        m_pDirector->mainLoop();
    }

    // A new scene handed to the director (it runs from the next drawn frame).
    XScene* RunScene() {
        XScene* scene = XScene::create();
        m_pDirector->runWithScene(scene);
        return scene;
    }
    // A counting layer added to parent, which holds its only reference.
    TickLayer* AddLayer(eng::Node* parent, const std::string& name, int zOrder = 0) {
        TickLayer* layer = new TickLayer(&m_aJournal, name);
        layer->init();
        parent->addChild(layer, zOrder);
        layer->release();
        return layer;
    }

    plat::ManualClock m_oClock;
    plat::ScopedClock m_oScopedClock;
    FakeGLView m_oView;
    Journal m_aJournal;
    uint64_t m_dwStart = 0;

private:
    eng::Director* m_pPrevious = nullptr;
    std::unique_ptr<XDirector> m_pDirector;
};

}  // namespace xtest
