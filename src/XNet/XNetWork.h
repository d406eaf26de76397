#pragma once
// The game-server connection. Made once at launch; it stays closed until the
// scripts connect, and the per-tick poll does nothing while it is closed.
#include <cstdint>

#include "XBase/XSingleton.h"

class XNetWork : public XSingleton<XNetWork> {
public:
    XNetWork();
    ~XNetWork() override;
    XNetWork(const XNetWork&) = delete;
    XNetWork& operator=(const XNetWork&) = delete;

    // Nothing to prepare before the first connection; the launch calls it once.
    void Init();
    // Connects to the dotted IPv4 address `host` (no name lookup here), waiting
    // at most kConnectWaitMs; on success the socket is non-blocking without send
    // delay. Any earlier connection is closed first.
    bool ConnectToServer(const char* host, unsigned short port);
    // The per-tick poll, in least form: nothing while closed, and nothing yet
    // while open either; the network's own issue completes it with the receive,
    // the protocol's handlers and the send.
    void Run();

    static constexpr int kConnectWaitMs = 10000;

    bool IsOpen() const { return m_nSocket >= 0; }
    uint32_t GetRecvCount() const { return m_dwRecvCount; }
    uint32_t GetRunStamp() const { return m_dwRunStamp; }  // XCallStamp of the last Run

private:
    bool ResetSocket();
    void CloseSocket();
    // The connect itself, on the blocking socket, bounded by kConnectWaitMs.
    bool ConnectBounded(const char* host, unsigned short port);

    int m_nSocket;           // -1 while closed
    uint32_t m_dwRecvCount;  // bytes waiting in the receive buffer
    uint32_t m_dwRunStamp = 0;
};
