// The scripted faults, the request log, the count-down of a script, the
// stall and the rate limit ended by stop().
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "HttpdFixture.h"

namespace {

using xhttpd::Fault;
using xhttpd::Reply;
using xtest::RawAnswer;
using xtest::RawHttpClient;

// Sets a fault for a path, requests that path and compares what arrives with the fixture's copy of
// the file or with an unfaulted answer. Scripted does the first two steps for "/d/f.bin"; tests
// that need a count, a held connection or a stop in mid-answer call the server themselves. The
// script has to be in place before the request is sent. The last two tests also wait for part of
// the answer before stop(), so that there is a running answer to end.
class HttpdFaults : public xtest::HttpdFixture {
protected:
    std::string Scripted(Fault stFault, const std::string& szRange = "") {
        m_pServer->script("/d/f.bin", stFault);
        return GetFile(szRange);
    }
};

// The chunked body decoded; "!" when its framing is wrong.
std::string Unchunked(const std::string& szBody) {
    // Traced on "3\r\nabc\r\n0\r\n\r\n": the size line ends at 1, the data starts at 3, the next
    // size line at 8; its 0 ends the loop with "abc".
    std::string szOut;
    size_t nAt = 0;
    while (true) {
        const size_t nLineEnd = szBody.find("\r\n", nAt);
        if (nLineEnd == std::string::npos) return "!";
        const size_t nSize = std::stoul(szBody.substr(nAt, nLineEnd - nAt), nullptr, 16);
        nAt = nLineEnd + 2;
        // After the last chunk exactly one empty line may follow; trailer fields or stray bytes
        // count as wrong framing.
        if (nSize == 0) return szBody.substr(nAt) == "\r\n" ? szOut : "!";
        // The line end must sit right behind the announced number of bytes, so a size that
        // disagrees with its data is noticed before the data is taken.
        if (szBody.compare(nAt + nSize, 2, "\r\n") != 0) return "!";
        szOut += szBody.substr(nAt, nSize);
        nAt += nSize + 2;
    }
}

// Faults that change only how the plain answer's bytes go out: the bytes
// received against the plain answer's.
TEST_F(HttpdFaults, WireFaultsAgainstThePlainAnswer) {
    // Fetched before any script is set, so this is the unfaulted answer. Header and body are both
    // compared, which needs a header that is the same each time.
    const std::string szPlain = GetFile("1000-");
    const size_t nHead = RawAnswer(szPlain).m_szHead.size();
    struct Case {
        const char* name;
        Fault fault;
        std::function<std::string(const std::string&)> expected;
    };
    // CutAfter counts from the first byte of the header: 20 stops inside it, nHead + 1000 lets
    // 1000 body bytes through, and 1 << 20 is more than the whole answer, so nothing is lost.
    const Case aCases[] = {
        {"split header", {Reply::SplitHeader}, [](const std::string& s) { return s; }},
        {"one segment", {Reply::OneSegment}, [](const std::string& s) { return s; }},
        {"cut in the header", {Reply::CutAfter, 20}, [](const std::string& s) { return s.substr(0, 20); }},
        {"cut in the body", {Reply::CutAfter, nHead + 1000}, [&](const std::string& s) { return s.substr(0, nHead + 1000); }},
        {"cut past the end", {Reply::CutAfter, 1 << 20}, [](const std::string& s) { return s; }},
        {"extra bytes", {Reply::ExtraBytes, 10}, [](const std::string& s) { return s + std::string(10, 'x'); }},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Scripted(c.fault, "1000-"), c.expected(szPlain));
    }
}

// Faults that change what is answered.
TEST_F(HttpdFaults, AnswerFaults) {
    struct Case {
        const char* name;
        Fault fault;
        int status;
        std::string line;  // a whole line the header holds
        std::function<bool(const RawAnswer&)> bodyIsRight;
    };
    const auto Html = [](const RawAnswer& a) { return a.m_szBody.find("</html>") != std::string::npos; };
    const auto Whole = [this](const RawAnswer& a) { return a.m_szBody == m_szFile; };
    // Every row asks for "1000-", so a fault that keeps the range gives 206 and 4000 bytes, while
    // the ignored range gives 200 and all 5000.
    const Case aCases[] = {
        {"not found", {Reply::NotFound}, 404, "Content-Type: text/html", Html},
        {"bad request", {Reply::BadRequest}, 400, "Content-Type: text/html", Html},
        {"server error", {Reply::ServerError}, 500, "Content-Type: text/html", Html},
        {"redirect", {Reply::Redirect}, 302, "Location: /moved/d/f.bin", Html},
        {"ignore range", {Reply::IgnoreRange}, 200, "Content-Length: 5000", Whole},
        {"gzip", {Reply::Gzip}, 206, "Content-Encoding: gzip", [this](const RawAnswer& a) {
             // Only the header speaks of gzip; the body is the file's bytes as they are.
             return a.m_szBody == m_szFile.substr(1000);
         }},
        {"no space", {Reply::NoSpaceLength}, 206, "Content-Length:4000", [this](const RawAnswer& a) {
             // Has() matches whole lines, so "Content-Length: 4000" with the usual space would not
             // pass for this row.
             return a.m_szBody == m_szFile.substr(1000);
         }},
        {"chunked", {Reply::Chunked}, 206, "Transfer-Encoding: chunked", [this](const RawAnswer& a) {
             // The chunks carry the length themselves, so Content-Length must be absent and the
             // body is compared after decoding.
             return !a.HasField("Content-Length") && Unchunked(a.m_szBody) == m_szFile.substr(1000);
         }},
        {"huge header", {Reply::HugeHeader}, 206, "Content-Length: 4000", [this](const RawAnswer& a) {
             // find() would also exceed 2048 if the field were missing; the check of the row's
             // line rules that out.
             return a.m_szHead.find("Content-Length") > 2048 && a.m_szBody == m_szFile.substr(1000);
         }},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.name);
        const RawAnswer stAnswer(Scripted(c.fault, "1000-"));
        EXPECT_EQ(stAnswer.m_nStatus, c.status);
        // Cut to 300 bytes so that a failure on the huge header stays readable.
        EXPECT_TRUE(stAnswer.Has(c.line)) << stAnswer.m_szHead.substr(0, 300);
        EXPECT_TRUE(c.bodyIsRight(stAnswer));
    }
}

TEST_F(HttpdFaults, CorruptPackInvertsTheFilesFirstBytesWhereverTheRangeStarts) {
    std::string szCorrupt = m_szFile;
    // ~ works on an int, hence the cast back to char.
    for (size_t i = 0; i < 16; ++i) szCorrupt[i] = char(~szCorrupt[i]);
    EXPECT_EQ(RawAnswer(Scripted({Reply::CorruptPack})).m_szBody, szCorrupt);
    // The fault goes by position in the file, not in the body: from 10 on, only bytes 10 to 15 are
    // still inverted, and from 1000 on none are.
    EXPECT_EQ(RawAnswer(Scripted({Reply::CorruptPack}, "10-")).m_szBody, szCorrupt.substr(10));
    EXPECT_EQ(RawAnswer(Scripted({Reply::CorruptPack}, "1000-")).m_szBody, m_szFile.substr(1000));
}

TEST_F(HttpdFaults, AScriptCountsDownPerRequestOfItsPathOnly) {
    // The third value is the number of requests the fault lasts: two get 404, the third is served.
    // The request for the other file in between must not use one up.
    m_pServer->script("/d/f.bin", {Reply::NotFound, 0, 2});
    EXPECT_EQ(RawAnswer(Get("/empty.bin")).m_nStatus, 200);
    EXPECT_EQ(RawAnswer(GetFile()).m_nStatus, 404);
    EXPECT_EQ(RawAnswer(GetFile()).m_nStatus, 404);
    EXPECT_EQ(RawAnswer(GetFile()).m_nStatus, 200);
    // Faulted and normal answers count alike: 2 + 1.
    EXPECT_EQ(m_pServer->requestCount("/d/f.bin"), 3u);
    EXPECT_EQ(m_pServer->requestCount("/empty.bin"), 1u);

    // A count of -1 does not run out; the fault stays until clearScripts().
    m_pServer->script("/d/f.bin", {Reply::NotFound, 0, -1});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RawAnswer(GetFile()).m_nStatus, 404);
    m_pServer->clearScripts();
    EXPECT_EQ(RawAnswer(GetFile()).m_nStatus, 200);
}

TEST_F(HttpdFaults, EveryRequestIsLoggedAsItCameUpToItsEmptyLine) {
    // Mixed case and odd spaces are there to show that the log keeps the bytes as sent, with
    // nothing normalised.
    const std::string szFirst = "GET /d/f.bin HTTP/1.1\r\nhost: 127.0.0.1:8080\r\nRANGE: bytes=4990-\r\nX-Odd:  v \r\n\r\n";
    const std::string szSecond = "GET /missing HTTP/1.0\r\n\r\n";
    // The first one's answer honours a field name in any case.
    EXPECT_EQ(RawAnswer(xtest::Fetch(Port(), szFirst)).m_szBody, m_szFile.substr(4990));
    // What follows the empty line is not part of the request.
    xtest::Fetch(Port(), szSecond + "trailing bytes");
    const std::vector<std::string> aszExpected = {szFirst, szSecond};
    // The order is certain because the first Fetch returns only after its answer has ended.
    EXPECT_EQ(m_pServer->requests(), aszExpected);
    EXPECT_EQ(m_pServer->requestCount("/missing"), 1u);
}

TEST_F(HttpdFaults, AStallHoldsItsConnectionAloneUntilStop) {
    m_pServer->script("/d/f.bin", {Reply::Stall, 100});
    RawHttpClient oStalled(Port());
    oStalled.Send(xtest::GetRequest("/d/f.bin"));
    // Waits for the header and the 100 body bytes, the point where the stall begins. Calling
    // stop() sooner could cut the answer before they were sent.
    oStalled.ReadAtLeast(oStalled.ReadHead() + 100);
    // Others are served meanwhile.
    EXPECT_EQ(RawAnswer(Get("/empty.bin")).m_nStatus, 200);
    m_pServer->stop();
    const RawAnswer stAnswer(oStalled.ReadToEnd());
    // Tells a close by the server from the client's own receive timeout, which would also end the
    // read.
    EXPECT_TRUE(oStalled.Ended());
    EXPECT_EQ(stAnswer.m_szBody, m_szFile.substr(0, 100));
    // The full length stays announced though only 100 bytes come, so a client can tell that the
    // body is short.
    EXPECT_TRUE(stAnswer.Has("Content-Length: 5000"));
}

TEST_F(HttpdFaults, TheRateLimitKeepsTheBytesAndEndsOnStop) {
    // Several waits for tokens, and the file whole.
    m_pServer->setRateLimit(20000);
    // 5000 bytes at 20000 a second are about a quarter of a second's worth, enough to slow the
    // answer without holding up the test.
    EXPECT_EQ(RawAnswer(GetFile()).m_szBody, m_szFile);
    // At one byte a second the file would take over an hour: stop() ends it.
    m_pServer->setRateLimit(1);
    RawHttpClient oSlow(Port());
    oSlow.Send(xtest::GetRequest("/d/f.bin"));
    // With the header in, the answer is surely under way when stop() is called.
    ASSERT_GT(oSlow.ReadHead(), 0u);
    m_pServer->stop();
    const RawAnswer stCut(oSlow.ReadToEnd());
    EXPECT_TRUE(oSlow.Ended());
    // How many bytes got out before the stop depends on timing, so only a short body is required.
    EXPECT_LT(stCut.m_szBody.size(), kFileSize);
}

}  // namespace
