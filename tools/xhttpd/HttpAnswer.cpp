/*
 * Turns a parsed request and a fault into a ready header and a body that is read on demand. The
 * constructor looks at the request's verdict first, then at the faults that replace the answer,
 * and last at the file. These paths end in writeHead, which needs the body length and the chunked
 * flag set before it runs. The body comes from the file while m_nFd is open and from m_szText
 * otherwise; the object owns that descriptor and closes it when destroyed.
 */
#include "HttpAnswer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace xhttpd {

namespace {

const char* reasonOf(int status) {
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 416: return "Range Not Satisfiable";
    default: return "Internal Server Error";
    }
}

// 0 means the fault has no status of its own, and the constructor then goes on to the file.
int statusOf(Reply kind) {
    switch (kind) {
    case Reply::NotFound: return 404;
    case Reply::BadRequest: return 400;
    case Reply::ServerError: return 500;
    default: return 0;
    }
}

// The open regular file at `path`, -1 for anything else; O_NONBLOCK keeps a
// FIFO from holding the connection before it is refused.
int openRegular(const std::string& path, uint64_t& size) {
    const int nFd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat stInfo {};
    if (nFd >= 0 && fstat(nFd, &stInfo) == 0 && S_ISREG(stInfo.st_mode)) {
        size = uint64_t(stInfo.st_size);
        return nFd;
    }
    // Reached with an open descriptor when fstat failed or the path is no regular file; it would
    // leak without this.
    if (nFd >= 0) close(nFd);
    return -1;
}

}  // namespace

HttpAnswer::HttpAnswer(const std::string& root, const HttpRequest& request, const Fault& fault) {
    // writeHead reads this flag on the paths below, so it is set first.
    m_bChunked = fault.kind == Reply::Chunked;
    if (request.verdict == HttpRequest::Verdict::NotAllowed)
        withText(405, "Allow: GET\r\n", fault);
    else if (request.verdict != HttpRequest::Verdict::Good)
        withText(400, "", fault);
    else if (fault.kind == Reply::Redirect)
        withText(302, "Location: /moved" + request.path + "\r\n", fault);
    else if (const int nStatus = statusOf(fault.kind))
        withText(nStatus, "", fault);
    else
        fromFile(root, request, fault);
}

HttpAnswer HttpAnswer::tooLarge() {
    HttpAnswer answer;
    answer.withText(400, "", Fault{});
    return answer;
}

HttpAnswer::~HttpAnswer() {
    if (m_nFd >= 0) close(m_nFd);
}

HttpAnswer::HttpAnswer(HttpAnswer&& other) noexcept
    : m_szHead(std::move(other.m_szHead)),
      m_szText(std::move(other.m_szText)),
      m_nFd(other.m_nFd),
      m_nBodyStart(other.m_nBodyStart),
      m_nBodyLength(other.m_nBodyLength),
      m_nCorrupt(other.m_nCorrupt),
      m_bChunked(other.m_bChunked) {
    // Otherwise the destructor of other would close the descriptor that this object now owns.
    other.m_nFd = -1;
}

size_t HttpAnswer::readBody(uint64_t at, char* buf, size_t size) const {
    // Clamps to what is left of the body: of 1000 bytes, a read of 256 at 900 gives 100, and one
    // at or past the end gives 0.
    size = size_t(std::min<uint64_t>(size, m_nBodyLength - std::min(at, m_nBodyLength)));
    if (m_nFd < 0) {
        std::memcpy(buf, m_szText.data() + at, size);
        return size;
    }
    size_t nDone = 0;
    while (nDone < size) {
        // pread takes its own offset and leaves the file position alone, so reads may come in any
        // order. If the file has shrunk, the early end makes the whole read count as failed, even
        // after some bytes arrived.
        const ssize_t nRead = pread(m_nFd, buf + nDone, size - nDone, off_t(m_nBodyStart + at + nDone));
        if (nRead < 0 && errno == EINTR) continue;
        if (nRead <= 0) return 0;
        nDone += size_t(nRead);
    }
    // Inverts the bytes below m_nCorrupt, counted from the start of the file and not of the body:
    // with 16 there and a range from 10, the first 6 body bytes change.
    for (uint64_t nAt = m_nBodyStart + at; nAt < m_nCorrupt && nAt < m_nBodyStart + at + size; ++nAt)
        buf[nAt - m_nBodyStart - at] = char(~buf[nAt - m_nBodyStart - at]);
    return size;
}

void HttpAnswer::fromFile(const std::string& root, const HttpRequest& request, const Fault& fault) {
    uint64_t nSize = 0;
    m_nFd = openRegular(root + request.path, nSize);
    if (m_nFd < 0) {
        // m_nFd is -1 here, so readBody serves the text.
        withText(404, "", fault);
        return;
    }
    m_nCorrupt = fault.kind == Reply::CorruptPack ? kCorruptBytes : 0;
    std::string szFields = "Content-Type: application/octet-stream\r\nAccept-Ranges: bytes\r\n";
    const std::string szSize = std::to_string(nSize);
    if (!request.hasRange || fault.kind == Reply::IgnoreRange) {
        m_nBodyLength = nSize;
        writeHead(200, szFields, fault);
    } else if (request.rangeStart >= nSize) {
        // An empty file lands here for any honoured range, as even start 0 is not below its size.
        writeHead(416, szFields + "Content-Range: bytes */" + szSize + "\r\n", fault);
    } else {
        // Only the start of the range is used; the body runs to the end of the file. From 200 in a
        // file of 1000 bytes, that is 800 bytes and the field 200-999/1000.
        m_nBodyStart = request.rangeStart;
        m_nBodyLength = nSize - request.rangeStart;
        writeHead(206, szFields + "Content-Range: bytes " + std::to_string(m_nBodyStart) + "-" +
                           std::to_string(nSize - 1) + "/" + szSize + "\r\n",
                  fault);
    }
}

void HttpAnswer::withText(int status, const std::string& extraFields, const Fault& fault) {
    m_szText = "<html><body><h1>" + std::to_string(status) + " " + reasonOf(status) + "</h1></body></html>\r\n";
    m_nBodyLength = m_szText.size();
    writeHead(status, extraFields + "Content-Type: text/html\r\n", fault);
}

void HttpAnswer::writeHead(int status, const std::string& fields, const Fault& fault) {
    m_szHead = "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) + "\r\n";
    // Before the length, so that a reader that keeps only the first 2,048
    // bytes of a header never sees it.
    if (fault.kind == Reply::HugeHeader) m_szHead += "X-Padding: " + std::string(kPadding, 'p') + "\r\n";
    m_szHead += "Server: xhttpd\r\n" + fields;
    // Only the field is added; the body bytes stay as they are.
    if (fault.kind == Reply::Gzip) m_szHead += "Content-Encoding: gzip\r\n";
    if (m_bChunked)
        m_szHead += "Transfer-Encoding: chunked\r\n";
    else
        m_szHead += (fault.kind == Reply::NoSpaceLength ? "Content-Length:" : "Content-Length: ") +
                    std::to_string(m_nBodyLength) + "\r\n";
    m_szHead += "Connection: close\r\n\r\n";
}

}  // namespace xhttpd
