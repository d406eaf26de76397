/*
 * Tests a converter between GBK, UCS-2 and UTF-8 by comparing whole results byte for byte,
 * terminator included. Table-driven cases go through RunCases to Convert, which supplies the
 * source's terminator, calls the chosen method by member pointer and copies the result out of the
 * converter's own buffer. That copy matters because a converter has one buffer and one length,
 * which the next conversion overwrites. Other tests call the methods directly to cover null
 * sources, chaining from that buffer and threads, or call the two free functions beneath UTF-8
 * handling with explicit lengths and limits.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "XHelper/XStrConvert.h"

namespace {

using Method = char* (XStrConvert::*)(const char*);

// UCS-2 text as little-endian bytes, without a terminator.
std::string Ucs2(const std::u16string& units) {
    std::string bytes;
    for (char16_t w : units) {
        // Low byte first: U+4E2D becomes 2D 4E whatever the byte order of the host.
        bytes += char(w & 0xFF);
        bytes += char(w >> 8);
    }
    return bytes;
}

std::string Repeat(const std::string& unit, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += unit;
    return s;
}

// These two methods read 16-bit units, so their source has to end in two zero bytes; a single one
// could be half of a unit.
bool HasWideSource(Method m) { return m == &XStrConvert::XUNICODE_TO_GB2312 || m == &XStrConvert::XUNICODE_TO_UTF8; }

// Converts a source given without its terminator from an exactly sized heap copy
// with the terminator its kind needs, so that reading past it shows under the
// sanitizers.
std::string Convert(XStrConvert& c, Method m, const std::string& src) {
    const size_t term = HasWideSource(m) ? 2 : 1;
    std::unique_ptr<char[]> copy(new char[src.size() + term]);
    std::memcpy(copy.get(), src.data(), src.size());
    std::memset(copy.get() + src.size(), 0, term);
    const char* out = (c.*m)(copy.get());
    EXPECT_EQ(out, c.m_szBuffer);
    // Even an empty result carries two zero bytes of terminator, and the length counts them.
    EXPECT_GE(c.m_nLength, 2);
    EXPECT_LE(c.m_nLength, XStrConvert::BUFFER_SIZE);
    // Copies by length, since UCS-2 text holds zero bytes inside: "ab" is 61 00 62 00, and a
    // C-string copy would end after the first byte.
    return std::string(c.m_szBuffer, c.m_szBuffer + c.m_nLength);
}

struct Case {
    const char* name;
    Method method;
    std::string src;
    std::string out;  // terminator included
};

// One converter serves the whole table, so a case also runs over whatever the case before it left
// in the buffer. A mismatch is reported by name and the remaining cases still run.
void RunCases(const std::vector<Case>& cases) {
    XStrConvert c;
    for (const Case& k : cases) EXPECT_EQ(Convert(c, k.method, k.src), k.out) << k.name;
}

const std::string kZh = "\xD6\xD0";             // 中 in GBK
const std::string kZh8 = "\xE4\xB8\xAD";        // 中 in UTF-8
const std::string kZh16 = Ucs2(u"\u4E2D");      // 中 in UCS-2
// Built from a count because a literal would end at its first zero. Results of XGB2312_TO_UNICODE
// end in kEnd4, those of the other five methods in kEnd2.
const std::string kEnd2(2, '\0');
const std::string kEnd4(4, '\0');

TEST(XStrConvert, ConvertsBetweenAllThreeEncodings) {
    // UTF-8 decoding keeps 16 bits per sequence, so F0 9F 98 80, which is U+1F600, gives F600. In
    // the other direction a surrogate pair is encoded as two three-byte sequences: D83D gives ED
    // A0 BD and DE00 gives ED B8 80.
    RunCases({
        {"GBK ab to UCS-2", &XStrConvert::XGB2312_TO_UNICODE, "ab", Ucs2(u"ab") + kEnd4},
        {"UCS-2 ab to UTF-8", &XStrConvert::XUNICODE_TO_UTF8, Ucs2(u"ab"), "ab" + kEnd2},
        {"GBK zh to UCS-2", &XStrConvert::XGB2312_TO_UNICODE, "a" + kZh + "b", Ucs2(u"a\u4E2Db") + kEnd4},
        {"UCS-2 zh to GBK", &XStrConvert::XUNICODE_TO_GB2312, Ucs2(u"a\u4E2Db"), "a" + kZh + "b" + kEnd2},
        {"UTF-8 zh to UCS-2", &XStrConvert::XUTF8_TO_UNICODE, "a" + kZh8 + "b", Ucs2(u"a\u4E2Db") + kEnd2},
        {"UCS-2 zh to UTF-8", &XStrConvert::XUNICODE_TO_UTF8, Ucs2(u"a\u4E2Db"), "a" + kZh8 + "b" + kEnd2},
        {"GBK zh to UTF-8", &XStrConvert::XGB2312_TO_UTF8, "a" + kZh + "b", "a" + kZh8 + "b" + kEnd2},
        {"UTF-8 zh to GBK", &XStrConvert::XUTF8_TO_GB2312, "a" + kZh8 + "b", "a" + kZh + "b" + kEnd2},
        {"UCS-2 two-byte UTF-8", &XStrConvert::XUNICODE_TO_UTF8, Ucs2(u"\u00E9\u07FF\u0800"),
         "\xC3\xA9\xDF\xBF\xE0\xA0\x80" + kEnd2},
        {"UTF-8 four bytes keep the low 16 bits", &XStrConvert::XUTF8_TO_UNICODE, "\xF0\x9F\x98\x80",
         Ucs2(u"\uF600") + kEnd2},
        {"UCS-2 surrogates one by one", &XStrConvert::XUNICODE_TO_UTF8, Ucs2(u"\U0001F600"),
         "\xED\xA0\xBD\xED\xB8\x80" + kEnd2},
    });
}

TEST(XStrConvert, EmptyAndNullSources) {
    const char empty[4] = {};  // terminates the 16-bit kinds too
    for (const char* src : {empty, static_cast<const char*>(nullptr)}) {
        XStrConvert c;
        // Filled once per source, so the zeros checked after the first conversion must have been
        // written by it.
        std::memset(c.m_szBuffer, 0x55, sizeof c.m_szBuffer);
        struct Expect {
            Method method;
            int length;
        };
        for (Expect e : {Expect{&XStrConvert::XGB2312_TO_UNICODE, 4}, Expect{&XStrConvert::XUNICODE_TO_GB2312, 2},
                         Expect{&XStrConvert::XUTF8_TO_UNICODE, 2}, Expect{&XStrConvert::XUNICODE_TO_UTF8, 2},
                         Expect{&XStrConvert::XGB2312_TO_UTF8, 2}, Expect{&XStrConvert::XUTF8_TO_GB2312, 2}}) {
            // Null has to give the same result as an empty source: the buffer's address, with just
            // the terminator in it.
            ASSERT_EQ((c.*e.method)(src), c.m_szBuffer);
            EXPECT_EQ(c.m_nLength, e.length);
            EXPECT_EQ(std::string(c.m_szBuffer, e.length), std::string(e.length, '\0'));
        }
    }
}

// Every two-byte code maps to a code unit of its own and back; where iconv knows
// the code, the unit is iconv's.
TEST(XStrConvert, EveryTwoByteCodeRoundTrips) {
    iconv_t cd = iconv_open("UCS-2LE", "CP936");
    ASSERT_NE(cd, iconv_t(-1));
    // Indexed by code unit; a second hit means two GBK codes share a unit and could not both
    // convert back.
    std::vector<bool> seen(65536, false);
    XStrConvert c;
    int fromIconv = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            // 7F is not a trail byte, which leaves 190 trails for each of the 126 leads, 23,940
            // codes in all.
            if (trail == 0x7F) continue;
            const std::string gbk{char(lead), char(trail)};
            const std::string ucs2 = Convert(c, &XStrConvert::XGB2312_TO_UNICODE, gbk);
            // Two bytes for the single unit and four for the terminator.
            ASSERT_EQ(ucs2.size(), 6u) << std::hex << lead << ' ' << trail;
            // The casts to uint8_t stop a signed char from extending its sign: 2D 4E must combine
            // to 4E2D, and a low byte of 80 or above would otherwise set the whole high byte.
            const uint16_t w = uint16_t(uint8_t(ucs2[0]) | uint8_t(ucs2[1]) << 8);
            // Also rules out '?', 3F, which stands in for invalid pairs.
            ASSERT_GE(w, 0x80) << std::hex << lead << ' ' << trail;
            EXPECT_FALSE(seen[w]) << std::hex << lead << ' ' << trail << " U+" << w;
            seen[w] = true;
            ASSERT_EQ(Convert(c, &XStrConvert::XUNICODE_TO_GB2312, ucs2.substr(0, 2)), gbk + kEnd2)
                << std::hex << lead << ' ' << trail;

            // iconv advances the pointers and reduces the counts it is given, so they are set up
            // afresh for every code.
            char in[2] = {char(lead), char(trail)};
            char* pIn = in;
            size_t inLeft = 2;
            uint16_t out = 0;
            // The two bytes are read back as a native integer, so the comparison with w holds on a
            // little-endian host.
            char* pOut = reinterpret_cast<char*>(&out);
            size_t outLeft = 2;
            // Null arguments return the descriptor to its initial state, so a failed code cannot
            // affect the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &pIn, &inLeft, &pOut, &outLeft) != size_t(-1)) {
                EXPECT_EQ(w, out) << std::hex << lead << ' ' << trail;
                ++fromIconv;
            }
        }
    iconv_close(cd);
    // Codes iconv rejects are skipped above; this bound keeps the comparison from passing with few
    // or no codes compared.
    EXPECT_GT(fromIconv, 21000);
}

TEST(XStrConvert, CodesIconvDoesNotGive) {
    // The private-use units run on in code order. Area 1 has 6 leads of 94 trails, 564 codes, so
    // it ends at E000 + 233 hex = E233 and area 2 starts at E234. In area 3, trail 80 is 64 places
    // after 40, less one for the skipped 7F: E4C6 + 3F = E505.
    struct Code {
        const char* gbk;
        char16_t w;
    } codes[] = {
        {"\xAA\xA1", 0xE000}, {"\xAF\xFE", 0xE233},  // user-defined area 1
        {"\xF8\xA1", 0xE234}, {"\xFE\xFE", 0xE4C5},  // user-defined area 2
        {"\xA1\x40", 0xE4C6}, {"\xA1\x80", 0xE505}, {"\xA7\xA0", 0xE765},  // area 3, 0x7F skipped
        {"\xA2\xAB", 0xE766}, {"\xFE\x50", 0xE815}, {"\xFE\xA0", 0xE864},  // unassigned codes
    };
    XStrConvert c;
    for (const Code& k : codes) {
        EXPECT_EQ(Convert(c, &XStrConvert::XGB2312_TO_UNICODE, k.gbk), Ucs2({k.w}) + kEnd4) << k.gbk;
        EXPECT_EQ(Convert(c, &XStrConvert::XUNICODE_TO_GB2312, Ucs2({k.w})), k.gbk + kEnd2) << k.gbk;
    }
}

TEST(XStrConvert, BytesOutsideTheTwoByteCodes) {
    RunCases({
        {"lead, low trail: ? for both", &XStrConvert::XGB2312_TO_UNICODE, "\x81\x30" "b", Ucs2(u"?b") + kEnd4},
        {"lead, trail 7F", &XStrConvert::XGB2312_TO_UNICODE, "\x81\x7F" "b", Ucs2(u"?b") + kEnd4},
        {"lead, trail FF", &XStrConvert::XGB2312_TO_UNICODE, "\xFE\xFF" "b", Ucs2(u"?b") + kEnd4},
        {"80 takes the next byte", &XStrConvert::XGB2312_TO_UNICODE, "\x80" "AB", Ucs2(u"\u20ACB") + kEnd4},
        {"FF takes the next byte", &XStrConvert::XGB2312_TO_UNICODE, "\xFF\xA1" "B", Ucs2(u"\uF8F5B") + kEnd4},
        {"lead before the end", &XStrConvert::XGB2312_TO_UNICODE, "a\x81", Ucs2(u"a") + kEnd4},
        {"lead before the end, UTF-8", &XStrConvert::XGB2312_TO_UTF8, "a" + kZh + "\xD6", "a" + kZh8 + kEnd2},
        {"80 before the end", &XStrConvert::XGB2312_TO_UNICODE, "a\x80", Ucs2(u"a\u20AC") + kEnd4},
        {"FF before the end", &XStrConvert::XGB2312_TO_UTF8, "a\xFF", "a\xEF\xA3\xB5" + kEnd2},
        {"euro back", &XStrConvert::XUNICODE_TO_GB2312, Ucs2(u"\u20AC\uF8F5"), "\x80 \xFF " + kEnd2},
        {"no GBK code", &XStrConvert::XUNICODE_TO_GB2312, Ucs2(u"a\u0100") + Ucs2({0xD800}) + Ucs2(u"b"), "a????b" + kEnd2},
        {"80..FF code units take two bytes", &XStrConvert::XUNICODE_TO_GB2312, Ucs2(u"\u00A4\u0080"),
         "\xA1\xE8??" + kEnd2},
        {"UTF-8 cut by the end", &XStrConvert::XUTF8_TO_UNICODE, "a\xE4\xB8", Ucs2(u"a") + kEnd2},
        {"UTF-8 cut by the end, GBK", &XStrConvert::XUTF8_TO_GB2312, "a" + kZh8 + "\xF0\x9F\x98", "a" + kZh + kEnd2},
        {"UTF-8 cut before any unit", &XStrConvert::XUTF8_TO_UNICODE, "\xE4\xB8", kEnd2},
        {"stray continuation reads five", &XStrConvert::XUTF8_TO_UNICODE, "\x80\x80\x81\x82\x83" "a",
         Ucs2(u"\u1083a") + kEnd2},
    });
}

TEST(XStrConvert, ChainsFromItsOwnBuffer) {
    XStrConvert c;
    const std::string utf8 = "x" + kZh8 + "\xEE\x80\x80y";  // with U+E000
    // From here on the source is mostly the converter's own buffer, so a method must not lose
    // unread input while it writes its result. The text passes through all six methods and has to
    // come back unchanged.
    c.XUTF8_TO_GB2312(utf8.c_str());
    EXPECT_EQ(std::string(c.m_szBuffer), "x" + kZh + "\xAA\xA1y");
    EXPECT_EQ(std::string(c.XGB2312_TO_UTF8(c.m_szBuffer)), utf8);
    c.XGB2312_TO_UNICODE(c.XUTF8_TO_GB2312(c.m_szBuffer));
    // UCS-2 contains zero bytes, so the length is needed here; the GBK and UTF-8 checks above can
    // stop at the first zero.
    EXPECT_EQ(std::string(c.m_szBuffer, c.m_nLength), Ucs2(u"x\u4E2D\uE000y") + kEnd4);
    c.XUNICODE_TO_UTF8(c.m_szBuffer);
    EXPECT_EQ(std::string(c.m_szBuffer, c.m_nLength), utf8 + kEnd2);
    c.XUNICODE_TO_GB2312(c.XUTF8_TO_UNICODE(c.m_szBuffer));
    EXPECT_EQ(std::string(c.m_szBuffer, c.m_nLength), "x" + kZh + "\xAA\xA1y" + kEnd2);
}

// Over-long sources: the result is the longest run of whole characters that fits
// with the terminator in 2,048 bytes.
TEST(XStrConvert, CutsOverLongSourcesAtCharacterBoundaries) {
    // Room for text is 2,044 bytes with the four-byte terminator and 2,046 with the two-byte one.
    // "a" plus 681 three-byte characters is 2,044, and one more would make 2,047. After 2,042
    // letters the first surrogate's three bytes would fit but the pair's six would not, so both
    // go; after 2,040 the pair ends exactly at 2,046. The GBK to UTF-8 case yields 1,682
    // characters, more than a UCS-2 result can hold, so the size of the UCS-2 form must not limit
    // it.
    const std::string pair16 = Ucs2(u"\U0001F600");
    const std::string pair8 = "\xED\xA0\xBD\xED\xB8\x80";
    RunCases({
        {"GBK ASCII to UCS-2", &XStrConvert::XGB2312_TO_UNICODE, Repeat("a", 3000),
         Repeat(Ucs2(u"a"), 1022) + kEnd4},
        {"GBK pairs to UCS-2", &XStrConvert::XGB2312_TO_UNICODE, Repeat(kZh, 1500), Repeat(kZh16, 1022) + kEnd4},
        {"UCS-2 to GBK pairs", &XStrConvert::XUNICODE_TO_GB2312, Repeat(kZh16, 1500), Repeat(kZh, 1023) + kEnd2},
        {"UCS-2 to GBK, no half pair", &XStrConvert::XUNICODE_TO_GB2312, Ucs2(u"a") + Repeat(kZh16, 1500),
         "a" + Repeat(kZh, 1022) + kEnd2},
        {"UCS-2 to GBK ASCII", &XStrConvert::XUNICODE_TO_GB2312, Repeat(Ucs2(u"a"), 3000), Repeat("a", 2046) + kEnd2},
        {"UTF-8 to UCS-2", &XStrConvert::XUTF8_TO_UNICODE, Repeat(kZh8, 1500), Repeat(kZh16, 1023) + kEnd2},
        {"UTF-8 to UCS-2, no lone high surrogate", &XStrConvert::XUTF8_TO_UNICODE,
         Repeat("a", 1022) + pair8 + "b", Repeat(Ucs2(u"a"), 1022) + kEnd2},
        {"UCS-2 to UTF-8, no half sequence", &XStrConvert::XUNICODE_TO_UTF8, Ucs2(u"a") + Repeat(kZh16, 1000),
         "a" + Repeat(kZh8, 681) + kEnd2},
        {"UCS-2 to UTF-8, pair kept whole", &XStrConvert::XUNICODE_TO_UTF8,
         Repeat(Ucs2(u"a"), 2042) + pair16 + Ucs2(u"b"), Repeat("a", 2042) + kEnd2},
        {"UCS-2 pair that fits", &XStrConvert::XUNICODE_TO_UTF8, Repeat(Ucs2(u"a"), 2040) + pair16 + Ucs2(u"b"),
         Repeat("a", 2040) + pair8 + kEnd2},
        {"GBK to UTF-8 only where the result is full", &XStrConvert::XGB2312_TO_UTF8, Repeat("a", 1500) + Repeat(kZh, 500),
         Repeat("a", 1500) + Repeat(kZh8, 182) + kEnd2},
        {"UTF-8 to GBK", &XStrConvert::XUTF8_TO_GB2312, "a" + Repeat(kZh8, 1500), "a" + Repeat(kZh, 1022) + kEnd2},
    });
}

TEST(UniCharToUTF8, LengthsAndBytes) {
    // Values sit on both sides of the length changes at 80 and 800 hex. For example 4E2D splits
    // into 4, 38 and 2D hex, giving E4 B8 AD.
    struct Unit {
        unsigned short c;
        const char* bytes;
    } units[] = {{0x41, "A"},           {0x7F, "\x7F"},         {0x80, "\xC2\x80"},    {0x7FF, "\xDF\xBF"},
                 {0x800, "\xE0\xA0\x80"}, {0x4E2D, "\xE4\xB8\xAD"}, {0xFFFF, "\xEF\xBF\xBF"}};
    for (const Unit& u : units) {
        char out[4] = {'#', '#', '#', '#'};
        const int n = int(std::strlen(u.bytes));
        // A null output asks for the length alone.
        EXPECT_EQ(UniCharToUTF8(u.c, nullptr), n) << u.c;
        EXPECT_EQ(UniCharToUTF8(u.c, out), n) << u.c;
        EXPECT_EQ(std::string(out, n), u.bytes) << u.c;
        EXPECT_EQ(out[n], '#') << u.c;  // no terminator
    }
}

TEST(UTF8StrToUnicode, CountsStopsAndPartialSequences) {
    unsigned short out[8] = {};
    // len goes in as the bytes available and comes back as the bytes consumed. The cut C3 is not
    // counted, so 3 becomes 2. A cap of 0 means no limit on units.
    int len = 3;
    EXPECT_EQ(UTF8StrToUnicode("ab\xC3", len, out, 0), 2);
    EXPECT_EQ(len, 2);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 'b');

    len = 2;
    // With no unit produced, len does not show how much was consumed; the return value of 0 has to
    // be checked first.
    EXPECT_EQ(UTF8StrToUnicode("\xE4\xB8", len, out, 0), 0);
    EXPECT_EQ(len, 2);  // nothing produced: left as it was

    len = 5;
    EXPECT_EQ(UTF8StrToUnicode("a\xE4\xB8\xAD" "b", len, nullptr, 2), 2);  // counts only, stops at cap
    EXPECT_EQ(len, 4);

    // The length decides where the source ends, so a zero byte is converted like any other
    // character.
    const char zeros[] = {'a', 0, 'b'};
    len = 3;
    EXPECT_EQ(UTF8StrToUnicode(zeros, len, out, 0), 3);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(len, 3);
}

TEST(UTF8StrToUnicode, RefusesEmptyOrNegativeArgumentsUntouched) {
    struct Args {
        int len;
        int cap;
    } args[] = {{0, 0}, {-1, 0}, {3, -1}};
    for (const Args& a : args) {
        // The sevens show whether a refused call wrote to the output.
        unsigned short out[4] = {7, 7, 7, 7};
        int len = a.len;
        EXPECT_EQ(UTF8StrToUnicode("abc", len, out, a.cap), 0);
        EXPECT_EQ(len, a.len);
        EXPECT_EQ(out[0], 7);
    }
}

// Separate converters on separate threads do not disturb each other.
TEST(XStrConvert, SeparateObjectsOnSeveralThreads) {
    std::vector<std::thread> threads;
    // One slot per thread, and the vector is not resized while they run, so the counts need no
    // lock.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &failures] {
            XStrConvert c;
            // Letter and length differ by thread: thread 0 uses 200 bytes and thread 3 uses 212,
            // so text from a shared buffer would show. Both stay far below the point where results
            // are cut.
            const std::string utf8 = Repeat(std::string(1, char('a' + t)) + kZh8, 50 + t);
            for (int i = 0; i < 2000; ++i) {
                c.XUTF8_TO_GB2312(utf8.c_str());
                if (std::string(c.XGB2312_TO_UTF8(c.m_szBuffer)) != utf8) ++failures[t];
            }
        });
    // Joining comes before the counts are read, and a thread still joinable when the vector is
    // destroyed would end the program.
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
