// The game layer through director frames: its set-up in order, a set-up
// without tables, the two controls at a 1066-wide screen, the back and menu
// keys' gate, the device-name rule, the GL rebuild through its overlay, the
// touches and the monitor's end with the layer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <mutex>
#include <vector>

#include "Game/XLuaGlobals.h"
#include "GameScene/GameStage.h"
#include "Role/Animation/XTexInitThread.h"
#include "Role/XEffect.h"
#include "Role/XRole.h"
#include "XBase/XMemLog.h"
#include "XCamera/XCamera.h"
#include "XConfig.h"
#include "XControl/XJSControl.h"
#include "XControl/XJSGesture.h"
#include "XEvent/XEventLua.h"
#include "XMap/XWeather.h"
#include "XNet/XNetWork.h"
#include "XNet/XProtocol.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XScrSprite.h"
#include "XUI/XFont/XFontManager.h"
#include "XUI/XFont/XFontTex.h"
#include "XUI/XUIManger.h"
#include "XUI/XWindowType.h"
#include "engine/base/Touch.h"
#include "engine/gl/GLContext.h"
#include "engine/text/LabelTTF.h"

namespace {

using xtest::GameStage;

// Adds nothing to the stage. Googletest builds a new fixture for each test, so every test starts
// from the globals GameStage's constructor resets and leaves through its clean-up. A test that
// wants a working layer calls PrepareData before AddGameLayer, because the set-up reads the
// tables.
class GameScene : public GameStage {};

TEST_F(GameScene, SetUpRunsItsStepsInOrder) {
    PrepareData();
    // Three values the set-up has to change: 2 must become 0, 0 must become 255 and 1 must become
    // 0. Starting from the expected results would let the checks at the end pass without any
    // reset.
    XScrSprite::m_byShaderType = 2;
    XScrSprite::m_bySimpleMode = 0;
    XConfig::m_byScrEffect = 1;
    // The stage has purged the Lua engine, so the set-up has to build a new state, and its blocks
    // raise this count.
    const uint32_t dwLuaBefore = XMemLog::m_dwLua;
    HelloWorld* pLayer = AddGameLayer();
    ASSERT_NE(pLayer, nullptr);
    EXPECT_EQ(XGameStateManger::m_pHelloWorld, pLayer);
    EXPECT_TRUE(pLayer->isTouchEnabled());

    EXPECT_STREQ(XSingleton<XProtocol>::InstancePtr()->m_szPath, "Update/Script/Protocol/XProtocol.xml");
    // The description loads on a thread of its own. Its load state is final only once that thread
    // has finished, hence the wait before the check.
    XProtocol* pProto = XSingleton<XProtocol>::InstancePtr();
    while (!pProto->m_stThread.GetFinished()) std::this_thread::yield();
    EXPECT_EQ(pProto->m_byLoadState, XProtocol::LOAD_FAILED) << "this edition has no protocol description";
    // The array's order is the expected order of the set-up. A step that moves in the set-up must
    // move here too.
    const uint32_t aStamps[] = {
        XSingleton<XProtocol>::InstancePtr()->m_dwInitStamp, XGameStateManger::m_dwInitStamp,
        XWindowType::m_dwInitStamp, XSingleton<XCamera>::InstancePtr()->m_dwViewStamp,
        XTexInitThread::m_dwInitStamp, XRole::m_dwInitStamp, XEffect::m_dwInitStamp,
    };
    // Each stamp must be strictly above the one before it. With the first above 0, this also shows
    // that no listed step was left out.
    for (size_t i = 1; i < sizeof aStamps / sizeof aStamps[0]; ++i)
        EXPECT_LT(aStamps[i - 1], aStamps[i]) << "step " << i;
    EXPECT_GT(aStamps[0], 0u);
    EXPECT_EQ(XSingleton<XCamera>::InstancePtr()->m_nViewW, 1066);
    EXPECT_EQ(XSingleton<XCamera>::InstancePtr()->m_nHalfH, 300);

    // The Lua state counts its blocks and holds the globals and the table functions.
    EXPECT_GT(uint32_t(XMemLog::m_dwLua), dwLuaBefore);
    lua_State* L = eng::LuaEngine::getInstance()->getLuaState();
    for (const char* szGlobal : {"SCR_W", "FPS", "Device", "PlayCaricatureVideo", "XTable", "XMaxRowID"}) {
        // Pushes one value, nil for an unknown name. The pop below keeps the Lua stack level
        // through the loop.
        lua_getglobal(L, szGlobal);
        EXPECT_FALSE(lua_isnil(L, -1)) << szGlobal;
        lua_pop(L, 1);
    }
    EXPECT_EQ(XScrSprite::m_byShaderType, 0);
    EXPECT_EQ(XScrSprite::m_bySimpleMode, 255);
    EXPECT_EQ(XConfig::m_byScrEffect, 0);
}

TEST_F(GameScene, NoTablesNoScene) {
    StartPacks();  // no server list in the data folder
    // The protocol has the earliest stamp of the steps compared in the test above, so an unchanged
    // stamp here shows that the set-up ended before it.
    const uint32_t dwProtocol = XSingleton<XProtocol>::InstancePtr()->m_dwInitStamp;
    xtest::LogCapture log;
    EXPECT_EQ(HelloWorld::scene(), nullptr);
    EXPECT_TRUE(log.contains("XTableFile::InitAllTable failed!"));
    EXPECT_EQ(XSingleton<XProtocol>::InstancePtr()->m_dwInitStamp, dwProtocol) << "the set-up stops at the tables";
}

TEST_F(GameScene, ControlsAtAScreen1066Wide) {
    PrepareData();
    ASSERT_NE(AddGameLayer(), nullptr);
    const XJSControl* pStick = XSingleton<XJSControl>::InstancePtr();
    const XJSGesture* pPad = XSingleton<XJSGesture>::InstancePtr();
    struct Row {
        const char* szName;
        const XJoystick* pControl;
        // The area is x, y, width, height in design units. The pad takes the right half: it begins
        // at 1066 / 2 = 533 and is 533 wide. The stick's area runs from 30 to 330 across and from
        // 10 to 300 up.
        float aArea[4], aCentre[2], fRadius;
        uint8_t byStrict;  // only the stick's flag is cleared
    } const aRows[] = {
        {"stick", pStick, {30, 10, 300, 290}, {160, 124}, 105, 0},
        {"pad", pPad, {533, 0, 533, 600}, {900, 133}, 124, 255},
    };
    for (const Row& row : aRows) {
        const eng::Rect& stArea = row.pControl->m_stCtrlRect;
        // Comparing floats exactly works here because the expected values are whole numbers that a
        // float holds without rounding, the squares too: 105 * 105 = 11025 and 124 * 124 = 15376.
        const float aGot[] = {stArea.origin.x, stArea.origin.y, stArea.size.width, stArea.size.height};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(aGot[i], row.aArea[i]) << row.szName << " area " << i;
        EXPECT_EQ(row.pControl->m_stCentre.x, row.aCentre[0]) << row.szName;
        EXPECT_EQ(row.pControl->m_stCentre.y, row.aCentre[1]) << row.szName;
        EXPECT_EQ(row.pControl->m_fRadius, row.fRadius) << row.szName;
        EXPECT_EQ(row.pControl->m_fRadiusSq, row.fRadius * row.fRadius) << row.szName;
        EXPECT_EQ(row.pControl->m_byStrictArea, row.byStrict) << row.szName;
    }
    EXPECT_EQ(pStick->m_fRestRadius, 105);
    EXPECT_EQ(pStick->m_fThreshold, 96);
    EXPECT_EQ(pStick->m_fOuterRadius, 128);
    EXPECT_EQ(pPad->m_fSwipe, 64);
}

TEST_F(GameScene, DeviceNameBeginningWithMI) {
    struct Row {
        const char* szName;
        // 255 stands for yes. The match is on the first two letters and minds their case: "MIX"
        // counts, "Mi 8" does not, and "M" is too short.
        uint8_t byMI;
    } const aRows[] = {{"MI 8", 255}, {"MIX", 255}, {"MI", 255}, {"M", 0}, {"Mi 8", 0}, {"mI", 0}, {"", 0}};
    for (const Row& row : aRows) EXPECT_EQ(HelloWorld::MIOf(row.szName), row.byMI) << row.szName;
    EXPECT_EQ(HelloWorld::MIOf(nullptr), 0);

    PrepareData();
    // Must come before the layer is added, since the set-up reads the name. The stage set g_byMI
    // to 0, so the 255 below comes from this set-up.
    Desktop().setDeviceName("MI 9");
    ASSERT_NE(AddGameLayer(), nullptr);
    EXPECT_EQ(g_byMI, 255);
    lua_State* L = eng::LuaEngine::getInstance()->getLuaState();
    lua_getglobal(L, "Device");
    EXPECT_STREQ(lua_tostring(L, -1), "MI 9");
    lua_pop(L, 1);
}

TEST_F(GameScene, BackAndMenuKeysOnlyWhenLoadedAndNoGuide) {
    PrepareData();
    HelloWorld* pLayer = AddGameLayer();
    ASSERT_NE(pLayer, nullptr);
    lua_State* L = eng::LuaEngine::getInstance()->getLuaState();
    tolua_XEvent_open(L);
    // Each handler appends its word to one Lua string, so the string shows which keys got through
    // and in which order. A result of 0 means the chunk ran.
    ASSERT_EQ(luaL_dostring(L, "keys = '' "
                               "RegEvent(28, function() keys = keys .. 'back ' end) "
                               "RegEvent(40, function() keys = keys .. 'menu ' end)"),
              0);
    struct Row {
        uint8_t byLoadPerc;
        bool bGuide;
        // Both conditions must hold. 254 is one short of loaded and blocks the keys, and so does
        // 100; the last row is loaded but has a guide window.
        const char* szKeys;
    } const aRows[] = {{255, false, "back menu "}, {254, false, ""}, {100, false, ""}, {255, true, ""}};
    int nGuide = 0;
    for (const Row& row : aRows) {
        g_byLoadPerc = row.byLoadPerc;
        // The address of a local int merely serves as a non-null window. The key handlers may
        // compare the pointer with null but must not follow it.
        XUIManger::m_pGuildWnd = row.bGuide ? reinterpret_cast<XBaseWindow*>(&nGuide) : nullptr;
        ASSERT_EQ(luaL_dostring(L, "keys = ''"), 0);
        pLayer->keyBackClicked();
        pLayer->keyMenuClicked();
        lua_getglobal(L, "keys");
        EXPECT_STREQ(lua_tostring(L, -1), row.szKeys) << int(row.byLoadPerc) << ' ' << row.bGuide;
        lua_pop(L, 1);
    }
    // The pointer would dangle once nGuide goes out of scope, and both globals outlive this test.
    XUIManger::m_pGuildWnd = nullptr;
    g_byLoadPerc = 0;
}

TEST_F(GameScene, DebugHandlersStepTheirSettings) {
    PrepareData();
    HelloWorld* pLayer = AddGameLayer();
    ASSERT_NE(pLayer, nullptr);
    XJoystick::m_bDrawLine = 0;
    XSingleton<XWeather>::InstancePtr()->SetType(3);
    // The rows build on each other, so their order matters. Debug steps through 0 to 3 and starts
    // over, the shader type through 0 to 2, the line flag flips between 0 and 255, and the
    // weather, set to 3 above, goes to 0 on the first call.
    struct Row {
        uint8_t byDebug, byShader, byDrawLine, byWeather;
    } const aRows[] = {{1, 1, 255, 0}, {2, 2, 0, 1}, {3, 0, 255, 2}, {0, 1, 0, 3}, {1, 2, 255, 0}};
    // The layer's set-up leaves 255 here. Clearing it first proves that the handlers set it.
    XScrSprite::m_bySimpleMode = 0;
    for (const Row& row : aRows) {
        pLayer->menuDebugCallback(nullptr);
        pLayer->menuEffectCallback(nullptr);
        pLayer->menuCameraCallback(nullptr);
        pLayer->menuWeatherCallback(nullptr);
        pLayer->menuCloseCallback(nullptr);
        EXPECT_EQ(uint8_t(XDirector::m_byShowDebug), row.byDebug);
        EXPECT_EQ(XScrSprite::m_byShaderType, row.byShader);
        EXPECT_EQ(XScrSprite::m_bySimpleMode, 255);
        EXPECT_EQ(XJoystick::m_bDrawLine, row.byDrawLine);
        EXPECT_EQ(XSingleton<XWeather>::InstancePtr()->m_byType, row.byWeather);
    }
    XDirector::ShowDebug(0);
    XJoystick::m_bDrawLine = 0;
}

TEST_F(GameScene, TouchesGoToTheStates) {
    PrepareData();
    HelloWorld* pLayer = AddGameLayer();
    ASSERT_NE(pLayer, nullptr);
    // The counters are static and carry over from earlier use, so only their growth is compared.
    // The slots are began, moved and ended; two moves against one of the others would expose a
    // mix-up.
    const uint32_t aBefore[3] = {XGameStateManger::m_dwTouches[0], XGameStateManger::m_dwTouches[1],
                                 XGameStateManger::m_dwTouches[2]};
    eng::Touch oTouch;
    EXPECT_FALSE(pLayer->ccTouchBegan(&oTouch, nullptr)) << "no state claims it yet";
    // The handlers are called directly, not through a dispatcher, so the moves and the end arrive
    // although the touch was not claimed.
    pLayer->ccTouchMoved(&oTouch, nullptr);
    pLayer->ccTouchMoved(&oTouch, nullptr);
    pLayer->ccTouchEnded(&oTouch, nullptr);
    EXPECT_EQ(XGameStateManger::m_dwTouches[0] - aBefore[0], 1u);
    EXPECT_EQ(XGameStateManger::m_dwTouches[1] - aBefore[1], 2u);
    EXPECT_EQ(XGameStateManger::m_dwTouches[2] - aBefore[2], 1u);
}

TEST_F(GameScene, TickRunsTheStatesThenTheNetworkAndDrawsTheStatesFirst) {
    PrepareData();
    ASSERT_NE(AddGameLayer(), nullptr);
    Tick();
    // A smaller stamp means an earlier run, so the states ran before the network.
    EXPECT_LT(XGameStateManger::m_dwFrameStamp, XSingleton<XNetWork>::InstancePtr()->GetRunStamp());
    const uint32_t dwDrawn = XGameStateManger::m_dwDrawStamp;
    Frame();
    EXPECT_GT(XGameStateManger::m_dwDrawStamp, dwDrawn) << "every drawn frame draws the states";
}

}  // namespace

namespace {

// A number shown by the percent label as "%d%%"; -1 for another text.
int ShownPercent(const std::string& text) {
    int nValue = -1;
    char szRest[4] = {};
    // Two conversions are needed, a number and the text after it. "57%" gives 57; "57" has no
    // second part and the start text "0%%" leaves two signs, so both give -1.
    if (std::sscanf(text.c_str(), "%d%3s", &nValue, szRest) != 2 || std::strcmp(szRest, "%") != 0) return -1;
    return nValue;
}

TEST_F(GameScene, RebuildRunsAfterTheNextDrawAndShowsItsOverlayToTheEnd) {
    PrepareData();
    HelloWorld* pLayer = AddGameLayer();
    ASSERT_NE(pLayer, nullptr);
    ASSERT_NE(Show(XSprite::create(m_szPicture.c_str(), false)), nullptr);
    // White makes the dimming measurable: black at alpha 0.75 leaves a quarter of 255, about 64.
    m_stClear = eng::Color4B(255, 255, 255, 255);
    Tick();
    const eng::Color4B stClear = Pixel(100, 50);
    EXPECT_EQ(stClear.r, 255);
    XWeather* pWeather = XSingleton<XWeather>::InstancePtr();
    // A type and a lightning value are set before the context is lost, so that the rebuild has
    // something to keep.
    pWeather->SetType(3);
    pWeather->Lightning(5);
    const uint32_t dwBuiltBefore = pWeather->m_dwBuiltReloading;
    XFontManager* pFonts = XSingleton<XFontManager>::InstancePtr();
    ASSERT_NE(pFonts->GetGlyph(0x4E2D), nullptr) << "a page for the refill";
    pFonts->EndDrawing();
    const uint32_t dwFontReloads = pFonts->m_dwReloads;

    // The rebuild takes two steps: a drawn frame turns the request into the armed state, and a
    // later tick does the work and returns to idle. Checking between the two catches a rebuild
    // that runs too early.
    ASSERT_TRUE(eng::GLContext::getInstance()->recreateContext());
    g_byReload = HelloWorld::RELOAD_REQUESTED;  // as a renderer init on the new context does
    Frame();
    EXPECT_EQ(g_byReload, HelloWorld::RELOAD_ARMED) << "the draw arms it";
    EXPECT_EQ(pLayer->GetReloadBase(), 0u) << "the tick of the request does not rebuild";

    Tick();
    EXPECT_EQ(g_byReload, HelloWorld::RELOAD_IDLE);
    EXPECT_EQ(pFonts->m_dwReloads, dwFontReloads + 1);
    EXPECT_EQ(pFonts->m_wReloadIndex, 0) << "the refill starts; its first step is the next tick's";
    EXPECT_EQ(pWeather->m_byType, 3);
    EXPECT_EQ(pWeather->m_wLightning, 5);
    EXPECT_EQ(pWeather->m_dwBuiltReloading, dwBuiltBefore + 2) << "the lightning and the type, in place";
    EXPECT_EQ(pWeather->m_byReloading, 0);
    ASSERT_NE(pLayer->GetReloadBase(), 0u) << "a texture is to be refilled";
    ASSERT_NE(pLayer->GetPercentLabel(), nullptr);
    ASSERT_NE(pLayer->GetLoadingLabel(), nullptr);
    EXPECT_EQ(pLayer->GetPercentLabel()->getString(), "0%%");
    EXPECT_EQ(pLayer->GetLoadingLabel()->getString(), "loading...");
    EXPECT_EQ(pLayer->GetPercentLabel()->getColor(), eng::Color3B(0, 255, 0));
    // 300 is half the design height, so the text sits 48 below the middle.
    EXPECT_EQ(pLayer->GetLoadingLabel()->getPosition().y, 300 - 48);

    Frame();
    const eng::Color4B stDimmed = Pixel(100, 50);
    EXPECT_NEAR(stDimmed.r, 64, 2) << "black at alpha 0.75 over white";
    EXPECT_NEAR(stDimmed.g, 64, 2);

    std::vector<int> aShown;
    // The limit keeps a stuck refill from hanging the run; the assertion after the loop reports
    // it.
    for (int i = 0; i < 20000 && pLayer->GetReloadBase() != 0; ++i) {
        Tick();
        // Fetched anew after each tick, because the tick that ends the overlay also drops the
        // label.
        eng::LabelTTF* pLabel = pLayer->GetPercentLabel();
        if (pLabel && pLabel->getString() != "0%%") {
            const int nValue = ShownPercent(pLabel->getString());
            // Only changes are kept: 3, 3, 7 is stored as 3, 7. The check for rising values below
            // then fails on a step back but not on a repeat.
            if (aShown.empty() || aShown.back() != nValue) aShown.push_back(nValue);
        }
        // Frames on the manual clock take hardly any real time, so the loop pauses while the
        // loader still has textures outstanding.
        if (XResLoader::_dwReloaded < XResLoader::_dwReTotal) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(pLayer->GetReloadBase(), 0u) << "the overlay did not end";
    EXPECT_GE(pFonts->m_wReloadIndex, XFontTex::m_owUsed) << "the ticks refilled every page";
    ASSERT_GE(aShown.size(), 3u);
    for (size_t i = 0; i < aShown.size(); ++i) {
        EXPECT_GE(aShown[i], 1) << i;
        EXPECT_LE(aShown[i], 100) << i;
        if (i) {
            EXPECT_GT(aShown[i], aShown[i - 1]) << i;
        }
    }
    // The final tick removes the label, so the last text seen may be 99 while the layer's own
    // percentage is exactly 100.
    EXPECT_GE(aShown.back(), 99) << "the values approach 100";
    EXPECT_EQ(pLayer->GetReloadPercent(), 100.0f);
    EXPECT_EQ(pLayer->GetPercentLabel(), nullptr);
    EXPECT_EQ(pLayer->GetLoadingLabel(), nullptr);
    Frame();
    EXPECT_EQ(Pixel(100, 50).r, 255) << "the overlay is gone";
}

}  // namespace

namespace {

// One recorded output of the device's command for this process, every run.
class RecordedList final : public plat::ProcessList {
public:
    // Called from the monitor's thread, while the test reads the counts from its own; hence the
    // lock here and in close.
    bool open() override {
        std::lock_guard<std::mutex> guard(m_oLock);
        ++m_nOpens;
        return true;
    }
    size_t read(char* buffer, size_t cap) override {
        // The row carries this process's own id, by which the monitor can find it. Its 17%, 40236K
        // and 512340K are the CPU, physical and virtual figures expected below.
        const std::string szOut = "  PID PR CPU% S  #THR     VSS     RSS PCY UID      Name\n " +
                                  std::to_string(getpid()) + "  1  17% R    45 512340K  40236K  fg u0_a55   game\n";
        // A smaller buffer gets only the beginning of the text, and each call starts from the
        // beginning again.
        const size_t n = std::min(cap, szOut.size());
        std::memcpy(buffer, szOut.data(), n);
        return n;
    }
    void close() override {
        std::lock_guard<std::mutex> guard(m_oLock);
        ++m_nCloses;
    }
    std::mutex m_oLock;
    int m_nOpens = 0, m_nCloses = 0;
};

TEST_F(GameScene, MonitorFeedsTheCountersAndEndsWithTheLayer) {
    PrepareData();
    RecordedList oList;
    // Must be in place before the layer starts its monitor. It is a local and goes before the
    // fixture does, so the layer has to be removed inside the test, while the list still exists.
    plat::ScopedProcessList oScope(oList);
    HelloWorld* pLayer = AddGameLayer();
    ASSERT_NE(pLayer, nullptr);
    // The monitor samples on its own thread; the tick copies what it has.
    for (int i = 0; i < 20000 && uint8_t(XMemLog::m_byCPU) != 17; ++i) {
        Tick();
        // A real pause, since the monitor's thread does not follow the manual clock.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(uint8_t(XMemLog::m_byCPU), 17);
    EXPECT_EQ(uint32_t(XMemLog::m_dwMemPhy), 40236u);
    EXPECT_EQ(uint32_t(XMemLog::m_dwMemVtl), 512340u);

    pLayer->removeFromParentAndCleanup(true);  // its last reference: the layer goes now
    EXPECT_EQ(XGameStateManger::m_pHelloWorld, nullptr);
    std::lock_guard<std::mutex> guard(oList.m_oLock);
    EXPECT_GE(oList.m_nOpens, 1);
    // Equal counts show that no list was left open when the layer was removed.
    EXPECT_EQ(oList.m_nOpens, oList.m_nCloses) << "the monitor ended before the layer went";
}

}  // namespace
