/*
 * Writes files through stdio and keeps the process-wide atomic pointer by which another writer can
 * take its place.
 */
#include "FileWriter.h"

#include <unistd.h>

#include <atomic>

namespace plat {
namespace {

StdioFileWriter g_stdioWriter;
std::atomic<FileWriter*> g_writer{&g_stdioWriter};

}  // namespace

FILE* StdioFileWriter::open(const char* path, const char* mode) { return std::fopen(path, mode); }

size_t StdioFileWriter::write(FILE* file, const void* data, size_t size) {
    // An element size of 1 makes fwrite's result a count of bytes.
    return size ? std::fwrite(data, 1, size, file) : 0;
}

// fflush hands the stdio buffer to the kernel before fsync sends it to disk; a failed flush skips
// fsync.
bool StdioFileWriter::sync(FILE* file) { return std::fflush(file) == 0 && fsync(fileno(file)) == 0; }

bool StdioFileWriter::close(FILE* file) { return std::fclose(file) == 0; }

FileWriter& fileWriter() { return *g_writer.load(std::memory_order_acquire); }

FileWriter* setFileWriter(FileWriter* replacement) {
    FileWriter* previous = g_writer.exchange(replacement ? replacement : &g_stdioWriter, std::memory_order_acq_rel);
    return previous == &g_stdioWriter ? nullptr : previous;
}

}  // namespace plat
