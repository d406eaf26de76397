#pragma once
// Opening a data file without ever waiting on it. A FIFO, a device or a socket
// where a data file is expected would block open() or read() until some other
// process writes, and a directory reads as nothing: the file is opened
// non-blocking, checked with fstat, and only a regular file is handed on.
// Every reader of data files (engine reads, packs and their list, ini files,
// the tools) opens through here.
#include <cstdint>
#include <cstdio>

namespace eng {

struct RegularFile {
    int fd = -1;              // open for reading (blocking again), or -1
    bool notRegular = false;  // it opened but is no regular file (fd is -1)
    uint64_t size = 0;        // its size when it opened
};

// Opens `path` read-only (close-on-exec) when it is a regular file; otherwise
// fd -1, with errno from open(2) or notRegular set. Nothing is logged: each
// caller logs in its own log.
RegularFile openRegularFile(const char* path);

// The same as a stdio stream with a read mode ("r", "rb"); NULL likewise.
// `opened` reports why not, and the size.
std::FILE* openRegularStream(const char* path, const char* mode, RegularFile& opened);

}  // namespace eng
