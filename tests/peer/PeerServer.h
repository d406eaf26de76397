#pragma once
// A game server on 127.0.0.1 at an ephemeral port, in the caller's thread:
// Pump() does whatever the sockets allow now without waiting, the Wait*
// calls pump until a condition holds (a generous bound only stops a broken
// test from hanging). It decodes what the client sends, records it, answers
// through a handler, and can be told to misbehave: raw bytes split or
// coalesced at will, bad frames, a close or a reset mid-frame, no reading,
// no sending. One connection at a time: a new one replaces the current one.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PeerCodec.h"
#include "PeerProtocol.h"
#include "PeerValue.h"
#include "PeerWire.h"

namespace xpeer {

struct PeerMessage {
    uint32_t dwConnection = 0;  // 1 for the first connection accepted
    uint16_t wID = 0;
    std::string szType;   // empty when the id carries no type
    std::string szBody;   // unscrambled
    PeerValue stValue;    // the record decoded from the body
    int nTaken = -1;      // body bytes the record took; -1 when it did not decode
    std::string szError;  // why the body was not precisely one record; empty when it was
};

class PeerServer {
public:
    using Handler = std::function<void(PeerServer&, const PeerMessage&)>;

    // `nRecvBuf` > 0 shrinks the system's receive buffer of every
    // connection, so that a client backs up soon once reading stops.
    // `wPort` 0 takes an ephemeral port; Port() is 0 when listening failed.
    explicit PeerServer(const PeerProtocol& oProto, int nRecvBuf = 0, uint16_t wPort = 0);
    ~PeerServer();
    PeerServer(const PeerServer&) = delete;
    PeerServer& operator=(const PeerServer&) = delete;

    uint16_t Port() const { return m_wPort; }
    const PeerProtocol& Protocol() const { return m_oProto; }

    void Pump();
    bool WaitFor(const std::function<bool()>& fnDone);
    bool WaitConnections(uint32_t dwCount);
    bool WaitMessages(size_t nCount);
    // Until the current connection is gone (the client closed or reset it).
    bool WaitClosed();
    // Until every byte written has reached the client's side (all of it
    // acknowledged), apart from what is held back by StopSending.
    bool Flush();

    // Called for every message received, after it is recorded. It may send,
    // close or reset, but must not wait.
    void OnMessage(Handler fnHandler) { m_fnHandler = std::move(fnHandler); }

    // The body of message `wID` from `stValue`; none when it cannot be
    // encoded (see Error()). Encoding updates the counts kept across messages.
    std::optional<std::string> Body(uint16_t wID, const PeerValue& stValue);
    // Frames and writes one message, by id or by message name.
    bool Send(uint16_t wID, const PeerValue& stValue);
    bool Send(const std::string& szName, const PeerValue& stValue);
    // Hands `szBytes` to the system in one write (whatever is queued before them too).
    void Write(const std::string& szBytes);
    // Orderly close of the sending side once everything written has gone
    // out; the connection is read on until the client closes it.
    void Close();
    // Closes at once with a reset.
    void Reset();
    // No more connections: a client that connects from now on is refused.
    // The current connection stays as it is.
    void StopListening();
    void StopReading(bool bStop);
    void StopSending(bool bStop);

    const std::vector<PeerMessage>& Messages() const { return m_aMessages; }
    // Every byte received, from all connections, in order.
    const std::string& Received() const { return m_szReceived; }
    const std::vector<std::string>& Errors() const { return m_aszErrors; }
    uint32_t Connections() const { return m_dwConnections; }
    // A connection that neither side has closed.
    bool IsOpen() const { return m_nConn >= 0 && !m_bClosing; }
    // Bytes written but not yet handed to the system.
    size_t Pending() const { return m_szOut.size(); }
    const std::string& Error() const { return m_oCodec.Error(); }

private:
    void AcceptWaiting();
    void ReadCurrent();
    void TakeFrames();
    void Record(const PeerFrame& stFrame);
    void FlushOut();
    void DropConnection();
    size_t Unacknowledged() const;

    const PeerProtocol& m_oProto;
    PeerCodec m_oCodec;
    int m_nListen = -1;
    int m_nConn = -1;
    uint16_t m_wPort = 0;
    bool m_bClosing = false;  // Close() asked for: the FIN follows the last byte written
    bool m_bStopReading = false;
    bool m_bStopSending = false;
    uint32_t m_dwConnections = 0;
    PeerFrameReader m_oReader;
    std::string m_szOut;
    std::string m_szReceived;
    std::vector<PeerMessage> m_aMessages;
    std::vector<std::string> m_aszErrors;
    Handler m_fnHandler;
};

}  // namespace xpeer
