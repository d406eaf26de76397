#pragma once
// The answer to one request: its header text and where its body comes from
// (a short text, or a stretch of a file read as it is sent). The faults that
// change what is answered are made here; those that change how the bytes go
// out are the AnswerWriter's.
#include <cstddef>
#include <cstdint>
#include <string>

#include "HttpRequest.h"
#include "HttpServer.h"

namespace xhttpd {

class HttpAnswer {
public:
    // Bytes of the file inverted at its start by Reply::CorruptPack.
    static constexpr uint64_t kCorruptBytes = 16;
    // Size of the padding field of Reply::HugeHeader.
    static constexpr size_t kPadding = 3000;

    // `root` holds the files; `fault` is the script's, or Reply::File.
    HttpAnswer(const std::string& root, const HttpRequest& request, const Fault& fault);
    // The 400 for a header over the bound.
    static HttpAnswer tooLarge();
    ~HttpAnswer();
    HttpAnswer(HttpAnswer&& other) noexcept;
    HttpAnswer(const HttpAnswer&) = delete;
    HttpAnswer& operator=(const HttpAnswer&) = delete;
    HttpAnswer& operator=(HttpAnswer&&) = delete;

    const std::string& head() const { return m_szHead; }
    uint64_t bodyLength() const { return m_nBodyLength; }
    bool chunked() const { return m_bChunked; }
    // Up to `size` body bytes from `at` on into `buf`; 0 when the file fails.
    size_t readBody(uint64_t at, char* buf, size_t size) const;

private:
    HttpAnswer() = default;
    // The file's answer: 200, 206 or 416 (404 when there is no such file).
    void fromFile(const std::string& root, const HttpRequest& request, const Fault& fault);
    // A status with a short text body.
    void withText(int status, const std::string& extraFields, const Fault& fault);
    // The header text: the status line, `fields`, then what the fault and
    // the body's framing add.
    void writeHead(int status, const std::string& fields, const Fault& fault);

    std::string m_szHead;
    std::string m_szText;        // the body when it is no file's
    int m_nFd = -1;              // the file the body is read from
    uint64_t m_nBodyStart = 0;   // where in the file the body begins
    uint64_t m_nBodyLength = 0;
    uint64_t m_nCorrupt = 0;     // file bytes inverted at its start
    bool m_bChunked = false;
};

}  // namespace xhttpd
