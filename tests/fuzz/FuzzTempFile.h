#pragma once
// Readers that take a file name get each input as a file of their own: a
// path in /tmp that holds the process id, rewritten for every input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace xfuzz {

// "/tmp/<stem>_<pid><suffix>".
inline std::string TempPath(const char* stem, const char* suffix) {
    return std::string("/tmp/") + stem + "_" + std::to_string(getpid()) + suffix;
}

// The file holds exactly the bytes given; false when it could not be written.
inline bool WriteTempFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace xfuzz
