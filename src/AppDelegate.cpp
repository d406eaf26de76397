/*
 * Drives the application's life: launch, background, foreground and teardown. The launch gives the
 * director its view, fixes the screen, seeds the random numbers, starts the network and installs
 * the texture cache before it builds and runs the first scene. A launch that cannot go on ends in
 * Refuse, which keeps the reason for GetFailure. The callbacks wrap their work in catch-all
 * blocks, and an exception caught during the launch makes it fail.
 */
#include "AppDelegate.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "Game/XGameStateManger.h"
#include "UpdateScene.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/XMemPoolRelease.h"
#include "XBase/XScreenGlobals.h"
#include "XNet/XNetWork.h"
#include "XRender/XDirector.h"
#include "XRender/XScene.h"
#include "XRender/XTextureCache.h"
#include "XShmAnd.h"
#include "XSound/XSoundManager.h"
#include "XUI/XUIManger.h"
#include "engine/gl/GLView.h"
#include "platform/Clock.h"

AppDelegate::AppDelegate() { XMemLog::m_dwNew += sizeof(*this); }

AppDelegate::~AppDelegate() {
    // An exception leaving a destructor would end the process, hence the catch-all.
    try {
        XMemPoolRelease::GetMemPoolRelease()->Release();
        XSoundManager::ReleaseSound();
    } catch (...) {
        X_LOG_CATCH();
    }
    XMemLog::m_dwNew -= sizeof(*this);
}

bool AppDelegate::applicationDidFinishLaunching() {
    try {
        // A repeated launch must not report an earlier one's reason.
        m_szFailure.clear();
        XDirector* pDirector = XDirector::sharedDirector();
        if (!pDirector) return Refuse("the director cannot be made");
        pDirector->setOpenGLView(eng::GLView::getInstance());
        SetUpScreen();
        pDirector->setDisplayStats(false);
        pDirector->setAnimationInterval(1.0 / 60);
        // Seeds lrand48 in whole seconds: a clock at 1,000,000,000,000 microseconds gives the seed
        // 1,000,000.
        srand48(long(plat::nowMicros() / 1000000u));
        XSingleton<XNetWork>::InstancePtr()->Init();
        // Installed before the scene is built, so code that asks the engine for its texture cache
        // gets this one.
        eng::TextureCache::setInstance(XSingleton<XTextureCache>::InstancePtr());
        OpenDebugShm();
        XScene* pScene = UpdateScene::scene();
        // The scene's own reason is preferred; the general text serves when it gave none.
        if (!pScene) return Refuse(UpdateScene::GetFailure().empty() ? "the first scene cannot be made"
                                                                     : UpdateScene::GetFailure().c_str());
        pDirector->runWithScene(pScene);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return Refuse("an exception during the launch");
}

bool AppDelegate::Refuse(const char* szReason) {
    m_szFailure = szReason;
    XDirector::DebugLog("[AppDelegate] the launch failed: %s", szReason);
    return false;
}

void AppDelegate::SetUpScreen() {
    eng::GLView* pView = eng::GLView::getInstance();
    eng::Size stSize = pView->getFrameSize();
    float w = stSize.width, h = stSize.height;
    // The game always runs in landscape.
    if (w < h) {
        // A portrait frame of 720 by 1280 becomes 1280 by 720, and the view is told too, so that
        // it agrees with the globals set below.
        std::swap(w, h);
        pView->setFrameSize(w, h);
    }
    XSetScreenGlobals(w, h);
    pView->setDesignResolutionSize(SCR_W, SCR_H);
}

void AppDelegate::OpenDebugShm() {
    void* pShm = XShmAnd::xshmem_open();
    if (!pShm) {
        XDirector::DebugLog("xdebug.android disabled!");
        return;
    }
    XDirector::DebugLog("xdebug.android enabled!");
    static const char s_szStart[] = "Vorn started!";
    // sizeof counts the closing NUL, so 14 bytes are written and the segment must hold at least
    // that many.
    std::memcpy(pShm, s_szStart, sizeof s_szStart);
}

void AppDelegate::applicationDidEnterBackground() {
    try {
        XDirector::DebugLog("【 - 切换后台 - 】");
        if (XDirector* pDirector = XDirector::sharedDirector()) pDirector->stopAnimation();
        XSoundManager::PauseAllSound();
        eng::TextureCache::getInstance()->removeUnusedTextures();
        XGameStateManger::OnEnterBackground();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void AppDelegate::applicationWillEnterForeground() {
    try {
        XDirector::DebugLog("【 - 切换前台 - 】");
        if (XDirector* pDirector = XDirector::sharedDirector()) pDirector->startAnimation();
        XSoundManager::ResumeAllSound();
        XUIManger::m_byTouchBegin = 0;
        XGameStateManger::OnEnterForeground();
    } catch (...) {
        X_LOG_CATCH();
    }
}
