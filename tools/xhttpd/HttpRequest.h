#pragma once
// One request as the server reads it: the request line, the path and the
// one range form it honours ("Range: bytes=N-"); any other range is ignored,
// as HTTP lets a server do, and the whole file is sent.
#include <cstdint>
#include <string>

namespace xhttpd {

struct HttpRequest {
    enum class Verdict {
        Good,
        Malformed,    // no request line of three parts, or not HTTP/1.x: 400
        BadPath,      // not a plain path inside the root: 400
        NotAllowed,   // not GET: 405
    };

    // Reads a whole header (request line to the empty line).
    static HttpRequest parse(const std::string& header);

    Verdict verdict = Verdict::Malformed;
    std::string method;
    std::string path;     // as requested, without a query: "/dir/file.xpf"
    bool hasRange = false;
    uint64_t rangeStart = 0;
};

}  // namespace xhttpd
