#pragma once
// Sends an answer over a connection the way a fault asks: the header whole,
// in small pieces or in one send with the body's start; the body plain or
// chunked, held to the rate limit; cut after a count of bytes, stalled after
// a count of body bytes, or followed by bytes beyond its length.
#include <cstddef>
#include <string>

#include "HttpAnswer.h"
#include "HttpConnection.h"
#include "HttpServer.h"
#include "TokenBucket.h"

namespace xhttpd {

class AnswerWriter {
public:
    // Body bytes read and sent at a time (less when the rate limit says so).
    static constexpr size_t kPiece = 256 * 1024;
    // Reply::SplitHeader: bytes of each piece and the pause after it.
    static constexpr size_t kHeaderPiece = 8;
    static constexpr int kHeaderPauseMs = 2;

    AnswerWriter(HttpConnection& connection, TokenBucket& bucket, const StopSignal& stop);

    // False when the answer did not go out whole (a cut, the client left,
    // the stop came).
    bool write(const HttpAnswer& answer, const Fault& fault);

private:
    bool writeHead(const std::string& head, Reply kind);
    // The body's first `limit` bytes, framed.
    bool writeBody(const HttpAnswer& answer, uint64_t limit);
    // Sends the header held back for a body that had no bytes.
    bool flushHeld();
    // Sends what the cut leaves of `data`, after a header held back for it.
    bool put(const char* data, size_t size);
    bool put(const std::string& text) { return put(text.data(), text.size()); }

    HttpConnection& m_oConnection;
    TokenBucket& m_oBucket;
    const StopSignal& m_oStop;
    std::string m_szHeld;        // the header kept for the body's first send
    uint64_t m_nLeft = UINT64_MAX;  // answer bytes before the cut
    bool m_bChunked = false;
    std::string m_szPiece;
};

}  // namespace xhttpd
