/*
 * Splits a download address without allocating: it is copied into m_szBuf, and nulls are written
 * over the separators there. Parse resets the fields, refuses text that is too long or would break
 * a request line, and only then lets Split set the pointers. Host and path point into this
 * object's own buffer, so the next Parse overwrites them.
 */
#include "XHttp/XUrlParse.h"

#include <cstring>

#include "XBase/XCatch.h"

namespace XHttp {
namespace {

const char kHttps[] = "https://";
const char kHttp[] = "http://";

// A space or a control byte would end the request line or start a header of
// its own: such an address comes from a damaged or hostile list.
bool HasBadByte(const char* text, size_t len) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and be taken for
    // control bytes.
    for (size_t i = 0; i < len; ++i)
        if (static_cast<unsigned char>(text[i]) <= ' ' || text[i] == 0x7F) return true;
    return false;
}

// The decimal port 1-65535 that ends at the text's end; 0 otherwise.
uint16_t ReadPort(const char* text) {
    // The loop stops once the value passes 65535, so it cannot overflow. "8080" gives 8080, while
    // "", "80x" and "70000" give 0.
    uint32_t dwPort = 0;
    const char* p = text;
    for (; *p >= '0' && *p <= '9' && dwPort <= 65535; ++p) dwPort = dwPort * 10 + uint32_t(*p - '0');
    return p == text || *p || dwPort > 65535 ? 0 : uint16_t(dwPort);
}

}  // namespace

XUrlParse::XUrlParse() : m_szHost(m_szBuf), m_szPath(nullptr), m_wPort(80), m_szBuf{} {}

int XUrlParse::Parse(const char* url) {
    try {
        m_szBuf[0] = '\0';
        m_szHost = m_szBuf;
        m_szPath = nullptr;
        m_wPort = 80;
        if (!url) return 0;
        const size_t nLen = strnlen(url, URL_SIZE);
        if (nLen >= URL_SIZE) {
            XDebugLog::Log("[XHttpFile]url of %d bytes or more refused!", int(URL_SIZE));
            return 0;
        }
        if (HasBadByte(url, nLen)) {
            XDebugLog::Log("[XHttpFile]url with a space or control byte refused!");
            return 0;
        }
        std::memcpy(m_szBuf, url, nLen + 1);
        return Split();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XUrlParse::Split() {
    try {
        if (std::strncmp(m_szBuf, kHttps, sizeof kHttps - 1) == 0) {
            XDebugLog::Log("[XHttpFile]url %s: no TLS here, fetched as plain HTTP!", m_szBuf);
            m_szHost = m_szBuf + sizeof kHttps - 1;
        } else if (std::strncmp(m_szBuf, kHttp, sizeof kHttp - 1) == 0) {
            m_szHost = m_szBuf + sizeof kHttp - 1;
        }
        // The path is cut off before the colon is looked for, so a ':' inside the path is not
        // taken for a port: "host:8080/a:b" keeps "a:b" as its path.
        char* pSlash = std::strchr(m_szHost, '/');
        if (pSlash) {
            *pSlash = '\0';
            m_szPath = pSlash + 1;
        }
        char* pColon = std::strchr(m_szHost, ':');
        if (pColon) {
            *pColon = '\0';
            m_wPort = ReadPort(pColon + 1);
            if (!m_wPort) {
                XDebugLog::Log("[XHttpFile]url port '%s' refused!", pColon + 1);
                return 0;
            }
        }
        // Tested after both cuts, so "/file" and ":80/file" are refused as well as an empty
        // address.
        if (!*m_szHost) {
            XDebugLog::Log("[XHttpFile]url without a host refused!");
            return 0;
        }
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

}  // namespace XHttp
