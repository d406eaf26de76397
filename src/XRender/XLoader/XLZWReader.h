#pragma once
// Decoder of one LZW-compressed plane of an .xa8 frame: the GIF variable-length
// code with 8-bit roots (0-255 the bytes, 256 clear, 257 end, first free code
// 258, up to 4095), codes packed least significant bit first, 9 bits wide at
// the start and after each clear, one bit wider once the next free code
// reaches 512, 1024 and 2048. The dictionary refers to strings already in the
// output (offset and length) instead of copying them.
//
// The planes come from downloaded files: the decode reads only within the
// plane's size, never writes past the length the caller expects, and fails on
// any code that the table cannot explain. A temporary of one frame's read,
// worker thread.
#include <cstdint>

class XLZWReader {
public:
    struct XEntry {
        uint32_t m_dwOffset;  // of the entry's string in the output
        uint16_t m_wLength;
    };
    static constexpr uint16_t CODE_CLEAR = 256;
    static constexpr uint16_t CODE_END = 257;
    static constexpr uint16_t CODE_FIRST = 258;
    static constexpr uint16_t CODE_NUM = 4096;
    static constexpr unsigned char WIDTH_START = 9;
    static constexpr unsigned char WIDTH_MAX = 12;

    XLZWReader() = default;
    ~XLZWReader();
    XLZWReader(const XLZWReader&) = delete;
    XLZWReader& operator=(const XLZWReader&) = delete;

    // Decodes the plane's `size` bytes into m_pbyOut (replacing an earlier
    // output): 1 on the end code; 0 when the plane ends before it, a code is
    // undefined, the output would pass `limit` bytes or memory runs out.
    int Uncompress(const unsigned char* data, int size, uint32_t limit);

    // The next code of `width` bits at bit position `pos`, which advances by
    // the width. The caller makes sure that the code's bits lie inside the data.
    static void ReadData(const unsigned char* data, unsigned long& pos, unsigned char width, unsigned short& code) {
        unsigned long byte = pos >> 3;
        const unsigned shift = unsigned(pos & 7);
        uint32_t bits = uint32_t(data[byte]) >> shift;
        unsigned taken = 8 - shift;
        while (taken < width) {
            bits |= uint32_t(data[++byte]) << taken;
            taken += 8;
        }
        code = static_cast<unsigned short>(bits & ((1u << width) - 1));
        pos += width;
    }

    // Frees the output.
    void Free();

    unsigned char* m_pbyOut = nullptr;  // owned, m_dwOutCap bytes
    uint32_t m_dwOutLen = 0;
    XEntry m_astDict[CODE_NUM];         // codes 0-255 are implicit (length 1)

private:
    // Room for `more` bytes after the output: doubles the capacity, never past
    // the limit; false when it would pass it or memory runs out.
    bool Reserve(uint32_t more, uint32_t limit);

    uint32_t m_dwOutCap = 0;
};
