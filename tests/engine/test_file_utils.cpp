// The engine's file utility: order of sources, refusals, faithful reads, the
// worker handles and the Java-side stand-ins.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FakePacks.h"
#include "FileTestRoots.h"
#include "support/LogCapture.h"
#include "engine/io/FileUtils.h"

namespace {

using eng::FileUtils;

// Reads through the engine's utility and returns the bytes; "<null>" for none.
std::string readThrough(const char* path, const char* mode = "rb") {
    FileUtils& utils = *FileUtils::getInstance();
    // Starts at a value no failure may leave behind: when a read gives no data, the utility must
    // have written 0 here.
    unsigned long size = 123;
    unsigned char* data = utils.getFileData(path, mode, &size);
    // Built from pointer and length, so zero bytes inside the data survive, and an empty file
    // gives "" rather than "<null>".
    std::string bytes = data ? std::string(reinterpret_cast<char*>(data), size) : "<null>";
    if (!data) {
        EXPECT_EQ(size, 0u) << path;
    }
    // The release runs for a null result too, and the pointer passed in has to come back null in
    // both cases, so a caller cannot go on using the old address.
    utils.delFileData(data);
    EXPECT_EQ(data, nullptr);
    return bytes;
}

// Each test gets fresh roots, but the utility is one instance for the whole process. What it
// counts carries over from test to test, so tests compare differences and not absolute numbers.
class FileUtilsTest : public testing::Test {
protected:
    xtest::FileTestRoots m_roots;
    FileUtils& m_utils = *FileUtils::getInstance();
};

// A file of the same name exists in several places with different contents, so the bytes that come
// back tell which source answered.
TEST_F(FileUtilsTest, ReadsDiskPathsPackagePathsAndAsksThePacksFirst) {
    std::string disk = m_roots.writeDisk("Core/XRFVer.ini", "disk");
    m_roots.writePackage("Core/XRFVer.ini", "package");
    m_roots.writePackage("only/in/package.txt", "package only");

    EXPECT_EQ(readThrough(disk.c_str()), "disk");
    EXPECT_EQ(readThrough("Core/XRFVer.ini"), "package");

    xtest::FakePacks packs;
    packs.add("Core/XRFVer.ini", "pack");
    // The packs are asked with the absolute path as it stands, so an entry under that name hides
    // the real file on disk.
    packs.add(disk, "pack copy of a disk path");
    EXPECT_EQ(readThrough("Core/XRFVer.ini"), "pack");
    EXPECT_EQ(readThrough(disk.c_str()), "pack copy of a disk path");
    EXPECT_EQ(readThrough("only/in/package.txt"), "package only");  // not in the packs: falls through
    // Three reads ended since the packs were put in place. The two reads at the top came before
    // and are not counted, while the package read counts although its bytes did not come from a
    // pack.
    EXPECT_EQ(packs.releases(), 3);  // every release is offered to the pack utility
}

TEST_F(FileUtilsTest, RefusesMissingArgumentsAndLogsFailedReads) {
    unsigned long size = 7;
    // Without a place for the size the data would be of no use to the caller, so even a plausible
    // name is refused.
    EXPECT_EQ(m_utils.getFileData("x", "rb", nullptr), nullptr);
    EXPECT_EQ(m_utils.getFileData(nullptr, "rb", &size), nullptr);
    EXPECT_EQ(m_utils.getFileData("", "rb", &size), nullptr);
    EXPECT_EQ(m_utils.getFileDataThread("", "rb", &size, 0), nullptr);

    xtest::LogCapture log;
    // A relative name is looked up in the package and an absolute one on disk. Both kinds have to
    // log the name just as the caller gave it.
    EXPECT_EQ(readThrough("no/such.png"), "<null>");
    EXPECT_EQ(readThrough((m_roots.base() + "/absent").c_str()), "<null>");
    EXPECT_TRUE(log.contains("Get data from file(no/such.png) failed!"));
    EXPECT_TRUE(log.contains("Get data from file(" + m_roots.base() + "/absent) failed!"));
}

// The three entry points, read, existence and full path, have to apply the same rule. A name
// refused by one but resolved by another could still be opened by way of its full path.
TEST_F(FileUtilsTest, NamesThatLeaveThePackageRootAreRefused) {
    m_roots.writeDisk("secret.txt", "outside");
    m_roots.writePackage("a/b.txt", "inside");
    xtest::LogCapture log;
    // The second name first goes down and then climbs out, so looking at the start of a name is
    // not enough. "a/.." only comes back to the root itself and is refused as well.
    for (const char* name : {"../secret.txt", "a/../../secret.txt", "a/..", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readThrough(name), "<null>");
        EXPECT_FALSE(m_utils.isFileExist(name));
        EXPECT_EQ(m_utils.fullPathForFilename(name), "");
    }
    EXPECT_TRUE(log.contains("Refused file name(../secret.txt): it leaves its root"));
    EXPECT_EQ(readThrough("a/./b.txt"), "inside");  // "." and names with dots are fine
    // Only a part that is exactly ".." climbs. This one merely begins with two dots and is an
    // ordinary file name.
    m_roots.writePackage("a/..b", "dots");
    EXPECT_EQ(readThrough("a/..b"), "dots");
}

TEST_F(FileUtilsTest, AReadIsWholeOrAFailure) {
    xtest::LogCapture log;
    m_roots.writePackage("empty.txt", "");
    // Not zero at the start, so the 0 expected below must have been written by the read.
    unsigned long size = 9;
    unsigned char* data = m_utils.getFileData("empty.txt", "rb", &size);
    EXPECT_NE(data, nullptr);  // an empty file is data of size 0
    EXPECT_EQ(size, 0u);
    m_utils.delFileData(data);

    // On Linux a folder can be opened for reading and fails only at the first read, so the kind of
    // file has to be checked and not just whether the open worked.
    std::filesystem::create_directories(m_roots.packageDir() + "/folder");
    EXPECT_EQ(readThrough("folder"), "<null>");
    EXPECT_TRUE(log.contains("is not a regular file"));

    // Kernel files report a size that their reads do not deliver.
    const char* shortFile = "/sys/devices/system/cpu/online";
    struct stat info;
    // Holds on Linux, where such a file claims a whole page of 4096 bytes but delivers a few
    // characters. Elsewhere the check is skipped, since the case cannot be set up.
    if (stat(shortFile, &info) == 0 && info.st_size == 4096) {
        EXPECT_EQ(readThrough(shortFile), "<null>");
        EXPECT_TRUE(log.contains("read short"));
    }
    // The opposite case: the size is 0 but there is text to read. Believing the size would pass
    // this off as an empty file, which is a valid result, so the reader has to notice that more
    // bytes follow.
    if (stat("/proc/self/status", &info) == 0 && info.st_size == 0) {
        EXPECT_EQ(readThrough("/proc/self/status"), "<null>");
        EXPECT_TRUE(log.contains("holds more than its size"));
    }
}

// A FIFO where a data file is expected would block the open until a writer
// comes: it is refused at once, from disk and from the package alike.
TEST_F(FileUtilsTest, AFifoIsRefusedAtOnce) {
    const std::string disk = m_roots.base() + "/pipe.png";
    const std::string package = m_roots.packageDir() + "/pipe.xml";
    // Both pipes must really exist, or the refusals below would come from missing files and prove
    // nothing about pipes.
    ASSERT_EQ(mkfifo(disk.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(package.c_str(), 0600), 0);
    xtest::LogCapture log;
    EXPECT_EQ(readThrough(disk.c_str()), "<null>");
    EXPECT_TRUE(log.contains("File(" + disk + ") is not a regular file"));
    EXPECT_EQ(readThrough("pipe.xml"), "<null>");
    EXPECT_TRUE(log.contains("File(" + package + ") is not a regular file"));
    unsigned long size = 0;
    // The worker read has its own entry point, so it is tried separately. Were the pipe opened
    // here, the test would hang instead of failing.
    EXPECT_EQ(m_utils.getFileDataThread("pipe.xml", "rb", &size, 1), nullptr);
    EXPECT_FALSE(m_utils.isFileExist(disk.c_str()));
    EXPECT_FALSE(m_utils.isFileExist("pipe.xml"));
}

TEST_F(FileUtilsTest, AWritingModeIsRefusedAndLeavesTheFileAlone) {
    std::string disk = m_roots.writeDisk("keep.txt", "keep me");
    xtest::LogCapture log;
    // Opening with "w" or "wb" empties a file at once, so the mode has to be refused before the
    // open and not after it.
    for (const char* mode : {"w", "wb", "r+", "a"}) EXPECT_EQ(readThrough(disk.c_str(), mode), "<null>") << mode;
    EXPECT_TRUE(log.contains("is not a read mode"));
    // Run last on purpose: the full text shows that none of the four modes above cut or changed
    // the file. It also shows that plain "r" is accepted beside "rb".
    EXPECT_EQ(readThrough(disk.c_str(), "r"), "keep me");
}

TEST_F(FileUtilsTest, WorkerReadsUseThePackageHandleOfTheirIndexModuloThree) {
    m_roots.writePackage("tex/a.png", "png bytes");
    uint32_t before[FileUtils::kWorkerHandles];
    // The handles may have served earlier tests, so their counts are noted first and only the
    // increase is checked.
    for (unsigned char i = 0; i < FileUtils::kWorkerHandles; ++i) before[i] = m_utils.workerArchive(i).reads();
    uint32_t mainBefore = m_utils.mainArchive().reads();

    // Indices 0 and 3 go to handle 0, 1 and 4 to handle 1, and 2, 5 and 254 to handle 2, which
    // gives the increases of 2, 2 and 3 checked below.
    for (unsigned char index : {0, 1, 2, 3, 4, 5, 254}) {
        unsigned long size = 0;
        unsigned char* data = m_utils.getFileDataThread("tex/a.png", "rb", &size, index);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "png bytes");
        m_utils.delFileData(data);
    }
    EXPECT_EQ(m_utils.workerArchive(0).reads() - before[0], 2u);
    EXPECT_EQ(m_utils.workerArchive(1).reads() - before[1], 2u);
    EXPECT_EQ(m_utils.workerArchive(2).reads() - before[2], 3u);  // 254 % 3 == 2
    // Worker reads must leave the main handle alone. The plain read that follows is the one that
    // moves its count, by exactly one.
    EXPECT_EQ(m_utils.mainArchive().reads(), mainBefore);
    EXPECT_EQ(readThrough("tex/a.png"), "png bytes");
    EXPECT_EQ(m_utils.mainArchive().reads(), mainBefore + 1);
}

TEST_F(FileUtilsTest, ThreadsReadThePackageAtOnce) {
    std::vector<std::string> contents;
    for (int i = 0; i < 8; ++i) {
        // Each file has its own letter and length, for example file 3 is 1111 times 'd'. A read
        // that mixes two files or stops early therefore cannot match.
        contents.push_back(std::string(1000 + i * 37, char('a' + i)));
        m_roots.writePackage("f" + std::to_string(i), contents.back());
    }
    // One counter per thread, so the threads write to separate elements and need no lock.
    std::vector<int> failures(6, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        // The thread number is captured by value because the loop goes on changing t while the
        // thread runs. The rest is shared by reference and stays alive until the joins.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                // Threads start at different files and go round all eight, so different files are
                // read at the same moment. Six threads share three handles: 0 and 3, for instance,
                // both use handle 0.
                int i = (t + round) % 8;
                unsigned long size = 0;
                std::string name = "f" + std::to_string(i);
                unsigned char* data = m_utils.getFileDataThread(name.c_str(), "rb", &size, (unsigned char)t);
                if (!data || std::string(reinterpret_cast<char*>(data), size) != contents[i]) ++failures[t];
                m_utils.delFileData(data);
            }
        });
    }
    // The counters may be read only after every thread has ended.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(6, 0));
}

TEST_F(FileUtilsTest, ExistenceAndFullPaths) {
    std::string disk = m_roots.writeDisk("d.txt", "x");
    m_roots.writePackage("UI/Login.xml", "x");
    EXPECT_TRUE(m_utils.isFileExist(disk.c_str()));
    EXPECT_FALSE(m_utils.isFileExist(m_roots.base().c_str()));  // a folder
    EXPECT_TRUE(m_utils.isFileExist("UI/Login.xml"));
    EXPECT_FALSE(m_utils.isFileExist("UI/Other.xml"));
    EXPECT_FALSE(m_utils.isFileExist(nullptr));
    EXPECT_EQ(m_utils.fullPathForFilename("UI/Login.xml"), m_roots.packageDir() + "/UI/Login.xml");
    // An absolute path comes back unchanged, while a package name gets the package folder in
    // front.
    EXPECT_EQ(m_utils.fullPathForFilename(disk.c_str()), disk);
    // The result for a package name is itself a disk path, so it can be handed back to the utility
    // and finds the same file.
    EXPECT_TRUE(m_utils.isFileExist(m_utils.fullPathForFilename("UI/Login.xml").c_str()));
}

TEST_F(FileUtilsTest, PackLookupIsForwardedToThePackUtility) {
    char packPath[360] = "untouched";
    unsigned long offset = 5;
    unsigned long size = 6;
    // With no packs in place the answer is 0 and the caller's path buffer keeps its old text.
    EXPECT_EQ(m_utils.getFileInfoInXPF("a.ogg", packPath, offset, size), 0);
    EXPECT_STREQ(packPath, "untouched");

    xtest::FakePacks packs;
    packs.add("a.ogg", "0123456789");
    EXPECT_EQ(m_utils.getFileInfoInXPF("a.ogg", packPath, offset, size), 1);
    EXPECT_STREQ(packPath, "fake.xpf");
    EXPECT_EQ(offset, 18u);
    // The ten characters added above, in place of the 6 set at the start.
    EXPECT_EQ(size, 10u);
}

TEST_F(FileUtilsTest, WritablePathIsAFolderUnderExternalStorage) {
    std::string writable = m_utils.getWritablePath();
    // Ends with a slash, so a file name can be appended directly.
    EXPECT_EQ(writable, m_roots.sdcardDir() + "/xclient/");
    // The folder must exist by the time the path is returned, or a file could not be created under
    // it.
    EXPECT_TRUE(std::filesystem::is_directory(writable));
    EXPECT_EQ(m_utils.getSdcardPath(), m_roots.sdcardDir() + "/");  // the desktop Java side's answer
}

TEST(StorageRoots, AreKeptAbsoluteAndWithoutATrailingSlash) {
    xtest::FileTestRoots roots;  // restores the roots afterwards
    plat::setPackageRoot("some/relative/assets/");
    // A relative root is resolved against the current folder when it is set.
    EXPECT_EQ(plat::packageRoot(), (std::filesystem::current_path() / "some/relative/assets").string());
    plat::setExternalStorageRoot("/mnt//sdcard/");
    EXPECT_EQ(plat::externalStorageRoot(), "/mnt/sdcard");
    // The root folder is the exception to the rule: taking its slash away would leave an empty
    // path.
    plat::setExternalStorageRoot("/");
    EXPECT_EQ(plat::externalStorageRoot(), "/");
}

}  // namespace
