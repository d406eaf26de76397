// The first renderer init starts the application in landscape with the design
// height fixed; a second one only tells the engine the surface came back; the
// background and foreground handlers stop and restart the director.
#include <gtest/gtest.h>

#include <string>

#include "App/AppLaunch.h"
#include "AppDelegate.h"
#include "HelloWorldScene.h"
#include "UpdateScene.h"
#include "XBase/XScreenGlobals.h"
#include "XHelper/XTable/XEdition.h"
#include "XNet/XNetWork.h"
#include "XRender/XDirector.h"
#include "XRender/XScene.h"
#include "XEvent/XEventLua.h"
#include "XEvent/XEventManger.h"
#include "XUI/XUIManger.h"
#include "engine/script/LuaEngine.h"
#include "engine/gl/GLContext.h"
#include "engine/gl/GLView.h"
#include "engine/base/NotificationCenter.h"

namespace {

class LaunchTest : public ::testing::Test {
protected:
    // A portrait phone surface, no debug shared memory.
    static void SetUpTestSuite() { xtest::LaunchApp(720, 1280, 0); }

    static xtest::LaunchedApp& App() { return xtest::LaunchApp(720, 1280, 0); }
    static XDirector* Director() { return XDirector::sharedDirector(); }

    // Frames one logic tick apart.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            App().m_oClock.advanceMicros(16667);
            XAppEntry::RendererFrame();
        }
    }
};

TEST_F(LaunchTest, PortraitSurfaceRunsInLandscapeAtTheDesignHeight) {
    ASSERT_NE(XAppEntry::GetApp(), nullptr);
    EXPECT_EQ(eng::Application::getInstance(), XAppEntry::GetApp());
    eng::GLView* pView = eng::GLView::getInstance();
    EXPECT_EQ(Director()->getOpenGLView(), pView);
    EXPECT_EQ(pView->getFrameSize().width, 1280);
    EXPECT_EQ(pView->getFrameSize().height, 720);
    EXPECT_EQ(SCRPIX_W, 1280);
    EXPECT_EQ(SCRPIX_H, 720);
    EXPECT_EQ(SCR_W, 1066);
    EXPECT_EQ(SCR_H, 600);
    EXPECT_FLOAT_EQ(SCR_SCALE, 1280.0f / 1066.0f);
    EXPECT_EQ(pView->getDesignResolutionSize().width, 1066);
    EXPECT_EQ(pView->getDesignResolutionSize().height, 600);
    EXPECT_DOUBLE_EQ(Director()->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(Director()->isDisplayStats());
    EXPECT_FALSE(XSingleton<XNetWork>::InstancePtr()->IsOpen());
    EXPECT_EQ(XSingleton<XNetWork>::InstancePtr()->GetRecvCount(), 0u);
    EXPECT_TRUE(App().m_oLog.contains("xdebug.android disabled!"));
}

TEST_F(LaunchTest, FirstSceneIsTheUpdateSceneWithTheEditionRead) {
    EXPECT_EQ(g_wChannelNum, xtest::kChannel);
    EXPECT_EQ(g_wCharge, xtest::kCharge);
    EXPECT_EQ(g_wAppver, xtest::kAppver);
    eng::Scene* pScene = Director()->getRunningScene() ? Director()->getRunningScene() : Director()->getNextScene();
    XScene* pXScene = dynamic_cast<XScene*>(pScene);
    ASSERT_NE(pXScene, nullptr);
    ASSERT_EQ(pXScene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<UpdateScene*>(pXScene->getChildren()[0]), nullptr);
}

// Observes the engine's come-to-foreground notification.
class ForegroundObserver : public eng::Ref {
public:
    void OnForeground(eng::Ref*) { ++m_nCalls; }
    int m_nCalls = 0;
};

TEST_F(LaunchTest, SecondRendererInitOnlyPostsComeToForeground) {
    AppDelegate* pApp = XAppEntry::GetApp();
    ForegroundObserver oObserver;
    eng::NotificationCenter* pCentre = eng::NotificationCenter::getInstance();
    pCentre->addObserver(&oObserver, callfuncO_selector(ForegroundObserver::OnForeground),
                         "event_come_to_foreground", nullptr);
    XAppEntry::RendererInit(720, 1280);
    pCentre->removeAllObservers(&oObserver);
    EXPECT_EQ(oObserver.m_nCalls, 1);
    EXPECT_EQ(XAppEntry::GetApp(), pApp);
    EXPECT_EQ(eng::Application::getInstance(), pApp);
    EXPECT_EQ(eng::GLView::getInstance()->getFrameSize().width, 1280);
}

TEST_F(LaunchTest, BackgroundAndBackLeaveTheDirectorRunning) {
    XAppEntry::OnInitSuc();
    Frames(2);
    unsigned dwDrawn = Director()->getTotalFrames();
    EXPECT_GT(dwDrawn, 0u);

    App().m_oLog.clear();
    lua_State* L = eng::LuaEngine::getInstance()->getLuaState();
    tolua_XEvent_open(L);
    ASSERT_EQ(luaL_dostring(L, "beats = 0 RegEvent(HEARTBEAT_REQ, function() beats = beats + 1 end)"), 0);
    XUIManger::m_byTouchBegin = 255;  // a touch that began before the switch
    XAppEntry::OnPause();
    EXPECT_TRUE(App().m_oLog.contains("【 - 切换后台 - 】"));
    EXPECT_TRUE(App().m_oLog.contains("pauseBackgroundMusic"));
    EXPECT_TRUE(Director()->IsStopped());
    Frames(2);
    EXPECT_EQ(Director()->getTotalFrames(), dwDrawn);

    XAppEntry::OnResume();
    EXPECT_TRUE(App().m_oLog.contains("【 - 切换前台 - 】"));
    EXPECT_FALSE(Director()->IsStopped());
    EXPECT_TRUE(App().m_oLog.contains("resumeBackgroundMusic"));
    EXPECT_EQ(XUIManger::m_byTouchBegin, 0);
    lua_getglobal(L, "beats");
    EXPECT_EQ(lua_tointeger(L, -1), 2) << "event 0 on each switch";
    lua_settop(L, 0);
    XEventManger::Clear();
    Frames(2);
    EXPECT_EQ(Director()->getTotalFrames(), dwDrawn + 2);
    EXPECT_NE(Director()->getOpenGLView(), nullptr);
}

}  // namespace

namespace {

// An update scene that cannot read its edition is refused, and says which file
// and what is wrong with it (the launch then fails with that reason). The
// background's cases need a process of their own (the launch's picture stays
// cached under its name): the host's launch table has them.
TEST_F(LaunchTest, UpdateSceneThatCannotStartNamesTheFileAndTheReason) {
    const std::string kIni = "[Config]\nchannel=5\ncharge=3\nappver=7\n";
    const std::string kBg = xtest::SmallBackground();
    struct Case {
        const char* ini;  // null: no file
        const char* failure;
        const char* log;  // the game's own line
    };
    const Case cases[] = {
        {nullptr, "Core/XRFVer.ini: missing or unreadable", "【错误】加载APP配置文件失败！"},
        {"", "Core/XRFVer.ini: empty", "【错误】加载APP配置文件失败！"},
        {"[Config\nchannel=5\n", "Core/XRFVer.ini: not an ini file", "【错误】加载APP配置文件失败！"},
        {"[Version]\nchannel=9\n", "Core/XRFVer.ini: has no [Config] section",
         "【错误】未发现APP的版本号！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        xtest::FileTestRoots oRoots;
        if (c.ini) oRoots.writePackage("Core/XRFVer.ini", c.ini);
        oRoots.writePackage("Core/bg.png", kBg);
        App().m_oLog.clear();
        EXPECT_EQ(UpdateScene::scene(), nullptr);
        EXPECT_EQ(UpdateScene::GetFailure(), c.failure);
        EXPECT_TRUE(App().m_oLog.contains(c.failure));
        EXPECT_TRUE(App().m_oLog.contains(c.log));
    }
    // A good package again: the scene holds its layer and the failure is gone.
    xtest::FileTestRoots oRoots;
    oRoots.writePackage("Core/XRFVer.ini", kIni);
    oRoots.writePackage("Core/bg.png", kBg);
    XScene* pScene = UpdateScene::scene();
    ASSERT_NE(pScene, nullptr);
    EXPECT_EQ(pScene->getChildrenCount(), 1u);
    EXPECT_EQ(UpdateScene::GetFailure(), "");
    EXPECT_EQ(g_wChannelNum, xtest::kChannel);
}

TEST_F(LaunchTest, EmptyIniValuesLeaveTheEditionAlone) {
    xtest::FileTestRoots oRoots;
    oRoots.writePackage("Core/XRFVer.ini", "[Config]\nappver=12\ncharge= \nchannel=");
    oRoots.writePackage("Core/bg.png", xtest::SmallBackground());
    XScene* pScene = UpdateScene::scene();
    ASSERT_NE(pScene, nullptr);
    EXPECT_EQ(pScene->getChildrenCount(), 1u);
    EXPECT_EQ(g_wChannelNum, xtest::kChannel);
    EXPECT_EQ(g_wCharge, xtest::kCharge);
    EXPECT_EQ(g_wAppver, 12);
    g_wAppver = xtest::kAppver;
}

}  // namespace

// A renderer init on the same GL context requests nothing; one after the
// context was made anew requests the game layer's rebuild, once.
TEST_F(LaunchTest, RendererInitOnANewContextRequestsTheRebuild) {
    g_byReload = HelloWorld::RELOAD_IDLE;
    XAppEntry::RendererInit(720, 1280);
    EXPECT_EQ(g_byReload, HelloWorld::RELOAD_IDLE) << "the surface came back on the same context";
    ASSERT_TRUE(eng::GLContext::getInstance()->recreateContext());
    XAppEntry::RendererInit(720, 1280);
    EXPECT_EQ(g_byReload, HelloWorld::RELOAD_REQUESTED);
    g_byReload = HelloWorld::RELOAD_IDLE;
    XAppEntry::RendererInit(720, 1280);
    EXPECT_EQ(g_byReload, HelloWorld::RELOAD_IDLE) << "that context was seen already";
}
