#pragma once
// Little-endian fields appended to a byte string, for the tools that write
// binary formats (WAVE, xa8).
#include <cstdint>
#include <string>

namespace xtool {

inline void put16(std::string& out, unsigned v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}

inline void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace xtool
