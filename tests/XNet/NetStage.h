#pragma once
// A connection on loopback to a raw peer socket of the test, decoded through a
// protocol that records every message it consumes. The waits are explicit:
// on the bytes or the close the client's socket holds, never on time.
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "Game/XGameStateManger.h"
#include "XNet/XNetHeader.h"
#include "XNet/XNetWork.h"
#include "XNet/XProtocol.h"
#include "support/LoopbackListener.h"

namespace xtest {

// The loaded protocol, which skips the messages it has no type for; each one
// consumed is recorded and offered to the test's handler.
class RecordingProtocol final : public XProtocol {
public:
    RecordingProtocol() { m_byLoadState = LOAD_DONE; }

    int ReadFromBuf(char* buf, uint16_t len) override {
        const int nUsed = XProtocol::ReadFromBuf(buf, len);
        if (nUsed <= 0) return nUsed;
        const uint16_t wID = XNetHeader::IDOf(buf);
        m_aIDs.push_back(wID);
        if (m_fnHandler) m_fnHandler(wID);
        return nUsed;
    }

    std::vector<uint16_t> m_aIDs;
    std::function<void(uint16_t)> m_fnHandler;
};

// One message of `body` filler bytes, as the server frames it.
inline std::string Frame(uint16_t id, uint16_t body) {
    std::string frame(XNetHeader::kSize + body, 'x');
    XNetHeader::Write(&frame[0], body, id);
    return frame;
}

inline void WriteAll(int fd, const std::string& bytes) {
    size_t nDone = 0;
    while (nDone < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + nDone, bytes.size() - nDone);
        ASSERT_GT(n, 0);
        nDone += size_t(n);
    }
}

class NetStage : public ::testing::Test {
protected:
    NetStage() : m_oNet(&m_oProto), m_dwCloses0(XGameStateManger::m_dwNetCloses) {}
    ~NetStage() override {
        if (m_nPeer >= 0) close(m_nPeer);
    }

    void SetUp() override { m_nPeer = ConnectTo(m_oListener); }

    // Connects the client to `listener`; the accepted peer descriptor.
    int ConnectTo(LoopbackListener& listener) {
        EXPECT_TRUE(m_oNet.ConnectToServer("127.0.0.1", uint16_t(listener.Port())));
        const int nPeer = listener.Accept();
        EXPECT_GE(nPeer, 0);
        return nPeer;
    }

    int ClientFd() { return m_oNet.GetSocket().GetSOCKET(); }

    // Until the client's socket holds at least `bytes` unread bytes.
    void WaitHeld(int bytes) {
        int nHeld = 0;
        while (ioctl(ClientFd(), FIONREAD, &nHeld) == 0 && nHeld < bytes) sched_yield();
    }

    // Until the client's socket has seen the peer's end.
    void WaitPeerEnd() {
        pollfd stPoll{ClientFd(), POLLRDHUP, 0};
        while (poll(&stPoll, 1, -1) == 1 && !(stPoll.revents & (POLLRDHUP | POLLERR | POLLHUP))) sched_yield();
    }

    // Until the client's socket has an urgent byte.
    void WaitUrgent() {
        pollfd stPoll{ClientFd(), POLLPRI, 0};
        while (poll(&stPoll, 1, -1) == 1 && !(stPoll.revents & POLLPRI)) sched_yield();
    }

    // The peer writes `bytes` and the client's socket holds them.
    void Deliver(const std::string& bytes) {
        int nHeld = 0;
        ioctl(ClientFd(), FIONREAD, &nHeld);
        WriteAll(m_nPeer, bytes);
        WaitHeld(nHeld + int(bytes.size()));
    }

    uint32_t Closes() const { return XGameStateManger::m_dwNetCloses - m_dwCloses0; }

    RecordingProtocol m_oProto;
    XNetWork m_oNet;
    LoopbackListener m_oListener;
    int m_nPeer = -1;
    const uint32_t m_dwCloses0;
};

}  // namespace xtest
