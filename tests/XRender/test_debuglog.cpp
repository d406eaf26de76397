/*
 * Exercises the debug log through its three outputs: a ring of recent text in memory, the file
 * xdebug.log, and the platform log that LogCapture records. A message goes to the ring as UTF-8
 * but to the file and the platform log as GBK, so the expected values differ by output. The ring,
 * its cursor and the overlay mode are static and shared by the tests, so ring tests begin with
 * SetRing. The director's log file gathers lines from the whole run, so tests search it or look at
 * its last line. XLogFile's fallbacks are tested on separate instances, each with its own storage
 * root.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "XBase/XCatch.h"
#include "XBase/XDebugLog.h"
#include "XRender/XDirector.h"
#include "XBase/XLogFile.h"
#include "platform/Storage.h"
#include "support/LogCapture.h"

namespace {

// External storage of this test program: the director's log file lands here.
class LogRootEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so `pattern` holds the real folder name
        // afterwards.
        std::string pattern = ::testing::TempDir() + "xc_xrender_XXXXXX";
        if (!mkdtemp(pattern.data())) FAIL() << "mkdtemp " << pattern;
        s_szRoot = pattern;
        plat::setExternalStorageRoot(s_szRoot);
    }
    void TearDown() override {
        std::error_code error;
        // The error_code overload does not throw, so a failed cleanup cannot disturb the test
        // result.
        std::filesystem::remove_all(s_szRoot, error);
    }
    // Static because the helpers and fixtures below read it without having the environment object.
    static std::string s_szRoot;
};

std::string LogRootEnvironment::s_szRoot;
::testing::Environment* const g_pLogRoot = ::testing::AddGlobalTestEnvironment(new LogRootEnvironment);

// Returns an empty string when the file cannot be opened, so a missing file shows up as a failed
// comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A final line feed adds no empty element, but a leading one does: "\na" gives "" and "a".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string DirectorLogFile() { return ReadFile(LogRootEnvironment::s_szRoot + "/xdebug.log"); }

// The ring as bytes up to its cursor, and the byte at the cursor.
std::string Ring() {
    return std::string(XDirector::m_szDebugInfo, size_t(XDirector::m_szNewInfo - XDirector::m_szDebugInfo));
}

// Puts `text` into the ring as the only thing in it.
void SetRing(const std::string& text) {
    // Zeroing first leaves a terminator at the cursor, provided `text` is shorter than the ring.
    std::memset(XDirector::m_szDebugInfo, 0, sizeof XDirector::m_szDebugInfo);
    std::memcpy(XDirector::m_szDebugInfo, text.data(), text.size());
    XDirector::m_szNewInfo = XDirector::m_szDebugInfo + text.size();
}

// The letters repeat every 26 bytes, so a shift in position shows up in a comparison. Old text
// starts at 'a' and new text at 'A' to keep the two apart.
std::string Pattern(size_t size, char first) {
    std::string text(size, ' ');
    for (size_t i = 0; i < size; ++i) text[i] = char(first + i % 26);
    return text;
}

TEST(DebugLogRing, FullRingKeepsItsNewestBytesThenTheMessage) {
    const std::string old = Pattern(2040, 'a');
    const std::string message = Pattern(20, 'A');
    SetRing(old);
    XDirector::DebugLog("%s", message.c_str());

    // The ring holds 2047 bytes plus a terminator. The line feed and the message take 21, which
    // leaves 2026 for old text, so the oldest 14 of the 2040 bytes go.
    const std::string expected = old.substr(2040 - 2026) + "\n" + message;
    ASSERT_EQ(expected.size(), 2047u);
    EXPECT_EQ(Ring(), expected);
    EXPECT_EQ(XDirector::m_szNewInfo, XDirector::m_szDebugInfo + 2047);
    EXPECT_EQ(XDirector::m_szDebugInfo[2047], '\0');
}

TEST(DebugLogRing, MessagesAppendBehindALineFeed) {
    SetRing("");
    XDirector::DebugLog("first %d", 1);
    XDirector::DebugLog("second");
    EXPECT_EQ(Ring(), "\nfirst 1\nsecond");
    EXPECT_EQ(*XDirector::m_szNewInfo, '\0');
}

TEST(DebugLogRing, MessageOfTheRingsSizeReplacesEverything) {
    SetRing(Pattern(1000, 'a'));
    // With its line feed this is exactly 2047 bytes, the longest message that fits, and no old
    // text survives.
    const std::string message = Pattern(2046, 'A');
    XDirector::DebugLog("%s", message.c_str());
    EXPECT_EQ(Ring(), "\n" + message);
    EXPECT_EQ(XDirector::m_szDebugInfo[2047], '\0');
}

TEST(DebugLogRing, TooLongMessagesAreDroppedFromRingAndFile) {
    // 2,047 ASCII bytes, and 1,000 GBK characters that are 3,000 bytes as UTF-8.
    std::string chinese;
    for (int i = 0; i < 1000; ++i) chinese += "字";
    // The first case is one byte too long once the line feed is added. The second is only 2,000
    // bytes as GBK, so it is dropped only if the limit applies to the converted text.
    const std::string cases[] = {Pattern(2047, 'a'), chinese, Pattern(5000, 'k')};
    for (const std::string& message : cases) {
        SetRing("\nbefore");
        xtest::LogCapture log;
        XDirector::DebugLog("%s", message.c_str());
        EXPECT_EQ(Ring(), "\nbefore");
        // Searching for the first 2000 bytes would also find a copy that had been cut short.
        EXPECT_EQ(DirectorLogFile().find(message.substr(0, 2000)), std::string::npos);
        // The terminal still sees it (cut to what the format buffer holds).
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], message.substr(0, 2047));
    }
}

// The foundation's log and the director's name for it are one log, one ring.
TEST(DebugLogRing, TheDirectorsNamesAreTheFoundationsLog) {
    EXPECT_EQ(static_cast<char*>(XDirector::m_szDebugInfo), static_cast<char*>(XDebugLog::m_szDebugInfo));
    EXPECT_EQ(&XDirector::m_szNewInfo, &XDebugLog::m_szNewInfo);
    EXPECT_EQ(&XDirector::m_byDirty, &XDebugLog::m_byDirty);
    SetRing("");
    XDebugLog::Log("from %s", "the foundation");
    XDirector::DebugLog("from %s", "the director");
    // The expected text uses `__LINE__ - 1`, so the EXPECT_EQ must stay on the line directly after
    // this macro.
    X_LOG_CATCH();
    EXPECT_EQ(Ring(), "\nfrom the foundation\nfrom the director\n" __FILE__ "(" + std::to_string(__LINE__ - 1) +
                          "): Catch c++ exception");
}

TEST(DebugLogRing, GbkGoesToTheRingAsUtf8) {
    SetRing("");
    XDirector::DebugLog("【INI】%s %d", "读取", 7);
    EXPECT_EQ(Ring(), std::string("\n") + reinterpret_cast<const char*>(u8"【INI】读取 7"));
}

TEST(DebugLogFile, KeepsTheUnconvertedGbkBytesOneLineEach) {
    xtest::LogCapture log;
    XDirector::DebugLog("【错误】文件 %s", "a.xpf");
    const std::string gbk = "【错误】文件 a.xpf";
    ASSERT_NE(gbk, reinterpret_cast<const char*>(u8"【错误】文件 a.xpf"));  // GBK, not UTF-8
    const std::vector<std::string> lines = Lines(DirectorLogFile());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), gbk);
    EXPECT_EQ(log.lines(), std::vector<std::string>{gbk});
}

TEST(DebugLogFile, ThreadsLoseAndTearNoMessage) {
    const int kThreads = 8;
    // Being a constant, this can be read inside the thread lambda without a capture.
    const int kMessages = 300;
    xtest::LogCapture sink;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kMessages; ++i)
                XDirector::DebugLog("worker %02d message %04d %s", t, i, "Thread safe logging 线程");
        });
    // All writers must have finished before the file, the capture and the ring are compared.
    for (std::thread& thread : threads) thread.join();

    // Each thread and message number pair makes a unique line, so 8 * 300 = 2400 distinct keys are
    // expected. A lost line lowers the count and a torn one fails to match its expected text.
    std::map<std::string, int> seen;
    for (const std::string& line : Lines(DirectorLogFile()))
        if (line.rfind("worker ", 0) == 0) ++seen[line];
    EXPECT_EQ(seen.size(), size_t(kThreads * kMessages));
    EXPECT_EQ(sink.lines().size(), size_t(kThreads * kMessages));
    char expected[128];
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kMessages; ++i) {
            std::snprintf(expected, sizeof expected, "worker %02d message %04d %s", t, i,
                          "Thread safe logging 线程");
            // operator[] inserts a zero for an absent line, so a lost message is reported by name.
            EXPECT_EQ(seen[expected], 1) << expected;
        }

    // The ring: every line after the first (cut) one is a whole message.
    const std::vector<std::string> ring = Lines(XDirector::CopyDebugInfo());
    // A ring line is 22 + 27 = 49 bytes of UTF-8 plus a line feed, so about 40 of them fit in 2047
    // bytes.
    ASSERT_GT(ring.size(), 10u);
    const std::string tail = reinterpret_cast<const char*>(u8" Thread safe logging 线程");
    for (size_t i = 1; i < ring.size(); ++i) {
        EXPECT_EQ(ring[i].rfind("worker ", 0), 0u) << ring[i];
        EXPECT_EQ(ring[i].size(), std::strlen("worker 00 message 0000") + tail.size()) << ring[i];
    }
}

// A storage root of its own for the file's fallbacks.
class LogFileRoot : public ::testing::Test {
protected:
    // The folder carries the running test's name, which keeps the tests' files apart. The storage
    // root is not switched here; each test does that once its folder is prepared.
    LogFileRoot()
        : m_szBase(LogRootEnvironment::s_szRoot + "/" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        std::filesystem::create_directories(m_szBase);
    }
    // The root is global, so it goes back to the shared folder for the tests that follow.
    ~LogFileRoot() override { plat::setExternalStorageRoot(LogRootEnvironment::s_szRoot); }

    std::string m_szBase;
};

TEST_F(LogFileRoot, OpensOnceTruncatingAndFlushesEveryLine) {
    std::ofstream(m_szBase + "/xdebug.log") << "from an earlier run\n";
    plat::setExternalStorageRoot(m_szBase);
    XLogFile file;
    EXPECT_TRUE(file.WriteLine("one", 3));
    plat::setExternalStorageRoot(LogRootEnvironment::s_szRoot);  // not asked again once open
    // The length argument decides what is written, not the terminator: only "two" reaches the
    // file.
    EXPECT_TRUE(file.WriteLine("two and more", 3));
    // `file` is still open here, so the text is visible only because each line was flushed. The
    // earlier run's line is gone because opening truncated the file.
    EXPECT_EQ(ReadFile(m_szBase + "/xdebug.log"), "one\ntwo\n");
}

TEST_F(LogFileRoot, FallsBackToTheWritableFolder) {
    std::filesystem::create_directories(m_szBase + "/xdebug.log");  // a folder in the way
    plat::setExternalStorageRoot(m_szBase);
    XLogFile file;
    EXPECT_TRUE(file.WriteLine("fallback", 8));
    // The test never creates the xclient folder, so it must exist as a result of the write.
    EXPECT_EQ(ReadFile(m_szBase + "/xclient/xdebug.log"), "fallback\n");
}

// The lines of the platform log that report on the log file.
std::vector<std::string> FileReports(const xtest::LogCapture& log) {
    // The prefix separates reports about the log file from any other captured lines.
    std::vector<std::string> reports;
    for (const std::string& line : log.lines())
        if (line.rfind("xdebug.log: ", 0) == 0) reports.push_back(line);
    return reports;
}

TEST_F(LogFileRoot, NeitherPlaceOpensSwitchesFileLoggingOffAndSaysSoOnce) {
    // A regular file cannot contain entries, so both the direct path and the xclient fallback
    // below it fail to open.
    std::ofstream(m_szBase + "/plain") << "a file, not a folder";
    plat::setExternalStorageRoot(m_szBase + "/plain");
    xtest::LogCapture log;
    XLogFile file;
    EXPECT_FALSE(file.WriteLine("lost", 4));
    EXPECT_TRUE(file.IsDisabled());
    // This root would work, so the second failure shows that the disabled state sticks.
    plat::setExternalStorageRoot(m_szBase);  // not tried again
    EXPECT_FALSE(file.WriteLine("lost", 4));
    EXPECT_FALSE(std::filesystem::exists(m_szBase + "/xdebug.log"));
    const std::vector<std::string> reports = FileReports(log);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(m_szBase + "/plain/xdebug.log"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("file logging is off"), std::string::npos) << reports[0];
}

TEST_F(LogFileRoot, LinesThatDoNotReachTheFileAreReportedOnce) {
    // Opening /dev/full succeeds and only the writes fail. That is why IsDisabled() stays false
    // here, unlike when no file can be opened.
    std::filesystem::create_symlink("/dev/full", m_szBase + "/xdebug.log");  // every write fails: no space
    plat::setExternalStorageRoot(m_szBase);
    xtest::LogCapture log;
    XLogFile file;
    EXPECT_FALSE(file.WriteLine("first", 5));
    EXPECT_FALSE(file.WriteLine("second", 6));
    EXPECT_FALSE(file.IsDisabled());
    const std::vector<std::string> reports = FileReports(log);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("not written"), std::string::npos) << reports[0];
}

TEST(DebugLogOverlay, ModeTwoMarksTheOverlayDirty) {
    XDirector::m_byShowDebug = 2;
    XDirector::m_byDirty = 0;
    XDirector::DebugLog("dirty");
    EXPECT_EQ(XDirector::m_byDirty.load(), 255);
    XDirector::m_byShowDebug = 3;
    // Cleared before each message, so the value read afterwards can only come from that DebugLog
    // call.
    XDirector::m_byDirty = 0;
    XDirector::DebugLog("clean");
    EXPECT_EQ(XDirector::m_byDirty.load(), 0);
    // The mode is static and would otherwise carry over into later tests.
    XDirector::m_byShowDebug = 0;
}

}  // namespace
