// The downloader's faults through a scripted loopback peer: a stalled or
// cancelled transfer, a closed port, a full or failing disk, a cut transfer
// resumed, the body that came with the header, and the caller's check.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HttpStage.h"
#include "ScriptedHttpServer.h"
#include "XHttp/XFile.h"
#include "platform/FileWriter.h"
#include "support/FullDiskWriter.h"
#include "support/LogCapture.h"
#include "support/LoopbackListener.h"

namespace {

using xtest::Head;
using xtest::HttpStage;
using xtest::Pattern;
using Server = xtest::ScriptedHttpServer;

// Runs the downloader against a scripted loopback peer, in some tests with a replacement file
// writer, and checks what the save path, its ".xd" partial file and the log hold after a fault. A
// test gives the peer one script per connection it expects, in order, then goes through Download
// and DownloadInThread, mostly by way of Fetch. A writer takes over the downloader's disk calls
// while its object lives, so its scope decides which downloads it affects. Several tests fetch a
// second time with resume set, and the next script then sends only the bytes the partial file
// lacks.
std::string Length(size_t n) { return "Content-Length: " + std::to_string(n) + "\r\n"; }

// A safety bound for waits on the other thread, never an expected duration.
constexpr auto kNeverThisLong = std::chrono::seconds(20);

// Keeps every write's bytes and tells a waiter about the first one.
class RecordingWriter final : public plat::StdioFileWriter {
public:
    RecordingWriter() : m_scope(*this) {}
    size_t write(FILE* file, const void* data, size_t size) override {
        // In the cancel test the write comes from the worker thread while the test's thread waits,
        // so the list and the first-write signal are handled under one lock.
        std::lock_guard<std::mutex> stGuard(m_stLock);
        m_aWrites.emplace_back(static_cast<const char*>(data), size);
        // A promise can be set once and throws on a second set_value, hence the test for size 1.
        // The signal comes before the base class writes, so a woken waiter knows that the bytes
        // arrived, not that they are in the file yet.
        if (m_aWrites.size() == 1) m_stFirst.set_value();
        return plat::StdioFileWriter::write(file, data, size);
    }
    // Returns a copy made under the lock, so the caller can go through it without holding the
    // lock.
    std::vector<std::string> Writes() {
        std::lock_guard<std::mutex> stGuard(m_stLock);
        return m_aWrites;
    }
    std::shared_future<void> FirstWrite() { return m_stFirstShared; }

private:
    std::mutex m_stLock;
    std::vector<std::string> m_aWrites;
    std::promise<void> m_stFirst;
    // Must stay below m_stFirst, which has to exist before its future is taken. get_future may be
    // called only once, so the shared future is kept here and copies of it are handed out.
    std::shared_future<void> m_stFirstShared = m_stFirst.get_future().share();
    // Declared last so that it is built after the members write() uses and destroyed before them;
    // no write can then reach a lock or promise that is not alive.
    plat::ScopedFileWriter m_scope;
};

// A disk whose sync or close fails after every write went in.
class FailingEndWriter final : public plat::StdioFileWriter {
public:
    FailingEndWriter(bool bSyncFails, bool bCloseFails) : m_bSyncFails(bSyncFails), m_bCloseFails(bCloseFails), m_scope(*this) {}
    bool sync(FILE* file) override {
        plat::StdioFileWriter::sync(file);
        // Set after the real sync, which may itself change errno; the expected log line carries
        // this EIO.
        errno = EIO;
        return !m_bSyncFails;
    }
    bool close(FILE* file) override {
        // The real close is made even when a failure is reported, so the handle is released and
        // the test can read the full body from the partial file.
        plat::StdioFileWriter::close(file);
        errno = EIO;
        return !m_bCloseFails;
    }

private:
    bool m_bSyncFails;
    bool m_bCloseFails;
    plat::ScopedFileWriter m_scope;
};

class HttpFaults : public HttpStage {
protected:
    // A fresh download of szSave from the peer's "f.xpf".
    int Fetch(Server& stServer, XHttp::XFile& stFile, bool bResume = false) {
        // -1 differs from DownloadInThread's 0 and 1, so a failed Download cannot pass for an
        // expected transfer failure.
        if (!stFile.Download(stServer.Url("f.xpf").c_str(), Save().c_str(), bResume)) return -1;
        return stFile.DownloadInThread();
    }
    std::string Save() const { return Path("f.xpf"); }
};

TEST_F(HttpFaults, AStalledPeerEndsAtTheTimeout) {
    struct Case {
        const char* szName;
        std::string szSent;  // before the stall
        std::string szLog;
        std::string szPartial;
    };
    // The number in the log is the size asked of the socket: 2048 while the header is awaited, and
    // 32 inside the body, which is the 42 announced less the 10 received.
    const Case aCases[] = {
        {"before the header", "", "[XHttpSocket]Recv 2048 with error " + std::to_string(ETIMEDOUT) + "!", ""},
        {"inside the body", Head("200 OK", Length(42)) + Pattern(10),
         "[XHttpSocket]Recv 32 with error " + std::to_string(ETIMEDOUT) + "!", Pattern(10)},
    };
    xtest::TimeoutScope stTimeout(100);
    for (const Case& c : aCases) {
        Server stServer({Server::ReplyAndStall(c.szSent)});
        xtest::LogCapture stLog;
        XHttp::XFile stFile;
        EXPECT_EQ(Fetch(stServer, stFile), 0) << c.szName;
        EXPECT_TRUE(stLog.contains(c.szLog)) << c.szName;
        EXPECT_EQ(Read(Save() + ".xd"), c.szPartial) << c.szName;
        EXPECT_FALSE(Exists(Save())) << c.szName;
    }
}

TEST_F(HttpFaults, CancelEndsAStalledTransferAndTheNextDownloadClearsIt) {
    const std::string szBody = Pattern(42);
    RecordingWriter stWriter;
    std::shared_future<void> stWritten = stWriter.FirstWrite();
    // The cancelled transfer leaves 10 bytes, so the second reply carries bytes 10 to 41, which is
    // 32 bytes and completes the 42.
    Server stServer({Server::ReplyAndStall(Head("200 OK", Length(42)) + szBody.substr(0, 10)),
                     Server::Reply(Head("206 Partial Content", Length(32) + "Content-Range: bytes 10-41/42\r\n") +
                                   szBody.substr(10))});
    xtest::LogCapture stLog;
    XHttp::XFile stFile;
    ASSERT_EQ(stFile.Download(stServer.Url("f.xpf").c_str(), Save().c_str(), false), 1);
    int nResult = -1;
    // The worker writes nResult and the test reads it only after join, so it needs no lock.
    std::thread stWorker([&] { nResult = stFile.DownloadInThread(); });
    // The first bytes are written: the worker reads on, or is about to, from a peer that sends no more.
    ASSERT_EQ(stWritten.wait_for(kNeverThisLong), std::future_status::ready);
    stFile.Cancel();
    stWorker.join();
    EXPECT_EQ(nResult, 0);
    EXPECT_TRUE(stLog.contains("[XHttpFile]download of " + Save() + " cancelled!"));
    EXPECT_FALSE(stLog.contains(" with error ")) << "the time-out ended it, not the cancel";
    EXPECT_EQ(Read(Save() + ".xd"), szBody.substr(0, 10));

    // Uses the same XFile again, so a cancel that stayed in force would make this download fail
    // too.
    EXPECT_EQ(Fetch(stServer, stFile, true), 1);
    EXPECT_EQ(Read(Save()), szBody);
}

TEST_F(HttpFaults, AClosedPortFailsAndKeepsThePartialFile) {
    int nPort = 0;
    {
        // The listener only supplies a port number; the end of this block destroys it before the
        // download, so the connection is refused.
        xtest::LoopbackListener stListener;
        nPort = stListener.Port();
    }
    const std::string szSave = Save();
    Write(szSave + ".xd", "partial");
    xtest::LogCapture stLog;
    XHttp::XFile stFile;
    const std::string szUrl = "http://127.0.0.1:" + std::to_string(nPort) + "/f.xpf";
    ASSERT_EQ(stFile.Download(szUrl.c_str(), szSave.c_str(), true), 1);
    EXPECT_EQ(stFile.DownloadInThread(), 0);
    EXPECT_TRUE(stLog.contains("[XHttpSocket]socket connect with error " + std::to_string(ECONNREFUSED) + "!"));
    EXPECT_TRUE(stLog.contains("[XHttpFile]get file length failed!"));
    EXPECT_EQ(Read(szSave + ".xd"), "partial");
}

TEST_F(HttpFaults, AFullDiskKeepsWhatWentInAndTheResumptionCompletesIt) {
    const std::string szBody = Pattern(5000);
    Server stServer({Server::Reply(Head("200 OK", Length(5000)) + szBody),
                     Server::Reply(Head("206 Partial Content", Length(4000) + "Content-Range: bytes 1000-4999/5000\r\n") +
                                   szBody.substr(1000))});
    Write(Save(), "older");
    XHttp::XFile stFile;
    {
        // Lives only inside this block, so the resumption below writes through the ordinary
        // writer. The disk takes 1000 of the 5000 bytes, and the second reply supplies the other
        // 4000.
        xtest::FullDiskWriter stDisk(1000);
        xtest::LogCapture stLog;
        EXPECT_EQ(Fetch(stServer, stFile), 0);
        EXPECT_TRUE(stLog.contains("[XHttpFile]need write "));
    }
    EXPECT_EQ(Read(Save() + ".xd"), szBody.substr(0, 1000));
    EXPECT_EQ(Read(Save()), "older");
    EXPECT_EQ(Fetch(stServer, stFile, true), 1);
    EXPECT_EQ(Read(Save()), szBody);
    EXPECT_FALSE(Exists(Save() + ".xd"));
}

TEST_F(HttpFaults, AFailingSyncOrCloseKeepsTheOlderFile) {
    const std::string szBody = Pattern(42);
    for (const bool bSyncFails : {true, false}) {
        Write(Save(), "older");
        Server stServer({Server::Reply(Head("200 OK", Length(42)) + szBody)});
        // Exactly one step fails in each pass: the sync when bSyncFails is true, the close when it
        // is false.
        FailingEndWriter stDisk(bSyncFails, !bSyncFails);
        xtest::LogCapture stLog;
        XHttp::XFile stFile;
        EXPECT_EQ(Fetch(stServer, stFile), 0) << bSyncFails;
        EXPECT_TRUE(stLog.contains("[XHttpFile]write of " + Save() + ".xd failed with " + std::to_string(EIO) + "!"))
            << bSyncFails;
        EXPECT_EQ(Read(Save()), "older") << bSyncFails;
        // All 42 bytes are in the partial file, yet the download counts as failed and the older
        // file is not replaced.
        EXPECT_EQ(Read(Save() + ".xd"), szBody) << bSyncFails;
    }
}

TEST_F(HttpFaults, ACutTransferResumedGivesTheSameBytesAndTheRequestsAskFromTheHeldSize) {
    const std::string szBody = Pattern(10000);
    Server stServer({Server::Reply(Head("200 OK", Length(10000)) + szBody.substr(0, 3000)),
                     Server::Reply(Head("206 Partial Content", Length(7000) + "Content-Range: bytes 3000-9999/10000\r\n") +
                                   szBody.substr(3000))});
    XHttp::XFile stFile;
    EXPECT_EQ(Fetch(stServer, stFile), 0);
    // 3000 of 10000 bytes is 30 percent; the cut leaves the progress where it stopped.
    EXPECT_EQ(stFile.m_byPercent, 30);
    EXPECT_EQ(Fetch(stServer, stFile, true), 1);
    // The total is that of the whole file, 3000 held plus 7000 sent, and not the second reply's
    // Content-Length.
    EXPECT_EQ(stFile.m_dwTotal, 10000u);
    EXPECT_EQ(Read(Save()), szBody);
    ASSERT_EQ(stServer.Requests().size(), 2u);
    // Compares the whole request, so a change in the fields, their order or their spelling fails
    // here. A fresh download also sends a range, starting at 0.
    EXPECT_EQ(stServer.Requests()[0],
              "GET /f.xpf HTTP/1.1\r\n"
              "Accept: */*\r\n"
              "Accept-Language: zh-cn\r\n"
              "Accept-Encoding: identity\r\n"
              "User-Agent: VornUpdater/1.0\r\n"
              "Host: 127.0.0.1:" + std::to_string(stServer.Port()) + "\r\n"
              "Range: bytes=0-\r\n"
              "Connection: Keep-Alive\r\n"
              "\r\n");
    EXPECT_NE(stServer.Requests()[1].find("\r\nRange: bytes=3000-\r\n"), std::string::npos);
}

TEST_F(HttpFaults, TheBodyThatCameWithTheHeaderIsWrittenBeforeAnotherRead) {
    RecordingWriter stWriter;
    std::shared_future<void> stWritten = stWriter.FirstWrite();
    // The last five bytes are held back until the first write is seen. A downloader that read
    // again before writing "abcde" would get nothing more, and the script would end without
    // sending them.
    Server stServer({[stWritten](Server::Peer& stPeer) {
        stPeer.Send(Head("200 OK", Length(10)) + "abcde");
        if (stWritten.wait_for(kNeverThisLong) == std::future_status::ready) stPeer.Send("fghij");
    }});
    XHttp::XFile stFile;
    EXPECT_EQ(Fetch(stServer, stFile), 1);
    const std::vector<std::string> aWrites = stWriter.Writes();
    ASSERT_EQ(aWrites.size(), 2u);
    EXPECT_EQ(aWrites[0], "abcde");
    EXPECT_EQ(aWrites[1], "fghij");
}

TEST_F(HttpFaults, TheCallersCheckSeesTheWholeFileBeforeTheRename) {
    // Static because m_pfnCheck is a plain function pointer: the lambdas can capture nothing, but
    // they can still reach a static.
    static std::string s_szSeen;
    struct Case {
        bool (*pfnCheck)(const char*);
        int nOk;
        std::string szFile;
    };
    const std::string szBody = Pattern(42);
    const Case aCases[] = {
        {[](const char* szPath) {
             s_szSeen = Read(szPath);
             return true;
         },
         1, szBody},
        {[](const char* szPath) {
             s_szSeen = Read(szPath);
             return false;
         },
         0, "older"},
    };
    for (const Case& c : aCases) {
        Write(Save(), "older");
        // Cleared so that the second case cannot pass on bytes the first one saw.
        s_szSeen.clear();
        Server stServer({Server::Reply(Head("200 OK", Length(42)) + szBody)});
        xtest::LogCapture stLog;
        XHttp::XFile stFile;
        stFile.m_pfnCheck = c.pfnCheck;
        EXPECT_EQ(Fetch(stServer, stFile), c.nOk);
        EXPECT_EQ(s_szSeen, szBody);
        EXPECT_EQ(Read(Save()), c.szFile);
        // Holds for both cases: an accepted partial file becomes the save file, and a refused one
        // is gone too, so nothing is left to resume from.
        EXPECT_FALSE(Exists(Save() + ".xd"));
        EXPECT_EQ(stLog.contains("[XHttpFile]check of " + Save() + ".xd failed!"), !c.nOk);
    }
}

}  // namespace
