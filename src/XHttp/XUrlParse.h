#pragma once
// A download address cut into host, port and path, in place in a copy of it.
#include <cstdint>

namespace XHttp {

class XUrlParse {
public:
    enum { URL_SIZE = 360 };

    XUrlParse();

    // Splits the URL: "http://" or "https://" (no TLS either way) is skipped,
    // a ':' gives the port, the first '/' begins the path. 1, or 0 with a log
    // line for one that cannot be fetched as given: too long for the copy, or
    // a port that is not a number from 1 to 65535. Nothing is cut.
    int Parse(const char* url);

    char* m_szHost;          // inside m_szBuf
    char* m_szPath;          // without its leading '/', inside m_szBuf; null when none
    uint16_t m_wPort;        // 80 unless the URL gives one
    char m_szBuf[URL_SIZE];  // the URL's copy, cut into its pieces

private:
    // Cuts the copy into host, port and path.
    int Split();
};

}  // namespace XHttp
