#pragma once
// The game-server protocol: the message types read from the protocol
// description, and the send queue the connection writes out. The loader
// fills the types on a worker thread, registers the protocol's Lua globals
// and sets the load state last; until it is 255 nothing is sent or decoded.
// GL thread but for the loader.
#include <atomic>
#include <cstdint>

#include <lua.hpp>

#include "XBase/XSingleton.h"
#include "XBase/ZUNP/XStrBuffer.h"
#include "XBase/ZUNP/XStrHash.h"
#include "XBase/ZUNP/XThread.h"

class XPParse;

class XProtocol : public XSingleton<XProtocol> {
public:
    static constexpr uint32_t kQueueSize = 65536;
    static constexpr uint32_t kMaxTypes = 4096;
    enum { PATH_SIZE = 360 };
    enum : uint8_t { LOAD_NONE = 0, LOAD_RUNNING = 1, LOAD_FAILED = 254, LOAD_DONE = 255 };

    typedef ZUNP::XStrHash<XPParse, kMaxTypes, 64, 1024, true> XTypeHash;

    XProtocol();
    ~XProtocol() override;
    XProtocol(const XProtocol&) = delete;
    XProtocol& operator=(const XProtocol&) = delete;

    // One received message at `buf`, `len` bytes held: the bytes it takes, 0
    // to wait for more (or before the load), -1 on a bad check word.
    virtual int ReadFromBuf(char* buf, uint16_t len);
    // lua_XSendMessage's call (id, table): the bytes queued, 0 before the
    // load, negative (logged, nothing queued) on failure.
    virtual int WriteToBuf(lua_State* L);
    // An encoded body behind a header: the bytes queued, 0 before the load.
    virtual int XSendMessage(uint16_t id, char* body, uint16_t len);

    // Keeps the path (cut to PATH_SIZE - 1 bytes), sets the load state to 0
    // and starts the loader on its own thread; returns 0.
    int Initialize(const char* path);
    // The loader's thread body (it runs to its end whatever the stop byte says).
    unsigned long XThreadLoad(long param, const std::atomic<uint8_t>& byStop);
    // Once loaded: every type freed, the message table cleared, the strings freed.
    void Release();
    // Hands the first queued message to ReadFromBuf as if it had come in.
    void TestMessageVaild();

    // The Lua globals of the same names.
    static int lua_XSendMessage(lua_State* L);
    static int lua_TestMessageVaild(lua_State* L);

    ZUNP::XStrBuffer* m_pStrBuf = nullptr;  // head of the description's strings
    XPParse* m_apParse[kMaxTypes] = {};     // by message id
    XTypeHash m_hshType;
    char m_szSendBuf[kQueueSize];
    uint16_t m_wSendLen = 0;
    char m_szPath[PATH_SIZE] = {};
    std::atomic<uint8_t> m_byLoadState{LOAD_NONE};
    ZUNP::XThread<XProtocol> m_stThread;
    uint32_t m_dwInitStamp = 0;  // XCallStamp of the last Initialize

private:
    // The loader's run on its thread; false (logged) when the load failed.
    bool LoadDescription();
    // Every type made so far, whatever the load came to.
    void FreeTypes();
    // The type of a message id to send; null (logged for szWhere) for none.
    XPParse* ParseOf(uint16_t id, const char* szWhere) const;
    // Puts the header in front of the `len`-byte body behind the queue's end,
    // scrambles the body and queues both: the bytes queued.
    int Queue(uint16_t id, uint16_t len);
};
