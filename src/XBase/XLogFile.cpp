#include "XBase/XLogFile.h"

#include <string>

#include "XBase/XCatch.h"
#include "engine/io/FileUtils.h"
#include "platform/Storage.h"

XLogFile::~XLogFile() {
    if (m_pFile) std::fclose(m_pFile);
}

bool XLogFile::WriteLine(const char* text, size_t len) {
    try {
        if (m_byState == FILE_DISABLED || (m_byState == FILE_UNOPENED && !Open())) return false;
        std::fwrite(text, 1, len, m_pFile);
        std::fputc('\n', m_pFile);
        std::fflush(m_pFile);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XLogFile::Open() {
    const std::string primary = plat::externalStorageRoot() + "/xdebug.log";
    m_pFile = std::fopen(primary.c_str(), "wb");
    if (!m_pFile) {
        const std::string fallback = eng::FileUtils::getInstance()->getWritablePath() + "xdebug.log";
        m_pFile = std::fopen(fallback.c_str(), "wb");
    }
    m_byState = m_pFile ? FILE_OPEN : FILE_DISABLED;
    return m_pFile != nullptr;
}
