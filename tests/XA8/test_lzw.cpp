// The planes' LZW decoder: code streams written by hand at their widths, and
// round trips through the image maker's encoder, with and without extra
// clears; corrupt streams fail without reading or writing out of bounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "XA8Writer.h"
#include "XRender/XLoader/XLZWReader.h"

namespace {

using Codes = std::vector<std::pair<uint16_t, unsigned>>;

// The codes at 9 bits each.
Codes Nine(std::initializer_list<uint16_t> codes) {
    // The fixed width of 9 bits holds only while the decoder's next free code is below 512. Longer
    // streams, such as the ten-bit case below, must give each code its own width.
    Codes out;
    for (uint16_t code : codes) out.push_back({code, 9});
    return out;
}

// The decoded bytes, or "FAIL".
std::string Decode(const std::string& plane, uint32_t limit = 1u << 20) {
    XLZWReader lzw;
    // The limit is the largest output the caller accepts, in bytes. The default of 1 MiB is far
    // above what the hand-written streams produce, so only the cases that pass their own limit
    // test it.
    if (!lzw.Uncompress(reinterpret_cast<const unsigned char*>(plane.data()), int(plane.size()), limit))
        return "FAIL";
    // Built from pointer and length, so zero bytes in the output are kept, and copied before the
    // reader goes out of scope.
    return std::string(reinterpret_cast<const char*>(lzw.m_pbyOut), lzw.m_dwOutLen);
}

std::vector<uint8_t> Bytes(size_t size, unsigned seed, unsigned spread) {
    std::vector<uint8_t> out(size);
    // Seeding on each call makes the data repeatable: the same size, seed and spread give the same
    // bytes, whatever ran before. Spread must be at least 1; 3 gives the values 0 to 2, and 256
    // the whole byte range.
    srand48(seed);
    for (uint8_t& b : out) b = uint8_t(lrand48() % spread);
    return out;
}

TEST(XLZWReader, DecodesHandWrittenStreams) {
    struct Case {
        const char* what;
        Codes codes;
        std::string expected;
    };
    // 254 bytes after a clear define codes 258..510; the next code is the 255th
    // string, which defines 511 and brings next-free to 512, so the code after
    // it is read with 10 bits.
    Codes tenBits;
    std::string tenBitsOut;
    for (int i = 0; i < 255; ++i) {
        tenBits.push_back({uint16_t(i), 9});
        tenBitsOut.push_back(char(i));
    }
    tenBits.push_back({258, 10});  // the string of 258: bytes 0, 1
    tenBits.push_back({257, 10});
    // The length is given because the first byte is zero, which would otherwise end the literal
    // and append nothing.
    tenBitsOut += std::string("\0\x01", 2);

    // 256 clears the table, 257 ends the stream, and the first string defined is 258. In the first
    // case 66 defines 258 as "AB", so 258 adds "AB" to "AB". In the second, 258 arrives before it
    // is defined and stands for the previous string plus that string's first byte: "A", then "AA".
    // In the third, the clear drops "AB", and 258 is defined anew as "CD".
    const std::vector<Case> cases = {
        {"a defined pair", Nine({256, 65, 66, 258, 257}), "ABAB"},
        {"a code used before it is defined", Nine({65, 258, 257}), "AAA"},
        {"a clear restarts the table", Nine({65, 66, 256, 67, 68, 258, 257}), "ABCDCD"},
        {"ten-bit codes after next-free 512", tenBits, tenBitsOut},
        {"nothing but the end", Nine({257}), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(xa8::packCodes(c.codes)), c.expected) << c.what;
}

TEST(XLZWReader, BrokenStreamsFail) {
    struct Case {
        const char* what;
        std::string plane;
        uint32_t limit;
    };
    // Five codes of 9 bits are 45 bits, so 6 bytes. Without the last byte 40 bits remain: four
    // whole codes and 4 bits of the end code.
    const std::string abab = xa8::packCodes(Nine({256, 65, 66, 258, 257}));
    // Code 258 is refused when no string precedes it, since there is nothing to extend; after a
    // first byte it would be valid. After 65 and 66 the next free code is 259, so 300 can't be
    // resolved.
    const std::vector<Case> cases = {
        {"no end code before the plane ends", xa8::packCodes(Nine({65, 66})), 100},
        {"the end code cut short", abab.substr(0, abab.size() - 1), 100},
        {"an undefined code right after the start", xa8::packCodes(Nine({258, 257})), 100},
        {"an undefined code right after a clear", xa8::packCodes(Nine({65, 256, 258, 257})), 100},
        {"a code beyond the next free one", xa8::packCodes(Nine({65, 66, 300, 257})), 100},
        {"more output than the plane may hold", abab, 3},
        {"no output allowed at all", abab, 0},
        {"an empty plane", "", 100},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.plane, c.limit), "FAIL") << c.what;
    EXPECT_EQ(Decode(abab, 4), "ABAB") << "exactly the limit is allowed";
}

TEST(XLZWReader, RoundTripsAcrossClearsAndAFullTable) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        unsigned clearEvery;
        bool clearWhenFull;
    };
    // The clear intervals are chosen by width: 258 + 300 passes 512, so codes reach 10 bits before
    // each clear, and 258 + 1000 passes 1024, so they reach 11. In the long run each greedy match
    // is one byte longer than the last, so nearly every code is used before it is defined.
    const std::vector<Case> cases = {
        {"runs of few values", Bytes(20000, 1, 3), 0, true},
        {"noise: the table fills and clears", Bytes(40000, 2, 256), 0, true},
        {"noise: codes go on with a full table", Bytes(40000, 6, 256), 0, false},
        {"a clear after every code", Bytes(3000, 3, 4), 1, true},
        {"a clear every 300 codes, across the 9 to 10 bit step", Bytes(30000, 4, 256), 300, true},
        {"a clear every 1000 codes, across 11 bits", Bytes(30000, 5, 256), 1000, true},
        {"one long run", std::vector<uint8_t>(70000, 7), 0, true},
        {"a single byte", {42}, 0, true},
    };
    for (const Case& c : cases) {
        const std::string plane = xa8::compress(c.data.data(), c.data.size(), c.clearEvery, c.clearWhenFull);
        // The limit is the exact size of the data, so a decoder that writes even one byte too many
        // fails here.
        const std::string decoded = Decode(plane, uint32_t(c.data.size()));
        EXPECT_EQ(decoded, std::string(c.data.begin(), c.data.end())) << c.what;
    }
}

TEST(XLZWReader, ReadDataTakesBitsLowestFirstAcrossBytes) {
    // 0x1AB at 9 bits then 0x3FF at 10 bits then 0xABC at 12 bits.
    const std::string packed = xa8::packCodes({{0x1AB, 9}, {0x3FF, 10}, {0xABC, 12}});
    const auto* data = reinterpret_cast<const unsigned char*>(packed.data());
    ASSERT_EQ(packed.size(), 4u);
    EXPECT_EQ(uint8_t(packed[0]), 0xAB);
    // The position counts bits, not bytes, and each call moves it on by the width read: 0, 9, 19,
    // 31.
    unsigned long pos = 0;
    unsigned short code = 0;
    XLZWReader::ReadData(data, pos, 9, code);
    EXPECT_EQ(code, 0x1AB);
    XLZWReader::ReadData(data, pos, 10, code);
    EXPECT_EQ(code, 0x3FF);
    // Starts at bit 19, so the low 5 bits come from byte 2 and the high 7 from byte 3.
    XLZWReader::ReadData(data, pos, 12, code);
    EXPECT_EQ(code, 0xABC);
    EXPECT_EQ(pos, 31u);
}

}  // namespace
