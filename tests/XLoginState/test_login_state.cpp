// The login state through director frames on the manual clock, its ticks and
// its draws apart: the start-up counter and its percentage, the start script
// retried until it loads, the publisher's login and its event, and the two
// screen layouts read back as pixels.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Game/GameScriptManger.h"
#include "Game/XGameStateManger.h"
#include "Game/XLoginState.h"
#include "SDK/XSdkManager.h"
#include "XBase/XScreenGlobals.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTableFile.h"
#include "XNet/XProtocol.h"
#include "XRender/XScale9Sprite.h"
#include "XSprite/SpriteStage.h"
#include "XUI/XFont/XRenderString.h"
#include "XUI/Control/XLabel.h"
#include "XUI/Control/XProssBar.h"
#include "XUI/Control/XScreen.h"
#include "XUI/XUIManger.h"
#include "XUI/XWindowType.h"
#include "engine/script/LuaEngine.h"
#include "engine/text/LabelTTF.h"
#include "platform/JavaSide.h"
#include "platform/Storage.h"
#include "support/WindowTracker.h"
#include "xtable/XTableWriter.h"

namespace {

// The start script: it counts the login events and fails to load until the
// test sets READY.
const char kStartScript[] =
    "RegEvent(36, function(acid, token) LOGINS = (LOGINS or 0) + 1 LOGIN_ACID = acid LOGIN_TOKEN = token end)\n"
    "GameScript = { OnLoad = function() if not READY then error('not ready') end return 1 end }\n";

// The pictures of the screen, one colour each (the same in every test: the
// loader keeps a name's picture for the process).
struct Piece {
    const char* szName;
    const char* szPicture;
};
const Piece kPieces[] = {
    {"Core/bg.png", "size 500 300\nblock 0 0 500 300 0 0 200\n"},
    {"Core/bar.png", "size 60 12\nblock 0 0 60 12 200 0 0\n"},
    {"Core/progress_bg.png", "size 124 66\nblock 0 0 124 66 0 200 0\n"},
    {"Core/nm.png", "size 100 50\nblock 0 0 100 50 200 200 0\n"},
    {"Core/hm.png", "size 100 50\nblock 0 0 100 50 200 0 200\n"},
    {"Core/loadlabel.png", "size 190 30\nblock 0 0 190 30 0 200 200\n"},
};

// Draws the state where the node stands in the scene.
class StateNode : public eng::Node {
public:
    explicit StateNode(XGameSateBase& state) : m_oState(state) {}
    void draw() override { m_oState.OnDraw(); }

private:
    XGameSateBase& m_oState;
};

// A 1000 x 600 design shown on 200 x 120 pixels: one pixel is 5 design units.
class LoginState : public xtest::SpriteStage {
protected:
    LoginState() : SpriteStage(200, 120, eng::Size(1000, 600)) {
        SCR_W = 1000;
        SCR_H = 600;
        SCR_SCALE = 0.2f;  // the clips' pixels
        g_wChannelNum = 0;
        XEventManger::Clear();
        eng::LuaEngine::purgeInstance();
        GameScriptManger* pHost = XSingleton<GameScriptManger>::InstancePtr();
        pHost->m_pLuaState = nullptr;  // the state of an earlier test went with its engine
        pHost->m_byLoaded = 0;
        Protocol().store(XProtocol::LOAD_NONE);
        XGameStateManger::m_bySDKLogin = 0;
        XGameStateManger::m_byLoginFlag = 0;
        XGameStateManger::m_bySDKSurface = 255;
        plat::desktopJavaSide().reset();
    }

    ~LoginState() override {
        m_oState.OnRealse();
        XTableFile::ClearAllTable();
        XEventManger::Clear();
        eng::LuaEngine::purgeInstance();
        XSingleton<GameScriptManger>::InstancePtr()->m_pLuaState = nullptr;
        Protocol().store(XProtocol::LOAD_NONE);
        XGameStateManger::m_bySDKLogin = 0;
        XGameStateManger::m_byLoginFlag = 0;
        SCR_W = m_wOldW;
        SCR_H = m_wOldH;
        SCR_SCALE = m_fOldScale;
        g_wChannelNum = m_wOldChannel;
    }

    static std::atomic<uint8_t>& Protocol() { return XSingleton<XProtocol>::InstancePtr()->m_byLoadState; }

    // The pictures and the start script in the pack, the state entered and shown.
    void Enter(uint16_t wEdition) {
        g_wChannelNum = wEdition;
        for (const Piece& piece : kPieces) {
            std::string szPng, szError;
            ASSERT_TRUE(ximage::encodePng(xtest::Picture(piece.szPicture), szPng, szError)) << szError;
            AddEntry(piece.szName, szPng);
        }
        AddEntry("Script/GameInit.lua", kStartScript);
        StartPacks();
        xtest::LogCapture quiet;  // the tables this stage leaves out
        EXPECT_EQ(m_oState.OnInit(), 1);
        auto* pNode = new StateNode(m_oState);
        Show(pNode);
        pNode->release();
    }

    // n logic ticks, no drawing.
    void Ticks(int n) {
        xtest::LogCapture quiet;  // the start script's failures
        for (int i = 0; i < n; ++i) m_oState.OnFrame();
    }

    std::string Percent() const { return m_oState.m_pPercent ? m_oState.m_pPercent->getString() : "(none)"; }

    static std::string ShownPercent(int nCounter) { return std::to_string(nCounter > 100 ? 100 : nCounter) + "%"; }

    static lua_State* Lua() { return eng::LuaEngine::getInstance()->getLuaState(); }
    static void SetGlobal(const char* name, int value) {
        lua_pushinteger(Lua(), value);
        lua_setglobal(Lua(), name);
    }
    static std::string Global(const char* name) {
        lua_getglobal(Lua(), name);
        const char* sz = lua_tostring(Lua(), -1);
        std::string szValue = sz ? sz : "(nil)";
        lua_pop(Lua(), 1);
        return szValue;
    }

    static int SdkStarts() {
        int n = 0;
        for (const std::string& call : plat::desktopJavaSide().bridgeCalls()) n += call.rfind("startSDK", 0) == 0;
        return n;
    }

    XLoginState m_oState;

private:
    uint16_t m_wOldW = SCR_W, m_wOldH = SCR_H, m_wOldChannel = g_wChannelNum;
    float m_fOldScale = SCR_SCALE;
};

TEST_F(LoginState, CounterClimbsHoldsAndNeverWrapsWhileTheStartScriptFails) {
    Enter(0);
    for (int i = 1; i <= 120; ++i) {
        Ticks(1);
        ASSERT_EQ(m_oState.m_byCounter, i < 90 ? i : 90) << "tick " << i;
    }
    Frame();
    EXPECT_EQ(Percent(), "90%");
    EXPECT_EQ(m_oState.m_byStep, XLoginState::STEP_PROTOCOL);

    // Ready: 95, and the first try of the start script fails at once.
    Protocol().store(XProtocol::LOAD_DONE);
    Ticks(1);
    EXPECT_EQ(m_oState.m_byStep, XLoginState::STEP_SCRIPT);
    EXPECT_EQ(m_oState.m_byCounter, 96);
    Ticks(1);
    EXPECT_EQ(m_oState.m_byCounter, 97);

    // Four ticks a frame: every failed load adds one, the label shows 100 %
    // from 101 on, and the counter never reaches the start script's mark.
    int nExpected = 97;
    for (int nFrame = 0; nFrame < 70; ++nFrame) {
        Ticks(4);
        nExpected = std::min(nExpected + 4, 253);
        ASSERT_EQ(m_oState.m_byCounter, nExpected) << "frame " << nFrame;
        Frame();
        ASSERT_EQ(Percent(), ShownPercent(nExpected)) << "frame " << nFrame;
        ASSERT_EQ(m_oState.m_byStep, XLoginState::STEP_SCRIPT) << "frame " << nFrame;
    }
    EXPECT_EQ(Percent(), "100%");

    XGameStateManger::m_pHelloWorld = m_pLayer;
    SetGlobal("READY", 1);
    Ticks(1);
    XGameStateManger::m_pHelloWorld = nullptr;
    EXPECT_EQ(m_oState.m_byStep, XLoginState::STEP_DONE);
    EXPECT_EQ(m_oState.m_byCounter, XLoginState::COUNTER_DONE);
    EXPECT_TRUE(m_pLayer->isKeypadEnabled()) << "the back and menu keys are on";
    Ticks(8);
    EXPECT_EQ(m_oState.m_byCounter, XLoginState::COUNTER_DONE) << "the mark stays";
}

// A protocol description in the pack.
const char kProtocol[] =
    "<?xml version=\"1.0\"?>\n<protocol><defines></defines>"
    "<types><type name=\"Ping\"><item name=\"a\" type=\"byte\"/></type></types>"
    "<messages><message id=\"7\" type=\"Ping\" name=\"MSG_LOGINPING\"/></messages></protocol>\n";

// The protocol loader on its thread, from a description in the pack: the
// counter holds at 90 until the loader is done; a loaded description moves
// the state on to the start script (its globals there for the script), a
// failed load (a description that is not there: it keeps nothing, so the
// same loader can load again) leaves it waiting.
TEST_F(LoginState, TheProtocolLoadersEndStartsTheStartScript) {
    AddEntry("Script/LoginProto/Good.xml", kProtocol);
    Enter(0);
    SetGlobal("READY", 1);  // the Lua state is made here, before the loader's thread uses it
    XProtocol* pProto = XSingleton<XProtocol>::InstancePtr();
    const struct {
        const char* szPath;
        uint8_t byLoad;
        uint8_t byStep;
        uint8_t byCounter;
        const char* szGlobal;
    } aCases[] = {{"Script/LoginProto/Missing.xml", XProtocol::LOAD_FAILED, XLoginState::STEP_PROTOCOL, 90, "(nil)"},
                  {"Script/LoginProto/Good.xml", XProtocol::LOAD_DONE, XLoginState::STEP_DONE,
                   XLoginState::COUNTER_DONE, "7"}};
    for (const auto& c : aCases) {
        Ticks(100);
        ASSERT_EQ(m_oState.m_byStep, XLoginState::STEP_PROTOCOL) << c.szPath;
        EXPECT_EQ(m_oState.m_byCounter, 90) << c.szPath;
        xtest::LogCapture quiet;  // the refusal's lines
        pProto->Initialize(c.szPath);
        while (pProto->m_byLoadState.load(std::memory_order_acquire) < XProtocol::LOAD_FAILED ||
               !pProto->m_stThread.GetFinished())
            std::this_thread::yield();
        EXPECT_EQ(pProto->m_byLoadState.load(), c.byLoad) << c.szPath;
        Ticks(1);
        EXPECT_EQ(m_oState.m_byStep, c.byStep) << c.szPath;
        EXPECT_EQ(m_oState.m_byCounter, c.byCounter) << c.szPath;
        EXPECT_EQ(Global("MSG_LOGINPING"), c.szGlobal) << c.szPath;
    }
    pProto->Release();
}

TEST_F(LoginState, ALoginFromAnotherThreadRaisesItsEventOnceOnTheNextDrawnFrame) {
    Enter(0);
    Protocol().store(XProtocol::LOAD_DONE);
    SetGlobal("READY", 1);
    Ticks(1);
    ASSERT_EQ(m_oState.m_byStep, XLoginState::STEP_DONE);
    Frame();
    EXPECT_EQ(SdkStarts(), 1);
    EXPECT_EQ(Global("LOGINS"), "(nil)");

    const std::string szToken(300, 't');
    std::thread([&szToken] { XSdkManager::OnLoginSuc("acc-7", (szToken + "!").c_str()); }).join();
    Ticks(3);
    EXPECT_EQ(Global("LOGINS"), "(nil)") << "raised by a drawn frame, not a tick";
    Frame();
    EXPECT_EQ(Global("LOGINS"), "1");
    EXPECT_EQ(Global("LOGIN_ACID"), "acc-7");
    EXPECT_EQ(Global("LOGIN_TOKEN"), std::string(128, 't'));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Global("LOGINS"), "1");
    EXPECT_EQ(SdkStarts(), 1) << "started once per entry";

    // A reload's reset lets the next login through, and starts the login again.
    XGameStateManger::m_byLoginFlag = 0;
    XGameStateManger::m_bySDKSurface = 255;
    XGameStateManger::m_bySDKLogin = 0;
    Frame();
    EXPECT_EQ(Global("LOGINS"), "1") << "no login yet";
    std::thread([] { XSdkManager::OnLoginSuc("acc-8", "short"); }).join();
    Frame();
    EXPECT_EQ(Global("LOGINS"), "2");
    EXPECT_EQ(Global("LOGIN_TOKEN"), "short");
    EXPECT_EQ(SdkStarts(), 2);
}

TEST_F(LoginState, EditionsTwoAndFourNeverStartThePublishersLogin) {
    const struct {
        uint16_t wEdition;
        int nStarts;
    } aCases[] = {{0, 1}, {2, 0}, {4, 0}, {5, 1}, {100, 1}};
    Enter(0);
    m_oState.m_byStep = XLoginState::STEP_DONE;
    for (const auto& c : aCases) {
        g_wChannelNum = c.wEdition;
        plat::desktopJavaSide().reset();
        XGameStateManger::m_bySDKSurface = 255;
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(SdkStarts(), c.nStarts) << "edition " << c.wEdition;
    }
}

// A pixel of the frame and the colour it must have.
struct Probe {
    int x, y;  // frame pixels from the lower left
    uint8_t r, g, b;
};

void ExpectPixels(const eng::Color4B& got, const Probe& p, const std::string& what) {
    EXPECT_EQ(int(got.r), p.r) << what << " at " << p.x << "," << p.y;
    EXPECT_EQ(int(got.g), p.g) << what << " at " << p.x << "," << p.y;
    EXPECT_EQ(int(got.b), p.b) << what << " at " << p.x << "," << p.y;
}

TEST_F(LoginState, BothLayoutsDrawTheBarAtTheCounter) {
    const struct {
        uint16_t wEdition;
        uint8_t byCounter;
        Probe stProbe;
        const char* szWhat;
    } aCases[] = {
        // The background scales by 2: the bar's area is (284, 142) to (764, 190).
        {0, 50, {70, 33, 200, 0, 0}, "bar"},
        {0, 50, {120, 33, 0, 0, 200}, "background past half the bar"},
        {0, 90, {120, 33, 200, 0, 0}, "bar"},
        {0, 90, {160, 33, 0, 0, 200}, "background past the bar"},
        {0, 180, {150, 33, 200, 0, 0}, "the full bar"},
        // Edition 100: the bar window from (56, 24), 892 x 16, over the framed background.
        {100, 50, {80, 6, 200, 0, 0}, "bar window"},
        {100, 50, {150, 6, 0, 200, 0}, "bar background past half the bar"},
        {100, 96, {170, 6, 200, 0, 0}, "bar window"},
        {100, 50, {10, 19, 200, 200, 0}, "left ornament"},
        {100, 50, {125, 19, 200, 0, 200}, "right ornament"},
        {100, 50, {90, 23, 0, 200, 200}, "load label"},
        {100, 50, {150, 60, 0, 0, 200}, "background"},
    };
    Enter(aCases[0].wEdition);
    for (const auto& c : aCases) {
        if (c.wEdition != g_wChannelNum) {
            m_oState.OnRealse();
            g_wChannelNum = c.wEdition;
            m_oState.InitRes();
        }
        m_oState.m_byCounter = c.byCounter;
        Frame();
        ExpectPixels(Pixel(c.stProbe.x, c.stProbe.y), c.stProbe,
                     std::string(c.szWhat) + " of edition " + std::to_string(c.wEdition) + " at " +
                         std::to_string(c.byCounter));
        EXPECT_EQ(Percent(), ShownPercent(c.byCounter));
    }
}

// The laid-out text of a render string, as bytes (its code units are ASCII here).
std::string TextOf(const XRenderString* pString) {
    std::string szText;
    for (uint16_t i = 0; pString && pString->m_pText && i < pString->m_wLength; ++i)
        szText += char(pString->m_pText[i]);
    return szText;
}

TEST_F(LoginState, VersionTextsAndFontsByEdition) {
    plat::desktopJavaSide().setTextAnswer("getVersion", "1.2.3");
    const uint32_t dwOldRes = g_dwResVersion;
    g_dwResVersion = 102030004;  // 1 * 100,000,000 + 203 * 10,000 + 4
    const struct {
        uint16_t wEdition;
        bool bVersions;
        const char* szFont;
    } aCases[] = {{100, false, "FZY4JW--GB1-0.ttf"}, {0, true, "FZY4JW--GB1-0.ttf"}, {2, true, "Tahoma.ttf"},
                  {3, true, "FZY4JW--GB1-0.ttf"}, {4, true, "Tahoma.ttf"}, {5, true, "Tahoma.ttf"}};
    for (const auto& c : aCases) {
        XLoginState oState;
        g_wChannelNum = c.wEdition;
        xtest::LogCapture quiet;  // no pictures in this test
        oState.InitRes();
        EXPECT_EQ(oState.m_pVersion != nullptr, c.bVersions) << "edition " << c.wEdition;
        EXPECT_EQ(oState.m_pResVersion != nullptr, c.bVersions) << "edition " << c.wEdition;
        if (c.bVersions && !XEditionIsThai()) {
            EXPECT_EQ(TextOf(oState.m_pVersion), "App Version 1.2.3");
            EXPECT_EQ(TextOf(oState.m_pResVersion), "Resources Version 1.203.4");
        }
        ASSERT_NE(oState.m_pPercent, nullptr);
        EXPECT_EQ(oState.m_pPercent->getFontName(), c.szFont) << "edition " << c.wEdition;
        EXPECT_EQ(oState.m_pPercent->getString(), "0%");
    }
    g_dwResVersion = dwOldRes;
}

// Without a version from the Java side the application version comes from
// row 200 of the configuration table, three numbers; without that row
// neither version text is made.
TEST_F(LoginState, WithoutAJavaVersionTheConfigRowGivesIt) {
    XSdkManager::m_stVersion[0] = '\0';
    plat::desktopJavaSide().reset();  // no answer to getVersion
    const uint32_t dwOldRes = g_dwResVersion;
    g_dwResVersion = 300040005;
    std::string szTable, szError;
    ASSERT_TRUE(xtable::writeTable("DTD\tDWORD\tDWORD\tDWORD\nNAM\ta\tb\tc\n"
                                   "RAN\t[0,999]\t[0,999]\t[0,999]\n200\t4\t17\t302\n",
                                   {}, szTable, szError))
        << szError;
    const struct {
        bool bRow;
        uint16_t wEdition;
        const char* szVersion;
        const char* szResVersion;
    } aCases[] = {{true, 0, "App Version 4.17.302", "Resources Version 3.4.5"},
                  {true, EDITION_KO, "App Version 4.17.302", "Resources Version 3.4.5"},
                  {true, EDITION_100, "", ""},
                  {false, 0, "", ""}};
    for (const auto& c : aCases) {
        XTableFile::stConfig.Clear();
        if (c.bRow) {
            ASSERT_EQ(XTableFile::stConfig.LoadTableFromMemory(szTable.data(), szTable.size()), 1);
        }
        g_wChannelNum = c.wEdition;
        XLoginState oState;
        xtest::LogCapture quiet;  // no pictures in this test
        oState.InitRes();
        EXPECT_EQ(TextOf(oState.m_pVersion), c.szVersion) << "edition " << c.wEdition << " row " << c.bRow;
        EXPECT_EQ(TextOf(oState.m_pResVersion), c.szResVersion) << "edition " << c.wEdition << " row " << c.bRow;
    }
    XTableFile::stConfig.Clear();
    g_dwResVersion = dwOldRes;
}

TEST_F(LoginState, TheTipAndThePercentageArePlacedByLayout) {
    const std::string szOldRoot = plat::packageRoot();
    plat::setPackageRoot(XC_BINARY_DIR "/tests/XTableFile/fixtures/app");
    ASSERT_EQ(XTableFile::InitLangTable(), 1);
    plat::setPackageRoot(szOldRoot);
    Enter(0);
    const struct {
        uint16_t wEdition;
        float fTipY, fPercentY;
    } aCases[] = {{0, 80.0f, 148.0f}, {100, 68.0f, 40.0f}};  // other editions: times the background's scale, 2
    for (const auto& c : aCases) {
        g_wChannelNum = c.wEdition;
        XLoginState oState;
        xtest::LogCapture quiet;  // the pictures edition 100 adds
        oState.InitRes();
        ASSERT_NE(oState.m_pTip, nullptr) << "edition " << c.wEdition;
        EXPECT_EQ(oState.m_pTip->getString(), u8"表InitLang_21_0") << "edition " << c.wEdition;
        // The tip is row 21 of the start-up texts.
        EXPECT_EQ(oState.m_pTip->getPosition(), eng::Vec2(500.0f, c.fTipY)) << "edition " << c.wEdition;
        EXPECT_EQ(oState.m_pTip->getAnchorPoint(), eng::Vec2(0.5f, 0.0f)) << "edition " << c.wEdition;
        ASSERT_NE(oState.m_pPercent, nullptr);
        EXPECT_EQ(oState.m_pPercent->getPosition(), eng::Vec2(500.0f, c.fPercentY)) << "edition " << c.wEdition;
        EXPECT_EQ(oState.m_pPercent->getAnchorPoint(), eng::Vec2(0.5f, 0.0f)) << "edition " << c.wEdition;
        oState.OnRealse();
    }
}

TEST_F(LoginState, LeavingGivesEveryPieceBackAndKeepsTheVersions) {
    plat::desktopJavaSide().setTextAnswer("getVersion", "1.2.3");
    Enter(0);
    // Objects in use: a pool may grow by a block meanwhile.
    const auto InUse = [](auto* pool) { return pool->GetCapacity() - pool->GetFreeCount(); };
    const auto Free = [&InUse] {
        return std::vector<uint32_t>{uint32_t(InUse(XMemPool<XSprite>::GetMemPoolInst())),
                                     uint32_t(InUse(XMemPool<XScale9Sprite>::GetMemPoolInst())),
                                     uint32_t(InUse(XMemPool<XScreen>::GetMemPoolInst()))};
    };
    for (uint16_t wEdition : {uint16_t(100), uint16_t(0)}) {
        g_wChannelNum = wEdition;
        XLoginState oState;
        const std::vector<uint32_t> aBefore = Free();
        oState.InitRes();
        ASSERT_NE(oState.m_pBg, nullptr) << "edition " << wEdition;
        EXPECT_NE(Free(), aBefore) << "edition " << wEdition;
        oState.OnRealse();
        EXPECT_EQ(oState.m_pBg, nullptr);
        EXPECT_EQ(oState.m_pPercent, nullptr);
        EXPECT_EQ(oState.m_pBar, nullptr);
        EXPECT_EQ(oState.m_pBarWnd, nullptr);
        EXPECT_EQ(oState.m_pVersion != nullptr, wEdition != 100) << "the versions stay";
        for (XRenderString** ppString : {&oState.m_pVersion, &oState.m_pResVersion}) {
            if (*ppString) (*ppString)->Release();
            *ppString = nullptr;
        }
        EXPECT_EQ(Free(), aBefore) << "edition " << wEdition;
    }
}

}  // namespace

namespace {

// The shared loading window with its three children.
const char kLoadingLayout[] =
    "<layout>\n"
    "<ui type=\"XPanel\" name=\"loading\" isParent=\"true\" x=\"0\" y=\"0\" w=\"1000\" h=\"600\">\n"
    "<XLabel parent=\"loading\" x=\"10\" y=\"20\" w=\"100\" h=\"30\"/>\n"
    "<XProssBar parent=\"loading\" x=\"10\" y=\"60\" w=\"300\" h=\"20\"/>\n"
    "<XScreen parent=\"loading\" x=\"10\" y=\"90\" w=\"300\" h=\"20\"/>\n"
    "</ui>\n"
    "</layout>\n";

class LoginLoading : public LoginState {
protected:
    LoginLoading() { XWindowType::InitAllType(); }
    ~LoginLoading() override {
        ForgetLoading();
        m_oTracker.ReleaseAll();
        XUIManger::m_HashControl.Clear();
    }
    static void ForgetLoading() {
        g_pLoading = nullptr;
        g_pProgressbar = nullptr;
        g_pScreen = nullptr;
        g_pLabel = nullptr;
    }

    xtest::WindowTracker m_oTracker;
};

TEST_F(LoginLoading, TheStartScriptsRunFindsTheLoadingWindowsChildrenByEdition) {
    AddEntry("Layout/loading.xml", kLoadingLayout);
    Enter(0);
    ASSERT_TRUE(XUIManger::InitByXml("Layout/loading.xml"));
    XBaseWindow* pLoading = XUIManger::GetWindow("loading");
    ASSERT_NE(pLoading, nullptr);
    auto* pBar = static_cast<XProssBar*>(pLoading->GetChildByName("XProssBar"));
    auto* pScreen = static_cast<XScreen*>(pLoading->GetChildByName("XScreen"));
    auto* pLabel = static_cast<XLabel*>(pLoading->GetChildByName("XLabel"));
    ASSERT_TRUE(pBar && pScreen && pLabel);
    Protocol().store(XProtocol::LOAD_DONE);
    SetGlobal("READY", 1);

    const struct {
        uint16_t wEdition;
        XProssBar* pBar;
        XScreen* pScreen;
    } aCases[] = {{0, pBar, nullptr}, {100, nullptr, pScreen}, {5, pBar, nullptr}};
    for (const auto& c : aCases) {
        ForgetLoading();
        pBar->m_byEffectPosType = 0;
        g_wChannelNum = c.wEdition;
        XLoginState oState;
        xtest::LogCapture log;  // the images this stage leaves out
        oState.OnFrame();
        EXPECT_EQ(oState.m_byStep, XLoginState::STEP_DONE) << "edition " << c.wEdition;
        EXPECT_EQ(g_pLoading, pLoading) << "edition " << c.wEdition;
        EXPECT_EQ(g_pProgressbar, c.pBar) << "edition " << c.wEdition;
        EXPECT_EQ(g_pScreen, c.pScreen) << "edition " << c.wEdition;
        EXPECT_EQ(g_pLabel, pLabel) << "edition " << c.wEdition;
        EXPECT_EQ(pBar->m_byEffectPosType, c.pBar ? 2 : 0) << "edition " << c.wEdition;
        if (c.pBar) {
            EXPECT_EQ(pBar->m_wEffectID, 26066) << "edition " << c.wEdition;
            EXPECT_EQ(pBar->m_byLoopEffect, 255) << "edition " << c.wEdition;
        }
    }

    // Back in the login state after a reload: nothing is built again.
    pLoading->ShowWindow(true);
    XLoginState oState;
    oState.m_byCounter = XLoginState::COUNTER_DONE;
    oState.InitRes();
    EXPECT_FALSE(pLoading->IsShown()) << "a second entry only hides the loading window";
    EXPECT_EQ(oState.m_pBg, nullptr);
    EXPECT_EQ(oState.m_pPercent, nullptr);
    // The scripts' screen hides it too, at every drawn frame.
    pLoading->ShowWindow(true);
    oState.m_byStep = XLoginState::STEP_DONE;
    oState.OnDraw();
    EXPECT_FALSE(pLoading->IsShown());
}

}  // namespace
