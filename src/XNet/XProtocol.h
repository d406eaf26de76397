#pragma once
// The game-server protocol: the message types read from the protocol
// description, and the send queue the connection writes out. The loader
// fills the types on a worker thread and sets the load state last; until it
// is 255 nothing is sent or decoded. GL thread but for the loader.
#include <atomic>
#include <cstdint>

#include "XBase/XSingleton.h"

class XProtocol : public XSingleton<XProtocol> {
public:
    static constexpr uint32_t kQueueSize = 65536;
    enum { PATH_SIZE = 360 };
    enum : uint8_t { LOAD_NONE = 0, LOAD_RUNNING = 1, LOAD_FAILED = 254, LOAD_DONE = 255 };

    XProtocol();
    ~XProtocol() override;
    XProtocol(const XProtocol&) = delete;
    XProtocol& operator=(const XProtocol&) = delete;

    // Keeps the path (cut to PATH_SIZE - 1 bytes) and sets the load state to
    // 0; returns 0. The loader's own step starts the load.
    int Initialize(const char* path);
    // One received message at `buf`, `len` bytes held: the bytes it takes, 0
    // to wait for more (or before the load), -1 on a bad check word.
    virtual int ReadFromBuf(char* buf, uint16_t len);

    char m_szSendBuf[kQueueSize];
    uint16_t m_wSendLen = 0;
    char m_szPath[PATH_SIZE] = {};
    std::atomic<uint8_t> m_byLoadState{LOAD_NONE};
    uint32_t m_dwInitStamp = 0;  // XCallStamp of the last Initialize
};
