/*
 * Sends one answer's header and body through put, which counts the bytes and stops at a cut. write
 * sets the limits for the fault, then runs header, body and tail in that order; a false from any
 * step ends the answer. The body is fetched in pieces as large as the token bucket allows, and
 * framed as chunks when the answer is chunked.
 */
#include "AnswerWriter.h"

#include <algorithm>
#include <cstdio>

namespace xhttpd {

AnswerWriter::AnswerWriter(HttpConnection& connection, TokenBucket& bucket, const StopSignal& stop)
    : m_oConnection(connection), m_oBucket(bucket), m_oStop(stop) {}

bool AnswerWriter::write(const HttpAnswer& answer, const Fault& fault) {
    // The count covers the header and the chunk framing too, since put applies it to all it sends.
    if (fault.kind == Reply::CutAfter) m_nLeft = fault.bytes;
    m_bChunked = answer.chunked();
    const uint64_t nBody = fault.kind == Reply::Stall ? std::min<uint64_t>(fault.bytes, answer.bodyLength())
                                                      : answer.bodyLength();
    if (!writeHead(answer.head(), fault.kind) || !writeBody(answer, nBody)) return false;
    if (fault.kind == Reply::Stall) {
        m_oConnection.stall();
        return false;
    }
    if (m_bChunked && !put("0\r\n\r\n")) return false;
    if (fault.kind == Reply::ExtraBytes) return put(std::string(fault.bytes, 'x'));
    return flushHeld();
}

bool AnswerWriter::writeHead(const std::string& head, Reply kind) {
    if (kind == Reply::OneSegment) {
        m_szHeld = head;
        return true;
    }
    if (kind != Reply::SplitHeader) return put(head);
    for (size_t nAt = 0; nAt < head.size(); nAt += kHeaderPiece) {
        if (!put(head.data() + nAt, std::min(kHeaderPiece, head.size() - nAt))) return false;
        if (!m_oConnection.pause(kHeaderPauseMs)) return false;
    }
    return true;
}

bool AnswerWriter::writeBody(const HttpAnswer& answer, uint64_t limit) {
    m_szPiece.resize(kPiece + 32);
    for (uint64_t nAt = 0; nAt < limit;) {
        const size_t nWant = m_oBucket.take(size_t(std::min<uint64_t>(kPiece, limit - nAt)), m_oStop);
        if (nWant == 0) return false;
        // Room before the bytes for a chunk's size line.
        char* pBytes = &m_szPiece[16];
        const size_t nRead = answer.readBody(nAt, pBytes, nWant);
        if (nRead == 0) return false;
        nAt += nRead;
        if (!m_bChunked) {
            if (!put(pBytes, nRead)) return false;
            continue;
        }
        char szSize[16];
        const int nLine = std::snprintf(szSize, sizeof(szSize), "%zx\r\n", nRead);
        std::copy(szSize, szSize + nLine, pBytes - nLine);
        pBytes[nRead] = '\r';
        pBytes[nRead + 1] = '\n';
        if (!put(pBytes - nLine, size_t(nLine) + nRead + 2)) return false;
    }
    return true;
}

bool AnswerWriter::flushHeld() {
    // The held header is taken out first; otherwise put would join it to itself and send it twice.
    std::string szHeld;
    szHeld.swap(m_szHeld);
    return put(szHeld);
}

bool AnswerWriter::put(const char* data, size_t size) {
    if (!m_szHeld.empty()) {
        std::string szJoined;
        szJoined.swap(m_szHeld);
        szJoined.append(data, size);
        return put(szJoined);
    }
    // With 100 bytes left and 150 given, 100 are sent and the result is false; an exact fit is not
    // yet a cut.
    const bool bCut = m_nLeft < size;
    size = size_t(std::min<uint64_t>(size, m_nLeft));
    m_nLeft -= size;
    return m_oConnection.send(data, size) && !bCut;
}

}  // namespace xhttpd
