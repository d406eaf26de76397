#pragma once
// 16-bit texts arrive inside byte buffers at any address: read their units
// through memcpy so that no load is ever misaligned.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ZUNP {

inline uint16_t WideUnitAt(const void* text, size_t index) {
    uint16_t unit;
    std::memcpy(&unit, static_cast<const char*>(text) + 2 * index, sizeof unit);
    return unit;
}

// Units before the first zero unit, counting at most `max`.
inline size_t WideLen(const void* text, size_t max) {
    size_t n = 0;
    while (n < max && WideUnitAt(text, n)) ++n;
    return n;
}

}  // namespace ZUNP
