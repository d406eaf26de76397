// Lua ConnectToServer against a loopback listener, with host names answered by
// the test's own resolver.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Game/ScriptHostStage.h"
#include "XNet/XNetWork.h"
#include "platform/NameResolver.h"
#include "support/LogCapture.h"
#include "support/LoopbackListener.h"

namespace {

// Runs Lua's ConnectToServer against a listener on the loopback, with names answered from a table
// instead of the system's lookup. The outcome is read from several sides: the resolver's call
// count, the captured log, the listener's accept and the Lua global fails, which an event handler
// counts up. The fixture loads the host before its first chunk, because that call registers the
// functions the chunks use.
class TableResolver final : public plat::NameResolver {
public:
    bool resolveIPv4(const char* name, std::string& dotted) override {
        ++m_nCalls;
        auto it = m_mapNames.find(name);
        if (it == m_mapNames.end()) return false;
        dotted = it->second;
        return true;
    }

    std::map<std::string, std::string> m_mapNames{{"game.test", "127.0.0.1"}};
    int m_nCalls = 0;
};

class ConnectToServerTest : public xtest::ScriptHostStage {
protected:
    ConnectToServerTest() : m_oScopedResolver(m_oResolver) {
        // An empty path runs no file but still registers the API, so RegEvent and
        // CONNECTSERVER_FAILD exist for the next chunk.
        EXPECT_EQ(m_oHost.LoadScript(""), 0);
        Lua("fails = 0 RegEvent(CONNECTSERVER_FAILD, function(p) fails = fails + 1 end)");
    }

    // ASSERT_EQ leaves only this helper: when a chunk fails, the failure is recorded and the
    // calling test goes on.
    void Lua(const std::string& chunk) {
        ASSERT_EQ(luaL_dostring(m_oHost.m_pLuaState, chunk.c_str()), 0) << lua_tostring(m_oHost.m_pLuaState, -1);
    }

    TableResolver m_oResolver;
    // Declared after m_oResolver, which its constructor takes: members are built in this order and
    // destroyed in reverse.
    plat::ScopedNameResolver m_oScopedResolver;
    xtest::LoopbackListener m_oListener;
};

TEST_F(ConnectToServerTest, ConnectsWithThePortTakenAsSixteenBits) {
    // Port 40000 would be passed as 105536, whose low sixteen bits are 40000 again.
    const std::string szPort = std::to_string(m_oListener.Port() + 65536);
    xtest::LogCapture log;
    Lua("ConnectToServer('127.0.0.1', " + szPort + ")");
    EXPECT_TRUE(XSingleton<XNetWork>::InstancePtr()->IsOpen());
    EXPECT_TRUE(m_oListener.AcceptOne());
    EXPECT_TRUE(log.contains("start connect to server : 127.0.0.1:" + std::to_string(m_oListener.Port())));
    EXPECT_EQ(m_oResolver.m_nCalls, 0);  // a dotted address is not looked up
    EXPECT_EQ(Global("fails"), 0);
}

TEST_F(ConnectToServerTest, AHostNameConnectsToItsFirstAddress) {
    Lua("ConnectToServer('game.test', " + std::to_string(m_oListener.Port()) + ")");
    EXPECT_EQ(m_oResolver.m_nCalls, 1);
    EXPECT_TRUE(m_oListener.AcceptOne());
    EXPECT_EQ(Global("fails"), 0);
}

TEST_F(ConnectToServerTest, AnUnresolvableNameRaisesTheFailureOnceAndTriesNothing) {
    xtest::LogCapture log;
    Lua("ConnectToServer('nowhere.test', " + std::to_string(m_oListener.Port()) + ")");
    EXPECT_EQ(Global("fails"), 1);
    EXPECT_TRUE(log.contains("[ConnectToServer]gethostbyname error!"));
    EXPECT_FALSE(log.contains("start connect to server"));
    EXPECT_FALSE(m_oListener.AcceptOne());
}

TEST_F(ConnectToServerTest, ARefusedConnectionRaisesTheFailureAndClosesTheSocket) {
    // Read while the listener is still open; once it is closed, a connect to this port is refused.
    const int nPort = m_oListener.Port();
    m_oListener.Close();
    xtest::LogCapture log;
    Lua("ConnectToServer('127.0.0.1', " + std::to_string(nPort) + ")");
    EXPECT_EQ(Global("fails"), 1);
    EXPECT_TRUE(log.contains("connect server failed : 127.0.0.1:" + std::to_string(nPort)));
    EXPECT_FALSE(XSingleton<XNetWork>::InstancePtr()->IsOpen());
}

TEST_F(ConnectToServerTest, AnyOtherArgumentCountIsLoggedAndDoesNothing) {
    struct Case {
        const char* szCall;
        const char* szLog;
    };
    const Case aCases[] = {
        {"ConnectToServer('127.0.0.1')", "ConnectToServer param must be 2 not is 1!"},
        {"ConnectToServer()", "ConnectToServer param must be 2 not is 0!"},
        {"ConnectToServer('127.0.0.1', 1, 2)", "ConnectToServer param must be 2 not is 3!"},
    };
    for (const Case& c : aCases) {
        xtest::LogCapture log;
        Lua(c.szCall);
        EXPECT_TRUE(log.contains(c.szLog)) << c.szCall;
        EXPECT_FALSE(log.contains("start connect to server")) << c.szCall;
    }
    // A wrong count is only logged: none of the calls raises the failure event.
    EXPECT_EQ(Global("fails"), 0);
}

}  // namespace
