/*
 * Forms the root layer of the game: it starts the systems up, drives each tick and draws each
 * frame. create runs init, which loads scripts and tables before the game systems, and deletes the
 * layer if that fails. OnFrame and visit share the state of a graphics rebuild: visit arms a
 * request held in g_byReload, OnFrame then runs Rebuild, and a non-zero m_dwReloadBase keeps the
 * progress overlay up. Touches go on to XGameStateManger, and the back and menu keys become
 * events.
 */
#include "HelloWorldScene.h"

#include <cstdio>
#include <string>

#include <lua.hpp>

#include "Game/LuaMyAlloc.h"
#include "Game/XGameStateManger.h"
#include "Game/XLuaGlobals.h"
#include "Role/Animation/XTexInitThread.h"
#include "Role/XEffect.h"
#include "Role/XRole.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/XScreenGlobals.h"
#include "XCamera/XCamera.h"
#include "XConfig.h"
#include "XControl/XJSControl.h"
#include "XControl/XJSGesture.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XPackage.h"
#include "XHelper/XStrConvert.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTableFile.h"
#include "XHelper/XTable/XTableLua.h"
#include "XMap/XWeather.h"
#include "XNet/XNetWork.h"
#include "XNet/XProtocol.h"
#include "XRender/XDirector.h"
#include "XRender/XGLRebuild.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XScene.h"
#include "XRender/XScrSprite.h"
#include "XRender/XSprite.h"
#include "XUI/XFont/XFontData.h"
#include "XUI/XFont/XFontManager.h"
#include "XUI/XFont/XFontTex.h"
#include "XUI/XUIManger.h"
#include "XUI/XWindowType.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/RenderStats.h"
#include "engine/io/FileUtils.h"
#include "engine/script/LuaEngine.h"
#include "engine/text/LabelTTF.h"

uint8_t g_byReload = HelloWorld::RELOAD_IDLE;

namespace {

constexpr int kEventExitGame = 28;
constexpr int kEventShowSetting = 40;
constexpr uint8_t kLoaded = 255;
constexpr int kLoadingBelow = 48;  // the loading label sits this far under the percent

}  // namespace

HelloWorld::HelloWorld() { XMemLog::m_dwNew += sizeof(*this); }

HelloWorld::~HelloWorld() {
    try {
        m_oMonitor.Stop();
        m_dwReloadBase = 0;
        DropLabels();
        // A layer whose init failed was never stored there, so the pointer may belong to another
        // layer and must then stay.
        if (XGameStateManger::m_pHelloWorld == this) XGameStateManger::m_pHelloWorld = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
    XMemLog::m_dwNew -= sizeof(*this);
}

XScene* HelloWorld::scene() {
    try {
        XScene* pScene = XScene::create();
        HelloWorld* pLayer = HelloWorld::create();
        if (!pScene || !pLayer) return nullptr;
        pScene->addChild(pLayer);
        return pScene;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

HelloWorld* HelloWorld::create() {
    HelloWorld* pLayer = nullptr;
    try {
        pLayer = new HelloWorld;
        if (pLayer->init()) {
            pLayer->setTouchEnabled(true);
            // From here the autorelease pool holds the creation reference, so the caller must
            // retain the layer or add it to a parent, as scene does.
            pLayer->autorelease();
            XGameStateManger::m_pHelloWorld = pLayer;
            return pLayer;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    delete pLayer;
    return nullptr;
}

bool HelloWorld::init() {
    try {
        return XLayer::init() && OnInit();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

int HelloWorld::OnInit() {
    try {
        m_dwReloadBase = 0;
        m_fReloadPercent = 0.0f;
        // Nulled before the first step that can fail: create then deletes the layer, and the
        // destructor releases each label that is not null.
        m_pPercentLabel = nullptr;
        m_pLoadingLabel = nullptr;
        if (!InitScript()) return 0;
        if (XSprite* pFirst = XSprite::create()) pFirst->cleanup();
        InitGame();
        XScrSprite::m_byShaderType = 0;
        XScrSprite::m_bySimpleMode = 255;
        XConfig::m_byScrEffect = 0;
        m_oMonitor.Start();  // clears the sample; a monitor that cannot start leaves it at zero
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// Gives 1 only when there is a Lua state and the tables load; OnInit passes either failure on, and
// the layer is not created.
int HelloWorld::InitScript() {
    try {
        XSingleton<XPackage>::InstancePtr()->Start();
        const std::string szDevice = eng::FileUtils::getInstance()->getDevice();
        if (MIOf(szDevice.c_str())) g_byMI = 255;
        lua_State* L = eng::LuaEngine::getInstance()->getLuaState();
        if (!L) return 0;
        lua_MyAllocInstall(L);
        XLuaGlobals::Register(L, szDevice.c_str());
        tolua_XTable_open(L);
        if (XTableFile::InitAllTable()) return 1;
        XDirector::DebugLog("XTableFile::InitAllTable failed!");
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// Returns nothing: if a step throws out to here, the remaining steps are skipped after the log
// entry, while OnInit carries on.
void HelloWorld::InitGame() {
    try {
        XSingleton<XProtocol>::InstancePtr()->Initialize("Update/Script/Protocol/XProtocol.xml");
        XGameStateManger::Init();
        XWindowType::InitAllType();
        XSingleton<XCamera>::InstancePtr()->SetViewSize(SCR_W, SCR_H);
        XTexInitThread::InitAllAnimation();
        XRole::Initialize();
        XEffect::Initialize();
        InitControls();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void HelloWorld::InitControls() {
    try {
        XJSControl* pStick = XSingleton<XJSControl>::InstancePtr();
        pStick->m_byStrictArea = 0;
        // The stick's area runs from x 30 to 330 and up to half the screen height. It stays clear
        // of the gesture pad, which starts at SCR_W / 2, as long as SCR_W is at least 660.
        pStick->SetCtrlRect(eng::Rect(30, 10, 300, float(SCR_H / 2 - 10)), eng::Vec2(160, 124), 105);
        pStick->m_fRestRadius = 105;
        pStick->m_fThreshold = 96;
        pStick->m_fOuterRadius = 128;
        XJSGesture* pPad = XSingleton<XJSGesture>::InstancePtr();
        pPad->SetCtrlRect(eng::Rect(float(SCR_W / 2), 0, float(SCR_W / 2), SCR_H), eng::Vec2(float(SCR_W - 166), 133),
                          124);
        pPad->m_fSwipe = 64;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Case matters: "MI 5" gives 255, "Mi 5" gives 0. The tests run left to right, so null is not
// dereferenced and a one-letter name is not read past its end.
uint8_t HelloWorld::MIOf(const char* szDevice) {
    return szDevice && szDevice[0] == 'M' && szDevice[1] == 'I' ? 255 : 0;
}

int HelloWorld::OnFrame() {
    try {
        m_oMonitor.CopyToMemLog();
        XMemLog::m_dwTex = eng::RenderStats::getTextureBytes();
        XMemLog::m_dwUpdate += eng::RenderStats::takeUploadBytes();
        XGameStateManger::OnFrame();
        XSingleton<XNetWork>::InstancePtr()->Run();
        XFontManager* pFonts = XSingleton<XFontManager>::InstancePtr();
        if (pFonts->m_wReloadIndex < XFontTex::m_owUsed) pFonts->OnReload();
        if (g_byReload == RELOAD_ARMED) Rebuild();
        if (m_dwReloadBase) StepOverlay();
        // Tested again because StepOverlay may just have set the base to 0; the labels then go in
        // the same tick.
        if (!m_dwReloadBase) DropLabels();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void HelloWorld::Rebuild() {
    try {
        // Cleared first, so a rebuild that throws is not repeated on every tick.
        g_byReload = RELOAD_IDLE;
        XGLRebuild::Run();
        XSingleton<XFontManager>::InstancePtr()->Reload();
        XSingleton<XWeather>::InstancePtr()->Rebuild();
        // Read after the rebuild calls, so anything they add to the total counts. Non-zero
        // switches the overlay on; a total of 0 shows none.
        m_dwReloadBase = XResLoader::_dwReTotal;
        m_fReloadPercent = 0.0f;
        DropLabels();
        m_pPercentLabel = MakeLabel("0%%", SCR_H / 2);
        m_pLoadingLabel = MakeLabel(_stXStrCnvMainTh.XGB2312_TO_UTF8("loading..."), SCR_H / 2 - kLoadingBelow);
    } catch (...) {
        X_LOG_CATCH();
    }
}

eng::LabelTTF* HelloWorld::MakeLabel(const char* text, int y) {
    try {
        eng::LabelTTF* pLabel = eng::LabelTTF::create(text, XEditionFont(), XFontData::obyFontSize);
        if (!pLabel) return nullptr;
        // The label gets no parent to hold it, so this reference keeps it alive past the
        // autorelease pool until DropLabels releases it.
        pLabel->retain();
        pLabel->setColor(eng::Color3B(0, 255, 0));
        pLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        pLabel->setOpacity(255);
        pLabel->setPosition(float(SCR_W / 2), float(y));
        return pLabel;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void HelloWorld::StepOverlay() {
    try {
        const uint32_t dwDone = XResLoader::_dwReloaded;
        const uint32_t dwTotal = XResLoader::_dwReTotal;
        float fTarget = 100.0f;
        // The base starts at the total, so the first count below it becomes the new base, with a
        // target of 0. With a total of 200 and 50 done, the base drops from 200 to 50; at 125 done
        // the target is 75 / 150, or 50 percent.
        if (dwDone < dwTotal && dwDone < m_dwReloadBase) {
            m_dwReloadBase = dwDone;
            fTarget = 0.0f;
        } else if (dwDone < dwTotal) {
            // The count is at least the base and below the total here, so neither unsigned
            // subtraction wraps and the divisor is not 0.
            fTarget = float(dwDone - m_dwReloadBase) / float(dwTotal - m_dwReloadBase) * 100.0f;
        }
        // Each tick closes half the gap to the target: from 0 towards 100 it gives 50, 75, 87.5.
        // Float rounding brings it to exactly 100 after about 25 ticks, which ends the overlay.
        m_fReloadPercent = (fTarget + m_fReloadPercent) * 0.5f;
        if (m_fReloadPercent >= 100.0f) {
            m_fReloadPercent = 100.0f;
            m_dwReloadBase = 0;
        }
        const uint32_t dwPercent = uint32_t(m_fReloadPercent);
        if (!m_pPercentLabel || dwPercent == m_dwShownPercent) return;
        char szText[16];
        std::snprintf(szText, sizeof szText, "%d%%", int(dwPercent));
        m_pPercentLabel->setString(szText);
        m_dwShownPercent = dwPercent;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void HelloWorld::DropLabels() {
    try {
        // Walks the members by address so that each is nulled after its release. OnFrame calls
        // this on every tick without an overlay, and a pointer left behind would be released
        // again.
        for (eng::LabelTTF** ppLabel : {&m_pPercentLabel, &m_pLoadingLabel}) {
            if (*ppLabel) (*ppLabel)->release();
            *ppLabel = nullptr;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void HelloWorld::visit() {
    try {
        // Arming here puts a visit between the request and Rebuild, since OnFrame acts only on the
        // armed value.
        if (g_byReload == RELOAD_REQUESTED) g_byReload = RELOAD_ARMED;
        XGameStateManger::OnDraw();
        XLayer::visit();
        if (!m_byLineDrawn) {
            m_byLineDrawn = 1;
            eng::GLStateCache::blendFunc(GL_SRC_ALPHA, GL_ONE);
            eng::DrawPrimitives::setLineWidth(1.0f);
            eng::DrawPrimitives::setDrawColor(eng::Color4B(0, 0, 255, 32));
            eng::DrawPrimitives::drawLine(eng::Vec2(0, 0), eng::Vec2(1, 0));
            // Puts normal alpha blending back; without it later drawing that relies on this mode
            // would be added to the picture instead.
            eng::GLStateCache::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        if (m_dwReloadBase) DrawOverlay();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void HelloWorld::DrawOverlay() {
    try {
        eng::DrawPrimitives::drawSolidRect(eng::Vec2(0, 0), eng::Vec2(SCR_W, SCR_H), eng::Color4F(0, 0, 0, 0.75f));
        // The labels are not children of the layer, so they are drawn by hand, and after the
        // rectangle, which would otherwise darken them.
        if (m_pLoadingLabel) m_pLoadingLabel->visit();
        if (m_pPercentLabel) m_pPercentLabel->visit();
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool HelloWorld::ccTouchBegan(eng::Touch* touch, eng::Event* event) {
    try {
        return XGameStateManger::ccTouchBegan(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void HelloWorld::ccTouchMoved(eng::Touch* touch, eng::Event* event) {
    try {
        XGameStateManger::ccTouchMoved(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void HelloWorld::ccTouchEnded(eng::Touch* touch, eng::Event* event) {
    try {
        XGameStateManger::ccTouchEnded(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void HelloWorld::keyBackClicked() { RaiseIfFree(kEventExitGame); }

void HelloWorld::keyMenuClicked() { RaiseIfFree(kEventShowSetting); }

void HelloWorld::RaiseIfFree(int id) {
    try {
        // The keys are ignored until loading has reached exactly 255, and also while m_pGuildWnd
        // is set.
        if (g_byLoadPerc == kLoaded && !XUIManger::m_pGuildWnd) XEventManger::ExecuteEvent(id, 0, "", 0);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void HelloWorld::menuDebugCallback(eng::Ref*) {
    try {
        // Steps first, then shows: starting from 0, four presses give 1, 2, 3, 0.
        m_byDebugMode = uint8_t((m_byDebugMode + 1) % 4);
        XDirector::ShowDebug(m_byDebugMode);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void HelloWorld::menuEffectCallback(eng::Ref*) {
    try {
        XScrSprite::m_byShaderType = uint8_t((XScrSprite::m_byShaderType + 1) % 3);
        XScrSprite::m_bySimpleMode = 255;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void HelloWorld::menuCameraCallback(eng::Ref*) {
    try {
        XJoystick::m_bDrawLine = XJoystick::m_bDrawLine ? 0 : 255;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void HelloWorld::menuWeatherCallback(eng::Ref*) {
    try {
        // Applies the type before stepping, so the member holds the type for the next press:
        // starting from 0, four presses give 0, 1, 2, 3.
        XSingleton<XWeather>::InstancePtr()->SetType(m_byWeatherType);
        m_byWeatherType = uint8_t((m_byWeatherType + 1) % 4);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void HelloWorld::menuCloseCallback(eng::Ref*) {}
