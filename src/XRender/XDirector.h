#pragma once
// The system's director. It replaces the engine's director and runs the game
// logic in fixed steps of the frame interval: every frame it counts the steps
// that the wall-clock time accumulated since its start calls for and ticks the
// running scene once for each step not yet run, gives the resource loader the
// time left of the interval, draws, and sleeps out the rest. Nothing is ticked
// or drawn until the Java side reports the publisher SDK ready.
//
// It also gives the one debug log (XBase/XDebugLog.h) the name the game calls,
// and draws the debug overlay over the scene.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "XBase/XDebugLog.h"
#include "XBase/XSingleton.h"
#include "XRender/XDebugOverlay.h"
#include "engine/base/Director.h"
#include "engine/base/Types.h"

class XDirector : public eng::Director, public XSingleton<XDirector> {
public:
    XDirector();
    ~XDirector() override;

    // The director, created and initialised by the first call, which also makes
    // it the engine's director, installs the pack-aware file utility and the
    // sprite-frame cache and starts the resource loader's thread; null when the
    // initialisation failed (the next call tries again).
    static XDirector* sharedDirector();

    // Reads the time of day into the last-run time, runs the engine director's
    // initialisation and clears the debug ring.
    bool init() override;
    // Stores the interval; a running animation is stopped and started again.
    void setAnimationInterval(double interval) override;
    void stopAnimation() override;
    // The time of the last draw becomes now.
    void startAnimation() override;
    // One frame, called by the renderer once per GL frame.
    void mainLoop() override;

    // One logic pass for the time of day `now`: every tick the accumulated time
    // calls for and that has not run yet; 1 when a tick was counted, else 0.
    virtual int run(const eng::TimeVal& now);

    // Looks up the running XScene's run layer (logged) and gives it the signal
    // to switch to the update scene, which only the waiting layer takes.
    void jumpToUpdateScene();

    // The loader's share of the frame: the interval less the time logic took,
    // or less 15 ms when logic took the whole interval, handed to the resource
    // loader's delivery on the GL thread (and kept for the tests).
    virtual void UpdateLoader(float budget);
    float GetLoaderBudget() const { return m_fLoaderBudget; }
    uint32_t GetLoaderCalls() const { return m_dwLoaderCalls; }

    // The game clock's base: wall-clock time between logic passes since the
    // initialisation, kept in whole microseconds so that days of uptime neither
    // drift nor stop it; the seconds as float and double are derived from it.
    uint64_t GetLogicMicros() const { return m_qwLogicMicros; }
    double GetLogicSeconds() const { return double(m_qwLogicMicros) / 1e6; }
    float GetLogicTime() const { return float(GetLogicSeconds()); }
    // The running director's time in milliseconds, the clock of the timed
    // controls and effects.
    static float RunningMs();
    // Milliseconds of logic time plus 1 s, cut to 32 bits: the game clock.
    uint32_t GetGameClock() const { return uint32_t((m_qwLogicMicros + 1000000u) / 1000u); }
    float GetLastStep() const { return m_fLastStep; }
    const eng::TimeVal& GetLastRun() const { return m_stLastRun; }
    uint32_t GetTicksRun() const { return m_dwTicksRun; }
    uint32_t GetTicksDue() const { return m_dwTicksDue; }
    bool IsStopped() const { return m_byStopped != 0; }
    bool IsSceneLogic() const { return m_bySceneIsLogic != 0; }

    // Overlay mode 0 off, 1 engine statistics, 2 the log ring, 3 the device and
    // memory report.
    static void ShowDebug(uint8_t mode);
    // The debug log (XDebugLog::Log): printf-style, cut at 2,047 bytes, from any thread.
    static void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The ring's text, copied under the log's lock.
    static std::string CopyDebugInfo() { return XDebugLog::CopyRing(); }

    static uint8_t m_bInited;                  // 1 once created and initialised
    static std::atomic<uint8_t> m_bySDKInit;   // 255 once the publisher SDK is ready

    // The log's ring and overlay marks, under the director's names.
    static constexpr char (&m_szDebugInfo)[2048] = XDebugLog::m_szDebugInfo;
    static constexpr char*& m_szNewInfo = XDebugLog::m_szNewInfo;
    static constexpr std::atomic<uint8_t>& m_byShowDebug = XDebugLog::m_byShowDebug;
    static constexpr std::atomic<uint8_t>& m_byDirty = XDebugLog::m_byDirty;
    static constexpr eng::LabelTTF*& m_pLabel = XDebugOverlay::m_pLabel;  // the overlay's text

private:
    void DrawFrame();
    void SwitchScene();
    // Sleeps out what is left of the interval after the frame began at `start`.
    void SleepRest(const eng::TimeVal& start);

    uint8_t m_byStopped = 0;
    eng::TimeVal m_stLastRun;      // time of day of the previous logic pass
    uint64_t m_qwLogicMicros = 0;  // accumulated logic time
    float m_fLastStep = 0.0f;      // gap measured by the last pass
    uint32_t m_dwTicksRun = 0;
    uint32_t m_dwTicksDue = 0;
    uint8_t m_bySceneIsLogic = 0;  // the running scene is an XScene

    XDebugOverlay m_oOverlay;

    float m_fLoaderBudget = 0.0f;
    uint32_t m_dwLoaderCalls = 0;
};
