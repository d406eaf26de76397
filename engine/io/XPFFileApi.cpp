/*
 * Wraps the engine's file utility in C functions that turn a NULL name or a C++ exception into an
 * empty result. Pack lookups and data reads use the name shortened by packName, while disk tests
 * and full paths use it as given. Data leaves as a separate copy that goes back through
 * CloseXPFFile.
 */
#include "engine/io/XPFFileApi.h"

#include <cstring>
#include <new>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/base/Log.h"

namespace {

constexpr size_t kPathBytes = 360;

// C callers (Lua among them) cannot take a C++ exception: it ends here.
template <typename Result, typename Body>
Result guarded(const char* function, Result fallback, Body&& body) {
    try {
        return body();
    } catch (...) {
        eng::log("%s: Catch c++ exception", function);
    }
    return fallback;
}

// The name under which the packs know a "./"-style name.
const char* packName(const char* name) {
    // "./a/b" becomes "a/b"; a name that does not start with a dot is left whole, even with "./"
    // further in.
    if (name[0] != '.') return name;
    return name + std::strspn(name, "./\\");
}

}  // namespace

extern "C" {

int IsFileExist(const char* name) {
    if (!name) return 0;
    return guarded("IsFileExist", 0, [name] {
        eng::FileUtils& utils = *eng::FileUtils::getInstance();
        char packPath[kPathBytes];
        unsigned long offset = 0;
        unsigned long size = 0;
        if (utils.getFileInfoInXPF(packName(name), packPath, offset, size)) return 2;
        if (utils.isFileExist(name)) return 1;
        return utils.isFileExist(utils.fullPathForFilename(name).c_str()) ? 1 : 0;
    });
}

XPFFileData OpenXPFFile(const char* name) {
    XPFFileData none = {nullptr, 0};
    if (!name) return none;
    return guarded("OpenXPFFile", none, [name, none] {
        eng::FileUtils& utils = *eng::FileUtils::getInstance();
        unsigned long size = 0;
        unsigned char* data = utils.getFileData(packName(name), "rb", &size);
        XPFFileData file = none;
        // The upper bound lets size fit the 32-bit field and keeps size + 1 from wrapping where
        // unsigned long has 32 bits.
        if (data && size > 0 && size < UINT32_MAX) {
            // The nothrow form matters: an exception here would skip delFileData below and leak
            // the utility's buffer.
            file.data = new (std::nothrow) unsigned char[size + 1];
            if (file.data) {
                std::memcpy(file.data, data, size);
                file.data[size] = 0;
                file.size = static_cast<uint32_t>(size);
            } else {
                eng::log("OpenXPFFile(%s): no memory for %lu bytes", name, size + 1);
            }
        }
        utils.delFileData(data);
        return file;
    });
}

void CloseXPFFile(void* data) { delete[] static_cast<unsigned char*>(data); }

char* GetRealPath(const char* name) {
    thread_local char s_szPath[kPathBytes];
    s_szPath[0] = '\0';
    if (!name) return s_szPath;
    // The buffer was emptied above, so the fallback after an exception reads as "".
    return guarded("GetRealPath", s_szPath, [name] {
        std::string full = eng::FileUtils::getInstance()->fullPathForFilename(name);
        // The terminator needs a byte too: 359 characters fit, 360 are refused.
        if (full.size() >= kPathBytes) {
            eng::log("Full path of file(%s) is longer than %zu bytes", name, kPathBytes - 1);
            return s_szPath;
        }
        std::memcpy(s_szPath, full.c_str(), full.size() + 1);
        return s_szPath;
    });
}

}  // extern "C"
