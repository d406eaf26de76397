#pragma once
// The engine's director: it runs one scene at a time (with a stack of scenes
// below it), owns the scheduler and the input dispatchers, and draws a frame
// each time the platform's renderer calls mainLoop(). Drawing goes through the
// GL view (GLViewBase) and the matrix stacks, so the director makes no GL call.
//
// The director's action manager runs the nodes' actions: it is the scheduler's
// first update, so actions advance once per drawn frame with the frame's delta
// and stand still while the director is paused.
//
// One director is the engine's: getInstance() returns the installed one, and the
// engine's own when none is installed. The game installs a derived director
// with setInstance() and calls the protected helpers below from its own frame.
//
// Scene changes are asked for at any time and happen in the next drawn frame
// (setNextScene): runWithScene and pushScene put a scene on the stack without
// cleaning the one below; replaceScene swaps the top and cleans the old one up;
// popScene cleans the top up and returns to the one below (and ends the
// director when there is none). end() purges the engine in the next mainLoop.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/KeypadDispatcher.h"
#include "engine/base/Scheduler.h"
#include "engine/base/TouchDispatcher.h"
#include "engine/base/Types.h"

namespace eng {

class ActionManager;
class GLViewBase;
class Node;
class Scene;
class StatsDisplay;

// The engine's caches and stores that a purge empties, in the order the purge
// runs them; each has one hook, registered by its owner.
enum class PurgeStep : unsigned char {
    BitmapFonts,
    DrawPrimitives,
    AnimationCache,
    SpriteFrameCache,
    TextureCache,
    ShaderCache,
    FileUtils,
    Configuration,
    UserDefaults,
    NotificationCenter,  // the engine's own centre by default
    GLStateCache,        // invalidated after the caches went
    Count
};

class Director {
public:
    static constexpr double kDefaultAnimationInterval = 1.0 / 60.0;

    // The installed director, or the engine's own (made on first use, kept).
    static Director* getInstance();
    // Installs a director (not owned; it must outlive its installation); null
    // goes back to the engine's own.
    static void setInstance(Director* director);

    // Purge hooks; an empty function clears one. The purge runs them in the
    // order of PurgeStep. GL thread, set up before the purge.
    static void setPurgeHook(PurgeStep step, std::function<void()> hook);
    // Returns a pending GL error (0 for none); the purge writes it to the
    // engine's log as "OpenGL error 0x%04X in %s %s %d\n".
    static void setGLErrorHook(std::function<unsigned()> hook);

    Director();
    // Releases the scenes it still holds; uninstalls itself.
    virtual ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Resets the frame state (interval 1/60 s, not paused, no purge pending,
    // statistics off, counters 0, last draw = now) and schedules the action
    // manager again when a purge took it off; true on success.
    virtual bool init();
    // Stores the interval; a running animation is stopped and started again.
    virtual void setAnimationInterval(double interval);
    // The engine's own: frames stop being drawn until startAnimation.
    virtual void stopAnimation();
    // The engine's own: the time of the last draw becomes now, frames are drawn.
    virtual void startAnimation();
    // One frame, called by the renderer: purge when end() was asked for; else,
    // while the animation runs, draw the scene and drain the autorelease pool.
    virtual void mainLoop();

    double getAnimationInterval() const { return m_dAnimationInterval; }
    bool isAnimationRunning() const { return !m_bInvalid; }

    // Paused: the scheduler is not advanced (drawing goes on). Resume makes the
    // next delta 0.
    void pause();
    void resume();
    bool isPaused() const { return m_bPaused; }
    // Purge in the next mainLoop.
    void end() { m_bPurgeDirectorInNextLoop = true; }
    bool isPurgeDirectorInNextLoop() const { return m_bPurgeDirectorInNextLoop; }
    void setDisplayStats(bool display) { m_bDisplayStats = display; }
    bool isDisplayStats() const { return m_bDisplayStats; }

    // Scenes. Each scene held is retained once by the stack.
    // The first scene (refused, logged, when one runs already); starts the
    // animation.
    void runWithScene(Scene* scene);
    // Replaces the top of the stack (pushes onto an empty one); the old scene
    // is cleaned up at the switch.
    void replaceScene(Scene* scene);
    // Onto the stack; the scene below is not cleaned up.
    void pushScene(Scene* scene);
    // Off the stack (cleaned up at the switch); an empty stack ends the director.
    void popScene();
    Scene* getRunningScene() const { return m_pRunningScene; }
    Scene* getNextScene() const { return m_pNextScene; }
    bool isSendCleanupToScene() const { return m_bSendCleanupToScene; }
    size_t getScenesStackSize() const { return m_aScenesStack.size(); }

    Scheduler* getScheduler() { return &m_oScheduler; }
    ActionManager* getActionManager() { return m_pActionManager.get(); }
    TouchDispatcher* getTouchDispatcher() { return &m_oTouchDispatcher; }
    KeypadDispatcher* getKeypadDispatcher() { return &m_oKeypadDispatcher; }

    float getDeltaTime() const { return m_fDeltaTime; }
    void setNextDeltaTimeZero(bool zero) { m_bNextDeltaTimeZero = zero; }
    bool isNextDeltaTimeZero() const { return m_bNextDeltaTimeZero; }
    const TimeVal& getLastUpdate() const { return m_stLastUpdate; }
    unsigned getTotalFrames() const { return m_dwTotalFrames; }

    // Not owned.
    void setOpenGLView(GLViewBase* view) { m_pGLView = view; }
    GLViewBase* getOpenGLView() const { return m_pGLView; }
    // The GL view's design resolution; (0, 0) without a view.
    Size getWinSize() const;
    // View location (y from the top) to GL coordinates (y from the bottom) and back.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    // Drawn over every scene (retained; null removes it). Visited, never entered.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return m_pNotificationNode; }
    // Not owned.
    void setStatsDisplay(StatsDisplay* display) { m_pStatsDisplay = display; }
    StatsDisplay* getStatsDisplay() const { return m_pStatsDisplay; }

protected:
    // The engine's frame: delta time, scheduler, clear, scene switch, draw, swap.
    void drawScene();
    // calculateDeltaTime(now) with the time of day read now.
    void calculateDeltaTime();
    // delta = now - last draw (0 when negative, or once after
    // setNextDeltaTimeZero); last draw = now.
    void calculateDeltaTime(const TimeVal& now);
    // Pushes the model-view matrix and visits the running scene and the
    // notification node. endDrawScene pops it.
    void visitScenes();
    // The engine's statistics, when display statistics are on.
    void showStats();
    // Pops the matrix, counts the frame, swaps buffers and, with display
    // statistics on, updates the statistics with the delta time.
    void endDrawScene();

    // The switch to the next scene: unless the next scene is a transition, the
    // running scene exits, and is cleaned up when send-cleanup is set; the
    // running scene is released; the next scene runs and is retained; the next
    // scene is cleared; unless the old scene was a transition, the new one
    // enters and finishes its enter transition.
    void setNextScene();
    // Stops the engine: unschedules everything, removes the touch delegates,
    // takes the running scene off the stage (exit transition start, exit,
    // cleanup, release), clears the scenes, stops the animation, releases the
    // statistics labels, runs the purge hooks in order, logs a pending GL error,
    // ends the GL view and forgets it. The director object stays.
    void purgeDirector();

    double m_dAnimationInterval = kDefaultAnimationInterval;
    bool m_bInvalid = true;  // animation stopped
    bool m_bPaused = false;
    bool m_bPurgeDirectorInNextLoop = false;
    bool m_bDisplayStats = false;
    Scene* m_pRunningScene = nullptr;
    Scene* m_pNextScene = nullptr;
    bool m_bSendCleanupToScene = false;
    std::vector<Scene*> m_aScenesStack;
    Scheduler m_oScheduler;
    std::unique_ptr<ActionManager> m_pActionManager;
    TouchDispatcher m_oTouchDispatcher;
    KeypadDispatcher m_oKeypadDispatcher;
    float m_fDeltaTime = 0.0f;
    bool m_bNextDeltaTimeZero = false;
    TimeVal m_stLastUpdate;  // time of the last draw
    unsigned m_dwTotalFrames = 0;
    GLViewBase* m_pGLView = nullptr;
    Node* m_pNotificationNode = nullptr;
    StatsDisplay* m_pStatsDisplay = nullptr;

private:
    void releaseScenes();
    void scheduleActionManager();
};

}  // namespace eng
