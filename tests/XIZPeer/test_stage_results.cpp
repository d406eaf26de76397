// The fixture dungeon fought through director frames while a game server on
// loopback, served on a thread of its own, hears the stage results that the
// scripts send from the dungeon's events and answers each with a reward; the
// last reward's handler reads the dungeon and leaves it.
#include <gtest/gtest.h>

#include <lua.hpp>
#include <tolua++.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "PeerThread.h"
#include "XEvent/XEventLua.h"
#include "XEvent/XEventManger.h"
#include "XIZMap/DungeonStage.h"
#include "XNet/XNetWork.h"
#include "XNet/XProtocol.h"
#include "XRender/XLayer.h"
#include "engine/script/LuaEngine.h"

namespace {

using xpeer::PeerValue;
using namespace xtest;

const char* const kFixtures = XC_SOURCE_DIR "/tests/XIZPeer/fixtures";

// What the game's frame does after the state's tick: the connection's poll.
class NetLayer : public XLayer {
public:
    int OnFrame() override {
        if (m_pNet) m_pNet->Run();
        return 0;
    }
    XNetWork* m_pNet = nullptr;
};

// A stage result: its stage, last-stage flag and damage.
using Result = std::tuple<int64_t, int64_t, int64_t>;

Result ResultOf(const xpeer::PeerMessage& msg) {
    EXPECT_EQ(msg.szError, "") << msg.szType;
    return {msg.stValue["stage"].Num(), msg.stValue["over"].Num(), msg.stValue["damage"].Num()};
}

class IZPeer : public DungeonStage {
protected:
    void SetUp() override {
        Package(kFixtures, {"IZPeer/XProtocol.xml", "IZPeer/Reward.lua"});
        m_pProto.reset(new XProtocol);
        m_pProto->Initialize("IZPeer/XProtocol.xml");
        // The loader registers the globals on the game's state: nothing touches it before the end.
        while (m_pProto->m_byLoadState.load(std::memory_order_acquire) < XProtocol::LOAD_FAILED ||
               !m_pProto->m_stThread.GetFinished())
            std::this_thread::yield();
        ASSERT_EQ(m_pProto->m_byLoadState.load(), XProtocol::LOAD_DONE);
        OpenGameState();

        ASSERT_TRUE(m_oPeerProto.LoadFile(std::string(kFixtures) + "/package/IZPeer/XProtocol.xml"))
            << m_oPeerProto.Error();
        m_pPeer.reset(new xpeer::PeerThread(m_oPeerProto));
        m_pPeer->Start([this](xpeer::PeerServer& oServer, const xpeer::PeerMessage& stMsg) { Answer(oServer, stMsg); });
        m_pNet.reset(new XNetWork(m_pProto.get()));
        ASSERT_TRUE(m_pNet->ConnectToServer("127.0.0.1", m_pPeer->Port()));
        ASSERT_TRUE(m_pPeer->WaitConnections(1));

        ASSERT_TRUE(Enter(kThreeStages));
        tolua_pushusertype(m_pGame, m_pMap, "XIZMap");
        lua_setglobal(m_pGame, "g_oIZMap");
        // Behind the map, as the game polls the connection after the state's tick.
        m_pNetLayer = new NetLayer;
        m_pNetLayer->init();
        m_pNetLayer->m_pNet = m_pNet.get();
        m_pScene->addChild(m_pNetLayer);
        m_pNetLayer->release();
    }

    void TearDown() override {
        if (m_pNetLayer) m_pScene->removeChild(m_pNetLayer, true);
        m_pNet.reset();
        m_pPeer.reset();
        m_pProto.reset();
        // The game's state goes, and with it every handler that calls into it.
        XEventManger::Clear();
        eng::LuaEngine::purgeInstance();
    }

    // The game's Lua state with the event, map and dungeon classes, the
    // sends on this test's protocol, and the dungeon state's script.
    void OpenGameState() {
        m_pGame = eng::LuaEngine::getInstance()->getLuaState();
        ASSERT_NE(m_pGame, nullptr);
        tolua_open(m_pGame);
        tolua_XEvent_open(m_pGame);
        tolua_XMap_open(m_pGame);
        tolua_XIZMap_open(m_pGame);
        // The global sends on the protocol singleton; here on this test's protocol.
        lua_pushlightuserdata(m_pGame, m_pProto.get());
        lua_pushcclosure(m_pGame, SendOnTest, 1);
        lua_setglobal(m_pGame, "lua_XSendMessage");
        const std::string script = std::string(kFixtures) + "/package/IZPeer/Stage.lua";
        ASSERT_EQ(luaL_dofile(m_pGame, script.c_str()), 0) << lua_tostring(m_pGame, -1);
    }

    static int SendOnTest(lua_State* L) {
        static_cast<XProtocol*>(lua_touserdata(L, lua_upvalueindex(1)))->WriteToBuf(L);
        return 0;
    }

    // On the peer's thread: a result that is the next one expected earns its
    // reward (a tenth of its damage in gold); any other is left unanswered.
    void Answer(xpeer::PeerServer& oServer, const xpeer::PeerMessage& stMsg) {
        if (stMsg.szType != "StageResult" || m_nAnswered >= m_astExpected.size()) return;
        const auto [nStage, nOver, nDamage] = m_astExpected[m_nAnswered];
        if (ResultOf(stMsg) != m_astExpected[m_nAnswered]) return;
        ++m_nAnswered;
        oServer.Send("MSG_REWARD", PeerValue::Record({{"stage", nStage}, {"over", nOver}, {"gold", nDamage / 10}}));
    }

    // The map tallies `damage` as a fight would; frames until its report.
    void Tally(uint32_t damage) {
        m_pMap->m_dwAttackSum = damage;
        for (int i = 0; i < 300 && m_pMap->m_dwAttackSum; ++i) Frame();
        ASSERT_EQ(m_pMap->m_dwAttackSum, 0u);
    }
    // The player walks past the stage's old edge.
    void WalkTo(float x) {
        Frames(10);
        m_pPlayer->m_fX = x;
        Frame();
    }
    // The server has answered `count` results; the next frame reads the answers.
    void Answered(size_t count) {
        ASSERT_TRUE(m_pPeer->WaitHandled(count));
        Frame();
    }

    // The scripts' steps since the last call.
    std::string Trail() {
        luaL_dostring(m_pGame, "local s = table.concat(tTrail, ' ') tTrail = {} return s");
        const std::string text = lua_tostring(m_pGame, -1);
        lua_settop(m_pGame, 0);
        return text;
    }

    // A stage fought to its end with the map's reports of `damages`, its
    // `roleId` killed, and the player walking on to `x`, past the old edge.
    void FightStage(std::initializer_list<uint32_t> damages, unsigned short roleId, float x) {
        for (uint32_t damage : damages) Tally(damage);
        Kill(roleId);
        Frame();
        WalkTo(x);
    }
    // The last stage of `damage` fought until every enemy has faded.
    void Finish(uint32_t damage) {
        Tally(damage);
        Kill(kOgre);
        for (int i = 0; i < 3000 && m_pMap->m_byFightState != XIZMap::FINISHED; ++i) Frame();
        ASSERT_EQ(m_pMap->m_byFightState, XIZMap::FINISHED);
    }

    std::vector<Result> m_astExpected = {Result{0, 0, 500}, Result{1, 0, 300}, Result{2, 255, 200}};
    size_t m_nAnswered = 0;  // the peer's thread only
    xpeer::PeerProtocol m_oPeerProto;
    std::unique_ptr<xpeer::PeerThread> m_pPeer;
    std::unique_ptr<XProtocol> m_pProto;
    std::unique_ptr<XNetWork> m_pNet;
    NetLayer* m_pNetLayer = nullptr;
    lua_State* m_pGame = nullptr;
};

TEST_F(IZPeer, EachStagesResultIsRewardedAndTheLastRewardLeavesTheDungeon) {
    Begin();
    // Into stage 1: stage 0's result leaves in the tick that raised the event.
    // (A drawn frame may run two ticks: the reward may come in the same one.)
    FightStage({300, 200}, kGoblin, 1010);
    EXPECT_EQ(m_pProto->m_wSendLen, 0);
    Answered(1);
    EXPECT_EQ(Trail(), "27:300 27:200 41:1 send:0/500 reward:0/50");

    FightStage({300}, kGoblin, 2010);
    Answered(2);
    EXPECT_EQ(Trail(), "27:300 41:2 send:1/300 reward:1/30");

    // The boss down: the last stage's result once every enemy has faded, and
    // its reward reads the dungeon and leaves it.
    Finish(200);
    Answered(3);
    EXPECT_EQ(Trail(), "27:200 4:0 send:2/200 reward:2/20 map:3/255/22");
    EXPECT_EQ(XMap::m_byIZMapState, 238);

    std::vector<Result> results;
    for (const xpeer::PeerMessage& msg : m_pPeer->Messages()) results.push_back(ResultOf(msg));
    EXPECT_EQ(results, m_astExpected);
}

// The server takes stage 1's result only with 301 damage.
class IZPeerRefusing : public IZPeer {
protected:
    IZPeerRefusing() { std::get<2>(m_astExpected[1]) = 301; }
};

// A result the server does not take earns nothing: the scripts go on, and
// without the last reward the dungeon is not left.
TEST_F(IZPeerRefusing, AResultTheServerRefusesEarnsNoRewardAndTheDungeonStays) {
    Begin();
    FightStage({500}, kGoblin, 1010);
    Answered(1);
    FightStage({300}, kGoblin, 2010);
    Answered(2);
    Finish(200);
    Answered(3);
    EXPECT_EQ(Trail(), "27:500 41:1 send:0/500 reward:0/50 27:300 41:2 send:1/300 27:200 4:0 send:2/200");
    EXPECT_EQ(XMap::m_byIZMapState, 0);
    EXPECT_EQ(m_pPeer->Messages().size(), 3u);
}

}  // namespace
