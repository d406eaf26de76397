// The forbidden-word filter: the list file's numbers and records, the hash,
// masking and the plain check, and texts that end without a zero unit.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Game/MaskWord.h"
#include "XWordsWriter.h"
#include "engine/FileTestRoots.h"
#include "support/LogCapture.h"

namespace {

// Loads word lists into the filter's static tables and checks which texts it masks or reports.
// Texts and words go from UTF-8 through Units to UTF-16, and Bytes hands them to the filter as
// signed bytes. Lists come from the list writer or are spelled out as numbers to test the parser,
// and then pass through Load or, from disk, through InitMaskWord. The tables are shared by all
// tests, so the fixture releases them before and after each one; the hash, key and search tests
// need no list.
std::u16string Units(const std::string& utf8) {
    std::u16string units;
    EXPECT_TRUE(xwords::toUtf16(utf8, units)) << utf8;
    return units;
}

// The pointer borrows the string's buffer, so the string has to outlive the call. Casting const
// away is only sound as long as the filter does not write to the text.
signed char* Bytes(const std::u16string& text) {
    return reinterpret_cast<signed char*>(const_cast<char16_t*>(text.c_str()));
}

// Every test starts and ends with no list loaded.
class MaskWordTest : public ::testing::Test {
protected:
    void SetUp() override { MaskWord::ReleaseMaskWord(); }
    void TearDown() override { MaskWord::ReleaseMaskWord(); }

    // Passing the size lets a zero byte inside the list reach the parser.
    static void Load(const std::string& list) { MaskWord::LoadMaskWord(list.data(), list.size()); }
    static void LoadWords(const std::vector<std::string>& words) {
        std::vector<std::u16string> units;
        for (const std::string& word : words) units.push_back(Units(word));
        Load(xwords::buildList(units));
    }
    static std::u16string Masked(const std::string& text) {
        // A named string and not a temporary inside Bytes, so that the buffer stays valid during
        // the call.
        std::u16string units = Units(text);
        return MaskWord::CheckMaskWord(Bytes(units));
    }
    static int Checked(const std::string& text) {
        std::u16string units = Units(text);
        return MaskWord::OnlyCheck(Bytes(units));
    }
};

TEST(MaskWordHash, WriterAndFilterAgreeOnTheWordHashes) {
    struct Case {
        const char* word;
        uint32_t hash;
    } cases[] = {{"ab", 218077665u}, {"cd", 222574109u}, {"AB", 218077665u}};
    // The writer gives AB and ab the same hash, while the filter's function is handed text already
    // in small letters. The hash multiplies by 131 and adds each byte: ab is 97, 0, 98, 0, so 97 *
    // 131^3 + 98 * 131 = 218077665.
    for (const Case& c : cases) {
        EXPECT_EQ(c.hash, xwords::wordHash(Units(c.word))) << c.word;
        std::u16string lower = Units(c.word);
        for (char16_t& unit : lower)
            if (unit >= u'A' && unit <= u'Z') unit = char16_t(unit + 32);
        // The length counts bytes, two for each unit.
        EXPECT_EQ(c.hash, MaskWord::GetHashKey(Bytes(lower), int(2 * lower.size()))) << c.word;
    }
    signed char bytes[] = {97, 0};
    EXPECT_EQ(0u, MaskWord::GetHashKey(bytes, 0));
    EXPECT_EQ(0u, MaskWord::GetHashKey(bytes, -3));
    // Bytes above 0x7F count as negative; bit 31 is always clear.
    signed char high[] = {-1, -1, -1, -1, -1, -1};
    EXPECT_EQ(0u, MaskWord::GetHashKey(high, 6) & 0x80000000u);
    // Three bytes of -1 add up to -17161 - 131 - 1 = -17293, which is 2147466355 once bit 31 is
    // cleared.
    EXPECT_EQ(uint32_t(-1 * 131 * 131 - 131 - 1) & 0x7FFFFFFFu, MaskWord::GetHashKey(high, 3));
}

TEST(MaskWordHash, KeysComeFromTheLowByteAsASignedValue) {
    // The key is the signed low byte plus 128: 97 gives 225, 0x80 is -128 and gives 0, 0xFF is -1
    // and gives 127. The high byte plays no part, so 0x100 gives 128.
    EXPECT_EQ(225, MaskWord::KeyOf(u'a'));
    EXPECT_EQ(128, MaskWord::KeyOf(u'\x100'));
    EXPECT_EQ(0, MaskWord::KeyOf(u'\x80'));
    EXPECT_EQ(127, MaskWord::KeyOf(u'\xFF'));
}

TEST(MaskWordSearch, BisectionFindsEveryValueAndNothingElse) {
    unsigned values[] = {3, 8, 21, 40, 77};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(i, MaskWord::binary_searchF(values, 5, values[i]));
    // Misses below the first value, between two values and above the last.
    for (unsigned missing : {0u, 4u, 22u, 78u}) EXPECT_EQ(-1, MaskWord::binary_searchF(values, 5, missing));
    EXPECT_EQ(-1, MaskWord::binary_searchF(values, 0, 3));
}

TEST_F(MaskWordTest, MasksListedWordsAtTheirOwnPositions) {
    LoadWords({"ab", "cd"});
    // Matching ignores case, but the letters left over keep theirs. acbd holds all the letters of
    // both words and yet neither word in one piece.
    struct Case {
        const char* text;
        const char* masked;
        int check;
    } cases[] = {
        {"xabx", "x**x", 255}, {"XABX", "X**X", 255}, {"xAbx", "x**x", 255}, {"a", "a", 0},
        {"abcd", "****", 255}, {"acbd", "acbd", 0},   {"", "", 0},           {"ab", "**", 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Units(c.masked), Masked(c.text)) << c.text;
        EXPECT_EQ(c.check, Checked(c.text)) << c.text;
    }
    EXPECT_EQ(std::u16string(), MaskWord::CheckMaskWord(static_cast<signed char*>(nullptr)));
    EXPECT_EQ(0, MaskWord::OnlyCheck(static_cast<signed char*>(nullptr)));
}

TEST_F(MaskWordTest, TriesTheLongestWordFirstAndLeavesTheArgumentAlone) {
    // bad and badword begin alike; trying the shorter first would give ***wordy.
    LoadWords({"bad", "badword", u8"坏词"});
    std::u16string text = Units(u8"a badwordy 坏词!");
    const std::u16string before = text;
    EXPECT_EQ(Units("a *******y **!"), MaskWord::CheckMaskWord(Bytes(text)));
    EXPECT_EQ(before, text);
}

TEST_F(MaskWordTest, OnlyTheFirst128UnitsAreScanned) {
    LoadWords({"ab"});
    // A word at 126 fills units 126 and 127, the last two scanned. At 127 its b is unit 128 and is
    // not seen, so nothing matches. The units after the limit still come back unchanged.
    struct Case {
        size_t at;
        bool masked;
    } cases[] = {{0, true}, {126, true}, {127, false}, {150, false}};
    for (const Case& c : cases) {
        std::u16string text(200, u'x');
        text.replace(c.at, 2, u"ab");
        std::u16string expected = text;
        if (c.masked) expected.replace(c.at, 2, u"**");
        EXPECT_EQ(expected, MaskWord::CheckMaskWord(Bytes(text))) << c.at;
        EXPECT_EQ(c.masked ? 255 : 0, MaskWord::OnlyCheck(Bytes(text))) << c.at;
    }
}

TEST_F(MaskWordTest, ScansEndAtTheGivenUnitCount) {
    LoadWords({"ab"});
    // Exactly the units, no zero unit after them: a sanitizer build catches
    // any read beyond.
    const char16_t units[] = {u'x', u'a', u'b'};
    auto exact = std::make_unique<signed char[]>(sizeof units);
    std::memcpy(exact.get(), units, sizeof units);
    EXPECT_EQ(u"x**", MaskWord::CheckMaskWord(exact.get(), 3));
    EXPECT_EQ(255, MaskWord::OnlyCheck(exact.get(), 3));
    // The count also cuts the result: the b after it is neither matched nor returned.
    EXPECT_EQ(u"xa", MaskWord::CheckMaskWord(exact.get(), 2));
    EXPECT_EQ(0, MaskWord::OnlyCheck(exact.get(), 2));
    // An odd byte: the bytes are unaligned for a UTF-16 unit.
    auto odd = std::make_unique<signed char[]>(sizeof units + 1);
    std::memcpy(odd.get() + 1, units, sizeof units);
    EXPECT_EQ(u"x**", MaskWord::CheckMaskWord(odd.get() + 1, 3));
}

TEST_F(MaskWordTest, ListRecordsAreReadAsTheFileGivesThem) {
    const uint32_t ab = 218077665u;
    const std::string abHash = std::to_string(ab);
    // A record is the key, the longest length, the shortest length, the count and then that many
    // hashes. 225 is the key of the letter a, and lengths are in units.
    struct Case {
        const char* name;
        std::string list;
        const char* text;
        int check;
    } cases[] = {
        {"plain", "225 2 2 1 " + abHash, "xab", 255},
        {"any non-digit ends a number", "225,2;2-1+" + abHash, "xab", 255},
        {"count 0 holds no hashes", "225 2 2 0", "xab", 0},
        {"later record replaces", "225 2 2 1 " + abHash + "\n225 2 2 1 5", "xab", 0},
        {"longest below shortest", "225 1 2 1 " + abHash, "xab", 0},
        {"count cut to the numbers left", "225 2 2 900 " + abHash, "xab", 255},
        {"zero byte ends the list", std::string("225 2 2 1 ") + '\0' + abHash, "xab", 0},
        {"zero lengths never match", "225 0 0 1 0", "xab", 0},
    };
    for (const Case& c : cases) {
        Load(c.list);
        EXPECT_EQ(c.check, Checked(c.text)) << c.name;
    }
    // A record without hashes still marks its key as present.
    Load("225 0 0 0");
    EXPECT_EQ(1, MaskWord::pMaskWordBeginKey[225]);
    EXPECT_EQ(0u, MaskWord::pMaskWordBeginKeyNum[225]);
    Load("225 2 2 900 " + abHash);
    EXPECT_EQ(1u, MaskWord::pMaskWordBeginKeyNum[225]);
    // A key above 255 is held at 255, so 300 lands in the last slot.
    Load("300 4 1 2 7 9");
    EXPECT_EQ(1, MaskWord::pMaskWordBeginKey[255]);
    EXPECT_EQ(4, MaskWord::pMaskWordBeginKeyMaxLen[255]);
    EXPECT_EQ(1, MaskWord::pMaskWordBeginKeyMinLen[255]);
    EXPECT_EQ(2u, MaskWord::pMaskWordBeginKeyNum[255]);
    Load("1\x02\x61\x03\x34");  // digits 1, a byte, the letter a, a byte, 4
    EXPECT_EQ(1, MaskWord::pMaskWordBeginKey[1]);
    EXPECT_EQ(4, MaskWord::pMaskWordBeginKeyMaxLen[1]);
    // The record breaks off after its second number, yet the key and the longest length are
    // already stored.
    Load("12a34");
    EXPECT_EQ(1, MaskWord::pMaskWordBeginKey[12]);
    EXPECT_EQ(34, MaskWord::pMaskWordBeginKeyMaxLen[12]);
    // Numbers too long for their fields stay at the largest value.
    Load("99999999999999999999 99999999999 3");
    EXPECT_EQ(1, MaskWord::pMaskWordBeginKey[255]);
    EXPECT_EQ(32767, MaskWord::pMaskWordBeginKeyMaxLen[255]);
}

TEST_F(MaskWordTest, AZeroHashIsLoggedAndKept) {
    xtest::LogCapture log;
    // The zero comes first because the search needs ascending hashes.
    Load("225 2 2 2 0 " + std::to_string(218077665u));
    EXPECT_TRUE(log.contains("Key Value is Error "));
    EXPECT_EQ(2u, MaskWord::pMaskWordBeginKeyNum[225]);
    EXPECT_EQ(0u, MaskWord::pMaskWordHashValue[225][0]);
    EXPECT_EQ(255, Checked("ab"));
}

TEST_F(MaskWordTest, AReloadReplacesTheWholeList) {
    LoadWords({"ab"});
    LoadWords({"cd"});
    // 225 belongs to the a of the first list; cd has the key 99 + 128 = 227.
    EXPECT_EQ(0, MaskWord::pMaskWordBeginKey[225]);
    EXPECT_EQ(nullptr, MaskWord::pMaskWordHashValue[225]);
    EXPECT_EQ(0, Checked("ab"));
    EXPECT_EQ(255, Checked("cd"));
}

TEST_F(MaskWordTest, InitFromAFileKeepsTheOldListWhenTheFileFails) {
    xtest::FileTestRoots roots;
    std::string good = roots.writeDisk("words.lst", xwords::buildList({Units("ab")}));
    std::string empty = roots.writeDisk("empty.lst", "");
    std::string missing = roots.base() + "/missing.lst";
    MaskWord::InitMaskWord(good.data());
    EXPECT_EQ(255, Checked("ab"));

    // Starts after the good load, so it holds only what the failing loads write.
    xtest::LogCapture log;
    MaskWord::InitMaskWord(missing.data());
    EXPECT_TRUE(log.contains("[MaskWord::InitMaskWord]警告：[FILE]打开文件“" + missing + "”失败"));
    // The failed size query is reported on standard output and not in the log, so it has to be
    // caught here.
    testing::internal::CaptureStdout();
    MaskWord::InitMaskWord(empty.data());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("[MaskWord::InitMaskWord]警告：[FILE]获取文件“" + empty + "”大小失败"));
    EXPECT_FALSE(log.contains("大小失败"));
    // Neither failure released the list loaded first.
    EXPECT_EQ(255, Checked("ab"));
}

}  // namespace
