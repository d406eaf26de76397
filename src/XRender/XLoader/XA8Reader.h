#pragma once
// Reader of an .xa8 file held whole in memory: a canvas, one 256-colour RGB
// palette and 1 to 32 frames, each frame a rectangle of the canvas with an
// LZW-compressed plane of palette indices and one of alpha values.
//
//   header  "XA8b", reserved u32, canvas W, H (u16), palette 768 bytes
//           (R G B a colour), frame count n (u16), n frame offsets (u32)
//   frame   x, y, w, h (u16), index size s1 (u32), s1 bytes, alpha size s2
//           (u32), s2 bytes; a size of 0 means no plane
// Numbers little-endian, offsets from the start of the file.
//
// Files come from downloaded packs: every read is checked against the file's
// size, each plane must decode to exactly w x h bytes, and a failure leaves
// its message in m_szError. Made by the loader's worker, freed by the first
// delivery on the GL thread.
#include <cstdint>

class XA8Reader {
public:
    struct XFrame {
        uint16_t m_wX = 0;
        uint16_t m_wY = 0;  // top edge, counted downward
        uint16_t m_wW = 0;
        uint16_t m_wH = 0;
        uint32_t m_dwIndexSize = 0;           // compressed size as read, then the decoded length
        unsigned char* m_pbyIndex = nullptr;  // owned, null without an index plane
        uint32_t m_dwAlphaSize = 0;
        unsigned char* m_pbyAlpha = nullptr;
    };
    static constexpr uint16_t MAX_FRAME = 32;
    static constexpr uint32_t PALETTE_SIZE = 768;
    static constexpr uint32_t HEADER_SIZE = 782;  // up to the frame offsets

    XA8Reader() = default;
    ~XA8Reader();
    XA8Reader(const XA8Reader&) = delete;
    XA8Reader& operator=(const XA8Reader&) = delete;

    // The header and the frame offsets (what an earlier read held is let go);
    // 1, or 0 with m_szError set.
    int ReadHeader(unsigned char* data, int size);
    // Reads and decodes frame `index` of the same data; 1, or 0 with m_szError set.
    int ReadFrame(unsigned char* data, int size, unsigned short index);
    // Frees the offsets, every frame's planes and the frame records.
    void Close();

    char m_szError[64] = {};
    unsigned char m_abyMagic[4] = {};
    uint32_t m_dwReserved = 0;
    uint16_t m_wWidth = 0;
    uint16_t m_wHeight = 0;
    unsigned char m_abyPalette[PALETTE_SIZE] = {};
    uint16_t m_wFrameNum = 0;
    uint32_t* m_pdwOffset = nullptr;  // owned, one a frame
    XFrame* m_pstFrame = nullptr;     // owned, one a frame

private:
    // The plane of `size` bytes at `at` decoded into `plane`, its length into
    // `planeSize`; 0 with the error of `tag` ("3" or "3A") set.
    int ReadPlane(const unsigned char* at, uint32_t size, const XFrame& frame, const char* tag, uint32_t& planeSize,
                  unsigned char*& plane);
    void SetError(const char* format, ...) __attribute__((format(printf, 2, 3)));
};
