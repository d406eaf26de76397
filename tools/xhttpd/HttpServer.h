#pragma once
// A small HTTP/1.1 file server for the update's tests and the sample run: it
// serves one folder on 127.0.0.1 (an ephemeral port unless one is asked for),
// answers "Range: bytes=N-" with 206 and Content-Range (416 "bytes */size"
// past the end), keeps each raw request, can hold its rate down, and plays a
// scripted fault for a path instead of the plain answer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace xhttpd {

// What the server does with a request for a scripted path.
enum class Reply {
    File,            // the plain answer (200, or 206/416 by the range)
    NotFound,        // 404 with a body
    BadRequest,      // 400 with a body
    ServerError,     // 500 with a body
    Redirect,        // 302 with a Location and a body
    IgnoreRange,     // 200 and the whole file whatever the range asks
    Gzip,            // the answer with "Content-Encoding: gzip"
    Chunked,         // the body sent with "Transfer-Encoding: chunked", no length
    NoSpaceLength,   // the length written "Content-Length:42" (no space), body as usual
    SplitHeader,     // the header sent in small pieces, pausing between them
    OneSegment,      // header and body in a single send
    HugeHeader,      // a header over 2,048 bytes before the body
    CutAfter,        // the answer cut (connection closed) after `bytes` bytes of it
    Stall,           // the header, then `bytes` body bytes, then nothing until stop()
    ExtraBytes,      // the answer followed by `bytes` bytes beyond its length
    CorruptPack,     // the file with its first bytes flipped
};

struct Fault {
    Reply kind = Reply::File;
    size_t bytes = 0;   // CutAfter, Stall, ExtraBytes
    int times = -1;     // requests it applies to before the plain answer returns (-1: all)
};

class HttpServer {
public:
    explicit HttpServer(std::string root);
    ~HttpServer();  // stops
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on 127.0.0.1:port (0: any free port) and serves on a thread of
    // its own, one connection at a time, each on a thread of its own. False
    // when the port cannot be had.
    bool start(uint16_t port = 0);
    uint16_t port() const;
    // Closes the listener and every connection, stalled ones too; joins.
    void stop();

    // Body bytes per second over all connections (0: unlimited).
    void setRateLimit(size_t bytesPerSecond);
    // Plays `fault` for requests of `path` (as requested: "/dir/file.xpf").
    void script(const std::string& path, Fault fault);
    void clearScripts();

    // Every request as it came, header bytes and all, in order.
    std::vector<std::string> requests() const;
    // Requests whose path was `path`.
    size_t requestCount(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace xhttpd
