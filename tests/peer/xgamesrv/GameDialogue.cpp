/*
 * Answers the sample client from a table that maps message names to methods. OnMessage first lets
 * Watch log changes in the connection, then counts and logs the message, runs its answer and
 * checks whether the connection is due to close. The answers share one piece of game state, the
 * zone entered, which decides whether a stage result earns a reward. Everything sent goes through
 * Send, so the log shows both sides in order.
 */
#include "GameDialogue.h"

#include <set>

namespace xgamesrv {

using xpeer::PeerMessage;
using xpeer::PeerValue;

namespace {

// The sample account and its roles.
constexpr uint32_t kAccount = 1;
struct Role {
    int nRoleId;
    int nLevel;
    const char* szName;
};
constexpr Role kRoles[] = {{0, 12, "Aldric"}, {1, 9, "Brenna"}, {2, 15, "Corvin"}, {3, 7, "Dara"}};

// The town and its arrival point after a role is picked; back from a dungeon
// the player stands by the lantern keeper who sent it there.
constexpr int kTown = 1;
constexpr int kTownX = 520;
constexpr int kKeeperX = 970;
constexpr int kTownY = 150;

// The dungeons the sample has; a stage pays a little, the last one the zone's gold.
const std::set<int64_t> kZones = {1};
constexpr int kLastStage = 255;
constexpr int kStageGold = 10;
constexpr int kZoneGold = 100;

}  // namespace

GameDialogue::GameDialogue(xpeer::PeerServer& oServer, std::ostream& oLog, uint32_t dwCloseAfter)
    : m_oServer(oServer), m_oLog(oLog), m_dwCloseAfter(dwCloseAfter) {}

// Built on the first call and kept. A message whose name is not a key here is logged and otherwise
// ignored.
const std::map<std::string, GameDialogue::Answer>& GameDialogue::Answers() {
    static const std::map<std::string, Answer> s_mapAnswers = {
        {"MSG_LOGIN_REQ", &GameDialogue::Login},
        {"MSG_PICK_ROLE", &GameDialogue::PickRole},
        {"MSG_HEARTBEAT", &GameDialogue::Heartbeat},
        {"MSG_CITY_POS", &GameDialogue::Noted},
        {"MSG_ENTER_DUNGEON_REQ", &GameDialogue::EnterDungeon},
        {"MSG_STAGE_RESULT", &GameDialogue::StageResult},
        {"MSG_LEAVE_DUNGEON", &GameDialogue::LeaveDungeon},
    };
    return s_mapAnswers;
}

void GameDialogue::OnMessage(const PeerMessage& stMsg) {
    Watch();  // a message's connection is logged before the message
    // A message with an error counts too, but it returns before CloseIfDue; if it was the one that
    // reached the limit, the closing waits for a later message that gets that far.
    ++m_dwReceived;
    std::string szName = m_oServer.Protocol().NameOf(stMsg.wID);
    // An id without a name becomes text such as "#77", which matches no entry of the table.
    if (szName.empty()) szName = "#" + std::to_string(stMsg.wID);
    Log("recv " + szName + " " + stMsg.stValue.ToText());
    if (!stMsg.szError.empty()) {
        // The client and the server no longer agree on the protocol: nothing after it can be trusted.
        Log("bad message " + szName + " on connection " + std::to_string(stMsg.dwConnection) + ": " +
            stMsg.szError + "; dropping the connection");
        m_oServer.Reset();
        return;
    }
    // Messages handed over after the closing are still counted and logged, but get no answer.
    if (m_bClosedForGood) {
        Log("not answered: the connection is closing");
        return;
    }
    const auto it = Answers().find(szName);
    if (it == Answers().end()) Log("no answer to " + szName);
    else (this->*it->second)(stMsg.stValue);
    CloseIfDue();
}

void GameDialogue::Watch() {
    // The count is compared with the last one seen, so several connections between two calls give
    // one line: going from 1 to 3 logs only connection 3.
    if (m_oServer.Connections() > m_dwSeenConnections) {
        m_dwSeenConnections = m_oServer.Connections();
        Log("connection " + std::to_string(m_dwSeenConnections) + " accepted");
    }
    // m_nSeenErrors is an index into the server's list, so an error is logged once however often
    // Watch runs.
    for (; m_nSeenErrors < m_oServer.Errors().size(); ++m_nSeenErrors)
        Log("bad frame: " + m_oServer.Errors()[m_nSeenErrors] + "; the connection is dropped");
    const bool bOpen = m_oServer.IsOpen();
    if (m_bWasOpen && !bOpen) Log("connection " + std::to_string(m_dwSeenConnections) + " closed");
    m_bWasOpen = bOpen;
}

// endl flushes, so whoever follows the log sees each line at once.
void GameDialogue::Log(const std::string& szLine) { m_oLog << szLine << std::endl; }

// The "send" line is written after the server has taken the message; a refusal is logged with the
// server's reason instead.
void GameDialogue::Send(const std::string& szName, const PeerValue& stValue) {
    if (m_oServer.Send(szName, stValue)) Log("send " + szName + " " + stValue.ToText());
    else Log("cannot send " + szName + ": " + m_oServer.Error());
}

void GameDialogue::CloseIfDue() {
    // With a limit of 3, the calls after messages 1 and 2 return here and the third goes on to
    // close.
    if (m_dwCloseAfter == 0 || m_dwReceived < m_dwCloseAfter) return;
    Log("closing after " + std::to_string(m_dwReceived) + " messages; no longer listening");
    // Listening ends first, so that a client that sees the end of its stream is refused when it comes back.
    m_oServer.StopListening();
    m_oServer.Close();
    m_bClosedForGood = true;
}

void GameDialogue::Login(const PeerValue&) {
    Send("MSG_LOGIN_ACK", PeerValue::Record({{"result", 0}, {"account", kAccount}}));
    PeerValue stRoles = PeerValue::Array();
    for (const Role& stRole : kRoles)
        stRoles.Push(PeerValue::Record({{"roleId", stRole.nRoleId}, {"level", stRole.nLevel}, {"name", stRole.szName}}));
    // The count is taken from the array just built, so it follows kRoles: four roles give 4.
    Send("MSG_ROLE_LIST", PeerValue::Record({{"count", stRoles.Size()}, {"roles", stRoles}}));
}

void GameDialogue::PickRole(const PeerValue&) { EnterTown(kTownX); }

// The client's own value goes back unchanged.
void GameDialogue::Heartbeat(const PeerValue& stMsg) { Send("MSG_HEARTBEAT", stMsg); }

void GameDialogue::Noted(const PeerValue&) {}

void GameDialogue::EnterDungeon(const PeerValue& stMsg) {
    const int64_t nZone = stMsg["zoneId"].Num();
    // A missing zoneId reads as 0, which is not in kZones, so it is refused like an unknown zone.
    // A refusal leaves m_wZone as it was.
    const bool bKnown = kZones.count(nZone) > 0;
    if (bKnown) m_wZone = static_cast<uint16_t>(nZone);
    Send("MSG_ENTER_DUNGEON", PeerValue::Record({{"result", bKnown ? 0 : 1}, {"zoneId", nZone}}));
}

void GameDialogue::StageResult(const PeerValue& stMsg) {
    if (m_wZone == 0) {
        Log("not answered: no dungeon was entered");
        return;
    }
    const int64_t nOver = stMsg["over"].Num();
    // The stage is echoed as it came, None if absent. An "over" of 255 pays 100 gold, any other
    // value 10.
    Send("MSG_REWARD", PeerValue::Record({{"stage", stMsg["stage"]},
                                          {"over", nOver},
                                          {"gold", nOver == kLastStage ? kZoneGold : kStageGold}}));
}

void GameDialogue::LeaveDungeon(const PeerValue&) {
    // From here on StageResult gives no reward until a dungeon is entered again.
    m_wZone = 0;
    EnterTown(kKeeperX);
}

void GameDialogue::EnterTown(int nX) {
    Send("MSG_ENTER_CITY", PeerValue::Record({{"mapId", kTown}, {"x", nX}, {"y", kTownY}}));
}

}  // namespace xgamesrv
