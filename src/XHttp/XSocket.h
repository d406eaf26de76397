#pragma once
// The downloader's TCP connection: IPv4, each connect, send and receive bound
// by the time-out setting.
#include <netinet/in.h>

#include <atomic>
#include <cstdint>

namespace XHttp {

class XSocket {
public:
    XSocket();
    virtual ~XSocket();
    XSocket(const XSocket&) = delete;
    XSocket& operator=(const XSocket&) = delete;

    // Closes the socket and makes a new IPv4 stream socket: 1/0 (logged).
    int Reset();
    // Connects to a dotted IPv4 host or the first address of a name: 1/0 (logged).
    int Connect(const char* host, uint16_t port);
    // Sends all of it: len, or -1 (logged) on an error or a time-out.
    int Send(const char* data, uint32_t len);
    // One receive of at most len bytes: the count, 0 when the server closed,
    // -1 (logged) on an error or a time-out.
    int Recv(char* buf, uint32_t len);
    // Closes an open socket; the descriptor becomes -1 and the address is cleared.
    void Close();
    // From another thread: ends the connection so that a blocked connect,
    // send or receive returns at once (the owner still closes it).
    void Shutdown();

    // Connect, send and receive time-out in milliseconds (15 s).
    static uint32_t m_dwTimeoutMs;

    std::atomic<int> m_hSocket;  // -1 when closed
    sockaddr_in m_stAddr;
};

}  // namespace XHttp
