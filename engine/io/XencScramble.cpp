/*
 * Tests for the marker and undoes the scramble inside the caller's buffer, without allocating.
 */
#include "engine/io/XencScramble.h"

#include <cstring>

namespace eng {

bool xencIsMarked(const unsigned char* data, size_t size) {
    return data && size >= kXencMarkerSize && std::memcmp(data, kXencMarker, kXencMarkerSize) == 0;
}

void xencDescramble(unsigned char* data, size_t size) {
    // 0x01 becomes 0xFF and 0xFF becomes 0x01; 0x00 and 0x80 map to themselves.
    for (size_t i = 0; i < size; i += 2) data[i] = static_cast<unsigned char>(0u - data[i]);
}

bool xencUnwrap(unsigned char*& data, size_t& size) {
    if (!xencIsMarked(data, size)) return false;
    // The caller's pointer moves, so whoever frees the buffer must keep its start address.
    data += kXencMarkerSize;
    size -= kXencMarkerSize;
    xencDescramble(data, size);
    return true;
}

}  // namespace eng
