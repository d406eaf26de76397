#include "XNet/XProtocol.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "XBase/XCallStamp.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XNet/XNetHeader.h"
#include "XNet/XPParse.h"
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

// The codec step fills this in; until then nothing is queued.
int XProtocol::WriteToBuf(lua_State*) { return 0; }

// The codec step fills this in; until then nothing is queued.
int XProtocol::XSendMessage(uint16_t, char*, uint16_t) { return 0; }

// The codec step fills this in; until then nothing is handed over.
void XProtocol::TestMessageVaild() {}

// The loader builds its strings in a run of its own thread, so the tail of
// any run the calling thread is building stays as it is.
int XProtocol::Initialize(const char* path) {
    try {
        m_dwInitStamp = XCallStamp::Next();
        // A loader still running owns the path and the model.
        if (!m_stThread.GetFinished()) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s is still running!", m_szPath);
            return 0;
        }
        m_byLoadState.store(LOAD_NONE, std::memory_order_release);
        std::snprintf(m_szPath, sizeof m_szPath, "%s", path ? path : "");
        m_stThread.Start(this, &XProtocol::XThreadLoad, 0);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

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
        std::memset(m_apParse, 0, sizeof m_apParse);
        delete m_pStrBuf;
        m_pStrBuf = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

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
