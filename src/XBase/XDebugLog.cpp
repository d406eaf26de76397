#include "XBase/XDebugLog.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "XBase/XCatch.h"
#include "XBase/XLogFile.h"
#include "XBase/XTextCodec.h"
#include "platform/Log.h"

namespace {

const size_t kRingSize = sizeof XDebugLog::m_szDebugInfo;
const size_t kMaxMessage = kRingSize - 2;  // room for the line feed before it and the NUL after

// What the log keeps for itself, used under its lock only. Made once and never
// destroyed, so that workers still logging while the process exits find it.
struct XLogState {
    std::mutex m_oLock;
    XLogFile m_oFile;
};

XLogState& LogState() {
    static XLogState* const s_pState = new XLogState;
    return *s_pState;
}

// Set while this thread is inside the log: a report from within (a caught
// exception) must not take the lock again.
thread_local bool t_bInLog = false;

}  // namespace

char XDebugLog::m_szDebugInfo[2048] = {};
char* XDebugLog::m_szNewInfo = XDebugLog::m_szDebugInfo;
std::atomic<uint8_t> XDebugLog::m_byShowDebug{0};
std::atomic<uint8_t> XDebugLog::m_byDirty{0};

void XDebugLog::Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogV(format, args);
    va_end(args);
}

void XDebugLog::LogV(const char* format, va_list args) {
    char text[2048] = {};
    if (std::vsnprintf(text, sizeof text, format, args) < 0) return;
    const size_t n = std::strlen(text);
    plat::logWrite(plat::LogPriority::Info, "XDebug", std::string_view(text, n));
    if (t_bInLog) return;

    XLogState& state = LogState();
    bool failed = false;
    {
        std::lock_guard<std::mutex> guard(state.m_oLock);
        t_bInLog = true;
        try {
            KeepMessage(text, n);
        } catch (...) {
            failed = true;
        }
        t_bInLog = false;
    }
    if (failed) X_LOG_CATCH();
}

void XDebugLog::KeepMessage(const char* text, size_t n) {
    if (XTextCodec::Utf8SizeOfGbk(text) > kMaxMessage) return;
    char utf8[XTextCodec::BUFFER_SIZE];
    XTextCodec::GbkToUtf8(text, utf8);
    AppendToRing(utf8, std::strlen(utf8));
    LogState().m_oFile.WriteLine(text, n);
    if (m_byShowDebug.load(std::memory_order_acquire) == 2) m_byDirty.store(255, std::memory_order_release);
}

void XDebugLog::AppendToRing(const char* utf8, size_t len) {
    if (size_t(m_szNewInfo - m_szDebugInfo) + len > kMaxMessage) {
        const size_t keep = kMaxMessage - len;
        std::memmove(m_szDebugInfo, m_szNewInfo - keep, keep);
        m_szNewInfo = m_szDebugInfo + keep;
    }
    *m_szNewInfo = '\n';
    std::memcpy(m_szNewInfo + 1, utf8, len);
    m_szNewInfo += len + 1;
    *m_szNewInfo = '\0';
}

std::string XDebugLog::CopyRing() {
    std::lock_guard<std::mutex> guard(LogState().m_oLock);
    return std::string(m_szDebugInfo, size_t(m_szNewInfo - m_szDebugInfo));
}

void XDebugLog::ClearRing() {
    std::lock_guard<std::mutex> guard(LogState().m_oLock);
    std::memset(m_szDebugInfo, 0, sizeof m_szDebugInfo);
    m_szNewInfo = m_szDebugInfo;
}
