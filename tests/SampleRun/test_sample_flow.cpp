// The sample's flow script on its own, over stand-ins for the game's globals
// and the other sample scripts that record what it asks of them: every step
// acts once and only at its turn, so a second click, a stray or early answer
// sends nothing and moves nothing; a refusal gives the turn back; without a
// connection (none yet, or the session lost) the login button connects again
// and the game starts over from the role list.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace {

// What the stand-ins record: the messages sent by name, the other calls in order.
const char* const kStandIns = R"(
tSent, tCalls, tEvents, tTimers = {}, {}, {}, {}
local function Call(s) tCalls[#tCalls + 1] = s end
XLog = function() end
MSG_LOGIN_REQ, MSG_PICK_ROLE, MSG_HEARTBEAT = "LoginReq", "PickRole", "Heartbeat"
MSG_ENTER_DUNGEON_REQ, MSG_STAGE_RESULT, MSG_LEAVE_DUNGEON = "EnterDungeonReq", "StageResult", "LeaveDungeon"
lua_XSendMessage = function(id, t)
    local tFields = {}
    for k, v in pairs(t) do tFields[#tFields + 1] = k .. "=" .. tostring(v) end
    table.sort(tFields)
    tSent[#tSent + 1] = id .. "{" .. table.concat(tFields, ",") .. "}"
end
CONNECTSERVER_FAILD, HEARTBEAT_REQ, GS_LOGIN, GS_SELECTROLE = 5, 0, 0, 1
RegEvent = function(id, fn) tEvents[id] = fn end
RegS_Timer = function(_, fn) tTimers[#tTimers + 1] = fn end
XMaxRowID = function() return 2 end
XTable = function(_, n) return { szName = "S" .. n, szHost = "127.0.0.1", wPort = 7000 + n } end
-- Run while the connection is tried, such as a click meanwhile.
bConnectFails, fnWhileConnecting = false, nil
ConnectToServer = function(h, p)
    Call("connect " .. h .. ":" .. p)
    if fnWhileConnecting then fnWhileConnecting() end
    if bConnectFails then tEvents[CONNECTSERVER_FAILD]() end
end
local nState = GS_LOGIN
nOffline = 0
IsOffLine = function() return nOffline end
XGameStateManger = {
    OnNetReLoadSucc = function() Call("online") nOffline = 0 end,
    SetHEARTBEAT_REQ = function(_, n) Call("heartbeat " .. n) end,
    GetCurrState = function() return nState end,
    ChangeState = function(_, s) Call("state " .. s) nState = s end,
}
Screens = { Hide = function(s) Call("hide " .. s) end }
Login = {
    Show = function() Call("login shown") end,
    SetNote = function(s) Call("note " .. s) end,
}
SelRole = { SetRoles = function(t) Call("roles " .. #t) end, Pick = function(n) return { name = "R" .. n } end }
Town = {
    Enter = function(m, x, y) Call("town " .. m .. " " .. x .. " " .. y) end,
    Reset = function() Call("town reset") end,
    GetPlayer = function() return "player" end,
    GetPet = function() return "pet" end,
}
Dungeon = {
    ZONE = 1,
    Enter = function(z, p) Call("dungeon " .. z .. " " .. p) end,
    Leave = function(p) Call("out " .. p) end,
    ShowResult = function(g) Call("result " .. g) end,
    GetZone = function() return 1 end,
}
)";

class SampleFlow : public ::testing::Test {
protected:
    void SetUp() override {
        luaL_openlibs(m_pLua);
        ASSERT_EQ(luaL_dostring(m_pLua, kStandIns), 0) << lua_tostring(m_pLua, -1);
        ASSERT_EQ(luaL_dofile(m_pLua, XC_SOURCE_DIR "/assets/Server/full/Script/Flow.lua"), 0)
            << lua_tostring(m_pLua, -1);
        Run("Flow.Hook()");
    }
    void TearDown() override { lua_close(m_pLua); }

    void Run(const std::string& code) {
        ASSERT_EQ(luaL_dostring(m_pLua, code.c_str()), 0) << code << ": " << lua_tostring(m_pLua, -1);
    }
    // The global list's items, joined, and the list emptied.
    std::string Take(const char* list) {
        Run(std::string("s = table.concat(") + list + ", '; ') " + list + " = {}");
        lua_getglobal(m_pLua, "s");
        const std::string text = lua_tostring(m_pLua, -1);
        lua_pop(m_pLua, 1);
        return text;
    }

    struct Step {
        const char* m_szCode;
        const char* m_szSent;
        const char* m_szCalls;
    };
    void Play(std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.m_szCode);
            Run(step.m_szCode);
            EXPECT_EQ(Take("tSent"), step.m_szSent);
            EXPECT_EQ(Take("tCalls"), step.m_szCalls);
        }
    }

    // Logged in, the role picked and in the dungeon, all it said taken.
    void IntoTheDungeon() {
        Run("Flow.Login() Flow.OnLoginOk(1) Flow.OnRoleList({{}, {}}) Flow.OnRolePicked(1) "
            "Flow.OnEnterCity(1, 520, 150) Flow.OnKeeperReached() Flow.OnEnterDungeon(1) "
            "tEvents[HEARTBEAT_REQ]()");
        Take("tSent");
        Take("tCalls");
    }

    lua_State* m_pLua = luaL_newstate();
};

TEST_F(SampleFlow, EachStepActsOnceAtItsTurn) {
    Play({
        {"Flow.Login()", "", ""},  // not connected yet
        {"Flow.Start()", "", "connect 127.0.0.1:7001"},
        {"Flow.OnLoginOk(1)", "", ""},  // no login was sent
        {"Flow.Login() Flow.Login()", "LoginReq{account=sample,token=}", ""},
        {"Flow.OnRoleList({{}, {}})", "", ""},  // before the login's answer
        {"tEvents[HEARTBEAT_REQ]()", "", ""},   // not logged in
        {"Flow.OnLoginOk(1) Flow.OnLoginOk(1)", "", "heartbeat 255"},
        {"tEvents[HEARTBEAT_REQ]() tEvents[HEARTBEAT_REQ]()", "Heartbeat{tick=1}; Heartbeat{tick=2}", ""},
        {"Flow.OnRoleList({{}, {}}) Flow.OnRoleList({{}, {}})", "", "roles 2; state 1"},
        {"Flow.OnEnterCity(1, 520, 150)", "", ""},  // no role picked yet
        {"Flow.OnRolePicked(2) Flow.OnRolePicked(2)", "PickRole{slot=2}", ""},
        {"Flow.OnEnterCity(1, 520, 150) Flow.OnEnterCity(1, 520, 150)", "", "town 1 520 150"},
        {"Flow.OnStageCleared(1, 0, 5) Flow.OnEnterDungeon(1)", "", ""},  // not in the dungeon
        {"Flow.OnKeeperReached() Flow.OnKeeperReached()", "EnterDungeonReq{zoneId=1}", ""},
        {"Flow.OnDungeonRefused(1, 1) Flow.OnEnterDungeon(1)", "", ""},  // refused: the keeper again
        {"Flow.OnKeeperReached()", "EnterDungeonReq{zoneId=1}", ""},
        {"Flow.OnEnterDungeon(1) Flow.OnEnterDungeon(1)", "", "dungeon 1 player"},
        {"Flow.OnKeeperReached()", "", ""},
        {"Flow.OnStageCleared(1, 0, 300) Flow.OnReward(1, 0, 10)", "StageResult{damage=300,over=0,stage=1}", ""},
        {"Flow.OnReward(3, 255, 100)", "", ""},  // the last stage is not over
        {"Flow.OnStageCleared(3, 255, 70) Flow.OnStageCleared(3, 255, 70)", "StageResult{damage=70,over=255,stage=3}",
         ""},
        {"Flow.OnReward(3, 255, 100) Flow.OnReward(3, 255, 100)", "", "result 100"},
        {"Flow.OnEnterCity(1, 970, 150)", "", ""},  // the result is still up
        {"tTimers[1]() tTimers[1]()", "LeaveDungeon{zoneId=1}", ""},
        {"Flow.OnEnterCity(1, 970, 150) Flow.OnEnterCity(1, 970, 150)", "", "out pet; town 1 970 150"},
        {"Flow.OnKeeperReached()", "EnterDungeonReq{zoneId=1}", ""},  // the next visit
    });
    Run("n = #tTimers");
    lua_getglobal(m_pLua, "n");
    EXPECT_EQ(lua_tointeger(m_pLua, -1), 1) << "one timer for the one result";
}

// The login button without a connection connects, and logs in once it is
// open; a click while the connection is tried does nothing.
TEST_F(SampleFlow, EnterAfterAFailedConnectionConnectsAndLogsIn) {
    const std::string failed = "connect 127.0.0.1:7001; note The game server cannot be reached.";
    Play({
        {"bConnectFails = true Flow.Start()", "", failed.c_str()},
        {"tEvents[CONNECTSERVER_FAILD]()", "", ""},  // stray
        {"Flow.Login()", "", ("note ; " + failed).c_str()},
        {"bConnectFails = false fnWhileConnecting = Flow.Login Flow.Login()", "LoginReq{account=sample,token=}",
         "note ; connect 127.0.0.1:7001"},
        {"fnWhileConnecting = nil Flow.Login()", "", ""},  // the login is on its way
        {"Flow.OnLoginOk(1)", "", "heartbeat 255"},
    });
}

// The session lost for good (the link gives up, the game offline): the game
// goes back to the login screen and the lost session's answers change
// nothing; the button connects, which takes the game back online, and the
// game runs from the role list again, its heartbeats counted anew.
TEST_F(SampleFlow, AfterTheSessionIsLostEnterStartsOverFromTheRoleList) {
    Run("Flow.Start()");
    IntoTheDungeon();
    Play({
        {"nOffline = 255 Flow.Restart()", "",
         "hide selrole; hide townbar; hide izbar; hide izresult; town reset; state 0; login shown"},
        {"Flow.OnStageCleared(1, 255, 5) Flow.OnReward(1, 255, 100) Flow.OnEnterCity(1, 970, 150) "
         "tEvents[HEARTBEAT_REQ]() Flow.OnRoleList({{}})",
         "", ""},
        {"Flow.Restart()", "", "hide selrole; hide townbar; hide izbar; hide izresult; town reset; login shown"},
        {"fnWhileConnecting = Flow.Login Flow.Login()", "LoginReq{account=sample,token=}",
         "note ; connect 127.0.0.1:7001; online"},
        {"fnWhileConnecting = nil Flow.OnLoginOk(1) tEvents[HEARTBEAT_REQ]()", "Heartbeat{tick=1}", "heartbeat 255"},
        {"Flow.OnRoleList({{}, {}, {}})", "", "roles 3; state 1"},
        {"Flow.OnRolePicked(3)", "PickRole{slot=3}", ""},
        {"Flow.OnEnterCity(1, 520, 150)", "", "town 1 520 150"},
    });
}

// The retry reconnected to a server that knows no login any more: in the
// dungeon the game starts over and logs in at once, without connecting again;
// at the login screen the button still logs in.
TEST_F(SampleFlow, AReconnectLogsInAgainAndStartsOverFromTheRoleList) {
    Play({
        {"Flow.Start() Flow.Relogin()", "", "connect 127.0.0.1:7001"},
        {"Flow.Login()", "LoginReq{account=sample,token=}", ""},
    });
    IntoTheDungeon();
    Play({
        {"Flow.Relogin()", "LoginReq{account=sample,token=}",
         "hide selrole; hide townbar; hide izbar; hide izresult; town reset; state 0; login shown"},
        {"Flow.OnLoginOk(1) Flow.OnRoleList({{}})", "", "heartbeat 255; roles 1; state 1"},
    });
}

}  // namespace
