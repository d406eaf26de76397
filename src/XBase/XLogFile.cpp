/*
 * Writes log lines to a file that the first write opens, trying two places in turn. m_byState
 * remembers the result, so after both fail each later line is refused without another attempt.
 */
#include "XBase/XLogFile.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "XBase/XCatch.h"
#include "engine/io/FileUtils.h"
#include "platform/Log.h"
#include "platform/Storage.h"

namespace {

const char* const kTag = "XDebug";

}  // namespace

XLogFile::~XLogFile() {
    if (m_pFile) std::fclose(m_pFile);
}

bool XLogFile::WriteLine(const char* text, size_t len) {
    try {
        if (m_byState == FILE_DISABLED || (m_byState == FILE_UNOPENED && !Open())) return false;
        // Cleared so that a short write that sets no errno is not reported with an older error's
        // text.
        errno = 0;
        const bool written = std::fwrite(text, 1, len, m_pFile) == len && std::fputc('\n', m_pFile) != EOF &&
                             std::fflush(m_pFile) == 0;
        if (!written) ReportWriteError();
        return written;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XLogFile::ReportWriteError() {
    const int error = errno;
    // The stream's error flag is sticky; clearing it lets the next line start afresh. errno is
    // saved first, before other calls can change it.
    std::clearerr(m_pFile);
    if (m_byWriteReported) return;
    m_byWriteReported = 1;
    plat::logPrint(plat::LogPriority::Error, kTag,
                   "xdebug.log: a line was not written (%s); later failures are not reported",
                   error ? std::strerror(error) : "short write");
}

bool XLogFile::Open() {
    const std::string primary = plat::externalStorageRoot() + "/xdebug.log";
    m_pFile = std::fopen(primary.c_str(), "wb");
    // errno is handed over at once, because the second fopen may overwrite it.
    if (!m_pFile) OpenFallback(primary, errno);
    m_byState = m_pFile ? FILE_OPEN : FILE_DISABLED;
    return m_pFile != nullptr;
}

void XLogFile::OpenFallback(const std::string& primary, int primaryError) {
    const std::string fallback = eng::FileUtils::getInstance()->getWritablePath() + "xdebug.log";
    m_pFile = std::fopen(fallback.c_str(), "wb");
    if (m_pFile) return;
    plat::logPrint(plat::LogPriority::Error, kTag,
                   "xdebug.log: neither %s (%s) nor %s (%s) opens; file logging is off", primary.c_str(),
                   std::strerror(primaryError), fallback.c_str(), std::strerror(errno));
}
