#pragma once
// Cutting UTF-8 text without splitting a character: continuation bytes
// (10xxxxxx) belong to the character before them.
#include <cstddef>
#include <cstdint>
#include <cstring>

// The start of the character that holds byte `at` of `text`.
inline size_t XUtf8CharStart(const char* text, size_t at) {
    while (at > 0 && (uint8_t(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

// The bytes of `text` (NUL-terminated) that fit in `limit` bytes.
inline size_t XUtf8CutLength(const char* text, size_t limit) {
    const size_t len = std::strlen(text);
    return len <= limit ? len : XUtf8CharStart(text, limit);
}
