/*
 * Parses an XA8 file held in memory. ReadHeader copies the sizes and palette and builds the offset
 * and frame tables; ReadFrame then unpacks a single frame on demand into an index plane and an
 * alpha plane. ReadHeader has to succeed first, and ReadFrame needs the same file data again,
 * because only the offsets are kept. Both return 1 or 0, and a failed check leaves its text in
 * m_szError. The planes belong to the frame table until Close, which ReadHeader also calls before
 * it reads another file.
 */
#include "XRender/XLoader/XA8Reader.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "XBase/XLittleEndian.h"
#include "XBase/XCatch.h"
#include "XRender/XLoader/XLZWReader.h"

namespace {

// `count` bytes at `at` lie inside a file of `size` bytes.
bool Inside(uint64_t at, uint64_t count, int size) { return size >= 0 && at + count <= uint64_t(size); }

}  // namespace

XA8Reader::~XA8Reader() { Close(); }

void XA8Reader::SetError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_szError, sizeof m_szError, format, args);
    va_end(args);
}

int XA8Reader::ReadHeader(unsigned char* data, int size) {
    try {
        Close();
        if (!data || !Inside(0, sizeof m_abyMagic, size)) {
            SetError("ReadHeader : Out of file.");
            return 0;
        }
        std::memcpy(m_abyMagic, data, sizeof m_abyMagic);
        // Tested before the full header size, so a short file of another kind is reported as
        // invalid rather than cut off.
        if (std::memcmp(m_abyMagic, "XA8b", 4) != 0) {
            SetError("ReadHeader : Invalid XA8.");
            return 0;
        }
        if (!Inside(0, HEADER_SIZE, size)) {
            SetError("ReadHeader : Out of file.");
            return 0;
        }
        m_dwReserved = XLittleEndian::Dword(data + 4);
        m_wWidth = XLittleEndian::Word(data + 8);
        m_wHeight = XLittleEndian::Word(data + 10);
        std::memcpy(m_abyPalette, data + 12, PALETTE_SIZE);
        const uint16_t count = XLittleEndian::Word(data + 780);
        if (count == 0) {
            SetError("ReadHeader : Frame num is 0.");
            return 0;
        }
        // The resource has room for 32 frames: a longer file is refused, not cut.
        if (count > MAX_FRAME) {
            SetError("ReadHeader : Frame num %d more than %d.", count, MAX_FRAME);
            return 0;
        }
        // The offset table takes 4 bytes per frame right after the header: 32 frames need 128
        // bytes.
        if (!Inside(HEADER_SIZE, uint64_t(count) * 4, size)) {
            SetError("ReadHeader : Out of file.");
            return 0;
        }
        m_pdwOffset = new (std::nothrow) uint32_t[count];
        if (!m_pdwOffset) {
            SetError("ReadHeader : Frame offset new %d failed.", count);
            return 0;
        }
        for (uint16_t i = 0; i < count; ++i) m_pdwOffset[i] = XLittleEndian::Dword(data + HEADER_SIZE + 4u * i);
        m_pstFrame = new (std::nothrow) XFrame[count];
        if (!m_pstFrame) {
            SetError("ReadHeader : Frame new %d failed.", count);
            return 0;
        }
        // Set last: after a failure above the count stays 0, and ReadFrame refuses every index.
        m_wFrameNum = count;
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XA8Reader::ReadPlane(const unsigned char* at, uint32_t size, const XFrame& frame, const char* tag,
                         uint32_t& planeSize, unsigned char*& plane) {
    // Frees the plane of an earlier read, so the same frame can be read again without a leak.
    delete[] plane;
    plane = nullptr;
    // One byte per pixel: 64 by 32 gives 2048. Even 65535 by 65535 fits in 32 bits.
    const uint32_t expected = uint32_t(frame.m_wW) * frame.m_wH;
    XLZWReader lzw;
    if (!lzw.Uncompress(at, int(size), expected)) {
        SetError("ReadFrame[%s] : Uncompress failed", tag);
        return 0;
    }
    planeSize = lzw.m_dwOutLen;
    // Empty output gives a null plane and is refused just like a failed allocation.
    plane = planeSize ? new (std::nothrow) unsigned char[planeSize] : nullptr;
    if (!plane) {
        SetError("ReadFrame[%s] : Invalid %p or %d", tag, static_cast<void*>(plane), int(planeSize));
        return 0;
    }
    // A plane of another length is refused, as users of the frame count on width times height
    // bytes. The buffer stays with the frame until the next read or Close.
    if (planeSize != expected) {
        SetError("ReadFrame[%s] : %d != %d * %d", tag, int(planeSize), frame.m_wW, frame.m_wH);
        return 0;
    }
    std::memcpy(plane, lzw.m_pbyOut, planeSize);
    return 1;
}

int XA8Reader::ReadFrame(unsigned char* data, int size, unsigned short index) {
    try {
        if (index >= m_wFrameNum || !m_pstFrame) {
            SetError("ReadFrame : Frame %d more than max %d.", index, m_wFrameNum);
            return 0;
        }
        // Held in 64 bits so that adding file sizes to it cannot wrap past the bounds checks.
        const uint64_t start = m_pdwOffset[index];
        if (!data || !Inside(start, 12, size)) {
            SetError("ReadFrame[%d] : Out of file.", index);
            return 0;
        }
        XFrame& frame = m_pstFrame[index];
        const unsigned char* p = data + start;
        frame.m_wX = XLittleEndian::Word(p);
        frame.m_wY = XLittleEndian::Word(p + 2);
        frame.m_wW = XLittleEndian::Word(p + 4);
        frame.m_wH = XLittleEndian::Word(p + 6);
        const uint32_t s1 = XLittleEndian::Dword(p + 8);
        // The plane and the alpha size after it.
        if (!Inside(start + 12, uint64_t(s1) + 4, size)) {
            SetError("ReadFrame[%d] : Out of file.", index);
            return 0;
        }
        char tag[8];
        std::snprintf(tag, sizeof tag, "%d", index);
        // Holds the packed size at first; ReadPlane replaces it with the unpacked size. A size of
        // 0 means no index plane and is no error.
        frame.m_dwIndexSize = s1;
        if (s1 && !ReadPlane(p + 12, s1, frame, tag, frame.m_dwIndexSize, frame.m_pbyIndex)) return 0;
        // The alpha size sits right behind the packed index data. For a frame at 1000 with s1 =
        // 200, the index data starts at 1012, s2 is at 1212 and the alpha data starts at 1216.
        const uint32_t s2 = XLittleEndian::Dword(p + 12 + s1);
        if (!Inside(start + 16 + s1, s2, size)) {
            SetError("ReadFrame[%d] : Out of file.", index);
            return 0;
        }
        // The added A tells alpha plane errors from index plane errors in the message.
        std::snprintf(tag, sizeof tag, "%dA", index);
        frame.m_dwAlphaSize = s2;
        if (s2 && !ReadPlane(p + 16 + s1, s2, frame, tag, frame.m_dwAlphaSize, frame.m_pbyAlpha)) return 0;
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XA8Reader::Close() {
    try {
        if (m_pstFrame) {
            // The planes go before the table that holds their pointers, and the count is reset
            // only after this loop has used it. With the pointers nulled, a second Close finds
            // nothing to free.
            for (uint16_t i = 0; i < m_wFrameNum; ++i) {
                delete[] m_pstFrame[i].m_pbyIndex;
                delete[] m_pstFrame[i].m_pbyAlpha;
            }
        }
        delete[] m_pstFrame;
        m_pstFrame = nullptr;
        delete[] m_pdwOffset;
        m_pdwOffset = nullptr;
        m_wFrameNum = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}
