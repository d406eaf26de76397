#pragma once
// The game-server socket: one IPv4 stream socket and the peer it was pointed
// at. Receives and sends never wait (each call says so itself, the descriptor
// stays in blocking mode); the connect waits at most m_dwConnectWaitMs. Every
// close of an open descriptor is reported to the game-state manager once.
// GL thread only.
#include <netinet/in.h>

#include <cstdint>

class XSocket {
public:
    XSocket();
    // No caller in this build: keeps the host text and port for a later Reconnect.
    XSocket(const char* host, uint16_t port);
    virtual ~XSocket();
    XSocket(const XSocket&) = delete;
    XSocket& operator=(const XSocket&) = delete;

    // Closes, then makes a new socket; 1, or 0 when none could be made.
    int Reset();
    // Connects to the dotted IPv4 address `host` (no name lookup); 1/0.
    int Connect(const char* host, uint16_t port);
    // Bytes sent or read; 0 when the call would wait or was interrupted (and,
    // for Recv, when the peer has closed: see IsPeerClosed); -1 on an error.
    int Send(const char* data, uint32_t len, uint32_t flags);
    int Recv(char* buf, uint32_t size, uint32_t flags);
    // Changes nothing: the calls above never wait anyway. Whether the socket is open.
    bool SetNonBlocking(bool on);
    int SetNoDelay(bool on);
    int SetReceiveBufferSize(uint32_t size);
    int SetSendBufferSize(uint32_t size);
    // Reset, then Connect again to the host and port kept by the last Connect.
    int Reconnect();
    void Close();

    bool IsValid() const { return m_hSocket != -1; }
    int GetSOCKET() const { return m_hSocket; }
    uint16_t GetPort() const { return m_wPort; }
    uint32_t GetHostIP() const { return m_stAddr.sin_addr.s_addr; }
    // Whether getsockopt(SO_ERROR) itself fails.
    bool IsSocketError() const;
    // The last Recv met the peer's orderly close.
    bool IsPeerClosed() const { return m_byPeerClosed != 0; }
    // Counts the closes of an open descriptor, so that a caller can tell that
    // the connection it was reading changed under it.
    uint32_t GetGeneration() const { return m_dwGeneration; }

    // The longest wait of a connect, in milliseconds.
    static uint32_t m_dwConnectWaitMs;

private:
    void ClearPeer();
    void KeepPeer(const char* host, uint16_t port);
    // Logs "<what> <value> with error <errno>!" on failure.
    int SetOption(int level, int name, int value, const char* what);
    // The connect on the descriptor, bounded by m_dwConnectWaitMs; 0 or an errno.
    int ConnectBounded();
    // Waits for a connect in progress on the non-blocking descriptor; 0 or an errno.
    int WaitConnected();

    int m_hSocket;
    sockaddr_in m_stAddr;
    char m_szHost[24];
    uint16_t m_wPort;
    uint8_t m_byPeerClosed = 0;
    uint32_t m_dwGeneration = 0;
};
