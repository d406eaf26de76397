/*
 * Keeps one process-wide list behind one mutex, and logs exceptions instead of passing them to the
 * caller.
 */
#include "XHttp/XDownloadLog.h"

#include "XBase/XCatch.h"

namespace XHttp {

std::mutex XDownloadLog::m_oLock;
std::vector<XDownloadLog::XEntry> XDownloadLog::m_aEntries;

void XDownloadLog::Add(const char* szPath, uint32_t dwBytes) {
    try {
        std::lock_guard<std::mutex> oGuard(m_oLock);
        m_aEntries.push_back({szPath ? szPath : "", dwBytes});
    } catch (...) {
        X_LOG_CATCH();
    }
}

std::vector<XDownloadLog::XEntry> XDownloadLog::Copy() {
    try {
        std::lock_guard<std::mutex> oGuard(m_oLock);
        // The copy is made before the guard releases the lock, so the caller can walk it while
        // other threads add.
        return m_aEntries;
    } catch (...) {
        X_LOG_CATCH();
    }
    return {};
}

void XDownloadLog::Clear() {
    try {
        std::lock_guard<std::mutex> oGuard(m_oLock);
        m_aEntries.clear();
    } catch (...) {
        X_LOG_CATCH();
    }
}

}  // namespace XHttp
