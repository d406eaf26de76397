// The .xa8 reader on the files the image maker writes: the header and every
// frame as described, and each broken file refused with its own text; no
// prefix of a good file reads as a whole file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "XA8Fixture.h"
#include "XRender/XLoader/XA8Reader.h"

namespace {

// Also valid for an empty string, where it points at the terminator; the prefix test below starts
// with that case.
unsigned char* Data(std::string& bytes) { return reinterpret_cast<unsigned char*>(&bytes[0]); }

// Header and every frame; the first error text, or "" when all was read.
std::string ReadAll(XA8Reader& reader, std::string& bytes, int size) {
    // The header comes first because it sets the frame count the loop runs to. The reader is left
    // open, so a caller can look at the frames afterwards.
    if (!reader.ReadHeader(Data(bytes), size)) return reader.m_szError;
    for (unsigned short i = 0; i < reader.m_wFrameNum; ++i)
        if (!reader.ReadFrame(Data(bytes), size, i)) return reader.m_szError;
    return "";
}

std::vector<uint8_t> Plane(const unsigned char* plane, uint32_t size) {
    // A null plane becomes an empty vector, which equals the empty vector expected for a frame
    // described without that plane.
    return plane ? std::vector<uint8_t>(plane, plane + size) : std::vector<uint8_t>();
}

TEST(XA8Reader, ReadsEveryFrameAsDescribedWithAndWithoutExtraClears) {
    const xa8::File source = xtest::XA8FixtureSource();
    // Both files are held against the same description: extra clears change the code stream, but
    // not the bytes it decodes to.
    for (const char* name : {"frames.xa8", "clears.xa8"}) {
        SCOPED_TRACE(name);
        std::string bytes = xtest::XA8FixtureBytes(name);
        XA8Reader reader;
        ASSERT_EQ(ReadAll(reader, bytes, int(bytes.size())), "");
        EXPECT_EQ(reader.m_wWidth, 100);
        EXPECT_EQ(reader.m_wHeight, 80);
        EXPECT_EQ(std::memcmp(reader.m_abyPalette, source.palette, sizeof source.palette), 0);
        // Stops the test on a mismatch, because the loop below indexes the described frames by the
        // reader's count.
        ASSERT_EQ(reader.m_wFrameNum, source.frames.size());
        for (unsigned short i = 0; i < reader.m_wFrameNum; ++i) {
            const XA8Reader::XFrame& frame = reader.m_pstFrame[i];
            const xa8::Frame& want = source.frames[i];
            EXPECT_EQ(frame.m_wX, want.x);
            EXPECT_EQ(frame.m_wY, want.y);
            EXPECT_EQ(frame.m_wW, want.w);
            EXPECT_EQ(frame.m_wH, want.h);
            EXPECT_EQ(Plane(frame.m_pbyIndex, frame.m_dwIndexSize), want.hasIndex ? want.index : std::vector<uint8_t>())
                << "frame " << i;
            EXPECT_EQ(Plane(frame.m_pbyAlpha, frame.m_dwAlphaSize), want.hasAlpha ? want.alpha : std::vector<uint8_t>())
                << "frame " << i;
        }
        EXPECT_EQ(reader.m_pstFrame[2].m_dwIndexSize, 0u) << "a frame without planes";
        EXPECT_EQ(reader.m_pstFrame[2].m_dwAlphaSize, 0u);
        // Frames are numbered 0 to 2, so 3 is the first index past the end. The text names the
        // index asked for and then the count, both 3 here.
        EXPECT_EQ(reader.ReadFrame(Data(bytes), int(bytes.size()), 3), 0);
        EXPECT_STREQ(reader.m_szError, "ReadFrame : Frame 3 more than max 3.");
        reader.Close();
        EXPECT_EQ(reader.m_pstFrame, nullptr);
        EXPECT_EQ(reader.m_pdwOffset, nullptr);
    }
}

TEST(XA8Reader, BrokenFilesAreRefusedWithTheirText) {
    struct Case {
        const char* file;
        const char* error;
    };
    // The first three files are refused by the header, so no frame is tried. The short one decodes
    // to one byte less than 40 * 33 = 1320. The last two fail at frame 2, after frames 0 and 1
    // were read without error.
    for (const Case& c : {Case{"broken_magic.xa8", "ReadHeader : Invalid XA8."},
                          Case{"broken_zero.xa8", "ReadHeader : Frame num is 0."},
                          Case{"broken_many.xa8", "ReadHeader : Frame num 33 more than 32."},
                          Case{"broken_short.xa8", "ReadFrame[0] : 1319 != 40 * 33"},
                          Case{"broken_past-offset.xa8", "ReadFrame[2] : Out of file."},
                          Case{"broken_past-plane.xa8", "ReadFrame[2] : Out of file."}}) {
        std::string bytes = xtest::XA8FixtureBytes(c.file);
        XA8Reader reader;
        EXPECT_EQ(ReadAll(reader, bytes, int(bytes.size())), c.error) << c.file;
    }
}

TEST(XA8Reader, BadPlanesNameTheirFrameAndPlane) {
    xa8::File file = xtest::XA8FixtureSource();
    // The cases start from this good file in memory and overwrite a few bytes, so the text
    // returned can be put down to that one change.
    std::string good = xa8::writeFile(file);
    struct Case {
        const char* what;
        size_t at;  // where the bytes are replaced
        std::string bytes;
        const char* error;
    };
    // Frame 0's record follows the table of three offsets; its index plane starts 12 bytes in.
    const size_t frame0 = XA8Reader::HEADER_SIZE + 3 * 4;
    // The low two of the size's four bytes, lowest first, which is enough for an index plane below
    // 65536 bytes. The inner casts keep a byte of 0x80 or more from turning negative before it is
    // widened.
    const uint32_t s1 = uint32_t(uint8_t(good[frame0 + 8])) | uint32_t(uint8_t(good[frame0 + 9])) << 8;
    // The alpha plane lies after the 12 bytes before the index plane, the s1 bytes of that plane
    // and the 4 bytes of its own size.
    const size_t alpha0 = frame0 + 16 + s1;
    // A plane that begins with a code no string defines.
    const std::string undefined = xa8::packCodes({{258, 9}, {257, 9}});
    // Frame 0 is 40 x 33 and its plane decodes to 1320 bytes. Width 0x27 is 39, which allows 1287,
    // so the decoder hits its limit; width 0x29 is 41, which allows 1353, so decoding succeeds and
    // the size check refuses it. 0x7F goes into the highest byte of a size or offset, making it
    // huge but still positive as a signed number.
    const std::vector<Case> cases = {
        {"the index plane's first code undefined", frame0 + 12, undefined, "ReadFrame[0] : Uncompress failed"},
        {"the alpha plane's first code undefined", alpha0, undefined, "ReadFrame[0A] : Uncompress failed"},
        {"an index plane of no bytes", frame0 + 12, xa8::packCodes({{256, 9}, {257, 9}}),
         "ReadFrame[0] : Invalid (nil) or 0"},
        {"a frame one pixel narrower than its planes", frame0 + 4, "\x27", "ReadFrame[0] : Uncompress failed"},
        {"a frame one pixel wider than its planes", frame0 + 4, "\x29", "ReadFrame[0] : 1320 != 41 * 33"},
        {"an index size past the file", frame0 + 11, "\x7F", "ReadFrame[0] : Out of file."},
        {"an offset past the file", XA8Reader::HEADER_SIZE + 3, "\x7F", "ReadFrame[0] : Out of file."},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        // As many bytes are replaced as are put in, so the file keeps its length and its offsets
        // still point at the same records.
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        XA8Reader reader;
        EXPECT_EQ(ReadAll(reader, bytes, int(bytes.size())), c.error) << c.what;
    }
}

TEST(XA8Reader, NoPrefixOfAGoodFileReads) {
    std::string bytes = xtest::XA8FixtureBytes("frames.xa8");
    // Runs from no bytes at all to one byte short of the file. The whole length is left out
    // because it reads without error, as the test of the good files shows.
    for (int size = 0; size < int(bytes.size()); ++size) {
        std::string prefix = bytes.substr(0, size);  // its own buffer, so a read past it is caught
        XA8Reader reader;
        EXPECT_NE(ReadAll(reader, prefix, size), "") << size << " bytes";
    }
}

}  // namespace
