// The state numbers, the classes and their functions, the argument checks and
// what the manager's and the states' functions do from a script.
#include <cstring>
#include <string>
#include <vector>

#include "Game/XCityState.h"
#include "Game/XInstZoneState.h"
#include "GameStateLuaStage.h"
#include "Role/XRole.h"
#include "Role/XRoleCmd.h"
#include "XControl/XJoystick.h"

namespace {

using M = XGameStateManger;

class GameStateApi : public xtest::GameStateLuaStage {};

// The names are checked through type() in a script, so a class function that was not registered
// fails with its class and name in the message instead of stopping the test.
TEST_F(GameStateApi, RegistersTheStateNumbersAndEveryClassFunction) {
    // Lua's `..` joins the five numbers into one string, so a single comparison fixes each value
    // and the order: login 0, role selection 1, city 2, instance zone 3, events zone 4.
    EXPECT_EQ(eval("GS_LOGIN .. GS_SELECTROLE .. GS_CITY .. GS_INSTZONE .. GS_EVENTSIZ"), "01234");
    const struct {
        const char* m_szClass;
        std::vector<const char*> m_aFuncs;
    } classes[] = {
        {"XCityState", {"ToCityState", "GetMap", "SetMapId", "GetMapId"}},
        {"XInstZoneState", {"ToIZState", "GetMap", "SetIZId", "GetIZId", "GetPlayerAvatar", "SetPlayerAvatar"}},
        {"XEventsIZState", {"ToEventsIZState", "GetMap", "SetIZId", "GetIZId", "GetPlayerAvatar", "SetPlayerAvatar"}},
        {"XSelRoleState", {"ToSelRoleState", "GetMap", "GetRoleByID", "AddRole"}},
        {"XGameStateManger",
         {"ChangeState", "GetGameState", "GetCurrState", "OnJump", "SetShowJoystick", "SetCityTouch",
          "SetJoyStickStates", "UseSkillByDir", "GetActivityRoleID", "SetHEARTBEAT_REQ", "OnReLoadGame",
          "SetCheckWaiting", "GetCheckWaiting", "NetClose", "OnNetReLoadSucc", "OnNetReLoadFaild", "GetCurrMap",
          "GetPalluID", "SetRoleName", "OnResetLoadInfo", "SetNextFrameExitGame", "CameraEffect", "SetIZStart"}},
    };
    EXPECT_EQ(eval("type(XGameSateBase)"), "table");
    EXPECT_EQ(eval("type(XSdkManager)"), "table") << "the bridge's class comes last";
    EXPECT_EQ(eval("type(nativeGetIZGuardInfo)"), "function");
    // Each pair becomes one chunk, such as type(XCityState.GetMap), which must give "function".
    for (const auto& c : classes)
        for (const char* func : c.m_aFuncs)
            EXPECT_EQ(eval(std::string("type(") + c.m_szClass + "." + func + ")"), "function") << c.m_szClass << "." << func;
}

// Three kinds of refusal are covered: an argument of the wrong type or one too many, a call with a
// dot that leaves out the class itself, and a nil where a method needs its state. The last passes
// the type check, since nil is accepted for a user type, and is refused with the other message,
// "invalid 'self'".
TEST_F(GameStateApi, RefusesWrongArgumentsWithTheFunctionsName) {
    const struct {
        const char* m_szChunk;
        const char* m_szError;
    } cases[] = {
        {"XGameStateManger:ChangeState('two')",
         "error in function 'ChangeState'.\n     argument #2 is 'string'; 'number' expected."},
        {"XGameStateManger.ChangeState(2)", "error in function 'ChangeState'."},
        {"XGameStateManger:GetCurrState(1)", "error in function 'GetCurrState'."},
        {"XGameStateManger:SetShowJoystick(0, 1)", "error in function 'SetShowJoystick'."},
        {"XGameStateManger:OnResetLoadInfo(0)", "error in function 'OnResetLoadInfo'."},
        {"XCityState:ToCityState(2)", "error in function 'ToCityState'."},
        {"XCityState.GetMap(nil)", "invalid 'self' in function 'GetMap'"},
        {"XInstZoneState.GetIZId(nil)", "invalid 'self' in function 'GetIZId'"},
        {"XSelRoleState.GetRoleByID(nil, 0)", "invalid 'self' in function 'GetRoleByID'"},
    };
    // The text is searched for, not compared whole, because Lua puts the chunk's position before a
    // message. A chunk that runs gives "", in which nothing is found, so a missing refusal fails
    // too.
    for (const auto& c : cases)
        EXPECT_NE(ErrorOf(c.m_szChunk).find(c.m_szError), std::string::npos) << c.m_szChunk;
    EXPECT_EQ(ErrorOf("XGameStateManger:OnResetLoadInfo(nil)"), "") << "a nil stands for the default";
}

// A cast gives the state only when it is of the class; a cast state passes
// wherever a base state is taken.
TEST_F(GameStateApi, CastsGiveTheStateOnlyAsItsOwnClass) {
    // The states are numbered 0 to 4, so 5 is the first number past the end and must give nil, not
    // an error.
    EXPECT_EQ(eval("XGameStateManger:GetGameState(5)"), "nil");
    const struct {
        const char* m_szCast;
        int m_nState;
    } casts[] = {{"XSelRoleState:ToSelRoleState", 1},
                 {"XCityState:ToCityState", 2},
                 {"XInstZoneState:ToIZState", 3},
                 {"XEventsIZState:ToEventsIZState", 4}};
    // Four casts are tried on five states, and a cast succeeds on one of them alone. State 4 is
    // refused by XInstZoneState:ToIZState, for example, although XEventsIZState offers the same
    // getters and setters.
    for (const auto& c : casts)
        for (int n = 0; n < 5; ++n)
            EXPECT_EQ(eval(std::string(c.m_szCast) + "(XGameStateManger:GetGameState(" + std::to_string(n) + ")) ~= nil"),
                      n == c.m_nState ? "true" : "false")
                << c.m_szCast << " " << n;
    // The cast result is kept in the global `town` for the next check, where the already cast
    // state is handed to a cast again.
    run("town = XCityState:ToCityState(XGameStateManger:GetGameState(GS_CITY)) town:SetMapId(7)");
    EXPECT_EQ(eval("XCityState:ToCityState(town):GetMapId()"), "7");
    // The same 7 read from C++ shows that the script wrote to the manager's own state and not to a
    // copy.
    EXPECT_EQ(static_cast<XCityState*>(M::GetGameState(2))->GetMapId(), 7);
    EXPECT_EQ(eval("XCityState:ToCityState(nil)"), "nil");
}

// Numbers are truncated to 32 bits unsigned, then cut to the parameter.
TEST_F(GameStateApi, CutsNumbersToTheirParameters) {
    // With sixteen bits, 70000.9 loses its fraction and becomes 70000 - 65536 = 4464, and 65537
    // becomes 1. With eight bits, 257 becomes 1. The -1 case comes after the one that left 4464,
    // so the 0 it reads has really been written.
    const struct {
        const char* m_szCall;
        const char* m_szRead;
        const char* m_szValue;
    } cases[] = {
        {"XCityState:ToCityState(XGameStateManger:GetGameState(2)):SetMapId(70000.9)",
         "XCityState:ToCityState(XGameStateManger:GetGameState(2)):GetMapId()", "4464"},
        {"XCityState:ToCityState(XGameStateManger:GetGameState(2)):SetMapId(-1)",
         "XCityState:ToCityState(XGameStateManger:GetGameState(2)):GetMapId()", "0"},
        {"XInstZoneState:ToIZState(XGameStateManger:GetGameState(3)):SetIZId(65537)",
         "XInstZoneState:ToIZState(XGameStateManger:GetGameState(3)):GetIZId()", "1"},
        {"XGameStateManger:SetCheckWaiting(257)", "XGameStateManger:GetCheckWaiting()", "1"},
    };
    for (const auto& c : cases) {
        run(c.m_szCall);
        EXPECT_EQ(eval(c.m_szRead), c.m_szValue) << c.m_szCall;
    }
    run("XGameStateManger:SetHEARTBEAT_REQ(300)");
    // The parameter has eight bits: 300 - 256 = 44.
    EXPECT_EQ(M::m_byHEARTBEAT_REQ, 44);
    // The state number is written straight into the field, so the getter is tested without a
    // change of state. It must be set back to 0 here, because the stage's destructor does not
    // restore this field.
    M::m_byState = 3;
    EXPECT_EQ(eval("XGameStateManger:GetCurrState()"), "3");
    M::m_byState = 0;
    run("XGameStateManger:SetNextFrameExitGame()");
    // The flag is raised as 255, not 1. The stage clears it again, so no later test inherits a
    // pending exit.
    EXPECT_EQ(M::m_byNextFrameExitGame, 255);
}

// A controlled role that records the commands it is given instead of passing them to XRole's own
// SendCmd.
class CmdRole : public XRole {
public:
    // Type and flag are packed into one number, type x 100 + flag, which stays unambiguous while
    // the flag is below 100.
    void SendCmd(const XRoleCmd& cmd) override { m_aCmds.push_back(cmd.type * 100 + cmd.flag); }
    std::vector<int> m_aCmds;
};

TEST_F(GameStateApi, UseSkillByDirSendsOnlyDirectionEight) {
    CmdRole role;
    // The controlled role is a static pointer and here it points to a local, so it has to be
    // cleared before `role` goes out of scope.
    XJoystick::m_opCtrlRole = &role;
    for (const char* dir : {"0", "6", "7", "264"}) run(std::string("XGameStateManger:UseSkillByDir(") + dir + ")");
    XJoystick::m_opCtrlRole = nullptr;
    // The whole list is compared: directions 0, 6 and 7 must add nothing, and 264 - 256 = 8 must
    // add exactly one skill command.
    EXPECT_EQ(role.m_aCmds, (std::vector<int>{XRoleCmd::SKILL * 100 + 8})) << "264 is 8 in eight bits";
}

TEST_F(GameStateApi, SetRoleNameKeepsSixtyThreeBytes) {
    run("XGameStateManger:SetRoleName(string.rep('n', 100))");
    // Of the 100 characters 63 are kept, and strlen can only count them because a closing zero
    // follows.
    EXPECT_EQ(std::strlen(M::m_szAccount), 63u);
    // The name lives in a static of the manager, so it is emptied for the tests that follow.
    run("XGameStateManger:SetRoleName('')");
}

TEST_F(GameStateApi, TheAvatarIsSetOnlyInEditionOneHundred) {
    XRole role;
    Give("hero", &role, "XRole");
    run("zone = XInstZoneState:ToIZState(XGameStateManger:GetGameState(GS_INSTZONE))");
    // The refused edition is tried first, while no avatar is set; after edition 100 had stored the
    // role, a nil could no longer show that the call was ignored.
    g_wChannelNum = EDITION_KO;
    run("zone:SetPlayerAvatar(hero)");
    EXPECT_EQ(eval("zone:GetPlayerAvatar()"), "nil");
    g_wChannelNum = EDITION_100;
    run("zone:SetPlayerAvatar(hero)");
    EXPECT_EQ(static_cast<XInstZoneState*>(M::GetGameState(3))->GetPlayerAvatar(), &role);
    EXPECT_EQ(eval("zone:GetPlayerAvatar() ~= nil"), "true");
    // Passing nil clears the avatar. That also keeps the state, which lives on in the manager,
    // from holding a pointer to the local `role`.
    run("zone:SetPlayerAvatar(nil)");
    EXPECT_EQ(eval("zone:GetPlayerAvatar()"), "nil");
}

TEST_F(GameStateApi, TheRoleSelectionStateWithoutAMapGivesNothing) {
    run("sel = XSelRoleState:ToSelRoleState(XGameStateManger:GetGameState(GS_SELECTROLE))");
    EXPECT_EQ(eval("sel:GetMap()"), "nil");
    EXPECT_EQ(eval("sel:GetRoleByID(0)"), "nil");
    // Place 4 is the first one past the map's four places; without a map it gives nil just as
    // place 0 does.
    EXPECT_EQ(eval("sel:GetRoleByID(4)"), "nil");
    EXPECT_EQ(ErrorOf("sel:AddRole(nil)"), "");
}

}  // namespace
