/*
 * Drives the game frame by frame: mainLoop dispatches typed input, draws one frame and pops the
 * autorelease pool, or tears everything down when a purge is due. Pushing, replacing and popping
 * change the stack and note the next scene, but the switch itself waits for drawScene, between the
 * scheduler update and the drawing. The stack holds one reference to each entry and the running
 * scene has another, while m_pNextScene is a bare pointer that relies on the stack's reference.
 */
#include "engine/base/Director.h"

#include <array>

#include "engine/gl/GLViewBase.h"
#include "engine/base/Log.h"
#include "engine/gl/MatrixStack.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/PoolManager.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Scene.h"
#include "engine/2d/StatsDisplay.h"
#include "engine/text/IMEDispatcher.h"

namespace eng {

namespace {

Director* s_pInstance = nullptr;

using PurgeHooks = std::array<std::function<void()>, static_cast<size_t>(PurgeStep::Count)>;

// One slot per PurgeStep, run in enum order by purgeDirector. Setting a hook replaces the slot's
// earlier one, and an empty function turns the step off.
PurgeHooks& purgeHooks() {
    static PurgeHooks hooks = [] {
        PurgeHooks made;
        made[static_cast<size_t>(PurgeStep::NotificationCenter)] = &NotificationCenter::purgeNotificationCenter;
        return made;
    }();
    return hooks;
}

std::function<unsigned()>& glErrorHook() {
    static std::function<unsigned()> hook;
    return hook;
}

}  // namespace

Director* Director::getInstance() {
    if (s_pInstance) return s_pInstance;
    // The engine's own, kept for the process: nodes released at exit still ask
    // for a scheduler.
    static Director* own = new Director();
    return own;
}

void Director::setInstance(Director* director) { s_pInstance = director; }

void Director::setPurgeHook(PurgeStep step, std::function<void()> hook) {
    if (step < PurgeStep::Count) purgeHooks()[static_cast<size_t>(step)] = std::move(hook);
}

void Director::setGLErrorHook(std::function<unsigned()> hook) { glErrorHook() = std::move(hook); }

Director::Director() : m_pActionManager(std::make_unique<ActionManager>()) { scheduleActionManager(); }

Director::~Director() {
    releaseScenes();
    setNotificationNode(nullptr);
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool Director::init() {
    m_dAnimationInterval = kDefaultAnimationInterval;
    m_bPaused = false;
    m_bPurgeDirectorInNextLoop = false;
    m_bDisplayStats = false;
    m_bSendCleanupToScene = false;
    m_fDeltaTime = 0.0f;
    m_bNextDeltaTimeZero = false;
    m_dwTotalFrames = 0;
    scheduleActionManager();
    return TimeVal::now(m_stLastUpdate);
}

// Called again from init because purgeDirector unschedules everything, this update included.
void Director::scheduleActionManager() {
    m_oScheduler.scheduleUpdate(schedule_selector(ActionManager::update), m_pActionManager.get(),
                                Scheduler::kPrioritySystem, false);
}

void Director::setAnimationInterval(double interval) {
    m_dAnimationInterval = interval;
    // While stopped, only the value is stored. Otherwise the restart stamps the time anew, so the
    // next delta counts from here.
    if (m_bInvalid) return;
    stopAnimation();
    startAnimation();
}

void Director::stopAnimation() { m_bInvalid = true; }

void Director::startAnimation() {
    if (!TimeVal::now(m_stLastUpdate)) log("Director::startAnimation: the time of day cannot be read");
    m_bInvalid = false;
}

void Director::mainLoop() {
    // The purge leaves m_bInvalid set, so later calls do nothing until startAnimation runs again.
    if (m_bPurgeDirectorInNextLoop) {
        m_bPurgeDirectorInNextLoop = false;
        purgeDirector();
    } else if (!m_bInvalid) {
        IMEDispatcher::instance().dispatchTyped();
        drawScene();
        // Popped after the drawing, so that objects autoreleased during the frame last through it.
        PoolManager::getInstance()->pop();
    }
}

void Director::pause() { m_bPaused = true; }

void Director::resume() {
    m_bPaused = false;
    // Without this the first delta after a pause could cover time spent away.
    m_bNextDeltaTimeZero = true;
}

void Director::runWithScene(Scene* scene) {
    // A scene starts running only at the next drawScene, so the stack is checked too: it catches a
    // second call made before the first frame.
    if (!scene || m_pRunningScene || !m_aScenesStack.empty()) {
        log("Director::runWithScene: refused (no scene, or a scene runs already)");
        return;
    }
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (m_aScenesStack.empty()) {
        pushScene(scene);
        return;
    }
    m_bSendCleanupToScene = true;
    scene->retain();  // before the release: the new scene may be the old one
    // If this scene is the running one, the running reference keeps it alive until setNextScene
    // has sent its exit calls.
    m_aScenesStack.back()->release();
    m_aScenesStack.back() = scene;
    m_pNextScene = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    m_bSendCleanupToScene = false;
    scene->retain();
    m_aScenesStack.push_back(scene);
    m_pNextScene = scene;
}

void Director::popScene() {
    if (!m_pRunningScene || m_aScenesStack.empty()) {
        log("Director::popScene: no running scene");
        return;
    }
    m_aScenesStack.back()->release();
    m_aScenesStack.pop_back();
    if (m_aScenesStack.empty()) {
        end();
        return;
    }
    // The popped scene is finished with, so it gets cleanup; one covered by pushScene does not, as
    // it may come back.
    m_bSendCleanupToScene = true;
    m_pNextScene = m_aScenesStack.back();
}

Size Director::getWinSize() const { return m_pGLView ? m_pGLView->getDesignResolutionSize() : Size(); }

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    // Flips y about the design height: with a height of 320, y 100 becomes 220. The same flip
    // turns 220 back into 100, which is why convertToUI can reuse it.
    return Vec2(viewPoint.x, getWinSize().height - viewPoint.y);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const { return convertToGL(glPoint); }

void Director::setNotificationNode(Node* node) {
    // Retaining first keeps the node alive when the same one is set again.
    if (node) node->retain();
    if (m_pNotificationNode) m_pNotificationNode->release();
    m_pNotificationNode = node;
}

void Director::drawScene() {
    calculateDeltaTime();
    // A pause stops only the scheduler; drawing and scene switches go on.
    if (!m_bPaused) m_oScheduler.update(m_fDeltaTime);
    if (m_pGLView) m_pGLView->clear();
    if (m_pNextScene) setNextScene();
    visitScenes();
    showStats();
    endDrawScene();
}

void Director::calculateDeltaTime() {
    TimeVal now;
    // When the clock cannot be read, the last time stamp stays, so the next good reading covers
    // the gap.
    if (TimeVal::now(now))
        calculateDeltaTime(now);
    else
        m_fDeltaTime = 0.0f;
}

void Director::calculateDeltaTime(const TimeVal& now) {
    if (m_bNextDeltaTimeZero) {
        m_fDeltaTime = 0.0f;
        m_bNextDeltaTimeZero = false;
    } else {
        const float delta = now.secondsSince(m_stLastUpdate);
        // A clock set back would give a negative step, which becomes 0.
        m_fDeltaTime = delta > 0.0f ? delta : 0.0f;
    }
    m_stLastUpdate = now;
}

void Director::visitScenes() {
    // The matching pop is in endDrawScene, so the two must stay paired within each frame.
    MatrixStack::modelView().push();
    if (m_pRunningScene) m_pRunningScene->visit();
    if (m_pNotificationNode) m_pNotificationNode->visit();
}

void Director::showStats() {
    if (m_bDisplayStats && m_pStatsDisplay) m_pStatsDisplay->draw();
}

void Director::endDrawScene() {
    MatrixStack::modelView().pop();
    ++m_dwTotalFrames;
    if (m_pGLView) m_pGLView->swapBuffers();
    if (m_bDisplayStats && m_pStatsDisplay) m_pStatsDisplay->update(m_fDeltaTime);
}

void Director::setNextScene() {
    if (!m_pNextScene) return;
    const bool runningIsTransition = m_pRunningScene && m_pRunningScene->isTransition();
    // An incoming transition leaves the old scene entered, with no exit calls here. Going from
    // plain scene A to plain scene B by replacement, A gets onExit and cleanup, then B gets
    // onEnter and onEnterTransitionDidFinish.
    if (!m_pNextScene->isTransition() && m_pRunningScene) {
        m_pRunningScene->onExit();
        if (m_bSendCleanupToScene) m_pRunningScene->cleanup();
    }
    if (m_pRunningScene) m_pRunningScene->release();
    m_pRunningScene = m_pNextScene;
    m_pRunningScene->retain();
    m_pNextScene = nullptr;
    // A scene that follows a transition gets no enter calls from here.
    if (!runningIsTransition) {
        m_pRunningScene->onEnter();
        m_pRunningScene->onEnterTransitionDidFinish();
    }
}

void Director::purgeDirector() {
    // Updates and touches are cut off first, so neither reaches the scenes while they are taken
    // down.
    m_oScheduler.unscheduleAll();
    m_oTouchDispatcher.removeAllDelegates();
    if (m_pRunningScene) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        m_pRunningScene->cleanup();
    }
    releaseScenes();
    stopAnimation();
    if (m_pStatsDisplay) m_pStatsDisplay->releaseLabels();
    for (const std::function<void()>& hook : purgeHooks())
        if (hook) hook();
    const unsigned error = glErrorHook() ? glErrorHook()() : 0u;
    if (error) log("OpenGL error 0x%04X in %s %s %d\n", error, __FILE__, __FUNCTION__, __LINE__);
    // The view ends last, after the purge hooks and the GL error query.
    if (m_pGLView) m_pGLView->end();
    m_pGLView = nullptr;
}

void Director::releaseScenes() {
    if (m_pRunningScene) m_pRunningScene->release();
    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    // Emptying the member first means that code run by these releases finds no stack entries about
    // to be released.
    std::vector<Scene*> stack;
    stack.swap(m_aScenesStack);
    for (Scene* scene : stack) scene->release();
}

}  // namespace eng
