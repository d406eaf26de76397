#include "engine/io/FileRead.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/base/Log.h"

namespace eng {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool isReadMode(const char* mode) {
    return mode && mode[0] == 'r' && !std::strchr(mode, '+');
}

// The size of an open regular file, or -1 (logged) when it is none or too large.
long long regularFileSize(std::FILE* file, const char* path) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        log("File(%s) is not a regular file", path);
        return -1;
    }
    if (static_cast<unsigned long long>(info.st_size) > kMaxFileBytes) {
        log("File(%s) of %lld bytes is larger than %lu bytes", path, static_cast<long long>(info.st_size),
            kMaxFileBytes);
        return -1;
    }
    return info.st_size;
}

}  // namespace

unsigned char* readWholeFile(const char* path, const char* mode, unsigned long* size) {
    *size = 0;
    if (!isReadMode(mode)) {
        log("File(%s) refused: mode \"%s\" is not a read mode", path, mode ? mode : "(null)");
        return nullptr;
    }
    FilePtr file(std::fopen(path, mode));
    if (!file) return nullptr;
    long long bytes = regularFileSize(file.get(), path);
    if (bytes < 0) return nullptr;
    // new[0] still gives a buffer: an empty file reads as data of size 0.
    std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[size_t(bytes)]);
    if (!data) {
        log("File(%s): no memory for %lld bytes", path, bytes);
        return nullptr;
    }
    size_t got = std::fread(data.get(), 1, size_t(bytes), file.get());
    if (got != size_t(bytes)) {
        log("File(%s) read short: %zu of %lld bytes", path, got, bytes);
        return nullptr;
    }
    if (std::fgetc(file.get()) != EOF) {
        log("File(%s) holds more than its size of %lld bytes", path, bytes);
        return nullptr;
    }
    *size = static_cast<unsigned long>(bytes);
    return data.release();
}

bool isReadableFile(const char* path) {
    FilePtr file(std::fopen(path, "rb"));
    struct stat info;
    return file && fstat(fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace eng
