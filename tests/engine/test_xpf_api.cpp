// The plain-name file functions: existence answers, whole-file copies and the
// per-thread full-path buffer.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "FakePacks.h"
#include "FileTestRoots.h"
#include "support/LogCapture.h"
#include "engine/io/XPFFileApi.h"

namespace {

// Each test writes small files under the fixture's roots, calls the functions by plain name and
// compares the result with what was written. Tests that need packed content create a FakePacks
// locally, so packs take part only from that point to the end of the test. The path tests compare
// returned pointers as well as text, because callers share a buffer.
class XPFFileApiTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no test shares this object with another.
    xtest::FileTestRoots m_roots;
};

TEST_F(XPFFileApiTest, IsFileExistTellsPacksFromOtherSources) {
    xtest::FakePacks packs;
    packs.add("Script/Main.lua", "-- packed");
    m_roots.writePackage("Script/Disk.lua", "-- package");
    std::string disk = m_roots.writeDisk("Abs.lua", "-- disk");

    EXPECT_EQ(IsFileExist("Script/Main.lua"), 2);
    EXPECT_EQ(IsFileExist("./Script/Main.lua"), 2);
    EXPECT_EQ(IsFileExist(".\\/./Script/Main.lua"), 2);
    EXPECT_EQ(IsFileExist("Script/Disk.lua"), 1);
    EXPECT_EQ(IsFileExist("./Script/Disk.lua"), 1);
    EXPECT_EQ(IsFileExist(disk.c_str()), 1);
    EXPECT_EQ(IsFileExist("Script/None.lua"), 0);
    EXPECT_EQ(IsFileExist(nullptr), 0);
}

TEST_F(XPFFileApiTest, OpenXPFFileCopiesTheFileWithATerminatingZero) {
    // The literal is split because "\056" would be read as one octal escape; the explicit 10 keeps
    // the bytes after the embedded zero.
    m_roots.writePackage("ten.bin", std::string("0123\0" "56789", 10));
    XPFFileData file = OpenXPFFile("./ten.bin");
    ASSERT_NE(file.data, nullptr);
    EXPECT_EQ(file.size, 10u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(file.data), 10), std::string("0123\0" "56789", 10));
    // Index 10 lies one past the reported size, so the terminator is not counted in it.
    EXPECT_EQ(file.data[10], 0);
    CloseXPFFile(file.data);

    // Created after the first read, so the same name now resolves to the pack, ahead of the
    // package file.
    xtest::FakePacks packs;
    packs.add("ten.bin", "packed....");
    file = OpenXPFFile("ten.bin");
    ASSERT_NE(file.data, nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(file.data), "packed....");
    CloseXPFFile(file.data);
    EXPECT_EQ(packs.releases(), 1);  // the utility's buffer went back through delFileData
}

TEST_F(XPFFileApiTest, MissingAndEmptyFilesGiveNothing) {
    m_roots.writePackage("empty.lua", "");
    for (const char* name : {"empty.lua", "none.lua", "../outside.lua"}) {
        XPFFileData file = OpenXPFFile(name);
        EXPECT_EQ(file.data, nullptr) << name;
        EXPECT_EQ(file.size, 0u) << name;
    }
    XPFFileData none = OpenXPFFile(nullptr);
    EXPECT_EQ(none.data, nullptr);
}

TEST_F(XPFFileApiTest, GetRealPathKeepsOneBufferPerThread) {
    char* mine = GetRealPath("UI/Main.xml");
    std::string expected = m_roots.packageDir() + "/UI/Main.xml";
    EXPECT_EQ(std::string(mine), expected);

    char* theirs = nullptr;
    std::string theirText;
    std::thread worker([&] {
        theirs = GetRealPath("/abs/other.png");
        // Copied inside the worker, since its buffer may not outlive the thread.
        theirText = theirs;
    });
    worker.join();
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(theirText, "/abs/other.png");
    EXPECT_EQ(std::string(mine), expected);  // untouched by the other thread

    EXPECT_EQ(GetRealPath("Other.xml"), mine);  // the next call on this thread reuses it
}

TEST_F(XPFFileApiTest, GetRealPathRefusesWhatDoesNotFitOrLeavesTheRoot) {
    xtest::LogCapture log;
    // The slash plus 358 letters makes 359 bytes; one more is refused with an empty string, not
    // null.
    std::string longName = "/" + std::string(358, 'n');
    EXPECT_EQ(std::string(GetRealPath(longName.c_str())), longName);  // 359 bytes fit
    longName += "n";
    EXPECT_STREQ(GetRealPath(longName.c_str()), "");
    EXPECT_TRUE(log.contains("is longer than 359 bytes"));
    EXPECT_STREQ(GetRealPath("../x"), "");
    EXPECT_STREQ(GetRealPath(nullptr), "");
}

}  // namespace
