// The table writer: line ends, encodings, the marker, refusals, and a round trip
// through the loader.
#include <gtest/gtest.h>

#include <string>

#include "TableTestUtil.h"
#include "engine/io/XencScramble.h"

namespace {

using namespace std::string_literals;
using xtest::Written;

// Two ends are covered: a CR LF in the source is not doubled, and a last line without a line end
// still gets one.
TEST(XTableWriterTest, EndsEveryLineWithCrLfAndWritesGbk) {
    // "中文" is D6 D0 CE C4 in GBK; a CR LF source line keeps one CR LF.
    EXPECT_EQ(Written(u8"DTD\tSTRING\r\nNAM\ta\n1\t中文", false, false),
              "DTD\tSTRING\r\nNAM\ta\r\n1\t\xD6\xD0\xCE\xC4\r\n"s);
    EXPECT_EQ(Written("a\n\nb\n", false, false), "a\r\n\r\nb\r\n");  // empty lines stay: the loader judges
    // An empty source gives zero bytes, not one empty line.
    EXPECT_EQ(Written("", false, false), "");
}

TEST(XTableWriterTest, WideTablesAreUtf16LeBehindTheMark) {
    // The literal is split after FE because a hex escape takes in the hex digits that follow, so
    // the "a" would join it. The s suffix keeps the zero bytes. 字 is U+5B57, low byte first: 57
    // 5B.
    EXPECT_EQ(Written(u8"a\t字\n", true, false), "\xFF\xFE" "a\0\t\0\x57\x5B\r\0\n\0"s);
    // Outside GBK but fine in UTF-16: a surrogate pair.
    EXPECT_EQ(Written("\xF0\x9F\x98\x80", true, false), "\xFF\xFE" "\x3D\xD8\x00\xDE\r\0\n\0"s);
}

TEST(XTableWriterTest, ScrambledTablesCarryTheMarkerAndRestoreToThePlainBytes) {
    const std::string plain = Written("DTD\tBYTE\n", true, false);
    std::string scrambled = Written("DTD\tBYTE\n", true, true);
    ASSERT_EQ(scrambled.substr(0, 4), "XENC");
    EXPECT_NE(scrambled.substr(4), plain);
    // Only the first four bytes stay plain, so restoring starts at byte 4 and the length drops by
    // 4. The byte-order mark is inside the scrambled part.
    eng::xencDescramble(reinterpret_cast<unsigned char*>(scrambled.data()) + 4, scrambled.size() - 4);
    EXPECT_EQ(scrambled.substr(4), plain);
}

TEST(XTableWriterTest, RefusesTextThatIsNotUtf8OrHasNoGbkCharacter) {
    xtable::WriteOptions options;
    std::string table, error;
    // C3 opens a two-byte character, but "(" is not a continuation byte.
    EXPECT_FALSE(xtable::writeTable("ok\nbad \xC3(\n", options, table, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_FALSE(xtable::writeTable("\xF0\x9F\x98\x80\n", options, table, error));
    EXPECT_FALSE(xtable::writeTable("a\nb\ncut \xE4\xB8", options, table, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

TEST(XTableWriterTest, RefusesBytesThatTheTableWouldReadOtherwise) {
    struct XCase {
        // A std::string, as the zero bytes in the cases would end a C string early.
        std::string m_strSource;
        bool m_bWide, m_bScramble;
        const char* m_szReason;  // empty: written
    };
    const XCase cases[] = {
        {"DTD\tSTRING\nNAM\ta\n1\tab\0cd\n2\tlate\n"s, false, false, "line 3: a zero byte"},
        {"DTD\tSTRING\nNAM\ta\n1\tab\0cd\n"s, true, true, "line 3: a zero byte"},
        {"\0"s, false, true, "line 1: a zero byte"},
        {"XENC\tDTD\n", false, false, "line 1: starts with the marker XENC"},
        {"XENC\tDTD\n", false, true, ""},  // behind the marker it reads back as written
        {"XENC\tDTD\n", true, false, ""},  // behind the byte-order mark
    };
    for (const XCase& c : cases) {
        xtable::WriteOptions options;
        options.m_bWide = c.m_bWide;
        options.m_bScramble = c.m_bScramble;
        std::string table = "old", error;
        const bool written = xtable::writeTable(c.m_strSource, options, table, error);
        EXPECT_EQ(written, !*c.m_szReason) << c.m_strSource;
        if (!written) {
            // rfind from position 0 can match only there, so the error must begin with the reason.
            EXPECT_EQ(error.rfind(c.m_szReason, 0), 0u) << error;
        }
    }
}

TEST(XTableWriterTest, WrittenTablesLoadInEveryForm) {
    const std::string source = u8"# 角色\nDTD\tSTRING\tSHORT\nNAM\t名\tsV\nRAN\t[0,0]\t[-9,9]\n3\t剑士\t-4\n";
    // Bit 0 of form is wide and bit 1 is scramble: 0 is plain GBK, 1 wide, 2 scrambled GBK, 3
    // both.
    for (int form = 0; form < 4; ++form) {
        const bool wide = form & 1, scramble = form & 2;
        XTable table;
        ASSERT_EQ(xtest::LoadBytes(table, Written(source, wide, scramble)), 1) << form;
        EXPECT_EQ(table.IsUnicode(), wide ? 1 : 0);
        EXPECT_STREQ(table.GetColInfo(0)->m_szName, "名");
        EXPECT_EQ(table.GetSignedNumber(3, 1), -4);
        // A wide table keeps its texts in UTF-16, so a narrow comparison fits only the GBK forms.
        if (!wide) {
            EXPECT_STREQ(table.GetString(3, 0), "剑士");
        }
    }
}

}  // namespace
