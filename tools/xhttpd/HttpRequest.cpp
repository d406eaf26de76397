#include "HttpRequest.h"

#include <strings.h>

namespace xhttpd {

namespace {

// A path the server may join to its root: absolute in the URL sense, but no
// second leading '/', no ".." component and no NUL. It is not percent-decoded,
// so "%2e%2e" names a file of that name and cannot climb out either.
bool isPlainPath(const std::string& path) {
    if (path.empty() || path[0] != '/' || (path.size() > 1 && path[1] == '/')) return false;
    if (path.find('\0') != std::string::npos) return false;
    size_t nStart = 1;
    while (nStart <= path.size()) {
        size_t nEnd = path.find('/', nStart);
        if (nEnd == std::string::npos) nEnd = path.size();
        if (path.compare(nStart, nEnd - nStart, "..") == 0) return false;
        nStart = nEnd + 1;
    }
    return true;
}

// "bytes=N-" with optional blanks around; false for every other form.
bool parseRange(const std::string& value, uint64_t& start) {
    size_t nAt = value.find_first_not_of(" \t");
    if (nAt == std::string::npos || value.compare(nAt, 6, "bytes=") != 0) return false;
    nAt += 6;
    const size_t nDigits = nAt;
    start = 0;
    for (; nAt < value.size() && value[nAt] >= '0' && value[nAt] <= '9'; ++nAt) {
        if (start > (UINT64_MAX - 9) / 10) return false;
        start = start * 10 + uint64_t(value[nAt] - '0');
    }
    if (nAt == nDigits || nAt >= value.size() || value[nAt] != '-') return false;
    return value.find_first_not_of(" \t", nAt + 1) == std::string::npos;
}

// The request line's three parts, split at single spaces.
bool splitRequestLine(const std::string& line, HttpRequest& request, std::string& target) {
    const size_t nFirst = line.find(' ');
    const size_t nSecond = nFirst == std::string::npos ? nFirst : line.find(' ', nFirst + 1);
    if (nSecond == std::string::npos || nFirst == 0 || nSecond == nFirst + 1) return false;
    if (line.find(' ', nSecond + 1) != std::string::npos) return false;
    request.method = line.substr(0, nFirst);
    target = line.substr(nFirst + 1, nSecond - nFirst - 1);
    const std::string version = line.substr(nSecond + 1);
    return version == "HTTP/1.1" || version == "HTTP/1.0";
}

// The first Range field among the header lines after the request line.
void readFields(const std::string& header, size_t at, HttpRequest& request) {
    while (at < header.size()) {
        size_t nEnd = header.find("\r\n", at);
        if (nEnd == std::string::npos) nEnd = header.size();
        const std::string line = header.substr(at, nEnd - at);
        at = nEnd + 2;
        const size_t nColon = line.find(':');
        if (request.hasRange || nColon != 5 || strncasecmp(line.c_str(), "range", 5) != 0) continue;
        request.hasRange = parseRange(line.substr(nColon + 1), request.rangeStart);
    }
}

}  // namespace

HttpRequest HttpRequest::parse(const std::string& header) {
    HttpRequest request;
    const size_t nLineEnd = header.find("\r\n");
    std::string target;
    if (nLineEnd == std::string::npos || !splitRequestLine(header.substr(0, nLineEnd), request, target))
        return request;
    request.path = target.substr(0, target.find('?'));
    if (!isPlainPath(request.path)) {
        request.verdict = Verdict::BadPath;
        return request;
    }
    readFields(header, nLineEnd + 2, request);
    request.verdict = request.method == "GET" ? Verdict::Good : Verdict::NotAllowed;
    return request;
}

}  // namespace xhttpd
