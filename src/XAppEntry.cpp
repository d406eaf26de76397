/*
 * Passes the host's lifecycle, frame, touch and key calls on to the director, the application
 * object and the SDK manager. A successful RendererInit has to come before the rest has much
 * effect: it sizes the view, makes m_pApp and runs it, and pause, resume, touch and key calls do
 * nothing while m_pApp is null. Exceptions in the renderer, touch and key paths are logged and
 * stop here instead of reaching the caller. m_szFailure keeps the launch's outcome for later
 * calls.
 */
#include "XAppEntry.h"

#include "AppDelegate.h"
#include "HelloWorldScene.h"
#include "SDK/XJavaEventQueue.h"
#include "SDK/XSdkManager.h"
#include "XBase/XCatch.h"
#include "XRender/XDirector.h"
#include "engine/gl/GLContext.h"
#include "engine/gl/GLView.h"
#include "engine/base/NotificationCenter.h"

AppDelegate* XAppEntry::m_pApp = nullptr;
uint32_t XAppEntry::m_dwGLGeneration = 0;
std::string XAppEntry::m_szFailure;

int XAppEntry::OnLoad(plat::JavaSide& javaSide) {
    plat::setJavaSide(&javaSide);
    return XJNI_VERSION;
}

bool XAppEntry::RendererInit(int width, int height) {
    try {
        XDirector* pDirector = XDirector::sharedDirector();
        if (!pDirector) return Refuse("XAppEntry::RendererInit: no director", true);
        // The surface was made again: the application runs already.
        if (pDirector->getOpenGLView()) {
            // The comparison must come before the next line stores the new generation, or a
            // replaced context would look unchanged and no reload would be requested.
            if (eng::GLContext::generation() != m_dwGLGeneration) g_byReload = HelloWorld::RELOAD_REQUESTED;
            m_dwGLGeneration = eng::GLContext::generation();
            eng::NotificationCenter::getInstance()->postNotification(
                eng::NotificationCenter::kEventComeToForeground);
            // With a view in place the launch is not run again; the stored outcome is repeated, so
            // after a failed run this stays false.
            return m_szFailure.empty();
        }
        if (!eng::GLView::getInstance()->setFrameSize(float(width), float(height)))
            return Refuse("XAppEntry::RendererInit: no GL surface", true);
        // An attempt after a refused launch reuses the object, so a pointer from GetApp stays
        // valid.
        if (!m_pApp) m_pApp = new AppDelegate;
        m_dwGLGeneration = eng::GLContext::generation();
        if (m_pApp->run() != 0) return Refuse(m_pApp->GetFailure().c_str(), false);  // logged by the launch
        // Drops the reason left by an earlier refused attempt, which would otherwise make each
        // later surface call return false.
        m_szFailure.clear();
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return Refuse("XAppEntry::RendererInit: an exception", false);  // logged by the catch
}

bool XAppEntry::Refuse(const char* szReason, bool bLog) {
    if (bLog) XDirector::DebugLog("%s", szReason);
    m_szFailure = szReason;
    // An empty text means the application started, so a failure without a reason needs some text
    // here.
    if (m_szFailure.empty()) m_szFailure = "unknown";
    return false;
}

void XAppEntry::RendererFrame() {
    try {
        // Runs before the director, so this frame already sees what the events changed; an
        // exception that escapes it skips mainLoop for this frame.
        XJavaEventQueue::RunPending();
        if (XDirector* pDirector = XDirector::sharedDirector()) pDirector->mainLoop();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XAppEntry::OnPause() {
    if (m_pApp) m_pApp->applicationDidEnterBackground();
}

void XAppEntry::OnResume() {
    if (m_pApp) m_pApp->applicationWillEnterForeground();
}

void XAppEntry::OnInitSuc() { XSdkManager::OnInitSuc(); }

void XAppEntry::OnExitGame() { XSdkManager::OnExitGame(); }

void XAppEntry::TouchBegan(int id, float x, float y) { Touch(TouchPhase::Began, id, x, y); }

void XAppEntry::TouchMoved(int id, float x, float y) { Touch(TouchPhase::Moved, id, x, y); }

void XAppEntry::TouchEnded(int id, float x, float y) { Touch(TouchPhase::Ended, id, x, y); }

void XAppEntry::TouchCancelled(int id, float x, float y) { Touch(TouchPhase::Cancelled, id, x, y); }

void XAppEntry::Touch(TouchPhase ePhase, int id, float x, float y) {
    try {
        XDirector* pDirector = XDirector::sharedDirector();
        // Before the first init there is no view to convert with, nor anyone to take it.
        if (!m_pApp || !pDirector || !pDirector->getOpenGLView()) return;
        const eng::Vec2 stPoint = eng::GLView::getInstance()->convertFrameToDesign(eng::Vec2(x, y));
        eng::TouchDispatcher* pTouches = pDirector->getTouchDispatcher();
        switch (ePhase) {
            case TouchPhase::Began: pTouches->touchBegan(id, stPoint.x, stPoint.y); break;
            case TouchPhase::Moved: pTouches->touchMoved(id, stPoint.x, stPoint.y); break;
            case TouchPhase::Ended: pTouches->touchEnded(id, stPoint.x, stPoint.y); break;
            case TouchPhase::Cancelled: pTouches->touchCancelled(id, stPoint.x, stPoint.y); break;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XAppEntry::KeyBack() { Key(true); }

void XAppEntry::KeyMenu() { Key(false); }

void XAppEntry::Key(bool bBack) {
    try {
        XDirector* pDirector = XDirector::sharedDirector();
        // The same guard as in Touch: keys that arrive before the launch are dropped, not queued.
        if (!m_pApp || !pDirector || !pDirector->getOpenGLView()) return;
        pDirector->getKeypadDispatcher()->dispatchKeypad(bBack ? eng::KeypadKey::Back : eng::KeypadKey::Menu);
    } catch (...) {
        X_LOG_CATCH();
    }
}
