// The game's own connection and codec against the game server program: the
// sample's protocol description loads in the client, what a script sends is
// answered, and each answer reaches its type's handler decoded (arrays
// 0-based, as the codec hands them to the scripts). The first fixture's
// handlers only record what they got, so that the check is on the wire; the
// second runs the sample's own handler files over a recording Flow.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "XNet/XNetWork.h"
#include "XNet/XProtocol.h"
#include "engine/FileTestRoots.h"
#include "engine/script/LuaEngine.h"
#include "support/ChildProgram.h"

namespace {

const std::string kProtocolDir = XC_SOURCE_DIR "/assets/Server/full/Update/Script/Protocol/";
const std::string kProtocol = kProtocolDir + "XProtocol.xml";
// The types the server sends, each with a recording handler.
const char* const kAnswerTypes[] = {"LoginAck", "RoleList", "EnterCity", "Heartbeat", "EnterDungeon", "Reward"};

class ClientOnGameServer : public ::testing::Test {
protected:
    void SetUp() override {
        m_oRoots.writePackage("Sample/XProtocol.xml", ReadFile(kProtocol));
        for (const std::string szType : kAnswerTypes) m_oRoots.writePackage("Sample/" + szType + ".lua", Handler(szType));
        m_pLua = eng::LuaEngine::getInstance()->getLuaState();
        ASSERT_NE(m_pLua, nullptr);
        Run("tGot = {} function Got(szType, t) tGot[#tGot + 1] = {type = szType, msg = t} end");

        m_pProto.reset(new XProtocol);
        m_pProto->Initialize("Sample/XProtocol.xml");
        while (m_pProto->m_byLoadState.load(std::memory_order_acquire) < XProtocol::LOAD_FAILED ||
               !m_pProto->m_stThread.GetFinished())
            std::this_thread::yield();
        ASSERT_EQ(m_pProto->m_byLoadState.load(), XProtocol::LOAD_DONE);
        // The global sends on the protocol singleton; here on this test's protocol.
        lua_pushlightuserdata(m_pLua, m_pProto.get());
        lua_pushcclosure(m_pLua, SendOnTest, 1);
        lua_setglobal(m_pLua, "lua_XSendMessage");

        m_pServer = std::make_unique<xtest::ChildProgram>(
            XGAMESRV_PROGRAM, std::vector<std::string>{"--protocol", kProtocol, "--max-seconds", "120"});
        const std::string szLine = m_pServer->NextLine();
        const uint16_t wPort = uint16_t(std::atoi(szLine.substr(szLine.rfind(':') + 1).c_str()));
        m_pNet.reset(new XNetWork(m_pProto.get()));
        ASSERT_TRUE(m_pNet->ConnectToServer("127.0.0.1", wPort)) << szLine;
    }
    void TearDown() override {
        m_pNet.reset();
        if (m_pServer) {
            EXPECT_EQ(m_pServer->Stop(SIGTERM), 0);
        }
        m_pProto.reset();
        eng::LuaEngine::purgeInstance();
    }

    // The handler file of a type the server sends.
    virtual std::string Handler(const std::string& szType) {
        return "function OnRecv_" + szType + "(t) Got('" + szType + "', t) end";
    }
    static std::string ReadFile(const std::string& szPath) {
        std::stringstream oText;
        oText << std::ifstream(szPath).rdbuf();
        return oText.str();
    }
    static int SendOnTest(lua_State* L) {
        static_cast<XProtocol*>(lua_touserdata(L, lua_upvalueindex(1)))->WriteToBuf(L);
        return 0;
    }
    void Run(const std::string& szCode) {
        ASSERT_EQ(luaL_dostring(m_pLua, szCode.c_str()), 0) << lua_tostring(m_pLua, -1);
    }
    std::string Eval(const std::string& szExpression) {
        if (luaL_dostring(m_pLua, ("return tostring(" + szExpression + ")").c_str()) != 0) return "error";
        const std::string szValue = lua_tostring(m_pLua, -1);
        lua_pop(m_pLua, 1);
        return szValue;
    }
    // Runs the connection until `nCount` answers in all have reached their handlers.
    bool Answered(int nCount) {
        for (int i = 0; i < 5000; ++i) {  // only a broken test waits that long
            m_pNet->Run();
            if (std::stoi(Eval("#tGot")) >= nCount) return true;
            usleep(2000);
        }
        return false;
    }

    xtest::FileTestRoots m_oRoots;
    lua_State* m_pLua = nullptr;
    std::unique_ptr<XProtocol> m_pProto;
    std::unique_ptr<xtest::ChildProgram> m_pServer;
    std::unique_ptr<XNetWork> m_pNet;
};

TEST_F(ClientOnGameServer, EveryAnswerReachesItsHandlerDecoded) {
    Run("lua_XSendMessage(MSG_LOGIN_REQ, {account = 'sample', token = ''})"
        " lua_XSendMessage(MSG_PICK_ROLE, {slot = 1})"
        " lua_XSendMessage(MSG_ENTER_DUNGEON_REQ, {zoneId = 1})"
        " lua_XSendMessage(MSG_STAGE_RESULT, {stage = 3, over = 255, damage = 900})"
        " lua_XSendMessage(MSG_LEAVE_DUNGEON, {zoneId = 1})"
        " lua_XSendMessage(MSG_HEARTBEAT, {tick = 4242})");
    ASSERT_TRUE(Answered(7));
    const struct {
        const char* szExpression;
        const char* szValue;
    } aChecks[] = {
        {"tGot[1].type", "LoginAck"},       {"tGot[1].msg.result", "0"},           {"tGot[1].msg.account", "1"},
        {"tGot[2].type", "RoleList"},       {"tGot[2].msg.count", "4"},            {"tGot[2].msg.roles[0].name", "Aldric"},
        {"tGot[2].msg.roles[3].name", "Dara"}, {"tGot[2].msg.roles[2].level", "15"}, {"tGot[3].type", "EnterCity"},
        {"tGot[3].msg.mapId", "1"},         {"tGot[3].msg.x", "520"},              {"tGot[3].msg.y", "150"},
        {"tGot[4].type", "EnterDungeon"},   {"tGot[4].msg.result", "0"},           {"tGot[4].msg.zoneId", "1"},
        {"tGot[5].type", "Reward"},         {"tGot[5].msg.over", "255"},           {"tGot[5].msg.gold", "100"},
        {"tGot[6].type", "EnterCity"},      {"tGot[7].type", "Heartbeat"},         {"tGot[7].msg.tick", "4242"},
    };
    for (const auto& stCheck : aChecks) EXPECT_EQ(Eval(stCheck.szExpression), stCheck.szValue) << stCheck.szExpression;
}

// The sample's own handler files over a Flow that records the steps they
// call: the login, the role list read from the codec's 0-based array into
// Flow's list from 1, the town, a zone refused and one entered, the stages'
// rewards and the town again.
class SampleHandlersOnGameServer : public ClientOnGameServer {
protected:
    std::string Handler(const std::string& szType) override { return ReadFile(kProtocolDir + szType + ".lua"); }
};

TEST_F(SampleHandlersOnGameServer, TheSamplesHandlersHandFlowItsSteps) {
    Run("XLog = function() end"
        " local function Step(szName) return function(...) Got(szName, {...}) end end"
        " Flow = {OnLoginOk = Step('OnLoginOk'), OnLoginRefused = Step('OnLoginRefused'),"
        "         OnRoleList = Step('OnRoleList'), OnEnterCity = Step('OnEnterCity'),"
        "         OnEnterDungeon = Step('OnEnterDungeon'), OnDungeonRefused = Step('OnDungeonRefused'),"
        "         OnReward = Step('OnReward')}");
    Run("lua_XSendMessage(MSG_LOGIN_REQ, {account = 'sample', token = ''})"
        " lua_XSendMessage(MSG_PICK_ROLE, {slot = 1})"
        " lua_XSendMessage(MSG_ENTER_DUNGEON_REQ, {zoneId = 9})"
        " lua_XSendMessage(MSG_ENTER_DUNGEON_REQ, {zoneId = 1})"
        " lua_XSendMessage(MSG_STAGE_RESULT, {stage = 1, over = 0, damage = 0})"
        " lua_XSendMessage(MSG_STAGE_RESULT, {stage = 3, over = 255, damage = 0})"
        " lua_XSendMessage(MSG_LEAVE_DUNGEON, {zoneId = 1})");
    ASSERT_TRUE(Answered(8));
    const struct {
        const char* szExpression;
        const char* szValue;
    } aChecks[] = {
        {"tGot[1].type", "OnLoginOk"},        {"tGot[1].msg[1]", "1"},
        {"tGot[2].type", "OnRoleList"},       {"#tGot[2].msg[1]", "4"},
        {"tGot[2].msg[1][1].name", "Aldric"}, {"tGot[2].msg[1][4].name", "Dara"},
        {"tGot[2].msg[1][3].level", "15"},    {"tGot[2].msg[1][2].roleId", "1"},
        {"tGot[3].type", "OnEnterCity"},      {"table.concat(tGot[3].msg, ',')", "1,520,150"},
        {"tGot[4].type", "OnDungeonRefused"}, {"table.concat(tGot[4].msg, ',')", "9,1"},
        {"tGot[5].type", "OnEnterDungeon"},   {"table.concat(tGot[5].msg, ',')", "1"},
        {"tGot[6].type", "OnReward"},         {"table.concat(tGot[6].msg, ',')", "1,0,10"},
        {"tGot[7].type", "OnReward"},         {"table.concat(tGot[7].msg, ',')", "3,255,100"},
        {"tGot[8].type", "OnEnterCity"},      {"table.concat(tGot[8].msg, ',')", "1,970,150"},
    };
    for (const auto& stCheck : aChecks) EXPECT_EQ(Eval(stCheck.szExpression), stCheck.szValue) << stCheck.szExpression;
}

}  // namespace
