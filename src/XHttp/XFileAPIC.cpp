/*
 * Makes the folders a path needs, outermost first, by copying the path and cutting the copy at
 * each separator. MakeDirAll stops at the first folder that cannot be made and leaves the earlier
 * ones in place. MakeOne counts a folder that is already there as success.
 */
#include "XHttp/XFileAPIC.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "XBase/XCatch.h"

namespace {

bool IsFolder(const char* szPath) {
    struct stat stInfo {};
    return stat(szPath, &stInfo) == 0 && S_ISDIR(stInfo.st_mode);
}

}  // namespace

int XFileAPIC::MakeDirAll(const char* path, bool isFile) {
    try {
        if (!path) return 0;
        const size_t nLen = strnlen(path, PATH_SIZE);
        if (nLen >= PATH_SIZE) {
            XDebugLog::Log("[XHttpFile]make dir of a path over %d bytes refused!", int(PATH_SIZE - 1));
            return 0;
        }
        char szDir[PATH_SIZE];
        for (size_t i = 0; i < nLen; ++i) {
            const char c = path[i] == '\\' ? '/' : path[i];
            // A leading '/' is skipped, as its prefix would be the empty string. "/a/b/c.xd" makes
            // "/a", then "/a/b".
            if (c == '/' && i > 0) {
                szDir[i] = '\0';
                if (!MakeOne(szDir)) return 0;
            }
            szDir[i] = c;
        }
        szDir[nLen] = '\0';
        if (isFile || nLen < 2 || szDir[nLen - 1] == '/') return 1;
        return MakeOne(szDir);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XFileAPIC::MakeOne(const char* szDir) {
    try {
        if (IsFolder(szDir)) return 1;
        // Another thread or process may make it between the two calls.
        return mkdir(szDir, 0777) == 0 || (errno == EEXIST && IsFolder(szDir)) ? 1 : 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}
