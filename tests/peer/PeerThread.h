#pragma once
// A peer server served on a thread of its own, so that the game's thread
// runs its frames while the server reads, answers and flushes by itself.
// The server is only touched on the peer's thread (the handler runs there);
// the test's thread sees what it published: the messages and connections,
// each batch published once its answers have reached the client's side.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "PeerServer.h"

namespace xpeer {

class PeerThread {
public:
    explicit PeerThread(const PeerProtocol& oProto);
    ~PeerThread();
    PeerThread(const PeerThread&) = delete;
    PeerThread& operator=(const PeerThread&) = delete;

    uint16_t Port() const { return m_oServer.Port(); }

    // Starts serving; `fnHandler` answers every message, on the peer's thread.
    void Start(PeerServer::Handler fnHandler);
    // Until `dwCount` connections were accepted.
    bool WaitConnections(uint32_t dwCount);
    // Until `nCount` messages were handled and every answer to them acknowledged.
    bool WaitHandled(size_t nCount);
    // The messages handled so far, in order.
    std::vector<PeerMessage> Messages();

private:
    void Serve();
    void Publish();
    bool WaitPublished(const std::function<bool()>& fnDone);

    PeerServer m_oServer;
    std::thread m_oThread;
    std::atomic<bool> m_bStop{false};
    std::mutex m_oLock;
    std::condition_variable m_cvPublished;
    std::vector<PeerMessage> m_aMessages;  // under m_oLock
    uint32_t m_dwConnections = 0;          // under m_oLock
};

}  // namespace xpeer
