/*
 * Turns a stream of variable-width codes back into bytes. Uncompress reads one code at a time,
 * appends its string to the output through Reserve, and records a new dictionary entry that points
 * into that output. Entries are offsets, not pointers, because Reserve may move the buffer when it
 * grows. Output left by a failed decode stays owned by the reader until Free, the next Uncompress
 * or the destructor.
 */
#include "XRender/XLoader/XLZWReader.h"

#include <cstdlib>
#include <cstring>

#include "XBase/XCatch.h"

XLZWReader::~XLZWReader() { Free(); }

void XLZWReader::Free() {
    std::free(m_pbyOut);
    m_pbyOut = nullptr;
    m_dwOutLen = 0;
    m_dwOutCap = 0;
}

bool XLZWReader::Reserve(uint32_t more, uint32_t limit) {
    // Added in 64 bits so that the sum cannot wrap past the limit test.
    const uint64_t need = uint64_t(m_dwOutLen) + more;
    if (need > limit) return false;
    if (need <= m_dwOutCap) return true;
    // Starts from 1 when nothing is allocated, since doubling 0 would never end. With capacity 8,
    // need 20 and limit 24 it goes 16, 32, then back to 24.
    uint64_t cap = m_dwOutCap ? m_dwOutCap : 1;
    while (cap < need) cap *= 2;
    if (cap > limit) cap = limit;
    void* grown = std::realloc(m_pbyOut, size_t(cap));
    if (!grown) return false;
    m_pbyOut = static_cast<unsigned char*>(grown);
    m_dwOutCap = uint32_t(cap);
    return true;
}

int XLZWReader::Uncompress(const unsigned char* data, int size, uint32_t limit) {
    try {
        Free();
        if (!data || size <= 0) return 0;
        // 8 output bytes a compressed byte to begin with, never more than the plane may hold.
        const uint64_t start = uint64_t(size) * 8;
        m_dwOutCap = uint32_t(start < limit ? start : limit);
        if (m_dwOutCap) {
            m_pbyOut = static_cast<unsigned char*>(std::malloc(m_dwOutCap));
            if (!m_pbyOut) {
                m_dwOutCap = 0;
                return 0;
            }
        }
        const unsigned long bits = static_cast<unsigned long>(size) * 8;
        unsigned long pos = 0;
        unsigned char width = WIDTH_START;
        uint32_t next = CODE_FIRST, widthLimit = 1u << WIDTH_START;
        uint32_t prevOff = 0, prevLen = 0;  // no previous string while 0
        for (;;) {
            if (pos + width > bits) return 0;  // the plane ends before its end code
            unsigned short code = 0;
            ReadData(data, pos, width, code);
            if (code == CODE_END) return 1;
            if (code == CODE_CLEAR) {
                width = WIDTH_START;
                next = CODE_FIRST;
                widthLimit = 1u << WIDTH_START;
                // With no previous string, the next code adds no entry and must be a plain byte or
                // a control code; the output so far is kept.
                prevLen = 0;
                continue;
            }
            const uint32_t at = m_dwOutLen;
            uint32_t len = 0;
            if (code < next) {
                if (code < 256) {
                    if (!Reserve(1, limit)) return 0;
                    m_pbyOut[at] = static_cast<unsigned char>(code);
                    len = 1;
                } else {
                    const XEntry& entry = m_astDict[code];
                    len = entry.m_wLength;
                    // Reserve comes before the copy's pointers are formed, as it may move the
                    // buffer. The source ends at or before `at`, so the two ranges do not overlap.
                    if (len == 0 || uint64_t(entry.m_dwOffset) + len > at || !Reserve(len, limit)) return 0;
                    std::memcpy(m_pbyOut + at, m_pbyOut + entry.m_dwOffset, len);
                }
                // The previous string and this one's first byte, which now follows it in the output.
                if (prevLen && next < CODE_NUM) m_astDict[next++] = {prevOff, uint16_t(prevLen + 1)};
            } else {
                // Used before it is defined: only the next free code, and only after a string.
                if (code != next || !prevLen) return 0;
                // The string is the previous one plus its own first byte: codes 65, 258 write "A",
                // then "AA".
                len = prevLen + 1;
                if (!Reserve(len, limit)) return 0;
                std::memcpy(m_pbyOut + at, m_pbyOut + prevOff, prevLen);
                m_pbyOut[at + prevLen] = m_pbyOut[prevOff];
                m_astDict[code] = {at, uint16_t(len)};
                next = uint32_t(code) + 1;
            }
            m_dwOutLen = at + len;
            prevOff = at;
            prevLen = len;
            // Tested after the entry is added: once `next` is 512, the following code is read with
            // 10 bits.
            if (next >= widthLimit && width < WIDTH_MAX) widthLimit = 1u << ++width;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}
