/*
 * Serves one loopback client at a time on non-blocking sockets, moving bytes only while one of its
 * methods runs. Pump reads, accepts and flushes; received bytes pass from ReadCurrent through
 * m_oReader to Record, which decodes them, stores the message and calls the handler. Outgoing
 * bytes collect in m_szOut, which FlushOut empties as far as the socket allows. DropConnection
 * resets the state of one connection, while messages, errors and the connection count outlive it.
 */
#include "PeerServer.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace xpeer {

namespace {
constexpr int kWaitRounds = 2000;
constexpr int kWaitSliceMs = 5;  // 10 s in all: only a broken test gets that far

bool IsTransient(int nErr) { return nErr == EAGAIN || nErr == EWOULDBLOCK || nErr == EINTR; }
}  // namespace

PeerServer::PeerServer(const PeerProtocol& oProto, int nRecvBuf, uint16_t wPort)
    : m_oProto(oProto), m_oCodec(oProto) {
    m_nListen = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Set before listen, so that the window the client sees is the small one.
    if (nRecvBuf > 0) setsockopt(m_nListen, SOL_SOCKET, SO_RCVBUF, &nRecvBuf, sizeof(nRecvBuf));
    // A fixed port is taken again at once after a server on it has ended.
    const int nOn = 1;
    if (wPort != 0) setsockopt(m_nListen, SOL_SOCKET, SO_REUSEADDR, &nOn, sizeof(nOn));
    sockaddr_in stAddr{};
    stAddr.sin_family = AF_INET;
    stAddr.sin_port = htons(wPort);
    stAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nLen = sizeof(stAddr);
    // With port 0 the kernel chooses, so getsockname has to follow bind to learn the number.
    // m_wPort stays 0 if one of the three calls fails.
    if (bind(m_nListen, reinterpret_cast<sockaddr*>(&stAddr), sizeof(stAddr)) == 0 && listen(m_nListen, 16) == 0 &&
        getsockname(m_nListen, reinterpret_cast<sockaddr*>(&stAddr), &nLen) == 0)
        m_wPort = ntohs(stAddr.sin_port);
}

PeerServer::~PeerServer() {
    DropConnection();
    if (m_nListen >= 0) close(m_nListen);
}

void PeerServer::Pump() {
    ReadCurrent();  // before a newer connection replaces it
    AcceptWaiting();
    FlushOut();
}

bool PeerServer::WaitFor(const std::function<bool()>& fnDone) {
    for (int i = 0; i < kWaitRounds; ++i) {
        Pump();
        if (fnDone()) return true;
        // After StopListening the first descriptor is -1, which poll ignores, so the call still
        // serves as the pause between rounds.
        pollfd astPoll[2] = {{m_nListen, POLLIN, 0}, {m_nConn, 0, 0}};
        if (!m_bStopReading) astPoll[1].events |= POLLIN;
        if (!m_bStopSending && !m_szOut.empty()) astPoll[1].events |= POLLOUT;
        // A connection polled for nothing would still wake at once on its hang-up, round after round.
        poll(astPoll, m_nConn >= 0 && astPoll[1].events ? 2 : 1, kWaitSliceMs);
    }
    return fnDone();
}

bool PeerServer::WaitConnections(uint32_t dwCount) {
    return WaitFor([&] { return m_dwConnections >= dwCount; });
}

bool PeerServer::WaitMessages(size_t nCount) {
    return WaitFor([&] { return m_aMessages.size() >= nCount; });
}

// The client's close shows up in recv, so with StopReading in force this can wait until its bound.
bool PeerServer::WaitClosed() {
    return WaitFor([&] { return m_nConn < 0; });
}

// Also true when the connection is lost, so success alone doesn't prove that the bytes arrived.
bool PeerServer::Flush() {
    return WaitFor([&] { return m_nConn < 0 || ((m_bStopSending || m_szOut.empty()) && Unacknowledged() == 0); });
}

std::optional<std::string> PeerServer::Body(uint16_t wID, const PeerValue& stValue) {
    const int nType = m_oProto.TypeOfID(wID);
    std::string szBody;
    if (nType < 0 || !m_oCodec.Encode(nType, stValue, szBody)) return std::nullopt;
    return szBody;
}

bool PeerServer::Send(uint16_t wID, const PeerValue& stValue) {
    const std::optional<std::string> szBody = Body(wID, stValue);
    if (szBody) Write(PeerWire::Frame(wID, *szBody));
    return szBody.has_value();
}

bool PeerServer::Send(const std::string& szName, const PeerValue& stValue) {
    const int nID = m_oProto.IDOf(szName);
    return nID >= 0 && Send(static_cast<uint16_t>(nID), stValue);
}

// Without a connection the bytes stay queued, and accepting the next connection discards them;
// wait for the client before writing.
void PeerServer::Write(const std::string& szBytes) {
    m_szOut += szBytes;
    FlushOut();
}

void PeerServer::Close() {
    m_bClosing = m_nConn >= 0;
    FlushOut();
}

void PeerServer::Reset() {
    if (m_nConn < 0) return;
    const linger stLinger{1, 0};  // close at once, with a reset instead of a FIN
    setsockopt(m_nConn, SOL_SOCKET, SO_LINGER, &stLinger, sizeof(stLinger));
    DropConnection();
}

void PeerServer::StopListening() {
    if (m_nListen >= 0) close(m_nListen);
    m_nListen = -1;
}

void PeerServer::StopReading(bool bStop) { m_bStopReading = bStop; }

void PeerServer::StopSending(bool bStop) {
    m_bStopSending = bStop;
    FlushOut();
}

void PeerServer::AcceptWaiting() {
    while (m_nListen >= 0) {
        const int nConn = accept4(m_nListen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (nConn < 0) return;
        // Dropping first clears the reader and the queue, so that the new stream starts at a frame
        // boundary. If several clients wait, each is accepted and counted in turn, and the last
        // one stays.
        DropConnection();
        const int nOn = 1;  // a split write leaves in pieces, as written
        setsockopt(nConn, IPPROTO_TCP, TCP_NODELAY, &nOn, sizeof(nOn));
        m_nConn = nConn;
        ++m_dwConnections;
    }
}

void PeerServer::ReadCurrent() {
    char szBuf[65536];
    while (m_nConn >= 0 && !m_bStopReading) {
        const ssize_t nRead = recv(m_nConn, szBuf, sizeof(szBuf), 0);
        if (nRead < 0 && IsTransient(errno)) {
            if (errno == EINTR) continue;
            return;
        }
        if (nRead <= 0) {  // the client closed or reset its end
            DropConnection();
            return;
        }
        m_szReceived.append(szBuf, static_cast<size_t>(nRead));
        m_oReader.Append(szBuf, static_cast<size_t>(nRead));
        // The handler may run in here and drop the connection or stop the reading, which is why
        // the loop tests both again before the next recv.
        TakeFrames();
    }
}

void PeerServer::TakeFrames() {
    const uint32_t dwConnection = m_dwConnections;
    PeerFrame stFrame;
    // A handler that closes, resets or is replaced by a new connection ends the walk.
    while (m_nConn >= 0 && m_dwConnections == dwConnection) {
        const PeerFrameReader::Result eResult = m_oReader.Next(stFrame);
        if (eResult == PeerFrameReader::Result::Waiting) return;
        if (eResult == PeerFrameReader::Result::BadCheck) {
            m_aszErrors.push_back("bad check word on connection " + std::to_string(dwConnection));
            DropConnection();
            return;
        }
        Record(stFrame);
    }
}

void PeerServer::Record(const PeerFrame& stFrame) {
    PeerMessage stMsg;
    stMsg.dwConnection = m_dwConnections;
    stMsg.wID = stFrame.wID;
    stMsg.szBody = PeerWire::Scramble(stFrame.szBody);
    const int nType = m_oProto.TypeOfID(stFrame.wID);
    if (nType < 0) {
        stMsg.szError = "unknown id";
    } else {
        stMsg.szType = m_oProto.Types()[nType].szName;
        stMsg.nTaken = m_oCodec.Decode(nType, stMsg.szBody, stMsg.stValue);
        // A six-byte body whose record takes four keeps its value with nTaken 4 and is marked as
        // having trailing bytes. Messages with an error are recorded and handed to the handler
        // too.
        if (stMsg.nTaken < 0) stMsg.szError = m_oCodec.Error();
        else if (static_cast<size_t>(stMsg.nTaken) < stMsg.szBody.size()) stMsg.szError = "trailing bytes";
    }
    m_aMessages.push_back(stMsg);
    // The handler gets the local copy: an element of m_aMessages could move if the handler led to
    // another message being recorded.
    if (m_fnHandler) m_fnHandler(*this, stMsg);
}

void PeerServer::FlushOut() {
    while (m_nConn >= 0 && !m_bStopSending && !m_szOut.empty()) {
        const ssize_t nSent = send(m_nConn, m_szOut.data(), m_szOut.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (nSent < 0 && IsTransient(errno)) {
            if (errno == EINTR) continue;
            return;
        }
        if (nSent < 0) {
            DropConnection();
            return;
        }
        // A short write is normal: if the socket takes 4 of 10 bytes, the other 6 stay at the
        // front for the next round.
        m_szOut.erase(0, static_cast<size_t>(nSent));
    }
    // Bytes held back by StopSending keep the queue from being empty, so the FIN waits for them as
    // well.
    if (m_nConn >= 0 && m_bClosing && m_szOut.empty()) shutdown(m_nConn, SHUT_WR);
}

// The StopReading and StopSending settings are not reset here, so they apply to the next
// connection too.
void PeerServer::DropConnection() {
    if (m_nConn >= 0) close(m_nConn);
    m_nConn = -1;
    m_bClosing = false;
    m_szOut.clear();
    m_oReader.Clear();
}

// Counts the bytes the kernel holds until the client acknowledges them, sent or not. Those in
// m_szOut are not included, so Flush checks both. A failed ioctl counts as 0 and doesn't hold up
// Flush.
size_t PeerServer::Unacknowledged() const {
    int nQueued = 0;
    if (m_nConn < 0 || ioctl(m_nConn, SIOCOUTQ, &nQueued) != 0) return 0;
    return static_cast<size_t>(nQueued);
}

}  // namespace xpeer
