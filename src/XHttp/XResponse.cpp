/*
 * Reads a reply header and decides whether its body continues a partial file, replaces it, or is
 * not needed because the file is whole. Read checks the status line and passes each further line
 * to ReadField, which keeps the values; Decide judges them only afterwards, so the order of the
 * fields does not matter. The kept values are views into the caller's header text, which must stay
 * unchanged while they are in use. Once the status is known, a refusal goes through Refused.
 */
#include "XHttp/XResponse.h"

#include "XBase/XCatch.h"

namespace XHttp {
namespace {

using Text = std::string_view;

constexpr uint64_t kMaxSize = 0xFFFFFFFFull;
// Numbers stop growing here: far past any size taken, far from overflowing.
constexpr uint64_t kSaturated = kMaxSize * 16;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Header names are matched without regard to ASCII case, independent of the locale.
bool SameText(Text a, Text b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

Text Trim(Text s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The decimal number at the start of s, consumed; false when s starts with no digit.
bool TakeNumber(Text& s, uint64_t& qwValue) {
    // Once the value has reached kSaturated, further digits are consumed without making it grow.
    // An overlong number is thus read to its end and fails the later size test instead of wrapping
    // round to a small value.
    size_t i = 0;
    qwValue = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        qwValue = qwValue >= kSaturated ? kSaturated : qwValue * 10 + uint64_t(s[i] - '0');
    s.remove_prefix(i);
    return i > 0;
}

// s is a whole decimal number.
bool ReadNumber(Text s, uint64_t& qwValue) { return TakeNumber(s, qwValue) && s.empty(); }

// Consumes the prefix when s starts with it.
bool TakePrefix(Text& s, Text prefix) {
    if (s.size() < prefix.size() || !SameText(s.substr(0, prefix.size()), prefix)) return false;
    s.remove_prefix(prefix.size());
    return true;
}

// The 0 lets a check log and fail in one return statement. The printed length is given because a
// view has no null at its end.
int Logged(const char* szWhat, Text szValue) {
    XDebugLog::Log("[XHttpFile]%s '%.*s' refused!", szWhat, int(szValue.size()), szValue.data());
    return 0;
}

}  // namespace

XResponse::XResponse() : m_nStatus(0), m_dwLength(0), m_byOutcome(FAIL), m_byEmpty(0), m_byTransfer(0) {}

int XResponse::Read(const char* szHead, int nLen, uint32_t dwHeld) {
    try {
        *this = XResponse();
        // Dropping the last two bytes removes the empty line, so the loop below ends when nothing
        // is left. The 19 bytes of "HTTP/1.1 200 OK" with two CR LF pairs become 17, a single
        // line. A length under 4 gives an empty text, which fails as a status line.
        Text szRest(szHead, nLen < 4 ? 0 : size_t(nLen - 2));  // every line with its CR LF
        size_t nEnd = szRest.find("\r\n");
        // m_nStatus is still 0 on this failure, so the freshly reset fields already hold what
        // Refused would set.
        if (nEnd == Text::npos || !ReadStatus(szRest.substr(0, nEnd))) return Logged("status line", szRest.substr(0, nEnd));
        for (szRest.remove_prefix(nEnd + 2); !szRest.empty(); szRest.remove_prefix(nEnd + 2)) {
            nEnd = szRest.find("\r\n");
            if (nEnd == Text::npos || !ReadField(szRest.substr(0, nEnd))) {
                Logged("header line", szRest.substr(0, nEnd));
                return Refused();
            }
        }
        return Decide(dwHeld) ? 1 : Refused();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XResponse::ReadStatus(Text szLine) {
    try {
        m_szStatus = szLine;
        uint64_t qwStatus = 0;
        // After the prefix one digit of minor version is dropped, whatever it is, then the space;
        // the next three characters must all be digits.
        if (!TakePrefix(szLine, "HTTP/1.") || szLine.empty() || szLine[0] < '0' || szLine[0] > '9') return 0;
        szLine.remove_prefix(1);
        if (!TakePrefix(szLine, " ") || szLine.size() < 3 || !ReadNumber(szLine.substr(0, 3), qwStatus)) return 0;
        // The code must end the line or be followed by a space, so "2000" is not taken for 200.
        if (szLine.size() > 3 && szLine[3] != ' ') return 0;
        m_nStatus = int(qwStatus);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XResponse::ReadField(Text szLine) {
    try {
        const size_t nColon = szLine.find(':');
        // A leading blank would mark a folded continuation of the line before, which is refused
        // rather than joined to it.
        if (nColon == Text::npos || nColon == 0 || szLine[0] == ' ' || szLine[0] == '\t') return 0;
        const Text szName = szLine.substr(0, nColon);
        const Text szValue = Trim(szLine.substr(nColon + 1));
        if (SameText(szName, "Content-Length")) {
            // Two lengths that differ leave the body's end in doubt.
            if (!m_szLength.empty() && m_szLength != szValue) return 0;
            m_szLength = szValue;
        } else if (SameText(szName, "Content-Range")) {
            m_szRange = szValue;
        } else if (SameText(szName, "Content-Encoding")) {
            m_szEncoding = szValue;
        } else if (SameText(szName, "Transfer-Encoding")) {
            m_szTransfer = szValue;
            // The flag is kept apart from the value so that a Transfer-Encoding with an empty
            // value still counts as given.
            m_byTransfer = 255;
        }
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XResponse::Decide(uint32_t dwHeld) {
    try {
        // The outcome is set below even when a check fails; Read then calls Refused, which puts it
        // back to FAIL.
        int nTaken = 0;
        if (m_nStatus == 200) {
            nTaken = CheckBody(0);
            m_byOutcome = RESTART;
        } else if (m_nStatus == 206) {
            // CheckBody must run first: it sets m_dwLength, from which CheckRange works out where
            // the file ends.
            nTaken = CheckBody(dwHeld) && CheckRange(dwHeld);
            m_byOutcome = APPEND;
        } else if (m_nStatus == 416) {
            nTaken = CheckComplete(dwHeld);
            m_byOutcome = COMPLETE;
        } else {
            Logged("answer", m_szStatus);
        }
        return nTaken;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XResponse::Refused() {
    m_byOutcome = FAIL;
    // Only the status decides here, so a 2xx with a malformed field line is flagged too, while a
    // 404 or a 416 is not.
    m_byEmpty = m_nStatus >= 200 && m_nStatus < 300 ? 255 : 0;
    return 0;
}

int XResponse::CheckBody(uint64_t qwHeld) {
    try {
        uint64_t qwLength = 0;
        // A transfer coding such as chunked mixes framing into the body, so its bytes would not be
        // the file's bytes.
        if (m_byTransfer) return Logged("Transfer-Encoding", m_szTransfer);
        if (!m_szEncoding.empty() && !SameText(m_szEncoding, "identity")) return Logged("Content-Encoding", m_szEncoding);
        if (m_szLength.empty()) return Logged("reply without Content-Length", m_szStatus);
        if (!ReadNumber(m_szLength, qwLength)) return Logged("Content-Length", m_szLength);
        // The sum is made in 64 bits, where it cannot wrap. With 4294967000 bytes held, a length
        // of 295 still fits and 296 is refused.
        if (qwHeld + qwLength > kMaxSize) return Logged("size over 32 bits, Content-Length", m_szLength);
        if (qwHeld + qwLength == 0) return Logged("empty file, Content-Length", m_szLength);
        m_dwLength = uint32_t(qwLength);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XResponse::CheckRange(uint32_t dwHeld) {
    try {
        Text szRange = m_szRange;
        uint64_t qwFirst = 0;
        uint64_t qwLast = 0;
        uint64_t qwTotal = 0;
        // With 1000 bytes held and a length of 500 this is 1500, and "bytes 1000-1499/1500" fits,
        // as does a total of "*". The last position is inclusive, hence the + 1 in the comparison.
        const uint64_t qwEnd = uint64_t(dwHeld) + m_dwLength;
        // From the held size to the file's end, as asked: anything else would
        // leave a hole or an overlap in the partial file.
        const bool bFits = TakePrefix(szRange, "bytes ") && TakeNumber(szRange, qwFirst) && TakePrefix(szRange, "-") &&
                           TakeNumber(szRange, qwLast) && TakePrefix(szRange, "/") &&
                           (szRange == "*" || (ReadNumber(szRange, qwTotal) && qwTotal == qwEnd));
        if (bFits && qwFirst == dwHeld && qwLast + 1 == qwEnd) return 1;
        return Logged("Content-Range", m_szRange);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XResponse::CheckComplete(uint32_t dwHeld) {
    try {
        Text szRange = m_szRange;
        uint64_t qwTotal = 0;
        if (dwHeld && TakePrefix(szRange, "bytes */") && ReadNumber(szRange, qwTotal) && qwTotal == dwHeld) return 1;
        return Logged("416 Content-Range", m_szRange);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

}  // namespace XHttp
