#pragma once
// Numbers stored little-endian in table rows and file headers, read a byte at
// a time: rows sit at any alignment, and the files' byte order is theirs, not
// the host's.
#include <cstddef>
#include <cstdint>

class XLittleEndian {
public:
    XLittleEndian() = delete;

    static uint16_t Word(const void* bytes, size_t at = 0) {
        const auto* p = static_cast<const uint8_t*>(bytes) + at;
        return uint16_t(p[0] | p[1] << 8);
    }
    static int16_t Short(const void* bytes, size_t at = 0) { return int16_t(Word(bytes, at)); }
    static uint32_t Dword(const void* bytes, size_t at = 0) {
        return uint32_t(Word(bytes, at)) | uint32_t(Word(bytes, at + 2)) << 16;
    }
};
