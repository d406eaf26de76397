/*
 * Builds packs and lists with the pack writer in a folder of its own for each test, and checks
 * what the reading side makes of them. The parsing tests hand one pack straight to XPackFile; the
 * index tests go through the XPackage singleton, which needs SetInfo, then the files on disk, then
 * Start, before a name can be read. Damage is done by patching or cutting the built bytes, and the
 * log lines are compared word for word, so a changed message breaks tests here. Several tests keep
 * threads reading while packs shrink or are started again. The last one runs the packer program
 * and reads its output back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "XHelper/XPackFile.h"
#include "XHelper/XPackage.h"
#include "support/LogCapture.h"
#include "xpack/XPackWriter.h"

namespace fs = std::filesystem;
using xpack::ListRecord;
using xpack::PackEntry;

namespace {

// The two versions decide where a list record looks: a record at or below the full pack's version
// reads the full pack, a higher one reads the patch file named after its version.
const uint32_t kFull = xpack::PackVersion(2, 0, 10);
const uint32_t kPatch = xpack::PackVersion(2, 0, 15);  // "XPatch2.0.15.xpf"

// One object serves all tests of the process, so an index started by one test stays until the next
// Start.
XPackage& Packs() { return *XSingleton<XPackage>::InstancePtr(); }

std::string Repeat(char c, size_t n) { return std::string(n, c); }

// A fresh folder per test; packs and lists are built into it.
class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id together keep test processes that run side by side out
        // of each other's folders.
        std::string leaf = std::string("xpack_") + info->test_suite_name() + "_" + info->name() + "_" +
                           std::to_string(getpid());
        // Names of parameterised tests contain slashes, which would turn the leaf into nested
        // folders.
        for (char& c : leaf)
            if (c == '/') c = '_';
        m_dir = (fs::path(::testing::TempDir()) / leaf).string();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // This sets names only. Whatever was indexed before keeps being served until a test calls
        // Start, so each index test starts the packs itself after writing its files.
        Packs().SetInfo(m_dir.c_str(), "XFull", "XPatch", "http://127.0.0.1/");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string PathOf(const std::string& name) const { return m_dir + "/" + name; }
    std::string FullPath() const { return PathOf("XFull.xpf"); }
    std::string PatchPath() const { return PathOf("XPatch2.0.15.xpf"); }
    std::string ListPath() const { return PathOf("XPF.lst"); }

    void Write(const std::string& path, const std::string& bytes) const {
        std::string error;
        ASSERT_TRUE(xpack::WriteFile(path, bytes, error)) << error;
    }
    void WriteFull(const std::vector<PackEntry>& entries) const {
        Write(FullPath(), xpack::BuildPack(kFull, entries).bytes);
    }
    void WritePatch(const std::vector<PackEntry>& entries) const {
        Write(PatchPath(), xpack::BuildPack(kPatch, entries).bytes);
    }
    void WriteList(const std::vector<ListRecord>& records) const { Write(ListPath(), xpack::BuildList(records)); }

    // The file's bytes through the packs, or "<failed>".
    static std::string ReadText(const char* name) {
        // Both outputs begin with values that a failed read must overwrite, so the checks below
        // prove that Read resets them to null and 0 instead of leaving them alone.
        unsigned char* data = reinterpret_cast<unsigned char*>(1);
        unsigned long size = 1;
        if (!Packs().Read(name, data, size)) {
            EXPECT_EQ(data, nullptr);
            EXPECT_EQ(size, 0u);
            return "<failed>";
        }
        std::string text(reinterpret_cast<char*>(data), size);
        // The buffer belongs to the caller and comes from new[].
        delete[] data;
        return text;
    }

    std::string m_dir;
};

// ---------------------------------------------------------------- pack parsing

class PackFileTest : public PackTest {
protected:
    // Writes the bytes as a pack and parses it; the pack stays for lookups.
    int Parse(const std::string& bytes) {
        Write(PathOf("t.xpf"), bytes);
        // The parser gets an open stream; the path given to Parse serves for its messages. A new
        // call replaces the former pack, and with it go the entries that Find returned.
        m_pack = std::make_unique<XPackFile>(std::fopen(PathOf("t.xpf").c_str(), "rb"));
        return m_pack->Parse(PathOf("t.xpf").c_str());
    }
    // The common end of the parser's messages, kept here so that the cases hold only the part that
    // differs.
    std::string In() const { return " in " + PathOf("t.xpf") + "!"; }

    std::unique_ptr<XPackFile> m_pack;
};

std::vector<PackEntry> Numbered(int count) {
    // The names differ by their number because a repeated name would fail the parse before the
    // count mattered.
    std::vector<PackEntry> entries;
    for (int i = 0; i < count; ++i) entries.push_back({"f" + std::to_string(i), "x", 0});
    return entries;
}

TEST_F(PackFileTest, ReadsVersionEntriesAndTags) {
    ASSERT_EQ(Parse(xpack::BuildPack(kPatch, {{"Core/a.txt", "hello", 7}, {"b", "", 0}}).bytes), 1);
    EXPECT_EQ(m_pack->GetVersion(), kPatch);
    const XPFInfo* a = m_pack->Find("Core/a.txt");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_dwLength, 5u);
    EXPECT_EQ(a->m_byTag, 7);
    ASSERT_NE(m_pack->Find("b"), nullptr);
    EXPECT_EQ(m_pack->Find("core/a.txt"), nullptr);  // names are case-sensitive
    // A stream that could not be opened arrives as null, and Parse answers 0 for it.
    EXPECT_EQ(XPackFile(nullptr).Parse("none"), 0);
}

TEST_F(PackFileTest, EntryCountLimit) {
    // The count must stay below 8192, so 8191 entries are the most a pack can have, and f8190 is
    // the last of them. One more is refused as a whole.
    ASSERT_EQ(Parse(xpack::BuildPack(kFull, Numbered(8191)).bytes), 1);
    EXPECT_NE(m_pack->Find("f8190"), nullptr);

    xtest::LogCapture log;
    EXPECT_EQ(Parse(xpack::BuildPack(kFull, Numbered(8192)).bytes), 0);
    EXPECT_TRUE(log.contains("[XPackFile]Parse read file num 8192 must less than XPF_NUM[8192]" + In()));
}

TEST_F(PackFileTest, NameLengthLimit) {
    // The longest name has 359 bytes. In the refused pack the long name comes second, and the
    // message counts entries from 0, hence "at 1".
    ASSERT_EQ(Parse(xpack::BuildPack(kFull, {{Repeat('n', 359), "x", 0}}).bytes), 1);
    EXPECT_NE(m_pack->Find(Repeat('n', 359).c_str()), nullptr);

    xtest::LogCapture log;
    EXPECT_EQ(Parse(xpack::BuildPack(kFull, {{"ok", "x", 0}, {Repeat('n', 360), "x", 0}}).bytes), 0);
    EXPECT_TRUE(log.contains("[XPackFile]Parse name num 360 is invalid, must be less than MAX_PATH[360] at 1" +
                             In()));
}

TEST_F(PackFileTest, DataMustLieInsideThePack) {
    const xpack::PackImage good = xpack::BuildPack(kFull, {{"a", "0123", 0}, {"b", "56789", 0}});
    const std::string size = std::to_string(good.bytes.size());
    const std::string last = std::to_string(good.bytes.size() - 1);
    struct Case {
        uint32_t offsetFromEnd;  // the entry's offset is the pack size less this
        uint32_t length;
        std::string message;  // empty: accepted
    };
    // The offset must lie below the pack size, and offset plus length may reach the size but not
    // pass it. One byte at the last position fits, two do not, and an empty entry right at the end
    // is refused. In the last case a 32-bit sum would wrap: size - 10 + 4294967295 gives size -
    // 11, which looks valid, so the check must not rely on that sum.
    const Case cases[] = {
        {0, 0, "[XPackFile]Parse file seek " + size + " is invalid, must be less than XPF size[" + size + "] at 1"},
        {1, 1, ""},
        {1, 2, "[XPackFile]Parse file length 2 is invalid, seek " + last + " + length must not pass XPF size[" +
                   size + "] at 1"},
        {10, 0xFFFFFFFFu, "[XPackFile]Parse file length 4294967295 is invalid, seek " +
                              std::to_string(good.bytes.size() - 10) + " + length must not pass XPF size[" + size +
                              "] at 1"},
    };
    for (const Case& c : cases) {
        xpack::PackImage image = good;
        // The image records where the entry's fields stand in the bytes, so the fields can be
        // overwritten in place without building the table anew.
        xpack::SetU32(image.bytes, image.entries[1].offset, uint32_t(image.bytes.size()) - c.offsetFromEnd);
        xpack::SetU32(image.bytes, image.entries[1].length, c.length);
        xtest::LogCapture log;
        EXPECT_EQ(Parse(image.bytes), c.message.empty() ? 1 : 0) << c.offsetFromEnd << " " << c.length;
        if (!c.message.empty()) {
            EXPECT_TRUE(log.contains(c.message + In())) << c.message;
        }
    }
}

// The header's pack size may lie: the file's real size bounds every entry.
TEST_F(PackFileTest, EntriesPastTheRealEndOfTheFileAreLeftOut) {
    xpack::PackImage image = xpack::BuildPack(kFull, {{"a", "0123", 0}, {"b", "56789", 0}, {"c", "x", 0}});
    const uint32_t real = uint32_t(image.bytes.size());
    // With such a size in the header the long entry passes the header check: its end is far below
    // 0xFFFFFFF0. The check against the real size is then the one that catches it.
    xpack::SetU32(image.bytes, image.sizeAt, 0xFFFFFFF0u);
    xpack::SetU32(image.bytes, image.entries[1].length, 0x7FFFFFFFu);
    xtest::LogCapture log;
    // Unlike a break of the header's own bounds, which fails the whole pack, this leaves out the
    // one entry and the parse succeeds.
    ASSERT_EQ(Parse(image.bytes), 1);
    EXPECT_EQ(m_pack->Find("b"), nullptr);
    EXPECT_NE(m_pack->Find("a"), nullptr);
    EXPECT_NE(m_pack->Find("c"), nullptr);
    // The data of b starts 6 bytes before the end: its own 5 bytes and the single byte of c.
    EXPECT_TRUE(log.contains("[XPackFile]Parse file b is refused, seek " + std::to_string(real - 6) +
                             " + length 2147483647 passes the file's " + std::to_string(real) + " bytes at 1" + In()));

    // A memory stream has its size too; the good entries stay.
    XPackFile memory(fmemopen(image.bytes.data(), image.bytes.size(), "rb"));
    // No file of this name is written; the bytes come from the stream. A memory stream has no file
    // descriptor, so its size cannot be asked from one.
    ASSERT_EQ(memory.Parse("mem.xpf"), 1);
    EXPECT_EQ(memory.Find("b"), nullptr);
    EXPECT_NE(memory.Find("c"), nullptr);
}

TEST_F(PackFileTest, DuplicateNameFailsAtTheSecond) {
    xtest::LogCapture log;
    EXPECT_EQ(Parse(xpack::BuildPack(kFull, {{"a", "1", 0}, {"b", "2", 0}, {"a", "3", 0}}).bytes), 0);
    EXPECT_TRUE(log.contains("[XPackFile]Parse push file a failed at 2" + In()));
    // The failed parse does not clear the table, so b, read before the second a, can still be
    // found.
    EXPECT_NE(m_pack->Find("b"), nullptr);  // what was read before stays

    // An empty name is refused by the same step, and the message then shows two spaces where the
    // name would stand.
    EXPECT_EQ(Parse(xpack::BuildPack(kFull, {{"", "1", 0}}).bytes), 0);
    EXPECT_TRUE(log.contains("[XPackFile]Parse push file  failed at 0" + In()));
}

TEST_F(PackFileTest, CutOrBrokenHeadersFailWithTheFieldsMessage) {
    // One entry "ab" with 3 bytes: the table ends at 31, the pack at 34.
    const std::string pack = xpack::BuildPack(kFull, {{"ab", "xyz", 0}}).bytes;
    struct Case {
        size_t keep;
        std::string message;
    };
    // The cuts follow the layout: four fields of 4 bytes end at 16, the file count at 18, the name
    // length at 20, the name "ab" at 22, the offset at 26, the length at 30 and the tag at 31.
    // Keeping 21 bytes thus cuts the name in half, and keeping 30 loses just the tag.
    const Case cases[] = {
        {0, "[XPackFile]Parse read desc failed"},        {3, "[XPackFile]Parse read desc failed"},
        {4, "[XPackFile]Parse read head version failed"}, {8, "[XPackFile]Parse read version failed"},
        {12, "[XPackFile]Parse read size failed"},       {16, "[XPackFile]Parse read file num failed"},
        {18, "[XPackFile]Parse read name num failed at 0"}, {21, "[XPackFile]Parse read name failed at 0"},
        {22, "[XPackFile]Parse read file seek failed at 0"}, {26, "[XPackFile]Parse read file length failed at 0"},
        {30, "[XPackFile]Parse read file tag failed at 0"},
    };
    for (const Case& c : cases) {
        xtest::LogCapture log;
        EXPECT_EQ(Parse(pack.substr(0, c.keep)), 0) << c.keep;
        EXPECT_TRUE(log.contains(c.message + In())) << c.message;
        // The parse stops at the first field it cannot read, so one line is logged and no others
        // follow from it.
        EXPECT_EQ(log.lines().size(), 1u) << c.keep;
    }
    // The data is only read when a file is asked for.
    EXPECT_EQ(Parse(pack.substr(0, 31)), 1);

    std::string wrongMagic = pack;
    // Byte 3 is the last of the four that open the pack, so the comparison must cover all of them.
    wrongMagic[3] = 'X';
    std::string lyingCount = pack.substr(0, 31);
    // The count at byte 16 now promises two entries while the bytes end after the first, so the
    // parse fails at the name length of entry 1.
    xpack::SetU16(lyingCount, 16, 2);
    xtest::LogCapture log;
    EXPECT_EQ(Parse(wrongMagic), 0);
    EXPECT_TRUE(log.contains("[XPackFile]Parse check desc failed" + In()));
    EXPECT_EQ(Parse(lyingCount), 0);
    EXPECT_TRUE(log.contains("[XPackFile]Parse read name num failed at 1" + In()));
}

TEST_F(PackFileTest, NamesThatWouldLeaveTheDataDirectoryAreRefused) {
    // An absolute path is refused, and so is ".." as a whole part anywhere, even in "a/.." which
    // would end inside the directory. The last name is built with its length because a plain
    // literal would end at the zero byte.
    const std::string refused[] = {"/etc/passwd", "..", "../x", "a/../../x", "a/..", std::string("a\0b", 3)};
    for (const std::string& name : refused) {
        xtest::LogCapture log;
        EXPECT_EQ(Parse(xpack::BuildPack(kFull, {{"ok", "1", 0}, {name, "2", 0}}).bytes), 0) << name;
        EXPECT_TRUE(log.contains("must stay inside the data directory at 1" + In())) << name;
    }
    // Two dots count only when they fill a whole part between slashes. The backslash is an
    // ordinary character here, so the last name has one part.
    const std::string accepted[] = {"a/..b", "..a/b", "./a", "a/./b", "a..", "a\\..\\b"};
    for (const std::string& name : accepted)
        EXPECT_EQ(Parse(xpack::BuildPack(kFull, {{name, "2", 0}}).bytes), 1) << name;
}

// ---------------------------------------------------------------- the index

class PackageTest : public PackTest {};

TEST_F(PackageTest, ListOrderDecidesWhichCopyIsServed) {
    WriteFull({{"a", "full-a", 1}, {"b", "full-b", 2}});
    WritePatch({{"a", "patch-a", 3}});
    const ListRecord full{kFull, {"a", "b"}};
    const ListRecord patch{kPatch, {"a"}};
    struct Case {
        std::vector<ListRecord> list;
        std::string a;
        std::string pack;
    };
    // The first record that lists a name wins, whatever the versions say: with the full record in
    // front, the older copy of a is served although a newer patch has one. The name b is listed
    // once and comes from the full pack in both orders.
    const Case cases[] = {{{patch, full}, "patch-a", PatchPath()}, {{full, patch}, "full-a", FullPath()}};
    for (const Case& c : cases) {
        WriteList(c.list);
        ASSERT_EQ(Packs().Start(), 1) << c.a;
        EXPECT_TRUE(Packs().IsStarted());
        EXPECT_EQ(ReadText("a"), c.a);
        EXPECT_EQ(ReadText("b"), "full-b");
        XPF_FileInfo info{};
        ASSERT_EQ(Packs().FileInfo("a", info), 1);
        EXPECT_EQ(info.m_pPack->m_szPath, c.pack);
        // The size is that of the copy chosen, not of the one passed over.
        EXPECT_EQ(info.m_dwSize, c.a.size());
    }
}

TEST_F(PackageTest, RecordAtOrBelowTheFullVersionReadsTheFullPack) {
    WriteFull({{"a", "full-a", 0}});
    // A decoy where a patch of the lower version would be looked for.
    Write(PathOf("XPatch2.0.9.xpf"), xpack::BuildPack(xpack::PackVersion(2, 0, 9), {{"a", "decoy", 0}}).bytes);
    // The versions are one equal to the full pack's, one below it and zero. If the choice went by
    // file name, 2.0.9 would open the decoy and read "decoy".
    for (uint32_t version : {kFull, xpack::PackVersion(2, 0, 9), 0u}) {
        WriteList({{version, {"a"}}});
        ASSERT_EQ(Packs().Start(), 1) << version;
        EXPECT_EQ(ReadText("a"), "full-a") << version;
        XPF_FileInfo info{};
        ASSERT_EQ(Packs().FileInfo("a", info), 1);
        EXPECT_EQ(info.m_pPack->m_szPath, FullPath());
        // The version reported is the list record's, not the one in the pack's header: for the
        // record of version 0 it is 0 although the bytes come from the full pack of 2.0.10.
        EXPECT_EQ(info.m_pPack->m_dwVersion, version);
    }
}

TEST_F(PackageTest, FileInfoGivesTheRangeInsideItsPack) {
    WriteFull({{"a", "first", 0}, {"Core/b.xml", "<second/>", 9}});
    WriteList({{kFull, {"Core/b.xml", "a"}}});
    ASSERT_EQ(Packs().Start(), 1);
    XPF_FileInfo info{};
    ASSERT_EQ(Packs().FileInfo("Core/b.xml", info), 1);
    EXPECT_EQ(info.m_byTag, 9);
    std::ifstream pack(FullPath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(pack)), std::istreambuf_iterator<char>());
    // The offset counts from the first byte of the pack file, header and table included, so the
    // range can be cut straight out of the file.
    EXPECT_EQ(bytes.substr(info.m_dwOffset, info.m_dwSize), "<second/>");

    // Each call logs a line of its own for an unknown name, one for asking and one for reading.
    xtest::LogCapture log;
    EXPECT_EQ(Packs().FileInfo("nope", info), 0);
    EXPECT_TRUE(log.contains("【错误】获取文件失败：nope"));
    EXPECT_EQ(ReadText("nope"), "<failed>");
    EXPECT_TRUE(log.contains("【错误】打开文件失败：nope"));
    EXPECT_EQ(ReadText("A"), "<failed>");  // case-sensitive
    // Cleared so that the last check sees the empty and null names alone; those fail without a log
    // line.
    log.clear();
    EXPECT_EQ(ReadText(""), "<failed>");
    EXPECT_EQ(ReadText(nullptr), "<failed>");
    EXPECT_EQ(Packs().FileInfo(nullptr, info), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PackageTest, EmptyListStartsWithAnEmptyIndex) {
    WriteFull({{"a", "full-a", 0}});
    // A list with no records is valid. The packs count as started, but a file that is in the full
    // pack and not in the list cannot be read.
    WriteList({});
    ASSERT_EQ(Packs().Start(), 1);
    EXPECT_TRUE(Packs().IsStarted());
    EXPECT_EQ(ReadText("a"), "<failed>");
}

TEST_F(PackageTest, ZeroByteFileReadsAsAnEmptyBuffer) {
    WriteFull({{"empty", "", 0}, {"a", "x", 0}});
    WriteList({{kFull, {"empty", "a"}}});
    ASSERT_EQ(Packs().Start(), 1);
    unsigned char* data = nullptr;
    // Starts at 1 so that the 0 must come from the call. Success with no bytes still gives a
    // buffer, which sets it apart from a failure, and the caller must release it like any other.
    unsigned long size = 1;
    ASSERT_EQ(Packs().Read("empty", data, size), 1);
    EXPECT_EQ(size, 0u);
    EXPECT_NE(data, nullptr);
    delete[] data;
}

TEST_F(PackageTest, StartAgainReplacesTheIndex) {
    WriteFull({{"a", "1", 0}, {"b", "2", 0}});
    WriteList({{kFull, {"a"}}});
    ASSERT_EQ(Packs().Start(), 1);
    // The pack stays the same and just the list changes. The old index is replaced, not added to,
    // so a can no longer be read.
    WriteList({{kFull, {"b"}}});
    ASSERT_EQ(Packs().Start(), 1);
    EXPECT_EQ(ReadText("a"), "<failed>");
    EXPECT_EQ(ReadText("b"), "2");
}

TEST_F(PackageTest, StartFailuresAreLoggedAndLeaveNothingIndexed) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"no full pack", [&] { fs::remove(FullPath()); },
         {"[XPackFile]open " + FullPath() + " failed!", "【错误】打开完整资源包失败：" + FullPath()}},
        {"broken full pack", [&] { Write(FullPath(), "XPDX"); },
         {"[XPackFile]Parse check desc failed in " + FullPath() + "!", "【错误】打开完整资源包失败：" + FullPath()}},
        {"no list", [&] { fs::remove(ListPath()); }, {"【错误】打开资源列表失败：" + ListPath()}},
    };
    for (const Case& c : cases) {
        WriteFull({{"a", "full-a", 0}});
        WriteList({{kFull, {"a"}}});
        // A good start comes first in every case, so the failed one has something to drop: the
        // final read shows that the old index is not kept when a new start fails.
        ASSERT_EQ(Packs().Start(), 1);
        c.spoil();
        xtest::LogCapture log;
        EXPECT_EQ(Packs().Start(), 0) << c.what;
        EXPECT_FALSE(Packs().IsStarted()) << c.what;
        // The number of lines is compared too, so an extra message would be noticed. A pack that
        // fails gives two, the parser's reason and then the index's own line; a missing list gives
        // one.
        EXPECT_EQ(log.lines().size(), c.messages.size()) << c.what;
        for (const std::string& message : c.messages) EXPECT_TRUE(log.contains(message)) << message;
        EXPECT_EQ(ReadText("a"), "<failed>") << c.what;
    }
}

// A listed patch that is missing or no pack (the update refused it, or the
// device lost it) is skipped: its names, counted still, come from the older
// packs, and a name only it had is missing.
TEST_F(PackageTest, APatchThatDoesNotOpenIsSkippedForTheOlderPacks) {
    const std::string patch = xpack::BuildPack(kPatch, {{"a", "patch-a", 0}, {"c", "patch-c", 0}}).bytes;
    std::string damaged = patch;
    // The size stays right, so the damage can be found by looking at the header and not by
    // comparing sizes.
    for (size_t i = 0; i < 8; ++i) damaged[i] = char(~damaged[i]);  // same size, header flipped
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string reason;
    };
    const Case cases[] = {
        {"missing", [&] { fs::remove(PatchPath()); }, "[XPackFile]open " + PatchPath() + " failed!"},
        {"header damaged", [&] { Write(PatchPath(), damaged); },
         "[XPackFile]Parse check desc failed in " + PatchPath() + "!"},
        {"a FIFO", [&] {
             // Opening a named pipe for reading normally waits for a writer, and none comes here.
             // The patch must be refused without that wait, or the test would hang.
             fs::remove(PatchPath());
             mkfifo(PatchPath().c_str(), 0600);
         },
         "[XPackFile]open " + PatchPath() + " failed!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFull({{"a", "full-a", 0}, {"b", "full-b", 0}});
        fs::remove(PatchPath());
        Write(PatchPath(), patch);
        // The patch is listed first and would win for a. With it skipped, a falls to the full
        // record, while c is listed for the patch alone and has nowhere else to come from.
        WriteList({{kPatch, {"a", "c"}}, {kFull, {"a", "b"}}});
        c.spoil();
        xtest::LogCapture log;
        ASSERT_EQ(Packs().Start(), 1);
        EXPECT_TRUE(log.contains(c.reason));
        EXPECT_TRUE(log.contains("【错误】打开资源包失败，跳过：" + PatchPath()));
        EXPECT_EQ(ReadText("a"), "full-a");
        EXPECT_EQ(ReadText("b"), "full-b");
        EXPECT_EQ(ReadText("c"), "<failed>");
        // The pipe or damaged file must not stay for the next round.
        fs::remove(PatchPath());
    }
}

TEST_F(PackageTest, ListIsCheckedAsItIsRead) {
    WriteFull({{"a", "full-a", 0}});
    const std::string good = xpack::BuildList({{kFull, {"a", "a"}}});  // 4 + 6 + 3 + 3 bytes
    std::string lying = good;
    // The same check must stop a count of 4294967295 at once, before anything is sized or looped
    // by it.
    xpack::SetU32(lying, 0, 0xFFFFFFFFu);
    std::string tooLong = xpack::BuildList({{kFull, {Repeat('n', 360)}}});
    struct Case {
        std::string list;
        std::string message;
    };
    // The lengths kept fall inside different fields. Two bytes cut the record count; eight leave 4
    // bytes where a record needs at least 6, so the count of 1 is refused before the record is
    // read. From there 11 and 12 cut the first name, at its length and at its text, and 14 and 15
    // do the same to the second.
    const std::string cutShort = "【错误】资源列表不完整：" + ListPath();
    const Case cases[] = {
        {good.substr(0, 2), cutShort},
        {good.substr(0, 8), "【错误】资源列表包数量[1]超出文件所能容纳：" + ListPath()},
        {good.substr(0, 11), cutShort},
        {good.substr(0, 12), cutShort},
        {good.substr(0, 14), cutShort},
        {good.substr(0, 15), cutShort},
        {lying, "【错误】资源列表包数量[4294967295]超出文件所能容纳：" + ListPath()},
        {tooLong, "【错误】资源列表文件名长度[360]超出上限[359]：" + ListPath()},
    };
    for (const Case& c : cases) {
        Write(ListPath(), c.list);
        xtest::LogCapture log;
        EXPECT_EQ(Packs().Start(), 0) << c.list.size();
        EXPECT_TRUE(log.contains(c.message)) << c.message;
        EXPECT_EQ(ReadText("a"), "<failed>");
    }
    // The uncut list starts although it names a twice, so a repeated name is allowed here, unlike
    // in a pack.
    Write(ListPath(), good);
    EXPECT_EQ(Packs().Start(), 1);
}

TEST_F(PackageTest, ListedNamesThatCannotBeServedAreSkipped) {
    WriteFull({{"a", "full-a", 0}, {"b", "full-b", 0}});
    // The names that cannot be served stand in front of the good ones, so the test also shows that
    // a skipped name does not end the reading of its record.
    WriteList({{kFull, {"missing", "../a", "/a", std::string("a\0b", 3), "a", "b"}}});
    xtest::LogCapture log;
    ASSERT_EQ(Packs().Start(), 1);
    EXPECT_TRUE(log.contains("【错误】获取文件信息失败：missing"));
    EXPECT_TRUE(log.contains("【错误】资源列表文件名非法：../a"));
    EXPECT_TRUE(log.contains("【错误】资源列表文件名非法：/a"));
    EXPECT_EQ(ReadText("missing"), "<failed>");
    EXPECT_EQ(ReadText("a"), "full-a");
    EXPECT_EQ(ReadText("b"), "full-b");
}

TEST_F(PackageTest, ListedNamesBeyondTheIndexCapacityFailStart) {
    WriteFull({{"a", "full-a", 0}});
    // Every listed name takes a record, also one listed before.
    WriteList({{kFull, std::vector<std::string>(XPackage::XPF_FILE_NUM, "a")}});
    ASSERT_EQ(Packs().Start(), 1);
    EXPECT_EQ(ReadText("a"), "full-a");

    // The count runs over all records: 10239 names in the first and 2 in the second make 10241,
    // one above the limit, though neither record is too long by itself. Start then fails as a
    // whole instead of serving the part that fits.
    WriteList({{kFull, std::vector<std::string>(XPackage::XPF_FILE_NUM - 1, "a")}, {kFull, {"a", "a"}}});
    xtest::LogCapture log;
    EXPECT_EQ(Packs().Start(), 0);
    EXPECT_TRUE(log.contains("【错误】资源列表文件数超过上限[10240]：" + ListPath()));
}

TEST_F(PackageTest, EntriesPastTheEndOfTheirPackAreNotIndexed) {
    const std::string pack = xpack::BuildPack(kFull, {{"a", "first", 0}, {"b", Repeat('b', 100), 0}}).bytes;
    // One byte less puts the end of b past the real end of the file. The parser leaves b out, then
    // the list asks for it and the index logs that it was not found; a lies before the cut and is
    // not affected.
    Write(FullPath(), pack.substr(0, pack.size() - 1));  // the header still claims the whole size
    WriteList({{kFull, {"a", "b"}}});
    xtest::LogCapture log;
    ASSERT_EQ(Packs().Start(), 1);
    EXPECT_TRUE(log.contains("[XPackFile]Parse file b is refused"));
    EXPECT_TRUE(log.contains("【错误】获取文件信息失败：b"));
    EXPECT_EQ(ReadText("b"), "<failed>");
    EXPECT_EQ(ReadText("a"), "first");
}

// The packs are read through mappings: a pack cut short under them gives a
// failed read and its log line, never a signal that ends the process, both
// where the cut leaves whole pages missing and where it falls inside a page
// (whose tail would read as zeros). What lies before the cut still reads.
TEST_F(PackageTest, APackCutShortUnderItsMappingFailsTheRead) {
    const std::vector<PackEntry> entries = {
        {"a", "first", 0}, {"b", Repeat('b', 3 * 4096 + 100), 0}, {"d", Repeat('d', 2 * 4096), 0}, {"c", "last", 0}};
    const xpack::PackImage image = xpack::BuildPack(kFull, entries);
    // The data follows the table in entry order.
    const size_t dAt = image.bytes.size() - entries[3].data.size() - entries[2].data.size();
    const size_t bEnd = dAt, bAt = bEnd - entries[1].data.size();
    struct Case {
        const char* what;
        size_t keep;
        std::vector<std::string> cut;  // the files that no longer read
    };
    // A file is lost as soon as its last byte is, even if most of it remains: the third cut leaves
    // 4106 of the 8192 bytes of d, and d must fail as a whole. The last cut takes two bytes of c,
    // which would otherwise come back as zeros in a read that claims success.
    const Case cases[] = {
        {"pages gone", bAt + 10, {"b", "d", "c"}},
        {"inside the last page of b", bEnd - 50, {"b", "d", "c"}},
        {"inside the second page of d", dAt + 4096 + 10, {"d", "c"}},
        {"inside the last page", image.bytes.size() - 2, {"c"}},
    };
    for (const Case& c : cases) {
        Write(FullPath(), image.bytes);
        WriteList({{kFull, {"a", "b", "d", "c"}}});
        ASSERT_EQ(Packs().Start(), 1);
        for (const PackEntry& e : entries) ASSERT_EQ(ReadText(e.name.c_str()), e.data);  // all pages mapped in
        // The file shrinks with no new Start, so the index still holds the old offsets and sizes,
        // and the read itself has to notice.
        fs::resize_file(FullPath(), c.keep);
        xtest::LogCapture log;
        for (const PackEntry& e : entries) {
            const bool gone = std::find(c.cut.begin(), c.cut.end(), e.name) != c.cut.end();
            EXPECT_EQ(ReadText(e.name.c_str()), gone ? "<failed>" : e.data) << c.what << ": " << e.name;
            if (gone) {
                EXPECT_TRUE(log.contains("【错误】读取文件数据不完整：" + e.name)) << c.what;
            }
        }
    }
}

// Cut step by step from its end while readers run: every read is whole and
// right, or fails; none ends the process.
TEST_F(PackageTest, ReadsWhileThePackShrinksAreWholeOrFail) {
    std::vector<PackEntry> entries;
    std::vector<std::string> names;
    for (int i = 0; i < 32; ++i) {
        // The sizes run from 1000 to 22700 bytes, so many files are longer than a page and a cut
        // can fall in the middle of a copy.
        entries.push_back({"f" + std::to_string(i), Repeat(char('a' + i % 26), size_t(1000 + 700 * i)), 0});
        names.push_back(entries.back().name);
    }
    const std::string bytes = xpack::BuildPack(kFull, entries).bytes;
    Write(FullPath(), bytes);
    WriteList({{kFull, names}});
    ASSERT_EQ(Packs().Start(), 1);
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            for (int n = 0; !stop.load(); ++n) {
                // Steps of 5 over 32 files reach each file before repeating, and t makes the
                // readers start at different ones.
                const PackEntry& e = entries[size_t((n * 5 + t) % 32)];
                const std::string got = ReadText(e.name.c_str());
                // A failed read is a right answer here; only bytes that differ from the file's are
                // counted.
                if (got != e.data && got != "<failed>") ++wrong;
            }
        });
    }
    // Steps of 1500 bytes do not match the page size, so the cuts fall at changing places within a
    // page.
    for (size_t keep = bytes.size(); keep > 2000; keep -= 1500) fs::resize_file(FullPath(), keep);
    stop = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(PackageTest, ConcurrentReadsReturnTheirOwnBytes) {
    std::vector<PackEntry> full, patch;
    std::vector<std::string> fullNames, patchNames;
    for (int i = 0; i < 64; ++i) {
        // The letter repeats after 26 files, so the number at the end and the growing length make
        // every body different; bytes handed to the wrong reader would be noticed.
        std::string body = Repeat(char('A' + i % 26), size_t(100 + 37 * i)) + std::to_string(i);
        full.push_back({"full/" + std::to_string(i), body, 0});
        fullNames.push_back(full.back().name);
        patch.push_back({"patch/" + std::to_string(i), "p" + body, 0});
        patchNames.push_back(patch.back().name);
    }
    WriteFull(full);
    WritePatch(patch);
    WriteList({{kPatch, patchNames}, {kFull, fullNames}});
    ASSERT_EQ(Packs().Start(), 1);

    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 6; ++t) {
        readers.emplace_back([&, t] {
            for (int n = 0; n < 1500; ++n) {
                int i = (n * 7 + t * 13) % 64;
                // Readers switch between the two packs from one read to the next, so lookups in
                // both overlap.
                const PackEntry& e = (n + t) % 2 ? full[size_t(i)] : patch[size_t(i)];
                if (ReadText(e.name.c_str()) != e.data) ++wrong;
            }
        });
    }
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Returns once each of the readers has counted 20 more reads.
void WaitForEachReader(const std::atomic<int>* reads, int readers) {
    // The counters are noted first and then waited for one after another, so each reader has made
    // 20 reads after the call began. The readers must still be running: once they are told to
    // stop, this loop might not end.
    std::vector<int> seen;
    for (int t = 0; t < readers; ++t) seen.push_back(reads[t].load());
    for (int t = 0; t < readers; ++t)
        while (reads[t].load() < seen[size_t(t)] + 20) std::this_thread::yield();
}

// The update starts the packs again after patching while the loader's worker
// reads: the new index is built aside, and reads in flight finish on the old
// one. Every read across the remounts succeeds with the bytes of one of the
// generations of its file.
TEST_F(PackageTest, ReadersRunAcrossRemounts) {
    constexpr int kFiles = 48, kReaders = 4, kRemounts = 6;
    std::vector<PackEntry> full;
    std::vector<std::string> names;
    for (int i = 0; i < kFiles; ++i) {
        // A file's text is its generation, its number and a run of dots that depends on the
        // number. File 3 reads "gen0-3" and 150 dots, and in the second generation "gen2-3" and
        // the same dots.
        full.push_back({"f" + std::to_string(i), "gen0-" + std::to_string(i) + Repeat('.', size_t(i * 50)), 0});
        names.push_back(full.back().name);
    }
    WriteFull(full);
    WriteList({{kFull, names}});
    ASSERT_EQ(Packs().Start(), 1);

    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::atomic<int> reads[kReaders] = {};
    std::vector<std::thread> readers;
    for (int t = 0; t < kReaders; ++t) {
        readers.emplace_back([&, t] {
            for (int n = 0; !stop.load(); ++n) {
                const int i = (n * 7 + t) % kFiles;
                const std::string got = ReadText(names[size_t(i)].c_str());
                const std::string tail = "-" + std::to_string(i) + Repeat('.', size_t(i * 50));
                // Which generation a read gets is left open, since it may fall on either side of a
                // remount. The start and the tail must fit the file; the length is compared first
                // because a text shorter than the tail would give compare a position out of range.
                if (got.size() < tail.size() || got.compare(got.size() - tail.size(), tail.size(), tail) != 0 ||
                    got.rfind("gen", 0) != 0)
                    ++wrong;
                XPF_FileInfo info{};
                if (!Packs().FileInfo(names[size_t(i)].c_str(), info) || !info.m_pPack) ++wrong;
                reads[t].fetch_add(1);
            }
        });
    }
    for (int gen = 1; gen <= kRemounts; ++gen) {
        // Each remount waits until every reader has read since the last one.
        WaitForEachReader(reads, kReaders);
        // The versions run from 2.0.11 to 2.0.16, all above the full pack's. Each generation thus
        // gets a patch file of its own, and no pack that a reader may still be using is
        // overwritten.
        const uint32_t version = xpack::PackVersion(2, 0, uint32_t(10 + gen));
        std::vector<PackEntry> patch = full;
        for (int i = 0; i < kFiles; ++i)
            patch[size_t(i)].data = "gen" + std::to_string(gen) + "-" + std::to_string(i) + Repeat('.', size_t(i * 50));
        Write(PathOf(xpack::PatchFileName("XPatch", version)), xpack::BuildPack(version, patch).bytes);
        // The patch record stands in front so that its copies win over those of generation 0.
        WriteList({{version, names}, {kFull, names}});
        ASSERT_EQ(Packs().Start(), 1) << gen;
    }
    stop = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(wrong.load(), 0);
    // Finding the text at position 0 is a starts-with test: after the last remount the file must
    // come from the newest generation.
    EXPECT_EQ(ReadText("f3").rfind("gen" + std::to_string(kRemounts) + "-3", 0), 0u);
}

// A second update run hands over a changed set: other pack names, a patch,
// a new list. Readers that keep reading by name across the hand-overs get
// every file whole, from the old set or the new one, never a mix and never a
// failure; and once the last reader of the old set is done, its packs are
// closed.
TEST_F(PackageTest, StartOverAChangedSetWhileReadersReadServesEachFileWhole) {
    constexpr int kFiles = 24, kReaders = 4, kRounds = 7;  // odd: the new set last
    std::vector<std::string> names, oldData, newData;
    std::vector<PackEntry> oldFull, newFull, newPatch;
    for (int i = 0; i < kFiles; ++i) {
        names.push_back("d" + std::to_string(i % 3) + "/f" + std::to_string(i));
        // Old and new bytes differ in word, filler and length for each file, so a read that took
        // its length from one set and its bytes from the other matches neither.
        oldData.push_back("old-" + std::to_string(i) + Repeat('o', size_t(300 + 97 * i)));
        newData.push_back("new-" + std::to_string(i) + Repeat('n', size_t(500 + 61 * i)));
        oldFull.push_back({names.back(), oldData.back(), 0});
        // The new full pack holds the new bytes of the even files and stale
        // bytes of the odd ones, which the patch listed first replaces.
        newFull.push_back({names.back(), i % 2 ? oldData.back() : newData.back(), 0});
        if (i % 2) newPatch.push_back({names.back(), newData.back(), 0});
    }
    WriteFull(oldFull);
    Write(PathOf("YFull.xpf"), xpack::BuildPack(kFull, newFull).bytes);
    Write(PathOf(xpack::PatchFileName("YPatch", kPatch)), xpack::BuildPack(kPatch, newPatch).bytes);
    std::vector<std::string> patched;
    for (const PackEntry& entry : newPatch) patched.push_back(entry.name);
    // Changes the names and the list without starting. Both sets use the same list file, so the
    // list is rewritten while readers work; they must keep to the index already in memory until
    // Start replaces it.
    const auto useSet = [&](bool fresh) {
        if (fresh) {
            Packs().SetInfo(m_dir.c_str(), "YFull", "YPatch", "http://127.0.0.1/");
            WriteList({{kPatch, patched}, {kFull, names}});
        } else {
            Packs().SetInfo(m_dir.c_str(), "XFull", "XPatch", "http://127.0.0.1/");
            WriteList({{kFull, names}});
        }
    };
    useSet(false);
    ASSERT_EQ(Packs().Start(), 1);

    std::atomic<bool> stop{false};
    std::atomic<int> failed{0}, mixed{0};
    std::atomic<int> reads[kReaders] = {};
    std::vector<std::thread> readers;
    for (int t = 0; t < kReaders; ++t) {
        readers.emplace_back([&, t] {
            for (int n = 0; !stop.load(); ++n) {
                const size_t i = size_t((n * 5 + t * 7) % kFiles);
                const std::string got = ReadText(names[i].c_str());
                // The two counters tell a read that fell into a gap between the sets from one that
                // joined them. Neither is allowed here, unlike in the test with the shrinking
                // pack.
                if (got == "<failed>")
                    ++failed;
                else if (got != oldData[i] && got != newData[i])
                    ++mixed;
                reads[t].fetch_add(1);
            }
        });
    }
    for (int round = 1; round <= kRounds; ++round) {
        // Every reader reads across each hand-over.
        WaitForEachReader(reads, kReaders);
        // Odd rounds bring the new set and even ones the old, so a set is also returned to after
        // it was closed.
        useSet(round % 2 == 1);
        ASSERT_EQ(Packs().Start(), 1) << round;
    }
    stop = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(mixed.load(), 0);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(ReadText(names[i].c_str()), newData[i]) << names[i];

    // The process's own mapping table shows which packs are still held. The readers are joined by
    // now, so the old index has no user left and its pack must be gone from the table. That the
    // new pack is found there shows that the search would have seen the old one.
    std::ifstream maps("/proc/self/maps");
    const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    EXPECT_EQ(mapped.find(FullPath()), std::string::npos) << "the old set's pack is closed";
    EXPECT_NE(mapped.find(PathOf("YFull.xpf")), std::string::npos);
}

TEST_F(PackageTest, EveryNameOfALargeListIsFoundWithItsOwnRecord) {
    std::vector<PackEntry> entries;
    std::vector<std::string> names;
    // 5000 names stay below both limits, 8191 entries in a pack and 10240 records in the index.
    for (int i = 0; i < 5000; ++i) {
        entries.push_back({"Res/" + std::to_string(i % 50) + "/file_" + std::to_string(i) + ".dat",
                           std::to_string(i), uint8_t(i)});
        names.push_back(entries.back().name);
    }
    WriteFull(entries);
    WriteList({{kFull, names}});
    ASSERT_EQ(Packs().Start(), 1);
    int wrong = 0;
    for (const PackEntry& e : entries) {
        XPF_FileInfo info{};
        // The tag is the number cut to a byte, so file 300 has tag 44. Data and tag are both
        // compared, which catches a lookup that returns a neighbour's record.
        if (!Packs().FileInfo(e.name.c_str(), info) || info.m_byTag != e.tag || ReadText(e.name.c_str()) != e.data)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    // The number after the last one and a listed name short of its final letter: a lookup must
    // match the whole name, and a matching beginning is not enough.
    EXPECT_EQ(ReadText("Res/0/file_5000.dat"), "<failed>");
    EXPECT_EQ(ReadText("Res/0/file_0.da"), "<failed>");
}

// A FIFO where the full pack or the list is expected would block the open
// until a writer came: Start fails at once with the usual lines (a patch's
// FIFO is skipped, see below).
TEST_F(PackageTest, AFifoForAPackOrTheListFailsStartAtOnce) {
    struct Case {
        std::string fifo;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {FullPath(), {"[XPackFile]open " + FullPath() + " failed!", "【错误】打开完整资源包失败：" + FullPath()}},
        {ListPath(), {"【错误】打开资源列表失败：" + ListPath()}},
    };
    for (const Case& c : cases) {
        WriteFull({{"a", "full-a", 0}});
        // The list names a patch that is present and good, so the pipe is the one thing that can
        // make the start fail.
        WriteList({{kPatch, {"a"}}, {kFull, {"a"}}});
        WritePatch({{"a", "patch-a", 0}});
        // The regular file has to go first, since a pipe cannot be made over an existing name.
        fs::remove(c.fifo);
        ASSERT_EQ(mkfifo(c.fifo.c_str(), 0600), 0);
        xtest::LogCapture log;
        EXPECT_EQ(Packs().Start(), 0) << c.fifo;
        for (const std::string& message : c.messages) EXPECT_TRUE(log.contains(message)) << message;
        // Left in place, the pipe would block the next round when it writes a regular file to that
        // path.
        fs::remove(c.fifo);
    }
}

TEST_F(PackageTest, SetInfoCutsOverlongTextsAtACharacterBoundary) {
    // 358 bytes and then a GBK pair: the pair would end at byte 360, so it goes.
    const std::string text = Repeat('d', 358) + "\xB0\xA1" + "x";
    xtest::LogCapture log;
    // At most 359 bytes are kept, and a cut there would leave the first half of the pair, so the
    // text ends at 358. The null prefix is stored as an empty text, and the other values are not
    // touched by the cut.
    Packs().SetInfo(text.c_str(), "F", nullptr, "http://h/");
    EXPECT_EQ(std::string(Packs().GetDataDir()), Repeat('d', 358));
    EXPECT_TRUE(log.contains("【错误】设置信息过长"));
    EXPECT_STREQ(Packs().GetFullName(), "F");
    EXPECT_STREQ(Packs().GetPatchPrefix(), "");
    EXPECT_STREQ(Packs().GetBaseUrl(), "http://h/");
}

// ---------------------------------------------------------------- the packer

int RunTool(const std::string& command) {
    // The shell's result is a wait status, from which the exit code must be taken; -1 stands for a
    // program that did not end by itself. Error output is dropped because several calls below are
    // meant to fail.
    int status = std::system((command + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PackageTest, PackerProgramBuildsPacksTheManagerReads) {
    // The program is taken from the build folder, so it has to be built before this test runs.
    const std::string xpack = std::string(XC_BINARY_DIR) + "/tools/xpack/xpack";
    const std::string fullDir = PathOf("src-full"), patchDir = PathOf("src-patch");
    fs::create_directories(fullDir + "/Core");
    fs::create_directories(patchDir + "/Core");
    Write(fullDir + "/Core/a.txt", "full-a");
    Write(fullDir + "/b.lua", "full-b");
    Write(patchDir + "/Core/a.txt", "patch-a");

    // Code 2 means that the command line was not understood: no command, a version of two parts, a
    // list item without its folder, an unknown word. Code 1 is for a proper command that could not
    // be carried out, here because the source folder does not exist.
    EXPECT_EQ(RunTool(xpack), 2);
    EXPECT_EQ(RunTool(xpack + " pack " + fullDir + " " + FullPath() + " 2.0"), 2);
    EXPECT_EQ(RunTool(xpack + " list " + ListPath() + " 2.0.15"), 2);
    EXPECT_EQ(RunTool(xpack + " frobnicate"), 2);
    EXPECT_EQ(RunTool(xpack + " pack " + PathOf("none") + " " + FullPath() + " 2.0.10"), 1);

    ASSERT_EQ(RunTool(xpack + " pack " + fullDir + " " + FullPath() + " 2.0.10"), 0);
    // The patch command gets a folder and a prefix and makes the file name itself. It must agree
    // with the name that the index forms from the prefix and the list's version, or Start would
    // skip the patch and a would read as "full-a".
    ASSERT_EQ(RunTool(xpack + " patch " + patchDir + " " + m_dir + " XPatch 2.0.15"), 0);
    // The order of the arguments becomes the order of the records, so the patch is given first.
    ASSERT_EQ(RunTool(xpack + " list " + ListPath() + " 2.0.15=" + patchDir + " 2.0.10=" + fullDir), 0);
    ASSERT_EQ(Packs().Start(), 1);
    EXPECT_EQ(ReadText("Core/a.txt"), "patch-a");
    EXPECT_EQ(ReadText("b.lua"), "full-b");
}

}  // namespace
