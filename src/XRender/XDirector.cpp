/*
 * Drives each frame from mainLoop: a logic pass in run, a time budget for the loader, a draw, then
 * a sleep until the interval is used up. The logic clock m_qwLogicMicros grows by the gap between
 * passes, and the ticks due are worked out from its total, so a slow frame is made up by several
 * ticks in the next pass. SwitchScene records whether the running scene is an XScene, and run and
 * jumpToUpdateScene rely on that mark for their casts. sharedDirector has to succeed before the
 * engine sees this director.
 */
#include "XRender/XDirector.h"

#include <algorithm>
#include <cstdarg>

#include "XBase/XCatch.h"
#include "XHelper/XFileUtils.h"
#include "XRender/XLayer.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XScene.h"
#include "XRender/XSpriteFrameCache.h"
#include "engine/io/FileUtils.h"
#include "engine/2d/FrameRateDisplay.h"
#include "engine/gl/GLViewBase.h"
#include "engine/base/PoolManager.h"
#include "engine/2d/Scene.h"
#include "platform/Clock.h"

namespace {

// The float values the frame arithmetic compares with, widened to double.
const double kMinInterval = double(0.001f);
const float kOverrunElapsed = 0.015f;

const char* const kNowFailed = "XDirector::mainLoop error in gettimeofday stNow.";
const char* const kNextFailed = "XDirector::mainLoop error in gettimeofday stNext.";

// Microseconds from earlier to later, exactly.
int64_t MicrosBetween(const eng::TimeVal& earlier, const eng::TimeVal& later) {
    // The microsecond part may be negative and is made up by the seconds: from 10.9 s to 11.1 s
    // gives 1000000 - 800000 = 200000.
    return (later.tv_sec - earlier.tv_sec) * 1000000 + (later.tv_usec - earlier.tv_usec);
}

// Reads the time of day; logs failText when it cannot be read.
bool ReadTime(eng::TimeVal& out, const char* failText) {
    if (eng::TimeVal::now(out)) return true;
    XDirector::DebugLog("%s", failText);
    return false;
}

}  // namespace

uint8_t XDirector::m_bInited = 0;
std::atomic<uint8_t> XDirector::m_bySDKInit{0};

void XDirector::DebugLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    XDebugLog::LogV(format, args);
    va_end(args);
}

XDirector::XDirector() { XMemLog::m_dwNew += sizeof(XDirector); }

XDirector::~XDirector() { XMemLog::m_dwNew -= sizeof(XDirector); }

float XDirector::RunningMs() {
    // The engine's running director: the singleton, once it is installed.
    const XDirector* director = dynamic_cast<const XDirector*>(eng::Director::getInstance());
    // Until sharedDirector has installed the singleton, the engine's director may be of another
    // type, and the cast then gives null.
    if (!director) director = XSingleton<XDirector>::InstancePtr();
    return float(director->GetLogicSeconds() * 1000.0);
}

XDirector* XDirector::sharedDirector() {
    try {
        XDirector* director = XSingleton<XDirector>::InstancePtr();
        if (m_bInited) return director;
        m_bInited = director->init() ? 1 : 0;
        if (!m_bInited) return nullptr;
        // Installed only after init succeeded, so the engine is not handed a half-initialised
        // director. The loader thread starts last, with the file utility and frame cache already
        // in place.
        eng::Director::setInstance(director);
        eng::FileUtils::setXPFFileUtils(XSingleton<XFileUtils>::InstancePtr());
        eng::SpriteFrameCache::setInstance(XSingleton<XSpriteFrameCache>::InstancePtr());
        XSingleton<XResLoader>::InstancePtr()->StartLoadThread();
        return director;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

bool XDirector::init() {
    try {
        // The clock is read first because the first pass in run measures its gap from m_stLastRun.
        if (!ReadTime(m_stLastRun, "error in gettimeofday") || !eng::Director::init()) return false;
        setStatsDisplay(eng::FrameRateDisplay::getInstance());
        XDebugLog::ClearRing();
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XDirector::setAnimationInterval(double interval) {
    try {
        m_dAnimationInterval = interval;
        // A stopped animation only keeps the new interval; restarting here would undo the stop.
        if (m_byStopped) return;
        stopAnimation();
        startAnimation();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Stopping holds back drawing only: mainLoop goes on with logic passes and loader deliveries.
void XDirector::stopAnimation() {
    m_byStopped = 1;
    m_bInvalid = true;
}

void XDirector::startAnimation() {
    try {
        ReadTime(m_stLastUpdate, "XDirector::startAnimation error in gettimeofday");
        m_byStopped = 0;
        m_bInvalid = false;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDirector::mainLoop() {
    try {
        // No pass runs while waiting, so m_stLastRun stays as init set it and the first pass
        // counts the wait as logic time.
        if (!m_bySDKInit.load(std::memory_order_acquire)) return;
        if (m_bPurgeDirectorInNextLoop) {
            DebugLog("【 - 游戏结束 - 】");
            // Cleared before the purge, so a purge that throws is not repeated on the next frame.
            m_bPurgeDirectorInNextLoop = false;
            purgeDirector();
        }
        eng::TimeVal now;
        // No logic time is lost by giving up here: m_stLastRun is unchanged, so the next pass
        // measures the longer gap.
        if (!ReadTime(now, kNowFailed)) return;
        const int ticked = run(now);
        eng::TimeVal logicEnd;
        if (!ReadTime(logicEnd, kNextFailed)) return;
        if (m_dAnimationInterval > kMinInterval) {
            float elapsed = logicEnd.secondsSince(now);
            // With an interval of 0.050 s, 0.020 s of logic leaves the loader 0.030 s. Logic of
            // 0.060 s would leave less than nothing, so 0.015 s is taken instead and the loader
            // gets 0.035 s.
            if (m_dAnimationInterval <= elapsed) elapsed = kOverrunElapsed;
            UpdateLoader(float(m_dAnimationInterval - elapsed));
        }
        if (!m_byStopped) DrawFrame();
        // Autoreleased objects live until a frame that counted a tick; frames without one leave
        // the pool alone.
        if (ticked) eng::PoolManager::getInstance()->pop();
        SleepRest(now);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDirector::SleepRest(const eng::TimeVal& start) {
    eng::TimeVal frameEnd;
    if (!ReadTime(frameEnd, kNextFailed)) return;
    if (m_byStopped) {
        // With no drawing, a short fixed sleep keeps the loop from spinning.
        plat::sleepMicros(1000);
        return;
    }
    if (m_dAnimationInterval <= kMinInterval) return;
    const float elapsed = frameEnd.secondsSince(start);
    // The test also keeps a negative rest from being converted to unsigned after an overrun. An
    // interval of 0.050 s with 0.020 s used sleeps about 30000 microseconds.
    if (m_dAnimationInterval > elapsed)
        plat::sleepMicros(unsigned(float(m_dAnimationInterval - elapsed) * 1000.0f * 1000.0f));
}

int XDirector::run(const eng::TimeVal& now) {
    try {
        m_oOverlay.Refresh(m_bDisplayStats, GetLogicSeconds());
        // The time of day can step backwards (clock adjustments): such a gap
        // counts as no time, so the logic clock never runs back or goes negative.
        const int64_t step = std::max<int64_t>(0, MicrosBetween(m_stLastRun, now));
        m_fLastStep = float(double(step) / 1e6);
        m_qwLogicMicros += uint64_t(step);
        m_stLastRun = now;
        // Dividing the total time keeps fractions of a tick from being lost. At an interval of
        // 0.05 s, 0.12 s gives 2 ticks due; at 0.26 s it is 5, so the next pass runs 3.
        if (m_dAnimationInterval > kMinInterval) m_dwTicksDue = unsigned(GetLogicSeconds() / m_dAnimationInterval);
        // A longer interval can bring the due count below the run count; no tick runs then, and
        // the unsigned subtraction below cannot wrap.
        if (m_dwTicksRun >= m_dwTicksDue) return 0;
        uint32_t n = m_dwTicksDue - m_dwTicksRun;
        // Booked before ticking, so ticks cut short by an exception are not run again.
        m_dwTicksRun = m_dwTicksDue;
        // Ticks without an XScene are still booked, so a scene that comes later gets no backlog.
        if (m_bySceneIsLogic && m_pRunningScene) {
            XScene* scene = static_cast<XScene*>(m_pRunningScene);
            while (n--) scene->OnFrame();
        }
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XDirector::UpdateLoader(float budget) {
    m_fLoaderBudget = budget;
    ++m_dwLoaderCalls;
    XResLoader::Instance()->UpdateCallback(budget);
}

void XDirector::DrawFrame() {
    // The frame's time is the logic pass's, not a new reading.
    calculateDeltaTime(m_stLastRun);
    if (!m_bPaused) m_oScheduler.update(m_fDeltaTime);
    if (m_pGLView) m_pGLView->clear();
    // Switching after the scheduler and before the visit lets a scene set by a tick or a scheduled
    // call appear in this same frame.
    if (m_pNextScene) SwitchScene();
    visitScenes();
    if (m_bDisplayStats && !m_oOverlay.Draw()) showStats();
    endDrawScene();
}

void XDirector::SwitchScene() {
    setNextScene();
    // Must follow setNextScene, which changes m_pRunningScene; a stale mark would make the static
    // casts elsewhere invalid.
    m_bySceneIsLogic = dynamic_cast<XScene*>(m_pRunningScene) ? 1 : 0;
}

void XDirector::jumpToUpdateScene() {
    try {
        if (!m_bySceneIsLogic || !m_pRunningScene) return;
        // The run layer decides: a signal, never a write into whatever runs.
        XLayer* pLayer = static_cast<XScene*>(m_pRunningScene)->getRunLayer();
        if (pLayer) pLayer->OnJumpToUpdate();
    } catch (...) {
        X_LOG_CATCH();
    }
}


void XDirector::ShowDebug(uint8_t mode) {
    try {
        m_byShowDebug.store(mode, std::memory_order_release);
        eng::Director::getInstance()->setDisplayStats(mode != 0);
        // Stored after the mode, so a thread that acquires this mark also sees the new mode.
        m_byDirty.store(255, std::memory_order_release);
    } catch (...) {
        X_LOG_CATCH();
    }
}
