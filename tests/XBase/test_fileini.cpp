/*
 * Checks an ini reader that cuts a text in place into a list of sections, each with its values,
 * and then builds a hash index over the sections. Lookups go through that index, which exists only
 * after a parse without errors, while the list also shows what was read before an error. The tests
 * follow a text from loading by buffer or file, through the section and value steps and their log
 * lines, to lookup and freeing. The last tests take the hash itself, on whose bucket counts and
 * order of equal keys the reader depends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "XBase/XMemLog.h"
#include "XBase/ZUNP/XFileIni.h"
#include "XBase/ZUNP/XSimpleHash.h"

namespace {

using namespace std::string_literals;
using ZUNP::XFileIni;
using XValueHash = ZUNP::XSimpleHash<char*, false>;
using XSectionHash = ZUNP::XSimpleHash<XFileIni::XIniSection*, false>;

// Passes the length explicitly, so a zero byte inside the text reaches the parser with everything
// behind it.
int Load(XFileIni& ini, const std::string& text) {
    return ini.LoadBuffer(text.data(), int(text.size()));
}

// Follows the list and not the index, so the names come in the order of the file and repeated ones
// appear again.
std::vector<std::string> SectionNames(const XFileIni& ini) {
    std::vector<std::string> names;
    for (XFileIni::XIniSection* s = ini.m_stSections.m_pHead; s; s = s->next) names.push_back(s->m_szName);
    return names;
}

// Keeps a missing key apart from a key with an empty value, which gives "".
std::string Value(XFileIni& ini, const char* section, const char* key) {
    const char* value = ini.GetValue(section, key);
    return value ? value : "<null>";
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

std::string TempPath(const char* name) { return ::testing::TempDir() + "fileini_" + name; }

// Binary mode writes the bytes as they are, so the line ends a test has chosen are not changed on
// the way.
void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Brings together blanks around names, keys and values, both comment signs, an empty line, a
// padded section name and the key RES in two sections.
const char kEdition[] =
    "# edition list\n"
    "[Config]\n"
    "channel=0\n"
    "  charge \t=  7 \t; payment set\n"
    "total = XRes\n"
    "url=http://127.0.0.1:8080/xres   # base\n"
    "\n"
    "[ \t100000000  ]\n"
    "RES=http://h/XPatch_1.0.0.xpf\n"
    "[100010002]\n"
    "APP_AND=http://h/app.apk\n"
    "RES=http://h/XPatch_1.1.2.xpf\n";

TEST(XFileIni, ReadsSectionsAndValuesTrimmedWithLfOrCrLf) {
    for (const std::string& text : {std::string(kEdition), WithCrLf(kEdition)}) {
        XFileIni ini;
        ASSERT_EQ(Load(ini, text), 1);
        ASSERT_NE(ini.m_pIndex, nullptr);
        // One bucket for each of the three sections.
        EXPECT_EQ(ini.m_pIndex->m_nSize, 3);
        EXPECT_EQ(SectionNames(ini), (std::vector<std::string>{"Config", "100000000", "100010002"}));
        EXPECT_EQ(Value(ini, "Config", "channel"), "0");
        EXPECT_EQ(Value(ini, "Config", "charge"), "7");
        EXPECT_EQ(Value(ini, "Config", "total"), "XRes");
        // The comment behind the value is cut off together with the blanks before it, while the
        // colons and slashes inside the value stay.
        EXPECT_EQ(Value(ini, "Config", "url"), "http://127.0.0.1:8080/xres");
        EXPECT_EQ(Value(ini, "100000000", "RES"), "http://h/XPatch_1.0.0.xpf");
        EXPECT_EQ(Value(ini, "100010002", "APP_AND"), "http://h/app.apk");
        EXPECT_EQ(Value(ini, "Config", "ver"), "<null>");
        EXPECT_EQ(Value(ini, "config", "channel"), "<null>");  // no case folding
        EXPECT_EQ(ini.GetSection("Missing"), nullptr);

        // Nothing is copied: names, keys and values point into the text.
        const char* value = ini.GetValue("Config", "total");
        EXPECT_TRUE(value >= ini.m_pText && value < ini.m_pText + text.size());
        XFileIni::XIniSection* config = ini.GetSection("Config");
        // A successful lookup leaves the link it found in m_pCurrent, so the link can be used
        // without a second search.
        EXPECT_EQ(ini.m_pIndex->m_pCurrent->m_Value, config);
        XValueHash* values = config->m_pValues;
        // Called for its side effects: it sets the current link and the last bucket, which the
        // next two lines check.
        values->GetValue("url");
        EXPECT_STREQ(values->m_pCurrent->m_szKey, "url");
        EXPECT_EQ(values->m_nLastBucket, values->StrHashNum("url"));
    }
}

TEST(XFileIni, FirstOfEqualNamesWinsAndTheWalkSeesBoth) {
    XFileIni ini;
    ASSERT_EQ(Load(ini, "[a]\nk=1\nk=2\n[a]\nk=3\n"), 1);
    EXPECT_EQ(Value(ini, "a", "k"), "1");
    // The first of the two sections is found by name. The second can be reached just through the
    // list, where it is the tail and holds its own k=3.
    EXPECT_EQ(ini.GetSection("a"), ini.m_stSections.m_pHead);
    EXPECT_EQ(SectionNames(ini), (std::vector<std::string>{"a", "a"}));
    EXPECT_STREQ(ini.m_stSections.m_pTail->GetValue("k"), "3");
}

// An equals sign at the end of a line does not mean an empty value. The whole next line becomes
// the value, trimmed and without its comment, even though it looks like a key with a value. Only
// at the end of the text is the value really empty.
TEST(XFileIni, KeyWhoseEqualsEndsTheLineTakesTheNextLine) {
    XFileIni ini;
    ASSERT_EQ(Load(ini, "[a]\nk=\n \t whole next = line ; note\nz=2\nlast=\n"), 1);
    EXPECT_EQ(Value(ini, "a", "k"), "whole next = line");
    EXPECT_EQ(Value(ini, "a", "whole next"), "<null>");
    EXPECT_EQ(Value(ini, "a", "z"), "2");
    EXPECT_EQ(Value(ini, "a", "last"), "");
}

TEST(XFileIni, EmptyNamesAndKeysAndSectionsWithoutValues) {
    XFileIni ini;
    ASSERT_EQ(Load(ini, "[]\n=v\n[e]\n# nothing here\n"), 1);
    XFileIni::XIniSection* empty = ini.GetSection("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty, ini.m_stSections.m_pHead);
    // The empty name hashes to 0 and so lands in bucket 0. It is a valid name and can be looked up
    // like others.
    EXPECT_EQ(ini.m_pIndex->m_nLastBucket, 0);
    EXPECT_EQ(Value(ini, "", ""), "v");
    EXPECT_EQ(empty->m_pValues->m_nLastBucket, 0);

    XFileIni::XIniSection* e = ini.GetSection("e");
    ASSERT_NE(e, nullptr);
    // A section without values still gets one bucket, so a lookup in it finds nothing instead of
    // having no bucket to look in.
    EXPECT_EQ(e->m_pValues->m_nSize, 1);
    EXPECT_EQ(e->GetValue("x"), nullptr);
    EXPECT_EQ(e->GetValue(""), nullptr);
    EXPECT_EQ(e->m_pValues->m_pCurrent, nullptr);
}

// A text with nothing but blanks and comments is not an error. The index stays null, and the
// lookups have to answer null without it.
TEST(XFileIni, TextWithoutSectionsParsesButHasNoIndex) {
    for (const char* text : {"", "# only a comment", "\n \t\n; c\n"}) {
        XFileIni ini;
        EXPECT_EQ(Load(ini, text), 1) << text;
        EXPECT_EQ(ini.m_pIndex, nullptr);
        EXPECT_EQ(ini.GetSection(""), nullptr);
        EXPECT_EQ(ini.GetValue("a", "k"), nullptr);
    }
}

// The log line carries the number of the step that failed and the text from the place where
// reading stopped. For "nokey" the line end is already consumed, so the excerpt starts with the
// following line, y=2.
TEST(XFileIni, ParseErrorsLogTheirStepAndBuildNoIndex) {
    struct Case {
        std::string text;
        std::string line;
        uint32_t sections;
    };
    // The unfinished [b gives a count of 2, because a section enters the list before its name is
    // complete. A zero byte in a value or its comment is an error at step 4 when more text follows
    // it.
    const Case cases[] = {
        {"k=1\n[a]\n", "【INI】NewValue失败于位置1 : k=1\n[a]\n", 0},
        {"[a]\nx=1\nnokey\ny=2\n", "【INI】NewValue失败于位置3 : y=2\n", 1},
        {"[a]\nk;=v\n", "【INI】NewValue失败于位置3 : =v\n", 1},
        {"[a]\nk#=v\n", "【INI】NewValue失败于位置3 : =v\n", 1},
        {"[a]\nx=1\n[b\ny=2\n", "【INI】NewSection失败于位置2 : y=2\n", 2},
        {"[a;]\n", "【INI】NewSection失败于位置2 : ]\n", 1},
        {"[a]\nk=v\0w=1\n"s, "【INI】NewValue失败于位置4 : w=1\n", 1},
        {"[a]\nk=v ; c\0d\n"s, "【INI】NewValue失败于位置4 : d\n", 1},
    };
    for (const Case& c : cases) {
        xtest::LogCapture log;
        XFileIni ini;
        EXPECT_EQ(Load(ini, c.text), 0) << c.line;
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(ini.m_pIndex, nullptr) << c.line;
        // Section a was read in most of these texts, but the index is built after the whole parse,
        // so a failed one finds nothing by name.
        EXPECT_EQ(ini.GetSection("a"), nullptr);
        EXPECT_EQ(ini.m_stSections.m_dwCount, c.sections) << c.line;
    }

    // What was read before the error stays in the list.
    xtest::LogCapture log;
    XFileIni ini;
    ASSERT_EQ(Load(ini, "[a]\nx= 1 \nnokey\n"), 0);
    EXPECT_STREQ(ini.m_stSections.m_pHead->GetValue("x"), "1");
}

// The steps change the text they are given, so they get writable arrays and not string literals.
// NewValue refuses to run before there is a section, and NewSection goes on to read the values
// below its name.
TEST(XFileIni, StepsCalledDirectlyCheckTheirStart) {
    signed char notSection[] = "xyz";
    signed char noSectionYet[] = "k=v";
    signed char text[] = "[s] \nk=v\n";
    xtest::LogCapture log;
    XFileIni ini;
    EXPECT_EQ(ini.NewSection(notSection), 0);
    EXPECT_EQ(ini.NewValue(noSectionYet), 0);
    EXPECT_EQ(ini.NewSection(text), 1);
    EXPECT_STREQ(ini.m_stSections.m_pHead->GetValue("k"), "v");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"【INI】NewSection失败于位置-2 : yz",
                                                     "【INI】NewValue失败于位置1 : k=v"}));
}

// The excerpt has room for 63 bytes. With 61 letters the two-byte character just fits, 61 + 2 =
// 63. With 62 letters its first byte would be the 63rd and its second be cut off, so the excerpt
// stops at 62.
TEST(XFileIni, ExcerptIsCutAt63BytesBeforeAHalfCharacter) {
    const std::string gbk = "\xb0\xa1";  // one two-byte GBK character
    struct Case {
        std::string after;
        std::string excerpt;
    };
    const Case cases[] = {
        {std::string(100, 'x'), std::string(63, 'x')},
        {std::string(61, 'x') + gbk + "yy", std::string(61, 'x') + gbk},
        {std::string(62, 'x') + gbk + "yy", std::string(62, 'x')},
        {std::string(10, 'x') + gbk, std::string(10, 'x') + gbk},
    };
    for (const Case& c : cases) {
        xtest::LogCapture log;
        XFileIni ini;
        // The line "bad" has no equals sign and fails at its end, so the excerpt begins exactly
        // with the text of the case.
        EXPECT_EQ(Load(ini, "[a]\nbad\n" + c.after), 0);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"【INI】NewValue失败于位置3 : " + c.excerpt});
    }
}

TEST(XFileIni, TextMayEndAnywhere) {
    // Each text sits in a buffer of exactly its length plus two zero bytes; the
    // sanitizer build catches any read beyond it.
    struct Case {
        std::string text;
        int result;
        uint32_t sections;
    };
    // An open name or a key without an equals sign is an error at the end of the text, while an
    // empty value, a comment or blanks may end it. The section count is 1 even for a lone "[",
    // since the section is already in the list.
    const Case cases[] = {
        {"[", 0, 1},          {"[a", 0, 1},        {"[a]", 1, 1},       {"[a]\nk", 0, 1},
        {"[a]\nk=", 1, 1},    {"[a]\nk=\n", 1, 1}, {"[a]\n#c", 1, 1},   {"[a]\n;", 1, 1},
        {"[a]\nk=v;c", 1, 1}, {"[a]\n\t ", 1, 1},  {"#", 1, 0},         {"=", 0, 0},
        {"[a]\nk=1\n\0[b]\n"s, 1, 1},  // a zero byte between lines ends the text
        {"[a]\nk=1\0"s, 1, 1},
    };
    for (const Case& c : cases) {
        xtest::LogCapture log;
        XFileIni ini;
        EXPECT_EQ(Load(ini, c.text), c.result) << c.text;
        EXPECT_EQ(ini.m_stSections.m_dwCount, c.sections) << c.text;
        // A line is logged exactly when the load fails.
        EXPECT_EQ(log.lines().empty(), c.result == 1) << c.text;
    }
}

// The number of buckets is counted ahead by looking for equals signs outside comments until the
// next '['. In the first text x, y and w count, and those behind the comment signs do not, which
// gives 3. The number sets just the size of the hash: in the last text the count stops at 1 inside
// the address, and the load still succeeds.
TEST(XFileIni, ValueBucketsComeFromTheEqualsOfTheSection) {
    struct Case {
        const char* text;
        const char* section;
        int buckets;
    };
    const Case cases[] = {
        {"[a]\nx=1\ny=2\n# z=3\nw=4 ; q=5\n[b]\nv=1\n", "a", 3},
        {"[a]\n[b]\n", "a", 1},
        // A comment hides the rest of its line only: the next section ends the count.
        {"[a]\nk=v;;\n[b]\nx=1\ny=2\n", "a", 1},
        {"[a]\nk=v;;\n[b]\nx=1\ny=2\n", "b", 2},
        {"[a]\n#[\nx=1\n[b]\n", "a", 1},
        {"[a]\nurl=http://[::1]/\nx=1\n", "a", 1},  // a '[' in a value also ends it
    };
    for (const Case& c : cases) {
        XFileIni ini;
        ASSERT_EQ(Load(ini, c.text), 1) << c.text;
        XFileIni::XIniSection* section = ini.GetSection(c.section);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->m_pValues->m_nSize, c.buckets) << c.text;
    }
}

// With 100000 sections, a parser that called itself for each section, value or comment would risk
// running out of stack. The steps therefore have to come back to a loop.
TEST(XFileIni, LongTextParsesWithoutDeepCalls) {
    const int kSections = 100000;
    std::string text;
    for (int i = 0; i < kSections; ++i) text += "[s" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n;c\n";
    XFileIni ini;
    ASSERT_EQ(Load(ini, text), 1);
    EXPECT_EQ(ini.m_stSections.m_dwCount, uint32_t(kSections));
    EXPECT_EQ(Value(ini, "s0", "k"), "0");
    EXPECT_EQ(Value(ini, "s99999", "k"), "99999");
    EXPECT_EQ(Value(ini, "s100000", "k"), "<null>");
}

// A buffer put into m_pText before the load is used as it is; otherwise the object makes one. In
// both cases the object frees it later, so the caller's buffer must come from new[] and must not
// be deleted by the caller.
TEST(XFileIni, LoadBufferTakesTheCallersBufferOrMakesItsOwn) {
    const std::string first = "[a]\r\nk=1\r\n";
    XFileIni ini;
    // The two extra bytes are for the zeros that end the text.
    char* own = new char[first.size() + 2];
    ini.m_pText = own;
    ASSERT_EQ(Load(ini, first), 1);
    EXPECT_EQ(ini.m_pText, own);
    EXPECT_STREQ(ini.m_pText, "[a");  // cut in place, carriage returns gone
    EXPECT_EQ(Value(ini, "a", "k"), "1");

    // Loading again frees the first text and everything cut from it.
    const std::string second = "[b]\nk=2 and a longer value than before\n";
    // This text is longer than the first buffer, so reusing that buffer would write past its end.
    ASSERT_EQ(Load(ini, second), 1);
    EXPECT_EQ(ini.GetSection("a"), nullptr);
    EXPECT_EQ(Value(ini, "b", "k"), "2 and a longer value than before");
    EXPECT_EQ(SectionNames(ini), std::vector<std::string>{"b"});

    ini.m_pText = new char[first.size() + 2];  // a new buffer of the caller's again
    ASSERT_EQ(Load(ini, first), 1);
    EXPECT_EQ(SectionNames(ini), std::vector<std::string>{"a"});

    xtest::LogCapture log;
    EXPECT_EQ(ini.LoadBuffer(nullptr, 3), 0);
    EXPECT_EQ(ini.LoadBuffer("x", -1), 0);
    // The null pointer and the negative length are refused with the same line, hence two equal
    // entries.
    EXPECT_EQ(log.lines(), std::vector<std::string>(2, "【INI】获取文件长度失败"));
}

TEST(XFileIni, ObjectsAreCountedWhileAlive) {
    const uint32_t before = XMemLog::m_dwNew;
    {
        XFileIni ini;
        const uint32_t empty = XMemLog::m_dwNew;
        EXPECT_GT(empty, before);  // the object counts itself
        ASSERT_EQ(Load(ini, "[a]\nk=1\n[b]\n"), 1);
        const uint32_t twoSections = XMemLog::m_dwNew;
        EXPECT_GT(twoSections, empty);
        ASSERT_EQ(Load(ini, "[c]\n"), 1);  // the reload frees the two sections
        EXPECT_GT(XMemLog::m_dwNew, empty);
        // The new text has one section where the old one had two, so the counter lies between the
        // empty object and the earlier load.
        EXPECT_LT(XMemLog::m_dwNew, twoSections);
        ASSERT_EQ(Load(ini, "[a]\nk=1\n[b]\n"), 1);
        // The same text must give the same count again. Anything left over from the loads between
        // would make it higher.
        EXPECT_EQ(XMemLog::m_dwNew, twoSections);
    }
    EXPECT_EQ(XMemLog::m_dwNew, before);
}

// Reads the real file from the source tree, so a change to its values or to its last section has
// to be repeated here.
TEST(XFileIni, LoadsThePackagedEditionFile) {
    XFileIni ini;
    ASSERT_EQ(ini.LoadFile(XC_SOURCE_DIR "/assets/Core/XRFVer.ini"), 1);
    EXPECT_EQ(Value(ini, "Config", "channel"), "0");
    EXPECT_EQ(Value(ini, "Config", "charge"), "0");
    EXPECT_EQ(Value(ini, "Config", "appver"), "1");
    EXPECT_EQ(Value(ini, "Config", "total"), "XRes");
    EXPECT_EQ(Value(ini, "Config", "ver"), "XPatch_");
    EXPECT_EQ(Value(ini, "Config", "url"), "http://127.0.0.1:8080/xres");
    EXPECT_STREQ(ini.m_stSections.m_pTail->m_szName, "100000000");
    EXPECT_NE(ini.m_stSections.m_pTail->GetValue("RES"), nullptr);
}

TEST(XFileIni, LoadFileReadsWholeFilesAndReportsWhyItCannot) {
    const std::string crlf = TempPath("crlf.ini");
    WriteFile(crlf, WithCrLf(kEdition));
    const std::string empty = TempPath("empty.ini");
    WriteFile(empty, "");
    const std::string missing = TempPath("missing.ini");
    // A file left by an earlier run would make this path exist.
    std::remove(missing.c_str());

    XFileIni ini;
    ASSERT_EQ(ini.LoadFile(crlf.c_str()), 1);
    EXPECT_EQ(Value(ini, "100010002", "RES"), "http://h/XPatch_1.1.2.xpf");

    xtest::LogCapture log;
    EXPECT_EQ(ini.LoadFile(missing.c_str()), 0);
    EXPECT_EQ(ini.m_pText, nullptr);  // the earlier text went with the new load
    // A failed load does not fall back to the earlier content: text and index are both gone.
    EXPECT_EQ(ini.GetSection("Config"), nullptr);
    EXPECT_EQ(ini.LoadFile(empty.c_str()), 0);
    EXPECT_EQ(ini.LoadFile(::testing::TempDir().c_str()), 0);  // a directory reads nothing
    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "【INI】打开文件失败 : " + missing);
    EXPECT_EQ(lines[1], "【INI】获取文件长度失败");
    // Asks just for the prefix, since the message for a directory depends on which step of opening
    // or reading fails there.
    EXPECT_EQ(lines[2].rfind("【INI】", 0), 0u) << lines[2];
}

// A FIFO under the ini's name would block the open until a writer came.
TEST(XFileIni, LoadFileRefusesAFifoAtOnce) {
    const std::string fifo = TempPath("fifo.ini");
    // mkfifo fails when the name already exists, so what an interrupted run may have left is
    // removed first.
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    XFileIni ini;
    xtest::LogCapture log;
    // Nothing ever writes to this FIFO. An open that waited for a writer would hang the test here
    // instead of failing it.
    EXPECT_EQ(ini.LoadFile(fifo.c_str()), 0);
    EXPECT_TRUE(log.contains("【INI】打开文件失败 : " + fifo));
    std::remove(fifo.c_str());
}

// With 65536 buckets the 16-bit hash comes through whole, so the numbers can be checked directly:
// 14434 is 56 * 256 + 98, and 53504 is 209 * 256. With 7 buckets the same hash is taken modulo 7,
// and 4353 gives bucket 6.
TEST(XSimpleHash, StrHashNumIsTheSixteenBitPearsonHash) {
    XValueHash full(65536);
    EXPECT_EQ(full.StrHashNum("a"), 14434);   // table[0x61] * 256 + 0x62
    EXPECT_EQ(full.StrHashNum("ab"), 4353);
    EXPECT_EQ(full.StrHashNum("\xff"), 53504);  // bytes are unsigned
    EXPECT_EQ(full.StrHashNum(""), 0);
    XValueHash seven(7);
    EXPECT_EQ(seven.StrHashNum("ab"), 4353 % 7);
    // Compares addresses: both names must refer to one table, not to two copies.
    EXPECT_EQ(&ZUNP::_XSimpleHashT[0], &ZUNP::g_adwPearson[0]);
}

// Equal keys are not replaced but chained in one bucket, the earlier one first. Find returns the
// first match, which is why the first of two equal names wins in the ini reader.
TEST(XSimpleHash, PushKeepsEqualKeysInOrderAndFindComparesText) {
    XValueHash hash(4);
    char one[] = "1", two[] = "2";
    EXPECT_EQ(hash.Push("key", one), 1);
    EXPECT_EQ(hash.Push("key", two), 1);
    std::string probe = "key";  // another pointer, the same text
    XValueHash::XHashLink* link = hash.Find(probe.c_str());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->m_Value, one);
    EXPECT_EQ(link->next, hash.m_pBuckets[hash.m_nLastBucket].m_pTail);
    EXPECT_EQ(hash.m_nLastBucket, hash.StrHashNum("key"));
    EXPECT_EQ(hash.m_pBuckets[hash.m_nLastBucket].m_dwCount, 2u);
    EXPECT_EQ(hash.Find("KEY"), nullptr);
    EXPECT_EQ(hash.GetValue("ke"), nullptr);
    // A failed lookup clears the current link, so the result of an earlier search cannot be taken
    // for the new one.
    EXPECT_EQ(hash.m_pCurrent, nullptr);

    // Without a positive size there are no buckets, and a bucket number taken modulo 0 would be
    // undefined. Push reports 0, and both lookups answer null before it comes to that.
    for (int n : {0, -3}) {
        XValueHash none(n);
        EXPECT_EQ(none.m_pBuckets, nullptr);
        EXPECT_EQ(none.Push("k", one), 0);
        EXPECT_EQ(none.Find("k"), nullptr);
        EXPECT_EQ(none.GetValue("k"), nullptr);
    }
}

}  // namespace
