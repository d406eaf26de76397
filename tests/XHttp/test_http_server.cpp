// The downloader against the project's HTTP test server: a folder served
// with byte ranges, and each of its scripted faults, end to end.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HttpStage.h"
#include "XHttp/XDownloadLog.h"
#include "XHttp/XFile.h"
#include "support/LogCapture.h"
#include "xhttpd/HttpServer.h"

namespace {

using xhttpd::Fault;
using xhttpd::Reply;
using xtest::Pattern;

// Downloads a real file from the project's HTTP server, which is told per path which fault to
// play. The fixture writes a 100,000-byte pattern under "www", starts the server on that folder
// and saves into "out"; each Fetch resumes from whatever the partial file holds. One test makes a
// single download per fault and compares the files, the log and the run's report. The other lets a
// download break off and then resumes it with the same XFile.
const std::string kNone = "<none>";
const std::string kOld = "the older file";
constexpr size_t kSize = 100000;

class HttpServed : public xtest::HttpStage {
protected:
    void SetUp() override {
        // Must come first: it creates the temporary folder that Path builds on.
        HttpStage::SetUp();
        std::filesystem::create_directories(Path("www/dir"));
        Write(Path("www/dir/f.xpf"), Pattern(kSize));
        m_pServer.reset(new xhttpd::HttpServer(Path("www")));
        ASSERT_TRUE(m_pServer->start());
    }
    void TearDown() override {
        // The server goes before the base class deletes the folder it serves from.
        m_pServer.reset();
        HttpStage::TearDown();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_pServer->port()) + "/dir/f.xpf"; }
    std::string Save() const { return Path("out/f.xpf"); }
    // A download of the served file, resumed from what the partial file holds.
    int Fetch(XHttp::XFile& stFile) {
        if (!stFile.Download(Url().c_str(), Save().c_str(), true)) return -1;
        return stFile.DownloadInThread();
    }

    std::unique_ptr<xhttpd::HttpServer> m_pServer;
};

TEST_F(HttpServed, EachAnswerEndsInTheWholeFileOrTheOlderOne) {
    const std::string szWhole = Pattern(kSize);
    const std::string szHeld = szWhole.substr(0, 40000);
    struct Case {
        const char* szName;
        Fault stFault;
        std::string szHeld;
        int nOk;
        std::string szPartial;  // afterwards; the save path holds the whole file on success, else the older one
    };
    // Held bytes are the first 40,000 of the 100,000 or the whole file. Error statuses, the
    // redirect and the huge header leave them as they were; gzip and chunked empty the partial
    // file.
    const Case aCases[] = {
        {"fresh", {}, "", 1, kNone},
        {"resumed", {}, szHeld, 1, kNone},
        {"already whole", {}, szWhole, 1, kNone},
        {"range ignored", {Reply::IgnoreRange}, szHeld, 1, kNone},
        {"length without a space", {Reply::NoSpaceLength}, szHeld, 1, kNone},
        {"header in pieces", {Reply::SplitHeader}, szHeld, 1, kNone},
        {"one segment", {Reply::OneSegment}, "", 1, kNone},
        {"extra bytes", {Reply::ExtraBytes, 500}, szHeld, 1, kNone},
        {"not found", {Reply::NotFound}, szHeld, 0, szHeld},
        {"bad request", {Reply::BadRequest}, szHeld, 0, szHeld},
        {"server error", {Reply::ServerError}, szHeld, 0, szHeld},
        {"redirect", {Reply::Redirect}, szHeld, 0, szHeld},
        {"huge header", {Reply::HugeHeader}, szHeld, 0, szHeld},
        {"gzip", {Reply::Gzip}, szHeld, 0, ""},
        {"chunked", {Reply::Chunked}, szHeld, 0, ""},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szName);
        // The cases share one server and one path, so the previous fault is dropped first.
        m_pServer->clearScripts();
        m_pServer->script("/dir/f.xpf", c.stFault);
        std::filesystem::create_directories(Path("out"));
        Write(Save(), kOld);
        Write(Save() + ".xd", c.szHeld);
        xtest::LogCapture stLog;
        // The report is static and outlives each XFile; without this, entries from earlier cases
        // would be counted below.
        XHttp::XDownloadLog::Clear();
        XHttp::XFile stFile;
        EXPECT_EQ(Fetch(stFile), c.nOk);
        EXPECT_EQ(stLog.contains("[XHttpFile]get file length failed!"), !c.nOk);
        // The run's report lists each file that came whole, with its size.
        const std::vector<XHttp::XDownloadLog::XEntry> aDone = XHttp::XDownloadLog::Copy();
        // nOk serves as the expected number of entries, 1 or 0, and the ASSERT guards aDone[0].
        ASSERT_EQ(aDone.size(), size_t(c.nOk));
        if (c.nOk) {
            EXPECT_EQ(aDone[0].m_szPath, Save());
            // The size of the whole file, not of the part transferred: the resumed case needs only
            // 60,000 bytes but reports 100,000.
            EXPECT_EQ(aDone[0].m_dwBytes, kSize);
        }
        EXPECT_EQ(Read(Save()), c.nOk ? szWhole : kOld);
        EXPECT_EQ(Read(Save() + ".xd"), c.szPartial);
    }
}

TEST_F(HttpServed, ACutOrStalledAnswerIsResumedToTheSameBytes) {
    xtest::TimeoutScope stTimeout(200);
    const Fault aFaults[] = {{Reply::CutAfter, 30000, 1}, {Reply::Stall, 20000, 1}};
    for (const Fault& stFault : aFaults) {
        m_pServer->clearScripts();
        m_pServer->script("/dir/f.xpf", stFault);
        // Removes the folder itself, so each fault starts with nothing held and the downloader has
        // to create "out".
        std::filesystem::remove_all(Path("out"));
        xtest::LogCapture stLog;
        XHttp::XFile stFile;
        EXPECT_EQ(Fetch(stFile), 0);
        EXPECT_TRUE(stLog.contains(stFault.kind == Reply::Stall ? " with error " + std::to_string(ETIMEDOUT) + "!"
                                                                 : "[XHttpSocket]Recv closed by the server at "));
        const std::string szPartial = Read(Save() + ".xd");
        // The size is only bounded, not fixed; whatever arrived must be a true prefix of the file.
        EXPECT_GT(szPartial.size(), 0u);
        EXPECT_LT(szPartial.size(), kSize);
        EXPECT_EQ(szPartial, Pattern(szPartial.size()));
        // The script is still set, so this expects the fault not to strike a second time.
        EXPECT_EQ(Fetch(stFile), 1);
        EXPECT_EQ(Read(Save()), Pattern(kSize));
        const std::vector<std::string> aRequests = m_pServer->requests();
        ASSERT_FALSE(aRequests.empty());
        // The last request is the resumed one, and it must start exactly at the size read from
        // disk before it.
        EXPECT_NE(aRequests.back().find("\r\nRange: bytes=" + std::to_string(szPartial.size()) + "-\r\n"),
                  std::string::npos);
    }
}

}  // namespace
