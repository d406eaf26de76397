#pragma once
// Cutting GBK text to a byte limit without splitting a double-byte character
// (a byte from 0x81 up leads a pair, unless the text ends right after it).
#include <cstddef>
#include <cstdint>

// The bytes of `text` (NUL-terminated) that fit in `limit` bytes.
inline size_t XGbkCutLength(const char* text, size_t limit) {
    size_t len = 0;
    while (text[len]) {
        const size_t width = uint8_t(text[len]) >= 0x81 && text[len + 1] ? 2 : 1;
        if (len + width > limit) break;
        len += width;
    }
    return len;
}
