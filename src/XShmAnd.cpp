/*
 * Maps the debug file once and hands out that same address afterwards; a failed attempt leaves the
 * stored pointer null, so the next call tries again.
 */
#include "XShmAnd.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "XBase/XCatch.h"
#include "platform/Log.h"
#include "platform/Storage.h"

namespace {

void* MapShmFile() {
    std::string path = plat::externalStorageRoot() + "/vorn.xshm.fd";
    // Without O_CREAT a missing file stays missing, and the open fails.
    int fd = open(path.c_str(), O_RDWR);
    if (fd < 0) {
        plat::logPrint(plat::LogPriority::Debug, "XShmAnd", "Failed at open(XSHMEM_FILE, O_RDWR)");
        return nullptr;
    }
    // Touching a mapped page past the file's end faults: a short file is refused.
    struct stat stFile;
    bool bWhole = fstat(fd, &stFile) == 0 && stFile.st_size >= off_t(XShmAnd::XSHMEM_SIZE);
    // MAP_FAILED also stands for a mapping not tried, so both failures share one exit.
    void* pMap = bWhole ? mmap(nullptr, XShmAnd::XSHMEM_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                        : MAP_FAILED;
    // The mapping outlives its descriptor.
    close(fd);
    if (pMap == MAP_FAILED) {
        plat::logPrint(plat::LogPriority::Debug, "XShmAnd", "Failed at mmap");
        return nullptr;
    }
    return pMap;
}

}  // namespace

void* XShmAnd::xshmem_open() {
    static void* s_pMap = nullptr;
    try {
        if (!s_pMap) s_pMap = MapShmFile();
        return s_pMap;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}
