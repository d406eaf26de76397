#include "XNet/XProtocol.h"

#include <cstdio>

#include "XBase/XCallStamp.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XNet/XNetHeader.h"
#include "XRender/XDirector.h"

XProtocol::XProtocol() : m_szSendBuf{} { XMemLog::m_dwNew += uint32_t(sizeof(*this)); }

XProtocol::~XProtocol() { XMemLog::m_dwNew -= uint32_t(sizeof(*this)); }

int XProtocol::Initialize(const char* path) {
    try {
        m_byLoadState.store(LOAD_NONE, std::memory_order_release);
        std::snprintf(m_szPath, sizeof m_szPath, "%s", path ? path : "");
        m_dwInitStamp = XCallStamp::Next();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// Until the message types are read, every whole message is one of no known
// type: it is logged and skipped, and the stream goes on.
int XProtocol::ReadFromBuf(char* buf, uint16_t len) {
    try {
        const uint8_t state = m_byLoadState.load(std::memory_order_acquire);
        if (state != LOAD_DONE) {
            XDirector::DebugLog("[ - ERROR - ]XProtocol::ReadFromBuf init type is %d!", int(state));
            return 0;
        }
        if (len < XNetHeader::kSize) return 0;
        const uint16_t body = XNetHeader::BodyLenOf(buf);
        if (XNetHeader::CheckOf(buf) != XNetHeader::CheckWord(body)) return -1;
        if (len < body + XNetHeader::kSize) return 0;
        const uint16_t id = XNetHeader::IDOf(buf);
        if (id > XNetHeader::kMaxID)
            XDirector::DebugLog("<-- ERROR -->[XProtocol::ReadFromBuf] Protocol %d must be less than %d!", int(id),
                                XNetHeader::kMaxID + 1);
        else
            XDirector::DebugLog("<-- ERROR -->[XProtocol::ReadFromBuf] Protocol %d is not exist!", int(id));
        XDirector::DebugLog("[ ! - UNDEF MSG - ! ][NetRecv] Msg[%d]:Len:%d BuffLen:%d", int(id), int(body), int(len));
        return body + XNetHeader::kSize;
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}
