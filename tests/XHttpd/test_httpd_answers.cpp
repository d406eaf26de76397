// The server's plain answers over loopback: whole files, "bytes=N-" ranges,
// refused paths and requests.
#include <gtest/gtest.h>

#include <string>

#include "HttpdFixture.h"

namespace {

using xtest::RawAnswer;

// Sends requests to a live server and checks status, header lines and body bytes against the files
// the fixture wrote. The fixture makes a new folder and server for each test, so the request log
// starts empty and a test may stop its server freely. Requests go through Get, GetFile or Fetch,
// each on its own connection read to its end, and RawAnswer splits what came back.
class HttpdAnswers : public xtest::HttpdFixture {};

TEST_F(HttpdAnswers, RangesOfAFile) {
    struct Case {
        const char* range;  // "" for no Range field
        int status;
        const char* contentRange;  // nullptr: no such field
        size_t from;               // the body is the file from here on (kFileSize: empty)
    };
    // Offsets count from 0, so "4999-" is the last byte alone and "5000-" is already past the end.
    // 9999999999 does not fit in 32 bits and must still count as past the end, not wrap to a small
    // offset.
    const Case aCases[] = {
        {"", 200, nullptr, 0},
        {"0-", 206, "bytes 0-4999/5000", 0},
        {"1000-", 206, "bytes 1000-4999/5000", 1000},
        {"4999-", 206, "bytes 4999-4999/5000", 4999},
        {"5000-", 416, "bytes */5000", kFileSize},
        {"9999999999-", 416, "bytes */5000", kFileSize},
        // Forms other than "N-" are ignored, as HTTP lets a server do.
        {"100-200", 200, nullptr, 0},
        {"-100", 200, nullptr, 0},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(std::string("range ") + c.range);
        const RawAnswer stAnswer(GetFile(c.range));
        EXPECT_EQ(stAnswer.m_nStatus, c.status);
        if (c.contentRange)
            EXPECT_TRUE(stAnswer.Has(std::string("Content-Range: ") + c.contentRange)) << stAnswer.m_szHead;
        else
            EXPECT_FALSE(stAnswer.HasField("Content-Range")) << stAnswer.m_szHead;
        // The length is that of the part sent: 5000 - 1000 = 4000 for "1000-", and 0 for a 416.
        EXPECT_TRUE(stAnswer.Has("Content-Length: " + std::to_string(kFileSize - c.from))) << stAnswer.m_szHead;
        EXPECT_TRUE(stAnswer.Has("Connection: close"));
        // A start of kFileSize is still valid for substr and gives an empty string, which is the
        // body expected with a 416.
        EXPECT_EQ(stAnswer.m_szBody, m_szFile.substr(c.from));
    }
}

// An empty file has no byte 0, so even "0-" cannot be met and gets a 416 naming the size 0.
TEST_F(HttpdAnswers, AnEmptyFileIsWholeWithoutARangeAndPastItsEndWithOne) {
    const RawAnswer stWhole(Get("/empty.bin"));
    EXPECT_EQ(stWhole.m_nStatus, 200);
    EXPECT_TRUE(stWhole.Has("Content-Length: 0"));
    const RawAnswer stRanged(Get("/empty.bin", "Range: bytes=0-\r\n"));
    EXPECT_EQ(stRanged.m_nStatus, 416);
    EXPECT_TRUE(stRanged.Has("Content-Range: bytes */0"));
}

TEST_F(HttpdAnswers, NothingOutsideTheRootAndNoFolderIsServed) {
    struct Case {
        std::string target;
        int status;
    };
    // "/d/.." would lead back to the root itself and is refused all the same. The explicit length
    // 11 keeps the zero byte and "/x" in the target; without it the string would end at
    // "/d/f.bin", which is served.
    const Case aCases[] = {
        {"/../secret.txt", 400},
        {"/d/../../secret.txt", 400},
        {"/d/..", 400},
        {"//etc/passwd", 400},
        {"http://127.0.0.1/d/f.bin", 400},
        {std::string("/d/f.bin\0/x", 11), 400},
        {"/missing.bin", 404},
        {"/d", 404},
        {"/", 404},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.target);
        const RawAnswer stAnswer(Get(c.target));
        EXPECT_EQ(stAnswer.m_nStatus, c.status);
        EXPECT_FALSE(stAnswer.m_szBody.empty());
        EXPECT_TRUE(stAnswer.Has("Content-Length: " + std::to_string(stAnswer.m_szBody.size())));
        // Catches the file's text and also an error page that repeats the requested path.
        EXPECT_EQ(stAnswer.m_szBody.find("secret"), std::string::npos);
    }
    // A query is not part of the path.
    EXPECT_EQ(RawAnswer(Get("/d/f.bin?v=2")).m_szBody, m_szFile);
}

TEST_F(HttpdAnswers, RequestsThatAreNotAPlainGetAreRefused) {
    struct Case {
        std::string request;
        int status;
    };
    const Case aCases[] = {
        {"POST /d/f.bin HTTP/1.1\r\nHost: x\r\n\r\n", 405},
        {"GET /d/f.bin\r\nHost: x\r\n\r\n", 400},
        {"GET /d/f.bin HTTP/2.0\r\n\r\n", 400},
        {"GET  /d/f.bin HTTP/1.1\r\n\r\n", 400},
        {"GET /d/f.bin HTTP/1.1\r\nX-Long: " + std::string(9000, 'a') + "\r\n\r\n", 400},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.request.substr(0, 40));
        EXPECT_EQ(RawAnswer(xtest::Fetch(Port(), c.request)).m_nStatus, c.status);
    }
    // The header over the bound is logged as far as it was read.
    const auto aszRequests = m_pServer->requests();
    // Refused requests are logged too, one entry for each row. Fetch has read every answer to its
    // end by now.
    ASSERT_EQ(aszRequests.size(), std::size(aCases));
    EXPECT_EQ(aszRequests.back().size(), 8192u);
}

TEST_F(HttpdAnswers, StartsAgainAfterStopAndRefusesATakenPort) {
    // A second server on the same folder; only the port, still held by the first, stands in its
    // way.
    xhttpd::HttpServer oOther(m_szTop + "/root");
    EXPECT_FALSE(oOther.start(Port()));
    m_pServer->stop();
    ASSERT_TRUE(m_pServer->start());
    // GetFile asks for the port anew, which matters because the restart may have picked another
    // one.
    EXPECT_EQ(RawAnswer(GetFile()).m_szBody, m_szFile);
}

}  // namespace
