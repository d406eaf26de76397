// The manager's statics called from a script, each reaching the manager's
// effect: the controls, the current map, the connection states, the reloads,
// the dungeon's start and the account id.
#include <cstring>
#include <functional>
#include <string>

#include "Game/XCityState.h"
#include "GameStateLuaStage.h"
#include "Role/XRole.h"
#include "XControl/XJSControl.h"
#include "XControl/XJSGesture.h"
#include "XControl/XJoystick.h"
#include "XMap/XMap.h"
#include "XNet/XOffLine.h"
#include "platform/JavaSide.h"

namespace {

using M = XGameStateManger;

// Gives the city state a map of its own, listens for two events from a script, and puts back the
// statics that the cases change, since these outlive a test.
class GameStateStatics : public xtest::GameStateLuaStage {
protected:
    GameStateStatics() {
        // Each handler appends its event id to the Lua list `got`, which Heard() later takes.
        run("got = {} for _, id in ipairs({11, 46}) do RegEvent(id, function() got[#got + 1] = id end) end");
        // Made with new because a reload destroys the town's map; a member of the fixture could
        // not be handed over like this.
        Town()->m_pMap = new XMap;
        // The script gets the same pointer under the name `town`, so a case can compare it with
        // what GetCurrMap returns.
        Give("town", Town()->m_pMap, "XMap");
    }
    ~GameStateStatics() override {
        // The map may already be gone after a reload, hence the check before it is released.
        if (Town()->m_pMap) Town()->m_pMap->release();
        Town()->m_pMap = nullptr;
        M::m_byState = 0;
        M::m_byHEARTBEAT_REQ = 0;
        M::m_dwNetCloseTick = 0;
        M::m_byNextFrameReLoadGame = 0;
        M::m_szACID[0] = '\0';
        g_byOffLine = 0;
        XJoystick::m_opCtrlRole = nullptr;
        XJoystick::m_byJump = 0;
        // Both controls, 0 and 1, are shown and enabled again, because the cases hide and disable
        // them through shared instances.
        for (uint8_t which : {0, 1}) {
            M::SetShowJoystick(which, true);
            M::SetJoyStickStates(which, true);
        }
        plat::desktopJavaSide().reset();
    }
    static XCityState* Town() { return static_cast<XCityState*>(M::GetGameState(M::GS_CITY)); }
    // The events heard since the last look, as "11 46".
    std::string Heard() {
        std::string heard;
        for (const std::string& id : TakeList("got")) heard += (heard.empty() ? "" : " ") + id;
        return heard;
    }

    XRole m_oRole;
};

// The cases run in order on one fixture, and the order matters. Several rows first undo what the
// row before them changed, and the touch and current-map rows must come before the edition 100
// reload, which destroys the town's map.
TEST_F(GameStateStatics, EachCallReachesTheManagersEffect) {
    XJSControl* stick = XJSControl::Instance();
    XJSGesture* pad = XJSGesture::Instance();
    // Remembered here and put back at the end of the test, as the fixture does not restore this
    // static.
    const uint8_t byIZStart = XRole::m_obyIZStart;
    const auto Flags = [](uint8_t a, uint8_t b) { return std::to_string(a) + " " + std::to_string(b); };
    // Shows the offline value, the heartbeat flag and the events heard in one string: "255 0 [11]"
    // means offline 255, no heartbeat request and event 11.
    const auto Connection = [this] {
        return std::to_string(g_byOffLine) + " " + std::to_string(M::m_byHEARTBEAT_REQ) + " [" + Heard() + "]";
    };
    // A row holds the chunk, an optional preparation, a function that reads the effect as text,
    // and the expected text. The flag pairs name the stick first and the gesture pad second, so "0
    // 1" means only the stick was switched off. The touch value 263 arrives as 263 - 256 = 7.
    const struct {
        const char* szChunk;
        std::function<void()> fnBefore;
        std::function<std::string()> fnEffect;
        const char* szEffect;
    } aCases[] = {
        {"XGameStateManger:OnJump()", [this] { XJoystick::m_opCtrlRole = &m_oRole; },
         [] { return std::to_string(XJoystick::m_byJump); }, "2"},
        {"XGameStateManger:SetShowJoystick(0, false)", nullptr,
         [&] { return Flags(stick->m_byShow, pad->m_byShow); }, "0 1"},
        {"XGameStateManger:SetShowJoystick(1, false)", [] { M::SetShowJoystick(0, true); },
         [&] { return Flags(stick->m_byShow, pad->m_byShow); }, "1 0"},
        {"XGameStateManger:SetJoyStickStates(0, false)", nullptr,
         [&] { return Flags(stick->m_byEnable, pad->m_byEnable); }, "0 1"},
        {"XGameStateManger:SetJoyStickStates(2, false)", [] { M::SetJoyStickStates(0, true); },
         [&] { return Flags(stick->m_byEnable, pad->m_byEnable); }, "1 0"},
        {"XGameStateManger:SetCityTouch(263)", nullptr, [] { return std::to_string(Town()->m_pMap->m_byTouchEnable); },
         "7"},
        {"map = XGameStateManger:GetCurrMap()", [] { M::m_byState = M::GS_CITY; }, [this] { return eval("map == town"); },
         "true"},
        {"map = XGameStateManger:GetCurrMap()", [] { M::m_byState = M::GS_LOGIN; }, [this] { return eval("map"); },
         "nil"},
        {"XGameStateManger:NetClose()", [] { M::m_byHEARTBEAT_REQ = 255; }, Connection, "238 255 []"},
        {"XGameStateManger:OnNetReLoadSucc()", [] { g_byOffLine = 254; }, Connection, "0 255 []"},
        {"XGameStateManger:OnNetReLoadFaild()", [] { g_byOffLine = 254; }, Connection, "255 0 [11]"},
        // A reload at once in edition 100 (the town's map goes with it), by
        // the next tick in edition 4.
        {"XGameStateManger:OnReLoadGame()", [] { g_wChannelNum = EDITION_100; }, Connection, "255 0 [46]"},
        {"XGameStateManger:OnReLoadGame()", [] { g_wChannelNum = EDITION_TH; },
         [] { return std::to_string(M::m_byNextFrameReLoadGame); }, "255"},
        {"XGameStateManger:SetIZStart()", [] { XRole::m_obyIZStart = 0; },
         [] { return std::to_string(XRole::m_obyIZStart); }, "255"},
        {"id = XGameStateManger:GetPalluID()", [] { std::strcpy(M::m_szACID, "acc-9"); }, [this] { return eval("id"); },
         "acc-9"},
    };
    for (const auto& c : aCases) {
        // Both connection values start at 0 in every round, before the row's own preparation can
        // override them. The 255 expected after OnNetReLoadSucc is therefore set by that call and
        // not left over from NetClose.
        g_byOffLine = 0;
        M::m_byHEARTBEAT_REQ = 0;
        if (c.fnBefore) c.fnBefore();
        run(c.szChunk);
        EXPECT_EQ(c.fnEffect(), c.szEffect) << c.szChunk;
    }
    XRole::m_obyIZStart = byIZStart;
}

// The reload's flag has no meaning: with it, without it and either way the
// game goes back to the login screen's state alike.
TEST_F(GameStateStatics, OnResetLoadInfoReloadsAlikeWhateverItsFlag) {
    // The empty string makes a call without any argument, as opposed to an explicit nil.
    for (const char* szArgs : {"", "false", "true", "nil"}) {
        // Apart from the state number, each field starts at the opposite of the value expected
        // after the call, so a reload that skipped one of them would fail.
        M::m_byState = M::GS_CITY;
        M::m_byHEARTBEAT_REQ = 255;
        M::m_byLoginFlag = 255;
        M::m_bySDKSurface = 0;
        g_byOffLine = 0;
        run(std::string("XGameStateManger:OnResetLoadInfo(") + szArgs + ")");
        // Heard() also takes the events off the list, so every round must produce its own single
        // 46.
        EXPECT_EQ(Heard(), "46") << szArgs;
        EXPECT_EQ(g_byOffLine, 255) << szArgs;
        EXPECT_EQ(M::m_byHEARTBEAT_REQ, 0) << szArgs;
        EXPECT_EQ(M::m_byLoginFlag, 0) << szArgs;
        EXPECT_EQ(M::m_bySDKSurface, 255) << szArgs;
        EXPECT_EQ(M::m_byState, M::GS_CITY) << szArgs << ": the state stays";
        EXPECT_EQ(Town()->m_pMap, nullptr) << szArgs << ": the town's map went with the reload";
        // The map made in the last round is released by the fixture's destructor.
        Town()->m_pMap = new XMap;  // the next round's; the reload's own destroys it
    }
}

}  // namespace
