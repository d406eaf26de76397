#pragma once
// The sample's side of the game server's dialogue: each message the client
// sends is looked up by name in one table of answers, so that a new message
// is one entry there. Every message received and sent is one line of the log,
// and so is every connection, close and bad frame the server saw.
#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "PeerServer.h"

namespace xgamesrv {

class GameDialogue {
public:
    // After the `dwCloseAfter`-th message received (0: never) the connection
    // is closed once its answers are out, and no new one is taken.
    GameDialogue(xpeer::PeerServer& oServer, std::ostream& oLog, uint32_t dwCloseAfter);

    // The server's handler: logs the message and answers it.
    void OnMessage(const xpeer::PeerMessage& stMsg);
    // Logs what the server saw since the last call: connections, closes, bad frames.
    void Watch();

private:
    using Answer = void (GameDialogue::*)(const xpeer::PeerValue&);
    static const std::map<std::string, Answer>& Answers();

    void Log(const std::string& szLine);
    void Send(const std::string& szName, const xpeer::PeerValue& stValue);
    void CloseIfDue();

    void Login(const xpeer::PeerValue& stMsg);
    void PickRole(const xpeer::PeerValue& stMsg);
    void Heartbeat(const xpeer::PeerValue& stMsg);
    // A message only noted in the log, such as the player's place in the town.
    void Noted(const xpeer::PeerValue& stMsg);
    void EnterDungeon(const xpeer::PeerValue& stMsg);
    void StageResult(const xpeer::PeerValue& stMsg);
    void LeaveDungeon(const xpeer::PeerValue& stMsg);
    // The town, the player at nX on its walk.
    void EnterTown(int nX);

    xpeer::PeerServer& m_oServer;
    std::ostream& m_oLog;
    uint32_t m_dwCloseAfter;
    uint32_t m_dwReceived = 0;
    bool m_bClosedForGood = false;
    uint32_t m_dwSeenConnections = 0;
    size_t m_nSeenErrors = 0;
    bool m_bWasOpen = false;
    uint16_t m_wZone = 0;  // the dungeon the player is in, 0 in town
};

}  // namespace xgamesrv
