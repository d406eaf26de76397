#pragma once
// The stage of the engine's object-model tests: a fresh engine director of its
// own (installed for the test), a fake GL view that counts what the director
// asks of it, a manual clock, and nodes that write what happens to them into a
// journal. The autorelease pool is drained before and after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/gl/GLViewBase.h"
#include "engine/2d/Layer.h"
#include "engine/base/PoolManager.h"
#include "engine/2d/Scene.h"
#include "platform/ManualClock.h"

namespace xtest {

using Journal = std::vector<std::string>;

class FakeGLView final : public eng::GLViewBase {
public:
    void clear() override { ++m_nClears; }
    void swapBuffers() override { ++m_nSwaps; }
    void end() override { ++m_nEnds; }
    eng::Size getDesignResolutionSize() const override { return eng::Size(800.0f, 600.0f); }

    int m_nClears = 0;
    int m_nSwaps = 0;
    int m_nEnds = 0;
};

// Writes "<name>.<event>" for its stage events (before passing them on to its
// children), draws and updates.
template <class Base>
class Recording : public Base {
public:
    Recording(Journal* journal, std::string name) : m_pJournal(journal), m_szName(std::move(name)) {}
    ~Recording() override { note("dtor"); }

    void onEnter() override {
        note("enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("enterDone");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Base::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Base::cleanup();
    }
    void draw() override { note("draw"); }
    void update(float) override { note("update"); }

    void note(const std::string& event) {
        if (m_pJournal) m_pJournal->push_back(m_szName + "." + event);
    }

private:
    Journal* m_pJournal;
    std::string m_szName;
};

using RecordingNode = Recording<eng::Node>;
using RecordingScene = Recording<eng::Scene>;
using RecordingLayer = Recording<eng::Layer>;

class EngineStage : public ::testing::Test {
protected:
    EngineStage() : m_oScopedClock(m_oClock) {
        eng::PoolManager::getInstance()->pop();
        m_pDirector = std::make_unique<eng::Director>();
        eng::Director::setInstance(m_pDirector.get());
        m_pDirector->init();
        m_pDirector->setOpenGLView(&m_oView);
    }
    ~EngineStage() override {
        eng::PoolManager::getInstance()->pop();
        m_pDirector.reset();
    }

    eng::Director& director() { return *m_pDirector; }

    // An initialised object whose one reference the test owns.
    template <class T, class... Args>
    T* make(Args&&... args) {
        T* object = new T(std::forward<Args>(args)...);
        object->init();
        return object;
    }

    plat::ManualClock m_oClock;
    plat::ScopedClock m_oScopedClock;
    FakeGLView m_oView;
    Journal m_aJournal;
    std::unique_ptr<eng::Director> m_pDirector;
};

}  // namespace xtest
