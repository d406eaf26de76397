#include "PeerThread.h"

#include <chrono>

namespace xpeer {

namespace {
constexpr std::chrono::seconds kWaitBound{10};  // only a broken test gets that far
}  // namespace

PeerThread::PeerThread(const PeerProtocol& oProto) : m_oServer(oProto) {}

PeerThread::~PeerThread() {
    m_bStop = true;
    if (m_oThread.joinable()) m_oThread.join();
}

void PeerThread::Start(PeerServer::Handler fnHandler) {
    m_oServer.OnMessage(std::move(fnHandler));
    m_oThread = std::thread([this] { Serve(); });
}

bool PeerThread::WaitConnections(uint32_t dwCount) {
    return WaitPublished([&] { return m_dwConnections >= dwCount; });
}

bool PeerThread::WaitHandled(size_t nCount) {
    return WaitPublished([&] { return m_aMessages.size() >= nCount; });
}

std::vector<PeerMessage> PeerThread::Messages() {
    std::lock_guard<std::mutex> oGuard(m_oLock);
    return m_aMessages;
}

// The server's own waits are bounded; the loop goes on until the stop.
void PeerThread::Serve() {
    size_t nSeen = 0;
    uint32_t dwSeen = 0;
    while (!m_bStop) {
        m_oServer.WaitFor([&] {
            return m_bStop || m_oServer.Messages().size() > nSeen || m_oServer.Connections() > dwSeen;
        });
        if (m_oServer.Messages().size() == nSeen && m_oServer.Connections() == dwSeen) continue;
        m_oServer.Flush();  // the answers are on the client's side before the test hears of them
        nSeen = m_oServer.Messages().size();
        dwSeen = m_oServer.Connections();
        Publish();
    }
}

void PeerThread::Publish() {
    {
        std::lock_guard<std::mutex> oGuard(m_oLock);
        m_aMessages = m_oServer.Messages();
        m_dwConnections = m_oServer.Connections();
    }
    m_cvPublished.notify_all();
}

bool PeerThread::WaitPublished(const std::function<bool()>& fnDone) {
    std::unique_lock<std::mutex> oLock(m_oLock);
    return m_cvPublished.wait_for(oLock, kWaitBound, fnDone);
}

}  // namespace xpeer
