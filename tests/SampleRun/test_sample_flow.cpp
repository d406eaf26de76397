// The sample's flow script on its own, over stand-ins for the game's globals
// and the other sample scripts that record what it asks of them: every step
// acts once and only at its turn, so a second click, a stray or early answer
// sends nothing and moves nothing; a refusal gives the turn back; a failed
// first connection leaves nothing to log in to.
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
CONNECTSERVER_FAILD, HEARTBEAT_REQ, GS_SELECTROLE = 5, 0, 1
RegEvent = function(id, fn) tEvents[id] = fn end
RegS_Timer = function(_, fn) tTimers[#tTimers + 1] = fn end
XMaxRowID = function() return 2 end
XTable = function(_, n) return { szName = "S" .. n, szHost = "127.0.0.1", wPort = 7000 + n } end
bConnectFails = false
ConnectToServer = function(h, p)
    Call("connect " .. h .. ":" .. p)
    if bConnectFails then tEvents[CONNECTSERVER_FAILD]() end
end
XGameStateManger = {
    SetHEARTBEAT_REQ = function(_, n) Call("heartbeat " .. n) end,
    ChangeState = function(_, s) Call("state " .. s) end,
}
SelRole = { SetRoles = function(t) Call("roles " .. #t) end, Pick = function(n) return { name = "R" .. n } end }
Town = {
    Enter = function(m, x, y) Call("town " .. m .. " " .. x .. " " .. y) end,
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

TEST_F(SampleFlow, AFailedFirstConnectionLeavesNothingToLogInTo) {
    Play({
        {"bConnectFails = true Flow.Start()", "", "connect 127.0.0.1:7001"},
        {"Flow.Login()", "", ""},
        {"tEvents[CONNECTSERVER_FAILD]()", "", ""},
    });
}

}  // namespace
