// The sample's game server program on the sample's own protocol description,
// talked to from a bare socket: the dialogue's answers in order, the close
// after N messages, bad frames dropping only their connection, bad arguments.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PeerCodec.h"
#include "PeerProtocol.h"
#include "XPeer/PeerFixture.h"
#include "XPeer/PlainClient.h"
#include "support/ChildProgram.h"
#include "support/LoopbackListener.h"

namespace {

using xpeer::PeerValue;
using xtest::ChildProgram;

// The same path goes to the server's command line and to the client's own load, so both sides
// number and lay out the messages alike; Start also expects it back, word for word, in the
// server's first line.
const std::string kProtocol = XC_SOURCE_DIR "/assets/Server/full/Update/Script/Protocol/XProtocol.xml";
// A file that is no protocol description.
const std::string kFlow = XC_SOURCE_DIR "/assets/Server/full/Script/Flow.lua";

using Named = std::pair<std::string, PeerValue>;

// A client of the sample's protocol: its own codec each way, as the game keeps one.
class GameClient {
public:
    // Only a reference to the protocol is kept, so the protocol must outlive the client. In the
    // tests it belongs to the fixture, while clients are locals of the test body.
    GameClient(const xpeer::PeerProtocol& oProto, uint16_t wPort)
        : m_oProto(oProto), m_oSocket(wPort), m_oOut(oProto), m_oIn(oProto) {}

    void Send(const std::string& szName, const PeerValue& stValue) {
        const int nID = m_oProto.IDOf(szName);
        std::string szBody;
        // The sign test has to come first: cast to uint16_t, an ID of -1 would turn into 65535 and
        // look like a real one. A failed assertion returns from Send before anything is written to
        // the socket.
        ASSERT_TRUE(nID >= 0 && m_oOut.Encode(m_oProto.TypeOfID(uint16_t(nID)), stValue, szBody)) << szName;
        m_oSocket.Send(xtest::ClientFrame(uint16_t(nID), szBody));
    }
    // The next message the server sends, waiting for it; an empty name at the end of the stream.
    Named Next() {
        xpeer::PeerFrame stFrame;
        // One read may bring part of a frame or several at once, as with the two answers to a
        // login. The reader is a member, so bytes behind the frame returned here wait for the next
        // call, and the socket is read only when no whole frame is buffered.
        while (m_oReader.Next(stFrame) != xpeer::PeerFrameReader::Result::Frame) {
            const std::string szBytes = m_oSocket.ReadSome();
            if (szBytes.empty()) return {};
            m_oReader.Append(szBytes.data(), szBytes.size());
        }
        PeerValue stValue;
        const int nType = m_oProto.TypeOfID(stFrame.wID);
        // Decode has to use up the body exactly. An unknown ID gives -1, which no body size
        // equals, so it fails here too.
        EXPECT_EQ(nType < 0 ? -1 : m_oIn.Decode(nType, stFrame.szBody, stValue), int(stFrame.szBody.size()));
        return {m_oProto.NameOf(stFrame.wID), stValue};
    }
    xtest::PlainClient& Socket() { return m_oSocket; }

private:
    const xpeer::PeerProtocol& m_oProto;
    xtest::PlainClient m_oSocket;
    xpeer::PeerCodec m_oOut;
    xpeer::PeerCodec m_oIn;
    xpeer::PeerFrameReader m_oReader;
};

// The sample account's roles, as the role selection shows them.
PeerValue SampleRoles() {
    const struct {
        int nRoleId, nLevel;
        const char* szName;
    } aRoles[] = {{0, 12, "Aldric"}, {1, 9, "Brenna"}, {2, 15, "Corvin"}, {3, 7, "Dara"}};
    PeerValue stRoles = PeerValue::Array();
    for (const auto& stRole : aRoles)
        stRoles.Push(PeerValue::Record({{"roleId", stRole.nRoleId}, {"level", stRole.nLevel}, {"name", stRole.szName}}));
    // The count is taken from the array, here 4, so the two fields cannot disagree.
    return PeerValue::Record({{"count", stRoles.Size()}, {"roles", stRoles}});
}

// The town at x on its walk: where a picked role arrives, and by the lantern
// keeper after a dungeon.
PeerValue Town(int nX) { return PeerValue::Record({{"mapId", 1}, {"x", nX}, {"y", 150}}); }

class GameServerProgram : public ::testing::Test {
protected:
    // Starts the server with `aszArgs` after the protocol; the port from its first line.
    ChildProgram& Start(std::vector<std::string> aszArgs = {}) {
        // Inserted at the front, so that the options of a single test follow the common ones.
        aszArgs.insert(aszArgs.begin(), {"--protocol", kProtocol, "--max-seconds", "120"});
        m_pServer = std::make_unique<ChildProgram>(XGAMESRV_PROGRAM, aszArgs);
        const std::string szLine = m_pServer->NextLine();
        const std::string szLead = "xgamesrv: serving " + kProtocol + " on 127.0.0.1:";
        EXPECT_EQ(szLine.substr(0, szLead.size()), szLead);
        // A line shorter than the lead would put the pointer past its end; the smaller length
        // stops it at the closing zero instead, atoi gives 0 and the next check fails. With
        // "...127.0.0.1:40123" it yields 40123.
        m_wPort = uint16_t(std::atoi(szLine.c_str() + std::min(szLine.size(), szLead.size())));
        EXPECT_GT(m_wPort, 0);
        return *m_pServer;
    }
    void ExpectLogged(const std::vector<std::string>& aszLines) {
        // The added newline pins the end of a logged line but not its beginning, so text in front
        // of it is allowed. The order of the lines is not checked.
        for (const std::string& szLine : aszLines)
            EXPECT_NE(m_pServer->Output().find(szLine + "\n"), std::string::npos) << szLine << "\n" << m_pServer->Output();
    }

    // A lambda does the loading because LoadFile reports by its return value and a member
    // initialiser needs the loaded object itself.
    xpeer::PeerProtocol m_oProto = [] {
        xpeer::PeerProtocol oProto;
        EXPECT_TRUE(oProto.LoadFile(kProtocol)) << oProto.Error();
        return oProto;
    }();
    std::unique_ptr<ChildProgram> m_pServer;
    uint16_t m_wPort = 0;
};

// The steps build on each other: a stage result is answered only once zone 1 has been entered,
// zone 9 is refused with result 1, the stage sent with over 255 pays 100 instead of 10, and
// leaving puts the role at x 970, not at 520 where it arrived. Moving a step changes the answers
// after it.
TEST_F(GameServerProgram, AnswersTheSampleDialogueInOrder) {
    struct Step {
        Named stSent;
        std::vector<Named> aAnswers;
    };
    const PeerValue stTown = Town(520);
    const auto fnReward = [](int nStage, int nOver, int nGold) {
        return Named{"MSG_REWARD", PeerValue::Record({{"stage", nStage}, {"over", nOver}, {"gold", nGold}})};
    };
    const auto fnResult = [](int nStage, int nOver) {
        return Named{"MSG_STAGE_RESULT", PeerValue::Record({{"stage", nStage}, {"over", nOver}, {"damage", 900}})};
    };
    const auto fnEnter = [](int nResult, int nZone) {
        return Named{"MSG_ENTER_DUNGEON", PeerValue::Record({{"result", nResult}, {"zoneId", nZone}})};
    };
    // Four different bytes make a wrong byte order visible: the log must show 16909060, while the
    // reversed bytes would read 67305985.
    const PeerValue stBeat = PeerValue::Record({{"tick", 0x01020304}});
    // A step without answers is seen to have none by the next step's answer coming first.
    const Step aSteps[] = {
        {{"MSG_LOGIN_REQ", PeerValue::Record({{"account", "sample"}, {"token", "t0k"}})},
         {{"MSG_LOGIN_ACK", PeerValue::Record({{"result", 0}, {"account", 1}})}, {"MSG_ROLE_LIST", SampleRoles()}}},
        {{"MSG_PICK_ROLE", PeerValue::Record({{"slot", 1}})}, {{"MSG_ENTER_CITY", stTown}}},
        {{"MSG_CITY_POS", PeerValue::Record({{"x", 600}, {"y", 151}})}, {}},
        {fnResult(1, 0), {}},  // outside a dungeon
        {{"MSG_HEARTBEAT", stBeat}, {{"MSG_HEARTBEAT", stBeat}}},
        {{"MSG_ENTER_DUNGEON_REQ", PeerValue::Record({{"zoneId", 9}})}, {fnEnter(1, 9)}},
        {{"MSG_ENTER_DUNGEON_REQ", PeerValue::Record({{"zoneId", 1}})}, {fnEnter(0, 1)}},
        {fnResult(1, 0), {fnReward(1, 0, 10)}},
        {fnResult(2, 0), {fnReward(2, 0, 10)}},
        {fnResult(3, 255), {fnReward(3, 255, 100)}},
        {{"MSG_LEAVE_DUNGEON", PeerValue::Record({{"zoneId", 1}})}, {{"MSG_ENTER_CITY", Town(970)}}},
        {{"MSG_HEARTBEAT", stBeat}, {{"MSG_HEARTBEAT", stBeat}}},
    };
    Start();
    GameClient oClient(m_oProto, m_wPort);
    for (const Step& stStep : aSteps) {
        SCOPED_TRACE(stStep.stSent.first + " " + stStep.stSent.second.ToText());
        oClient.Send(stStep.stSent.first, stStep.stSent.second);
        // Name and value are compared together. A surplus answer is not noticed here but shifts
        // the next step's comparison, which is why the list ends with a heartbeat.
        for (const Named& stAnswer : stStep.aAnswers) EXPECT_EQ(oClient.Next(), stAnswer);
    }
    // The server is stopped before its output is searched, so that its last line, "xgamesrv:
    // stopped", can be in it.
    EXPECT_EQ(m_pServer->Stop(SIGTERM), 0);
    ExpectLogged({"connection 1 accepted", "recv MSG_CITY_POS {x=600, y=151}", "not answered: no dungeon was entered",
                  "send MSG_ENTER_CITY " + stTown.ToText(), "recv MSG_HEARTBEAT {tick=16909060}",
                  "send MSG_HEARTBEAT {tick=16909060}", "xgamesrv: stopped"});
}

// The limit counts messages received, not sent: two requests bring three answers, and the answer
// to the second still arrives before the close.
TEST_F(GameServerProgram, ClosesAfterTheNthMessageAndTakesNoOtherConnection) {
    Start({"--close-after", "2"});
    GameClient oClient(m_oProto, m_wPort);
    oClient.Send("MSG_LOGIN_REQ", PeerValue::Record({{"account", "sample"}}));
    oClient.Send("MSG_PICK_ROLE", PeerValue::Record({{"slot", 1}}));
    for (const char* szName : {"MSG_LOGIN_ACK", "MSG_ROLE_LIST", "MSG_ENTER_CITY"}) EXPECT_EQ(oClient.Next().first, szName);
    EXPECT_EQ(oClient.Next().first, "");  // the orderly end of the stream
    // Checked besides the empty name, so that the stream must have ended without a socket error.
    EXPECT_EQ(oClient.Socket().LastError(), 0);
    EXPECT_FALSE(xtest::PlainClient::CanConnect(m_wPort));
    EXPECT_EQ(m_pServer->Stop(SIGINT), 0);
    ExpectLogged({"closing after 2 messages; no longer listening"});
}

TEST_F(GameServerProgram, ABadFrameDropsItsConnectionAndTheServerGoesOn) {
    struct Case {
        const char* szWhat;
        std::string szBytes;
        std::string szLogged;
    };
    // Two strings, each behind a two-byte length with the high byte first: "ab" for the account
    // and an empty token. The second case announces 9 bytes where only one follows.
    const std::string szLogin = xtest::Bytes({0, 2, 'a', 'b', 0, 0});
    const Case aCases[] = {
        {"bad check word", xpeer::PeerWire::WithBadCheck(xtest::ClientFrame(1, szLogin)),
         "bad frame: bad check word on connection 1; the connection is dropped"},
        {"string past the body", xtest::ClientFrame(1, xtest::Bytes({0, 9, 'a'})), "bad message MSG_LOGIN_REQ on connection 2: "},
        {"trailing bytes", xtest::ClientFrame(1, szLogin + "zz"),
         "bad message MSG_LOGIN_REQ on connection 3: trailing bytes; dropping the connection"},
        {"unknown id", xtest::ClientFrame(99, "xyz"), "bad message #99 on connection 4: unknown id; dropping the connection"},
    };
    Start();
    for (const Case& stCase : aCases) {
        SCOPED_TRACE(stCase.szWhat);
        xtest::PlainClient oBad(m_wPort);
        oBad.Send(stCase.szBytes);
        // Reading to the end waits for the server to drop this connection and shows that nothing
        // was answered. As the cases run one after another, their connections get the numbers 1 to
        // 4 that the expected log texts name.
        EXPECT_EQ(oBad.ReadToEnd(), "");
    }
    GameClient oClient(m_oProto, m_wPort);
    oClient.Send("MSG_LOGIN_REQ", PeerValue::Record({{"account", "sample"}}));
    EXPECT_EQ(oClient.Next().first, "MSG_LOGIN_ACK");
    EXPECT_EQ(m_pServer->Stop(SIGTERM), 0);
    const std::string& szOut = m_pServer->Output();
    for (const Case& stCase : aCases) EXPECT_NE(szOut.find(stCase.szLogged), std::string::npos) << stCase.szWhat << "\n" << szOut;
}

TEST_F(GameServerProgram, RefusesBadArguments) {
    // Holds its port for the whole test, so the last case asks for one already in use.
    const xtest::LoopbackListener oBusy;
    struct Case {
        std::vector<std::string> aszArgs;
        int nCode;
    };
    // Code 2 stands for a command line that is refused, code 1 for a well-formed one that cannot
    // be served: a file that is no protocol, or a port that is taken. 65536 is the first number
    // beyond the 16-bit port range.
    const Case aCases[] = {
        {{}, 2},
        {{"--port", "0"}, 2},
        {{"--protocol"}, 2},
        {{"--protocol", kProtocol, "--port", "65536"}, 2},
        {{"--protocol", kProtocol, "--close-after", "two"}, 2},
        {{"--protocol", kProtocol, "--max-seconds", "0"}, 2},
        {{"--protocol", kProtocol, "--colour", "red"}, 2},
        {{"--protocol", kFlow}, 1},
        {{"--protocol", kProtocol, "--port", std::to_string(oBusy.Port())}, 1},
    };
    for (const Case& stCase : aCases) {
        // back() on an empty vector is undefined, so the case without arguments gets its own
        // label.
        SCOPED_TRACE(stCase.aszArgs.empty() ? "no arguments" : stCase.aszArgs.back());
        ChildProgram oProgram(XGAMESRV_PROGRAM, stCase.aszArgs);
        EXPECT_EQ(oProgram.NextLine(), "");
        // Signal 0 is no real signal, so the status compared is the one the program chose for
        // itself.
        EXPECT_EQ(oProgram.Stop(0), stCase.nCode);
    }
}

}  // namespace
