/*
 * Checks which state object the manager calls, and in what order, on creation, change, touch,
 * drawing, tick and reload, and how the current map, jumps and the stick follow the state. Most
 * tests fill the slots with recording states, drive the manager and compare the shared call log.
 * Tests that need the real states' fields switch the recording off first. Many write the state
 * number directly, which starts them from a known state without logging a release or an init.
 */
#include <string>

#include "Game/XCityState.h"
#include "Game/XEventsIZState.h"
#include "Game/XGameStateManger.h"
#include "Game/XInstZoneState.h"
#include "ManagerStage.h"
#include "Role/XRoleCmd.h"
#include "XControl/XJSControl.h"
#include "XHelper/XTable/XEdition.h"
#include "XMap/XEventsIZMap.h"
#include "XMap/XIZMap.h"
#include "XRender/XSprite.h"

namespace {

using xtest::Strings;
using M = XGameStateManger;

class ManagerStates : public xtest::ManagerStage {
protected:
    void SetUp() override {
        ManagerStage::SetUp();
        // The swap saves what the slots hold at that moment, so Init has to run first: its states
        // are then the ones that come back when recording is switched off.
        M::Init();
        UseRecordingStates(true);
    }
};

// A controlled role that only writes its orders down: neither override calls the base class, so
// nothing moves. Type 5 with flag 8 is noted as 508.
class CmdRole : public XRole {
public:
    void SendCmd(const XRoleCmd& cmd) override { m_aCmds.push_back(cmd.type * 100 + cmd.flag); }
    void ForceWait() override { m_aCmds.push_back(-1); }
    std::vector<int> m_aCmds;  // type * 100 + flag, -1 for a forced wait
};

TEST_F(ManagerStates, CreateGivesTheStatesTheirStartValues) {
    UseRecordingStates(false);
    for (uint8_t n = 0; n < 5; ++n) EXPECT_NE(M::GetGameState(n), nullptr) << int(n);
    EXPECT_EQ(M::GetGameState(5), nullptr);
    auto* town = static_cast<XCityState*>(M::GetGameState(2));
    EXPECT_EQ(town->m_wMapID, 0xFFFF);
    EXPECT_EQ(town->m_pMap, nullptr);
    auto* zone = static_cast<XInstZoneState*>(M::GetGameState(3));
    EXPECT_EQ(zone->m_wIZID, 0xFFFF);
    EXPECT_EQ(zone->m_fSaveX, 600.0f);
    EXPECT_EQ(zone->m_fSaveY, 120.0f);
    EXPECT_EQ(zone->m_fSaveH, 100.0f);
    XGameSateBase* before = M::GetGameState(4);
    // Creating a filled slot again must keep the object, since pointers to it may be held
    // elsewhere; 9 is past the last slot and is ignored.
    M::Create(4);
    M::Create(9);
    EXPECT_EQ(M::GetGameState(4), before) << "made once";
}

// The old state's release, then the new state's set-up; numbers above 4 change nothing.
TEST_F(ManagerStates, ChangeStateReleasesTheOldThenInitsTheNew) {
    M::m_byState = 1;
    XUIManger::m_byTouchBegin = 255;
    M::ChangeState(3);
    EXPECT_EQ(Calls(), (Strings{"1 release", "3 init"}));
    EXPECT_EQ(M::m_byState, 3);
    EXPECT_EQ(M::m_byLastState, 1);
    EXPECT_EQ(XUIManger::m_byTouchBegin, 0);
    EXPECT_TRUE(m_log.contains("ChangeState byState is 3"));
    M::ChangeState(5);
    M::ChangeState(255);
    EXPECT_EQ(Calls(), Strings{});
    EXPECT_EQ(M::m_byState, 3);
    // Changing to the current state is no shortcut: it is released and set up again, and the last
    // state becomes 3 as well.
    M::ChangeState(3);
    EXPECT_EQ(Calls(), (Strings{"3 release", "3 init"}));
    EXPECT_EQ(M::m_byLastState, 3);
}

// A handler inside the state's tick, drawing or touch that changes the state:
// the state is released only once its own call has returned.
TEST_F(ManagerStates, ChangeStateFromInsideTheStateWaitsForItsCallToEnd) {
    struct Case {
        const char* name;
        std::function<void(xtest::RecordingState&)> hook;
        std::function<void()> call;
        Strings calls;
    };
    // In the last case two changes are asked for within one tick; the second replaces the first,
    // so state 1 is neither set up nor released.
    const Case cases[] = {
        {"tick", [](xtest::RecordingState& s) { s.m_fnFrame = [] { M::ChangeState(2); }; },
         [] { M::OnFrame(); }, {"0 frame", "0 release", "2 init"}},
        {"draw", [](xtest::RecordingState& s) { s.m_fnDraw = [] { M::ChangeState(2); }; },
         [] { M::OnDraw(); }, {"0 draw", "0 release", "2 init"}},
        {"touch", [](xtest::RecordingState& s) { s.m_fnTouch = [] { M::ChangeState(2); }; },
         [] { M::ccTouchBegan(nullptr, nullptr); }, {"0 began", "0 release", "2 init"}},
        {"twice", [](xtest::RecordingState& s) { s.m_fnFrame = [] { M::ChangeState(1); M::ChangeState(2); }; },
         [] { M::OnFrame(); }, {"0 frame", "0 release", "2 init"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        M::m_byState = 0;
        xtest::RecordingState& s = State(0);
        bool bReleasedInside = false;
        c.hook(s);
        // This is the manager call that sets the case off; the handler itself was installed by
        // c.hook above.
        auto hook = c.call;
        // Anything the state does after the handler sees itself still current.
        auto after = [&] { bReleasedInside = bReleasedInside || M::m_byState != 0; };
        // Each case sets one of the three handlers, and that one is wrapped: the copy taken in the
        // capture runs first, then the check. If ChangeState took effect at once, the check would
        // already read state 2 instead of 0 and set bReleasedInside.
        if (s.m_fnFrame) s.m_fnFrame = [inner = s.m_fnFrame, after] { inner(); after(); };
        if (s.m_fnDraw) s.m_fnDraw = [inner = s.m_fnDraw, after] { inner(); after(); };
        if (s.m_fnTouch) s.m_fnTouch = [inner = s.m_fnTouch, after] { inner(); after(); };
        hook();
        EXPECT_FALSE(bReleasedInside);
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(M::m_byState, 2);
        // The wrapper refers to bReleasedInside, which ends with this pass of the loop, so the
        // handlers are dropped before it does.
        s.m_fnFrame = s.m_fnDraw = s.m_fnTouch = nullptr;
    }
}

TEST_F(ManagerStates, TouchesAndDrawingGoToTheCurrentStateUpToFour) {
    M::m_byState = 4;
    State(4).m_bTakes = true;
    EXPECT_TRUE(M::ccTouchBegan(nullptr, nullptr));
    M::ccTouchMoved(nullptr, nullptr);
    M::ccTouchEnded(nullptr, nullptr);
    M::OnDraw();
    EXPECT_EQ(Calls(), (Strings{"4 began", "4 moved", "4 ended", "4 draw"}));
    // No slot belongs to 5, and ChangeState refuses it, so the number is written directly; every
    // entry point must then return without touching the slots.
    M::m_byState = 5;
    EXPECT_FALSE(M::ccTouchBegan(nullptr, nullptr));
    M::ccTouchMoved(nullptr, nullptr);
    M::ccTouchEnded(nullptr, nullptr);
    M::OnDraw();
    M::OnFrame();
    EXPECT_EQ(Calls(), Strings{});
}

TEST_F(ManagerStates, CurrentMapIsTheTownsOrTheDungeonsMap) {
    UseRecordingStates(false);
    XMap town;
    XIZMap zone;
    XEventsIZMap events;
    static_cast<XCityState*>(M::GetGameState(2))->m_pMap = &town;
    static_cast<XInstZoneState*>(M::GetGameState(3))->m_pMap = &zone;
    static_cast<XEventsIZState*>(M::GetGameState(4))->m_pMap = &events;
    XMap* const expected[] = {nullptr, nullptr, &town, &zone, &events, nullptr};
    for (uint8_t n = 0; n < 6; ++n) {
        M::m_byState = n;
        EXPECT_EQ(M::GetCurrMap(), expected[n]) << int(n);
    }
    M::m_byState = 2;
    M::SetCityTouch(0);
    EXPECT_EQ(town.m_byTouchEnable, 0);
    // The maps are locals while the states live on, so the pointers are cleared before the maps
    // are destroyed.
    static_cast<XCityState*>(M::GetGameState(2))->m_pMap = nullptr;
    static_cast<XInstZoneState*>(M::GetGameState(3))->m_pMap = nullptr;
    static_cast<XEventsIZState*>(M::GetGameState(4))->m_pMap = nullptr;
    M::m_byState = 2;
    EXPECT_EQ(M::GetCurrMap(), nullptr);
    M::SetCityTouch(7);  // no map: nothing
}

// One jump: a dodge on each of the next two ticks, before the state's tick;
// none beyond state 4 or without a controlled role.
TEST_F(ManagerStates, JumpDodgesOnTwoTicksAndSkillEightSkipsAIRoles) {
    M::OnJump();
    EXPECT_EQ(XJoystick::m_byJump, 0) << "no controlled role";
    CmdRole oRole;
    CmdRole* role = &oRole;
    XJoystick::m_opCtrlRole = role;
    M::OnJump();
    // The jump counter starts at 2 and falls by one per tick, so the third tick adds nothing. Each
    // dodge is type 4 with flag 0, noted as 400.
    for (int tick = 0; tick < 3; ++tick) M::OnFrame();
    EXPECT_EQ(role->m_aCmds, (std::vector<int>{400, 400}));
    M::OnJump();
    M::m_byState = 5;
    M::OnFrame();
    EXPECT_EQ(role->m_aCmds.size(), 2u);
    // The tick in state 5 did not use up the jump: both dodges are still pending, so the counter
    // is cleared by hand.
    EXPECT_EQ(XJoystick::m_byJump, 2);
    XJoystick::m_byJump = 0;
    for (uint8_t dir : {0, 6, 7, 8, 9, 255}) M::UseSkillByDir(dir);
    EXPECT_EQ(role->m_aCmds, (std::vector<int>{400, 400, 508}));
    M::SetJoyStickStates(1, true);
    M::SetJoyStickStates(0, true);
    EXPECT_EQ(role->m_aCmds.back(), -1) << "switching the stick stops the role";
    // There were three entries before the two switches, so only one of them forced a wait.
    EXPECT_EQ(role->m_aCmds.size(), 4u);
    // The role is a local; the stage's own reset would clear this pointer only after the role is
    // gone.
    XJoystick::m_opCtrlRole = nullptr;
}

// Edition 100 re-centres the stick at every change of state, before the old
// state is left; the other editions leave it as it stands.
TEST_F(ManagerStates, EditionHundredReCentresTheStickOnEveryChange) {
    XJSControl* stick = XJSControl::Instance();
    XSprite* const pOldDir = stick->m_pDirSpr;
    stick->m_pDirSpr = XSprite::create();
    ASSERT_NE(stick->m_pDirSpr, nullptr);
    const uint16_t wEdition = g_wChannelNum;
    // The values 90, 90 and 7 are also what the loop sets before each change, so finding them
    // again means the stick was left alone, while zeros mean it was centred.
    const struct {
        uint16_t wEdition;
        float fRotation, fAngle, fKnob;
    } aCases[] = {{0, 90.0f, 90.0f, 7.0f}, {EDITION_100, 0.0f, 0.0f, 0.0f}, {EDITION_KO, 90.0f, 90.0f, 7.0f}};
    for (const auto& c : aCases) {
        g_wChannelNum = c.wEdition;
        stick->m_pDirSpr->setRotation(90.0f);
        stick->m_fAngle = 90.0f;
        stick->m_fKnobX = stick->m_fKnobY = 7.0f;
        M::ChangeState(2);
        EXPECT_EQ(stick->m_pDirSpr->getRotation(), c.fRotation) << c.wEdition;
        EXPECT_EQ(stick->m_fAngle, c.fAngle) << c.wEdition;
        EXPECT_EQ(stick->m_fKnobX, c.fKnob) << c.wEdition;
        EXPECT_EQ(stick->m_fKnobY, c.fKnob) << c.wEdition;
    }
    g_wChannelNum = wEdition;
    stick->m_fAngle = stick->m_fKnobX = stick->m_fKnobY = 0.0f;
    // The test's sprite is cleaned up while the stick still points to it; only then does the old
    // one return.
    stick->m_pDirSpr->cleanup();
    stick->m_pDirSpr = pOldDir;
}

TEST_F(ManagerStates, ReloadTellsEveryStateInOrderAndKeepsTheState) {
    M::m_byState = 3;
    // Each field starts at the opposite of what the reload must leave, so an untouched one fails
    // its check. The nonzero close time stands for a pending disconnect, which must not survive
    // the reload.
    M::m_byHEARTBEAT_REQ = 255;
    M::m_byLoginFlag = 255;
    M::m_bySDKLogin = 255;
    M::m_bySDKSurface = 0;
    M::m_dwNetCloseTick = 5;
    M::OnResetLoadInfo(true);
    EXPECT_EQ(Calls(), (Strings{"0 reload", "1 reload", "2 reload", "3 reload", "4 reload"}));
    EXPECT_EQ(Events(), (Strings{"46"}));
    EXPECT_EQ(M::m_byState, 3);
    EXPECT_EQ(g_byOffLine, 255);
    EXPECT_EQ(M::m_byHEARTBEAT_REQ, 0);
    EXPECT_EQ(M::m_byLoginFlag, 0);
    EXPECT_EQ(M::m_bySDKLogin, 0);
    EXPECT_EQ(M::m_bySDKSurface, 255);
    EXPECT_EQ(M::m_dwNetCloseTick, 0u);
}

}  // namespace
