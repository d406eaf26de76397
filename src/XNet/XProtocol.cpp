/*
 * Joins a load thread, a table of message types and a fixed send buffer. Initialize starts
 * XThreadLoad, which builds the types and publishes the outcome in m_byLoadState; receiving, Lua
 * sends and raw sends read that state first and return 0 unless it is 255. Incoming bytes go
 * through ReadFromBuf to the type found in m_apParse. Outgoing bodies are placed behind the
 * queue's end, written by a type or copied by XSendMessage, and Queue then adds the header,
 * scrambles the body and moves m_wSendLen on.
 */
#include "XNet/XProtocol.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "XBase/XCallStamp.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XNet/XNetCounter.h"
#include "XNet/XNetHeader.h"
#include "XNet/XPParse.h"
#include "XNet/XPValue.h"
#include "XNet/XSimpleEncrypt.h"
#include "XNet/XProtoLoader.h"
#include "XRender/XDirector.h"
#include "engine/io/FileUtils.h"

XProtocol::XProtocol() : m_szSendBuf{} { XMemLog::m_dwNew += uint32_t(sizeof(*this)); }

// The loader may still be writing the model: it is waited for before
// anything is freed, and whatever it made goes, loaded or not.
XProtocol::~XProtocol() {
    try {
        XMemLog::m_dwNew -= uint32_t(sizeof(*this));
        m_stThread.RaiseStop();
        if (m_stThread.WaitFinished()) FreeTypes();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// A bad check word stops the stream; any other fault skips that message by
// its declared length and the stream goes on.
int XProtocol::ReadFromBuf(char* buf, uint16_t len) {
    try {
        // The acquire pairs with the release store that ends XThreadLoad: once 255 is read here,
        // the types filled by the worker are visible to this thread without a lock.
        const uint8_t state = m_byLoadState.load(std::memory_order_acquire);
        if (state != LOAD_DONE) {
            XDirector::DebugLog("[ - ERROR - ]XProtocol::ReadFromBuf init type is %d!", int(state));
            return 0;
        }
        if (len < XNetHeader::kSize) return 0;
        const uint16_t body = XNetHeader::BodyLenOf(buf);
        // Checked as soon as the header is in, before the length is relied on: a damaged length
        // could otherwise make the caller wait for a body that never comes.
        if (XNetHeader::CheckOf(buf) != XNetHeader::CheckWord(body)) return -1;
        if (len < body + XNetHeader::kSize) return 0;
        const uint16_t id = XNetHeader::IDOf(buf);
        XPParse* parse = ParseOf(id, "ReadFromBuf");
        if (parse) {
            // The type must use up exactly the declared body: if it reads 8 bytes of a 10-byte
            // body, the message counts as a read error and is stepped over like one with an
            // unknown id.
            if (parse->ReadFromBuf(nullptr, buf + XNetHeader::kSize, body) == int(body)) {
                XNetCounter::CountReceived(id);
                XDirector::DebugLog("[NetRecv] Msg[%d]:%s Len:%d BuffLen:%d", int(id), parse->m_szName,
                                    int(body) + XNetHeader::kSize, int(len));
                return body + XNetHeader::kSize;
            }
            XDirector::DebugLog("<-- ERROR -->[XProtocol::ReadFromBuf] Protocol %d read error!", int(id));
        }
        XDirector::DebugLog("[ ! - UNDEF MSG - ! ][NetRecv] Msg[%d]:Len:%d BuffLen:%d", int(id), int(body), int(len));
        return body + XNetHeader::kSize;
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

// The queue never fills to kQueueSize: m_wSendLen would wrap to 0.
int XProtocol::WriteToBuf(lua_State* L) {
    try {
        const uint8_t state = m_byLoadState.load(std::memory_order_acquire);
        if (state != LOAD_DONE) {
            XDirector::DebugLog("[ - ERROR - ]XProtocol::WriteToBuf init type is %d!", int(state));
            return 0;
        }
        if (!L) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::WriteToBuf] lua_State is null!");
            return -1;
        }
        if (lua_gettop(L) != 2) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::WriteToBuf] param must be 2!");
            return -1;
        }
        const uint16_t id = uint16_t(XPValue::LowBits(L, 1));
        XPParse* parse = ParseOf(id, "WriteToBuf");
        if (!parse) return -1;
        // One byte short of the queue, so the new m_wSendLen is at most 65535. When not even a
        // header fits, room is negative and the type must not be called: as a uint16_t, -1 would
        // promise it 65535 bytes.
        const int room = int(kQueueSize) - 1 - XNetHeader::kSize - int(m_wSendLen);
        char* body = m_szSendBuf + m_wSendLen + XNetHeader::kSize;
        const int written = room < 0 ? -1 : parse->WriteToBuf(L, body, uint16_t(room));
        // m_wSendLen has not moved yet, so whatever a failed write left behind the queue's end is
        // overwritten by the next message.
        if (written < 0) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::WriteToBuf] Protocol %d error!", int(id));
            return written;
        }
        return Queue(id, uint16_t(written));
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

// Unlike WriteToBuf this needs no type for the id, just an id in range. The queue takes a copy, so
// the caller may reuse body on return.
int XProtocol::XSendMessage(uint16_t id, char* body, uint16_t len) {
    try {
        const uint8_t state = m_byLoadState.load(std::memory_order_acquire);
        if (state != LOAD_DONE) {
            XDirector::DebugLog("[ - ERROR - ]XProtocol::XSendMessage init type is %d!", int(state));
            return 0;
        }
        if (id > XNetHeader::kMaxID) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::XSendMessage] Protocol %d must be less than %d!", int(id),
                                XNetHeader::kMaxID + 1);
            return -1;
        }
        // m_wSendLen is at most 65535, so the difference is at least 1. With 65000 bytes queued it
        // is 536, and header and body together may take 535, which ends the queue at 65535.
        if (uint32_t(len) + XNetHeader::kSize >= kQueueSize - m_wSendLen) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::XSendMessage] Protocol %d buff overflow!", int(id));
            return -1;
        }
        // memmove allows a body that already lies in the send buffer; with len 0 the body pointer
        // is not touched and may be null.
        if (len) std::memmove(m_szSendBuf + m_wSendLen + XNetHeader::kSize, body, len);
        return Queue(id, len);
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

// An id in range without a type is logged here too, so callers just test for null.
XPParse* XProtocol::ParseOf(uint16_t id, const char* szWhere) const {
    try {
        if (id > XNetHeader::kMaxID) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::%s] Protocol %d must be less than %d!", szWhere, int(id),
                                XNetHeader::kMaxID + 1);
            return nullptr;
        }
        if (!m_apParse[id])
            XDirector::DebugLog("<-- ERROR -->[XProtocol::%s] Protocol %d is not exist!", szWhere, int(id));
        return m_apParse[id];
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

// Tests nothing: the caller has checked the room and put the body kSize bytes behind the queue's
// end. The scramble starts behind the header, and m_wSendLen moves after both steps, so it covers
// complete messages.
int XProtocol::Queue(uint16_t id, uint16_t len) {
    try {
        char* header = m_szSendBuf + m_wSendLen;
        XNetHeader::Write(header, len, id);
        XSimpleEncrypt(header + XNetHeader::kSize, len);
        m_wSendLen = uint16_t(m_wSendLen + len + XNetHeader::kSize);
        XNetCounter::CountSent(id);
        return len + XNetHeader::kSize;
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

// Debug: the first queued message as if it had come in; the queue stays.
void XProtocol::TestMessageVaild() {
    try {
        ReadFromBuf(m_szSendBuf, m_wSendLen);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The loader builds its strings in a run of its own thread, so the tail of
// any run the calling thread is building stays as it is.
int XProtocol::Initialize(const char* path) {
    // The result says nothing about the load: 0 comes back for a refused start as well, and
    // m_byLoadState tells how the load went.
    try {
        m_dwInitStamp = XCallStamp::Next();
        // A loader still running owns the path and the model.
        if (!m_stThread.GetFinished()) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s is still running!", m_szPath);
            return 0;
        }
        // Cleared before the thread starts, so a 255 left by an earlier load cannot let messages
        // through while the loader works.
        m_byLoadState.store(LOAD_NONE, std::memory_order_release);
        std::snprintf(m_szPath, sizeof m_szPath, "%s", path ? path : "");
        m_stThread.Start(this, &XProtocol::XThreadLoad, 0);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// byState starts as failed, so an exception ends in 254 too and the state does not stay at 1.
unsigned long XProtocol::XThreadLoad(long, const std::atomic<uint8_t>&) {
    uint8_t byState = LOAD_FAILED;
    try {
        m_byLoadState.store(LOAD_RUNNING, std::memory_order_release);
        if (LoadDescription()) byState = LOAD_DONE;
    } catch (...) {
        X_LOG_CATCH();
    }
    // The last write: everything before it, the Lua globals too, is seen first.
    m_byLoadState.store(byState, std::memory_order_release);
    return 0;
}

bool XProtocol::LoadDescription() {
    try {
        bool bLoaded = false;
        int nError = 0;
        {
            // Locals go in reverse order, so the loader is destroyed while this string run is
            // still open. Its error code is copied out because the log below needs it after the
            // block.
            const ZUNP::XStrBuffer::XRun run;
            std::unique_ptr<XProtoLoader> loader(new XProtoLoader(*this));
            bLoaded = loader->Load();
            nError = loader->GetError();
        }
        if (!bLoaded) {
            const std::string full = eng::FileUtils::getInstance()->fullPathForFilename(m_szPath);
            XDirector::DebugLog("XML Load Failed! [%d][%s]\n", nError, full.c_str());
        }
        return bLoaded;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Acts on a finished load alone, so it cannot pull types from under a running loader. The state
// stays 255; later lookups then find an empty table.
void XProtocol::Release() {
    try {
        if (m_byLoadState.load(std::memory_order_acquire) == LOAD_DONE) FreeTypes();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Types shared by several ids are freed once: the hash holds each once.
void XProtocol::FreeTypes() {
    try {
        for (XPParse* parse = m_hshType.Next(true); parse; parse = m_hshType.Next(false)) delete parse;
        m_hshType.Clear();
        // The table just borrows the types, so its entries would dangle without this. With hash,
        // table and string pointer all emptied, the destructor can come here again after Release.
        std::memset(m_apParse, 0, sizeof m_apParse);
        delete m_pStrBuf;
        m_pStrBuf = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The 0 tells Lua that there are no results: the byte count or error code of WriteToBuf is
// dropped, and the script does not see it.
int XProtocol::lua_XSendMessage(lua_State* L) {
    try {
        XSingleton<XProtocol>::InstancePtr()->WriteToBuf(L);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XProtocol::lua_TestMessageVaild(lua_State*) {
    try {
        XSingleton<XProtocol>::InstancePtr()->TestMessageVaild();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}
