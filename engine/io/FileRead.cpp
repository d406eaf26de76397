/*
 * Reads a regular file into memory in one piece, or tells whether one can be opened. readWholeFile
 * checks the mode, lets openForWholeRead settle the size, then fills a buffer of that size and
 * makes sure that the stream ends there. The caller's size is set only once all of this has
 * succeeded, and the smart pointers close the file and free the buffer on an early return.
 */
#include "engine/io/FileRead.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/base/Log.h"
#include "engine/io/RegularFile.h"

namespace eng {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool isReadMode(const char* mode) {
    // "rb" passes; "r+b" does not, since the plus asks for writing.
    return mode && mode[0] == 'r' && !std::strchr(mode, '+');
}

// The open file, or NULL: missing (not logged), no regular file or too large
// (logged).
FilePtr openForWholeRead(const char* path, const char* mode, RegularFile& opened) {
    FilePtr file(openRegularStream(path, mode, opened));
    if (opened.notRegular) log("File(%s) is not a regular file", path);
    if (file && opened.size > kMaxFileBytes) {
        log("File(%s) of %llu bytes is larger than %lu bytes", path, static_cast<unsigned long long>(opened.size),
            kMaxFileBytes);
        file.reset();
    }
    return file;
}

}  // namespace

// size must not be NULL: it is zeroed before the first check.
unsigned char* readWholeFile(const char* path, const char* mode, unsigned long* size) {
    *size = 0;
    if (!isReadMode(mode)) {
        log("File(%s) refused: mode \"%s\" is not a read mode", path, mode ? mode : "(null)");
        return nullptr;
    }
    RegularFile opened;
    FilePtr file = openForWholeRead(path, mode, opened);
    if (!file) return nullptr;
    const long long bytes = static_cast<long long>(opened.size);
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
    // One more read must hit the end: a file that grew, or that reports size 0 and still gives
    // data, is refused instead of cut.
    if (std::fgetc(file.get()) != EOF) {
        log("File(%s) holds more than its size of %lld bytes", path, bytes);
        return nullptr;
    }
    *size = static_cast<unsigned long>(bytes);
    return data.release();
}

bool isReadableFile(const char* path) {
    RegularFile opened = openRegularFile(path);
    if (opened.fd >= 0) close(opened.fd);
    return opened.fd >= 0;
}

}  // namespace eng
