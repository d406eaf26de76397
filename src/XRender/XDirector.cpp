#include "XRender/XDirector.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XHelper/XFileUtils.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XScene.h"
#include "XRender/XSprite.h"
#include "XRender/XSpriteBatchNode.h"
#include "XRender/XSpriteFrameCache.h"
#include "XBase/XScreenGlobals.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/io/FileUtils.h"
#include "engine/2d/FrameRateDisplay.h"
#include "engine/gl/GLViewBase.h"
#include "engine/text/LabelTTF.h"
#include "engine/base/PoolManager.h"
#include "engine/2d/Scene.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace {

// The float values the frame arithmetic compares with, widened to double.
const double kMinInterval = double(0.001f);
const float kOverrunElapsed = 0.015f;

const char* const kNowFailed = "XDirector::mainLoop error in gettimeofday stNow.";
const char* const kNextFailed = "XDirector::mainLoop error in gettimeofday stNext.";

std::string g_szDevice;  // the overlay's device name, fetched once (GL thread)

const char* GLText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The ring's text from its first whole character: the oldest bytes fall out of
// the ring also in the middle of a character.
std::string RingForLabel() {
    std::string text = XDirector::CopyDebugInfo();
    size_t start = 0;
    while (start < text.size() && (uint8_t(text[start]) & 0xC0) == 0x80) ++start;
    return text.substr(start);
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
eng::LabelTTF* XDirector::m_pLabel = nullptr;

void XDirector::DebugLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    XDebugLog::LogV(format, args);
    va_end(args);
}

XDirector::XDirector() { XMemLog::m_dwNew += sizeof(XDirector); }

XDirector::~XDirector() { XMemLog::m_dwNew -= sizeof(XDirector); }

XDirector* XDirector::sharedDirector() {
    try {
        XDirector* director = XSingleton<XDirector>::InstancePtr();
        if (m_bInited) return director;
        m_bInited = director->init() ? 1 : 0;
        if (!m_bInited) return nullptr;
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
        if (m_byStopped) return;
        stopAnimation();
        startAnimation();
    } catch (...) {
        X_LOG_CATCH();
    }
}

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
        if (!m_bySDKInit.load(std::memory_order_acquire)) return;
        if (m_bPurgeDirectorInNextLoop) {
            DebugLog("【 - 游戏结束 - 】");
            m_bPurgeDirectorInNextLoop = false;
            purgeDirector();
        }
        eng::TimeVal now;
        if (!ReadTime(now, kNowFailed)) return;
        const int ticked = run(now);
        eng::TimeVal logicEnd;
        if (!ReadTime(logicEnd, kNextFailed)) return;
        if (m_dAnimationInterval > kMinInterval) {
            float elapsed = logicEnd.secondsSince(now);
            if (m_dAnimationInterval <= elapsed) elapsed = kOverrunElapsed;
            UpdateLoader(float(m_dAnimationInterval - elapsed));
        }
        if (!m_byStopped) DrawFrame();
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
        plat::sleepMicros(1000);
        return;
    }
    if (m_dAnimationInterval <= kMinInterval) return;
    const float elapsed = frameEnd.secondsSince(start);
    if (m_dAnimationInterval > elapsed)
        plat::sleepMicros(unsigned(float(m_dAnimationInterval - elapsed) * 1000.0f * 1000.0f));
}

int XDirector::run(const eng::TimeVal& now) {
    try {
        RefreshOverlay();
        // The time of day can step backwards (clock adjustments): such a gap
        // counts as no time, so the logic clock never runs back or goes negative.
        const float step = std::max(0.0f, now.secondsSince(m_stLastRun));
        m_fLastStep = step;
        m_fLogicTime += step;
        m_stLastRun = now;
        if (m_dAnimationInterval > kMinInterval) m_dwTicksDue = unsigned(double(m_fLogicTime) / m_dAnimationInterval);
        if (m_dwTicksRun >= m_dwTicksDue) return 0;
        uint32_t n = m_dwTicksDue - m_dwTicksRun;
        m_dwTicksRun = m_dwTicksDue;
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
    if (m_pNextScene) SwitchScene();
    visitScenes();
    if (m_bDisplayStats) DrawOverlay();
    endDrawScene();
}

void XDirector::SwitchScene() {
    setNextScene();
    m_bySceneIsLogic = dynamic_cast<XScene*>(m_pRunningScene) ? 1 : 0;
}

void XDirector::jumpToUpdateScene() {
    try {
        if (!m_bySceneIsLogic || !m_pRunningScene) return;
        static_cast<XScene*>(m_pRunningScene)->getRunLayer();
    } catch (...) {
        X_LOG_CATCH();
    }
}


void XDirector::ShowDebug(uint8_t mode) {
    try {
        m_byShowDebug.store(mode, std::memory_order_release);
        eng::Director::getInstance()->setDisplayStats(mode != 0);
        m_byDirty.store(255, std::memory_order_release);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDirector::RefreshOverlay() {
    const uint8_t mode = m_byShowDebug.load(std::memory_order_acquire);
    if (!m_bDisplayStats || !mode) return;
    if (!m_pLabel) {
        m_pLabel = eng::LabelTTF::create(RingForLabel().c_str(), "Arial", 18.0f);
        if (!m_pLabel) return;
        m_pLabel->retain();
        m_pLabel->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        m_pLabel->setPosition(eng::Vec2(0.0f, 0.0f));
        m_pLabel->setColor(eng::Color3B(255, 255, 153));
        m_byDirty.store(0, std::memory_order_release);
    }
    if (mode == 3) {
        if (!m_byReportTimed) {
            m_byReportTimed = 1;
            m_fLastReport = m_fLogicTime;
        } else if (m_fLogicTime - m_fLastReport >= 1.0f) {
            m_fLastReport = m_fLogicTime;
            m_byDirty.store(255, std::memory_order_release);
        }
    }
    if (!m_byDirty.exchange(0, std::memory_order_acq_rel)) return;
    if (mode == 2) {
        m_pLabel->setString(RingForLabel().c_str());
    } else if (mode == 3) {
        m_pLabel->setString(BuildReport().c_str());
        XMemLog::m_dwUpdate = 0;
    }
}

namespace {

// Free objects over all blocks of T's pool, and its capacity.
template <typename T>
struct XPoolUse {
    XPoolUse() : m_nFree(int(XMemPool<T>::GetMemPoolInst()->GetFreeCount())),
                 m_nCapacity(int(XMemPool<T>::GetMemPoolInst()->GetCapacity())) {}
    int m_nFree;
    int m_nCapacity;
};

}  // namespace

std::string XDirector::BuildReport() {
    if (g_szDevice.empty()) g_szDevice = eng::FileUtils::getInstance()->getDevice();
    const char* vendor = GLText(GL_VENDOR);
    const char* renderer = GLText(GL_RENDERER);
    const char* version = GLText(GL_VERSION);
    DebugLog("Device:                 %s", g_szDevice.c_str());
    DebugLog("GL_VENDOR:              %s", vendor);
    DebugLog("GL_RENDERER:            %s", renderer);
    DebugLog("GL_VERSION:             %s", version);
    const XPoolUse<XSpriteBatchNode> batchNodes;
    const XPoolUse<XSprite> sprites;
    char report[1024];
    std::snprintf(report, sizeof report,
                  "Device      : %s\nGL_VENDOR   : %s\nGL_RENDERER : %s\nGL_VERSION  : %s\nScr : %d * %d\n"
                  "Scene : %d * %d\nUpdate to gpu : %d Bytes\nTable : %d Bytes\nStrBuf : %d Bytes\n"
                  "UI : %d Bytes\nHash : %d Bytes\nTexture : %d Bytes\nNew : %d Bytes\nLua : %d Bytes\n"
                  "XBN : %d / %d\nXSpr : %d / %d\nCPU : %d%%\nMemPhy : %d KB\nMemVtl : %d KB",
                  g_szDevice.c_str(), vendor, renderer, version, int(SCRPIX_W), int(SCRPIX_H), int(SCR_W),
                  int(SCR_H), int(XMemLog::m_dwUpdate), int(XMemLog::m_dwTable), int(XMemLog::m_dwStrBuf),
                  int(XMemLog::m_dwUI), int(XMemLog::m_dwHash), int(XMemLog::m_dwTex), int(XMemLog::m_dwNew),
                  int(XMemLog::m_dwLua), batchNodes.m_nFree, batchNodes.m_nCapacity, sprites.m_nFree,
                  sprites.m_nCapacity, int(XMemLog::m_byCPU),
                  int(XMemLog::m_dwMemPhy), int(XMemLog::m_dwMemVtl));
    return report;
}

void XDirector::DrawOverlay() {
    const uint8_t mode = m_byShowDebug.load(std::memory_order_acquire);
    if (!mode || !m_pLabel || mode == 1) {
        showStats();
        return;
    }
    eng::DrawPrimitives::drawSolidRect(eng::Vec2(0.0f, 0.0f), eng::Vec2(float(SCR_W), float(SCR_H)),
                                       eng::Color4F(0.0f, 0.0f, 0.0f, 0.4f));
    m_pLabel->visit();
}
