#pragma once
// The game-server connection. Made once at launch; it stays closed until the
// scripts connect. Its per-tick poll receives, hands every whole message to the
// protocol (whose Lua handlers run at once) and then sends the protocol's
// queue, without ever waiting. GL thread only.
#include <cstdint>

#include "XBase/XSingleton.h"
#include "XNet/XSocket.h"

class XProtocol;

class XNetWork : public XSingleton<XNetWork> {
public:
    static constexpr uint32_t kRecvSize = 65536;
    // The most the decoder is shown in one call: its length is 16-bit.
    static constexpr uint16_t kMaxRead = 65535;

    XNetWork();
    // Decodes through `protocol` instead of the protocol singleton (tests).
    explicit XNetWork(XProtocol* protocol);
    ~XNetWork() override;
    XNetWork(const XNetWork&) = delete;
    XNetWork& operator=(const XNetWork&) = delete;

    // Nothing to prepare before the first connection; the launch calls it once.
    void Init();
    // Connects to the dotted IPv4 address `host` (no name lookup here), waiting
    // at most XSocket::m_dwConnectWaitMs. Any earlier connection is closed
    // first, and both buffers are emptied.
    bool ConnectToServer(const char* host, unsigned short port);
    // The per-tick poll: nothing while closed. A handler that connects or
    // closes ends it, so that nothing of the old connection is read or sent on.
    void Run();
    void Close();
    void Release();

    bool IsOpen() const { return m_stSocket.IsValid(); }
    uint32_t GetRecvCount() const { return m_dwRecvLen; }
    const char* GetRecvBuf() const { return m_szRecvBuf; }
    XSocket& GetSocket() { return m_stSocket; }
    uint32_t GetRunStamp() const { return m_dwRunStamp; }  // XCallStamp of the last Run

private:
    XProtocol* Protocol() const;
    // The descriptor's ready events, or false (logged) when poll fails.
    bool Poll(short& events);
    // Run's receive and decode; false when the Run ends there.
    bool Receive();
    bool Decode();
    // After a wait for more bytes: false (closed, logged) when the held
    // message is longer than the decoder can ever be shown.
    bool HeldCanFit();
    void SendQueue();
    // Logs "close socket with <what> <value>!" and closes.
    void CloseWith(const char* what, int value);

    XSocket m_stSocket;
    char m_szRecvBuf[kRecvSize];
    uint32_t m_dwRecvLen;     // bytes held from the buffer's start
    XProtocol* m_pProtocol;   // null: the protocol singleton
    uint32_t m_dwRunStamp = 0;
};
