/*
 * Serves file reads, releases and pack lookups from the XPackage singleton. Each of the three goes
 * through startedPackage() first, so before the packs start they return null, do nothing, or
 * return 0. A buffer from getFileData or getFileDataThread goes back through delFileData.
 */
#include "XHelper/XFileUtils.h"

#include <cstring>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XHelper/XPackage.h"

namespace {

XPackage* startedPackage() {
    XPackage* package = XSingleton<XPackage>::InstancePtr();
    return package && package->IsStarted() ? package : nullptr;
}

}  // namespace

XFileUtils::XFileUtils() { XMemLog::m_dwNew += sizeof(XFileUtils); }

XFileUtils::~XFileUtils() { XMemLog::m_dwNew -= sizeof(XFileUtils); }

// Both early exits, packs not started and an exception, return null without writing `size`, so a
// caller must not read it then unless it set it beforehand.
unsigned char* XFileUtils::getFileData(const char* path, const char*, unsigned long* size) {
    try {
        XPackage* package = startedPackage();
        if (!package) return nullptr;
        unsigned char* data = nullptr;
        unsigned long bytes = 0;
        package->Read(path, data, bytes);
        if (size) *size = bytes;
        return data;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

unsigned char* XFileUtils::getFileDataThread(const char* path, const char* mode, unsigned long* size,
                                             unsigned char) {
    return getFileData(path, mode, size);
}

void XFileUtils::delFileData(unsigned char*& data) {
    try {
        if (!startedPackage()) return;
        delete[] data;
        data = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XFileUtils::getFileInfoInXPF(const char* name, char* packPath, unsigned long& offset, unsigned long& size) {
    try {
        XPackage* package = startedPackage();
        XPF_FileInfo info = {};
        if (!package || !package->FileInfo(name, info) || !info.m_pPack) return 0;
        // The scan stops at 359 bytes, so the terminator lands at index 359 at most, the last byte
        // of the caller's 360-byte buffer. The outputs are written only on the path that returns
        // 1.
        const size_t len = strnlen(info.m_pPack->m_szPath, XPF_MAX_PATH - 1);
        std::memcpy(packPath, info.m_pPack->m_szPath, len);
        packPath[len] = '\0';
        offset = info.m_dwOffset;
        size = info.m_dwSize;
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

std::string XFileUtils::getWritablePath() { return std::string(); }

bool XFileUtils::isFileExist(const char*) { return false; }
