#pragma once
// Where the update's files are written (downloads, the extracted full pack,
// the copied version list): stdio by default. Tests install a writer that
// runs out of space after a number of bytes.
#include <cstddef>
#include <cstdio>

#include "platform/ScopedReplacement.h"

namespace plat {

class FileWriter {
public:
    virtual ~FileWriter() = default;
    // fopen's contract: the stream, or null with errno set.
    virtual FILE* open(const char* path, const char* mode) = 0;
    // fwrite's contract for bytes: the count written, short with errno set.
    virtual size_t write(FILE* file, const void* data, size_t size) = 0;
    // Flushes the stream and has the system put it on its disk: false with
    // errno set when either fails.
    virtual bool sync(FILE* file) = 0;
    // fclose's contract: false with errno set when the close (and with it
    // the last flush) fails; the stream is gone either way.
    virtual bool close(FILE* file) = 0;
};

// stdio, with fsync for sync.
class StdioFileWriter : public FileWriter {
public:
    FILE* open(const char* path, const char* mode) override;
    size_t write(FILE* file, const void* data, size_t size) override;
    bool sync(FILE* file) override;
    bool close(FILE* file) override;
};

// The writer in use: stdio unless another was installed.
FileWriter& fileWriter();
// Installs a writer (nullptr restores stdio); returns the previous one.
FileWriter* setFileWriter(FileWriter* replacement);

// Installs a writer for the life of a scope.
using ScopedFileWriter = ScopedReplacement<FileWriter, setFileWriter>;

}  // namespace plat
