// Each kind of reply through a scripted loopback peer: what the save path,
// the partial file and the log hold afterwards, and the range asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HttpStage.h"
#include "ScriptedHttpServer.h"
#include "XHttp/XFile.h"
#include "support/LogCapture.h"

namespace {

using xtest::Head;
using xtest::HttpStage;
using xtest::Pattern;
using Server = xtest::ScriptedHttpServer;

// Feeds the downloader one raw reply per case and compares the return value, both files, the log
// and the request with a table row. Run does the work for all three tables: it puts an older file
// and a partial file in place, serves the reply once and downloads with resume set. The tables are
// split by outcome: replies that complete the file, refusals that keep the older file and the
// bytes held or received, and 2xx replies that leave the partial file empty. Read gives the text
// of kNone for a missing file, which keeps "missing" apart from "empty".
const std::string kNone = "<none>";
// Differs from the bodies served here, so finding it at the save path afterwards shows that the
// file was not replaced.
const std::string kOld = "the older file";

// An empty szHeld still means an existing partial file of 0 bytes, because Run writes it in each
// case. In szPartial, "" expects an empty file and kNone expects no file.
struct ReplyCase {
    const char* szName;
    std::string szHeld;   // the partial file before the download
    std::string szReply;  // every byte the peer sends before it closes
    int nOk;
    std::string szFile;     // the save path afterwards
    std::string szPartial;  // the partial file afterwards
    std::string szLog;      // a line logged; empty: none at all
};

std::string Length(size_t n) { return "Content-Length: " + std::to_string(n) + "\r\n"; }

// A header of exactly nSize bytes: the status line, the length, a padding field.
std::string HeadOfSize(size_t nSize, size_t nLength) {
    // Measures the header with an empty padding value, then fills the difference with 'x'. For
    // 2048 bytes and length 42 the fixed part is 48 bytes, so 2000 are added. nSize must not be
    // below the fixed size, or the unsigned subtraction wraps.
    const std::string szFixed = Head("200 OK", Length(nLength) + "X-Pad: \r\n");
    return Head("200 OK", Length(nLength) + "X-Pad: " + std::string(nSize - szFixed.size(), 'x') + "\r\n");
}

class HttpReplies : public HttpStage {
protected:
    // A failed ASSERT here returns from Run only, so the calling loop goes on with the next row;
    // the trace names the row that failed.
    void Run(const ReplyCase& c) {
        SCOPED_TRACE(c.szName);
        const std::string szSave = Path("f.xpf");
        Write(szSave, kOld);
        Write(szSave + ".xd", c.szHeld);
        Server stServer({Server::Reply(c.szReply)});
        xtest::LogCapture stLog;
        XHttp::XFile stFile;
        ASSERT_EQ(stFile.Download(stServer.Url("dir/f.xpf").c_str(), szSave.c_str(), true), 1);
        // Download has already taken the partial file's size, before any connection is made; the
        // range asked for below starts at the same number.
        EXPECT_EQ(stFile.m_dwDone, c.szHeld.size());
        EXPECT_EQ(stFile.DownloadInThread(), c.nOk);
        EXPECT_EQ(Read(szSave), c.szFile);
        EXPECT_EQ(Read(szSave + ".xd"), c.szPartial);
        // A row without a log text demands complete silence, so a stray warning on a reply that is
        // taken fails the case.
        if (c.szLog.empty())
            EXPECT_EQ(stLog.lines(), std::vector<std::string>{});
        else
            EXPECT_TRUE(stLog.contains(c.szLog)) << "no line " << c.szLog;
        // One script, one request: the downloader must settle each reply without asking again.
        // Being an ASSERT, it also guards the index below.
        ASSERT_EQ(stServer.Requests().size(), 1u);
        EXPECT_NE(stServer.Requests()[0].find("\r\nRange: bytes=" + std::to_string(c.szHeld.size()) + "-\r\n"),
                  std::string::npos);
        if (!c.nOk) return;
        // The total counts held and received bytes together: 1000 held and 42 sent give 1042.
        // Failed cases return before this check.
        EXPECT_EQ(stFile.m_dwTotal, c.szFile.size());
        EXPECT_EQ(stFile.m_byPercent, 100);
    }
};

TEST_F(HttpReplies, TakenReplies) {
    const std::string szBody = Pattern(42);
    // Pattern(42, 1000) goes on where Pattern(1000) ends, at 'a' + 1000 % 23 = 'l', so the joined
    // file equals Pattern(1042) only if no byte is lost or repeated. A 200 ignores the range, so
    // "stale bytes" must vanish and not precede the body. A 416 succeeds when its total equals the
    // 1000 bytes held, and its own body "range" must not reach the file. The 2,048-byte header is
    // the largest accepted; the next table has one byte more.
    const ReplyCase aCases[] = {
        {"length without a space", "", Head("200 OK", "Content-Length:42\r\n") + szBody, 1, szBody, kNone, ""},
        {"length with a space", "", Head("200 OK", "Content-Length: 42\r\n") + szBody, 1, szBody, kNone, ""},
        {"field names in any case", "", Head("200 OK", "content-length:\t42 \r\nCONTENT-ENCODING: Identity\r\n") + szBody,
         1, szBody, kNone, ""},
        {"resumed at 1000", Pattern(1000),
         Head("206 Partial Content", Length(42) + "Content-Range: bytes 1000-1041/1042\r\n") + Pattern(42, 1000), 1,
         Pattern(1042), kNone, ""},
        {"resumed, total unknown", Pattern(1000),
         Head("206 Partial Content", Length(42) + "Content-Range: bytes 1000-1041/*\r\n") + Pattern(42, 1000), 1,
         Pattern(1042), kNone, ""},
        {"a 200 restarts the file", "stale bytes", Head("200 OK", Length(42)) + szBody, 1, szBody, kNone, ""},
        {"416: the partial file is whole", Pattern(1000),
         Head("416 Range Not Satisfiable", "Content-Range: bytes */1000\r\n" + Length(5)) + "range", 1, Pattern(1000),
         kNone, ""},
        {"bytes past the body are not the file's", "", Head("200 OK", Length(42)) + szBody + "EXTRA BYTES", 1, szBody,
         kNone, ""},
        {"a header of exactly 2,048 bytes", "", HeadOfSize(XHttp::XFile::BUF_SIZE, 42) + szBody, 1, szBody, kNone, ""},
    };
    for (const ReplyCase& c : aCases) Run(c);
}

TEST_F(HttpReplies, RefusedRepliesKeepTheOlderFile) {
    const std::string szBody = Pattern(42);
    const std::string szHeld = "partial";
    // A 416 passes only if its total matches the held size, so 2000 against 1000 is refused; 0
    // against 0 matches but is refused as well, since an empty file is no success. The body cut at
    // 20 of 42 bytes starts from an empty partial file and leaves those 20 for a later resumption.
    // For the 2,049-byte header only the start of the log line is compared.
    const ReplyCase aCases[] = {
        {"not found", szHeld, Head("404 Not Found", Length(9)) + "not found", 0, kOld, szHeld,
         "[XHttpFile]answer 'HTTP/1.1 404 Not Found' refused!"},
        {"bad request", szHeld, Head("400 Bad Request", Length(3)) + "bad", 0, kOld, szHeld,
         "[XHttpFile]answer 'HTTP/1.1 400 Bad Request' refused!"},
        {"a redirect", szHeld, Head("302 Found", "Location: http://elsewhere/\r\n" + Length(5)) + "moved", 0, kOld,
         szHeld, "[XHttpFile]answer 'HTTP/1.1 302 Found' refused!"},
        {"a server error", szHeld, Head("500 Internal Server Error", Length(4)) + "oops", 0, kOld, szHeld,
         "[XHttpFile]answer 'HTTP/1.1 500 Internal Server Error' refused!"},
        {"416 of another size", Pattern(1000), Head("416 Range Not Satisfiable", "Content-Range: bytes */2000\r\n"), 0,
         kOld, Pattern(1000), "[XHttpFile]416 Content-Range 'bytes */2000' refused!"},
        {"416 of an empty file", "", Head("416 Range Not Satisfiable", "Content-Range: bytes */0\r\n"), 0, kOld, "",
         "[XHttpFile]416 Content-Range 'bytes */0' refused!"},
        {"a status line not read", szHeld, "HTTQ/1.1 200 OK\r\n" + Length(42) + "\r\n" + szBody, 0, kOld, szHeld,
         "[XHttpFile]status line 'HTTQ/1.1 200 OK' refused!"},
        {"a header line not read", szHeld, Head("404 Not Found", "no colon here\r\n"), 0, kOld, szHeld,
         "[XHttpFile]header line 'no colon here' refused!"},
        {"closed inside the header", szHeld, "HTTP/1.1 200 OK\r\nContent-Le", 0, kOld, szHeld,
         "[XHttpSocket]Recv closed by the server inside the header!"},
        {"a header over 2,048 bytes", szHeld, HeadOfSize(XHttp::XFile::BUF_SIZE + 1, 42) + szBody, 0, kOld, szHeld,
         "[XHttpFile]reply header of "},
        {"closed inside the body", "", Head("200 OK", Length(42)) + szBody.substr(0, 20), 0, kOld, szBody.substr(0, 20),
         "[XHttpSocket]Recv closed by the server at 20 of 42 bytes!"},
    };
    for (const ReplyCase& c : aCases) Run(c);
}

TEST_F(HttpReplies, A2xxThatCannotContinueEmptiesThePartialFile) {
    const std::string szBody = Pattern(42);
    const std::string szHeld = Pattern(1000);
    // The range that fits szHeld: it starts at 1000 and its 42 bytes end at 1041, the last of
    // 1042. The gzip row uses it so that the encoding is the only thing left to refuse.
    const std::string szRange = "Content-Range: bytes 1000-1041/1042\r\n";
    // "Short of the end" starts correctly at 1000 but stops at 1041 where a total of 5000 needs
    // 4999. "Over 32 bits" announces 4294967295, which fits by itself; with the 1000 bytes held
    // the file would be 4294968295, which does not. "42abc" must not be read as 42, and a second,
    // different length is refused rather than chosen between. After each of these the partial file
    // exists but is empty, so a later download would ask from 0.
    const ReplyCase aCases[] = {
        {"206 at another start", szHeld, Head("206 Partial Content", Length(42) + "Content-Range: bytes 0-41/42\r\n") + szBody,
         0, kOld, "", "[XHttpFile]Content-Range 'bytes 0-41/42' refused!"},
        {"206 short of the end", szHeld,
         Head("206 Partial Content", Length(42) + "Content-Range: bytes 1000-1041/5000\r\n") + szBody, 0, kOld, "",
         "[XHttpFile]Content-Range 'bytes 1000-1041/5000' refused!"},
        {"206 without a range", szHeld, Head("206 Partial Content", Length(42)) + szBody, 0, kOld, "",
         "[XHttpFile]Content-Range '' refused!"},
        {"gzip", szHeld, Head("206 Partial Content", Length(42) + szRange + "Content-Encoding: gzip\r\n") + szBody, 0,
         kOld, "", "[XHttpFile]Content-Encoding 'gzip' refused!"},
        {"chunked", szHeld, Head("200 OK", "Transfer-Encoding: chunked\r\n") + "2a\r\n" + szBody + "\r\n0\r\n\r\n", 0,
         kOld, "", "[XHttpFile]Transfer-Encoding 'chunked' refused!"},
        {"no length", szHeld, Head("200 OK", "Connection: close\r\n") + szBody, 0, kOld, "",
         "[XHttpFile]reply without Content-Length 'HTTP/1.1 200 OK' refused!"},
        {"a length not read", szHeld, Head("200 OK", "Content-Length: 42abc\r\n") + szBody, 0, kOld, "",
         "[XHttpFile]Content-Length '42abc' refused!"},
        {"two lengths", szHeld, Head("200 OK", Length(42) + Length(41)) + szBody, 0, kOld, "",
         "[XHttpFile]header line 'Content-Length: 41' refused!"},
        {"an empty file", szHeld, Head("200 OK", Length(0)), 0, kOld, "", "[XHttpFile]get file length failed!"},
        {"over 32 bits", szHeld,
         Head("206 Partial Content", Length(4294967295u) + "Content-Range: bytes 1000-4294968294/4294968295\r\n") + szBody,
         0, kOld, "", "[XHttpFile]size over 32 bits, Content-Length '4294967295' refused!"},
        {"a 204", szHeld, Head("204 No Content", ""), 0, kOld, "", "[XHttpFile]answer 'HTTP/1.1 204 No Content' refused!"},
    };
    for (const ReplyCase& c : aCases) Run(c);
}

}  // namespace
