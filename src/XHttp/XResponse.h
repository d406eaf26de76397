#pragma once
// The header of a download's reply, read for what it does to the partial
// file: its status line, Content-Length, Content-Range and the encodings.
#include <cstdint>
#include <string_view>

namespace XHttp {

class XResponse {
public:
    // What the reply does to the partial file.
    enum { FAIL = 0, APPEND = 1, RESTART = 2, COMPLETE = 3 };

    XResponse();

    // Reads the header (status line to the empty line, CR LF CR LF included)
    // of the reply to a request for the bytes from dwHeld on. 1 with the
    // outcome set, 0 (logged) when the body cannot be taken.
    int Read(const char* szHead, int nLen, uint32_t dwHeld);

    int m_nStatus;          // the status code; 0 when the status line is not read
    uint32_t m_dwLength;    // the body's bytes to take
    uint8_t m_byOutcome;    // APPEND, RESTART, COMPLETE, or FAIL
    uint8_t m_byEmpty;      // 255 when a 2xx cannot continue the partial file: it no longer fits

private:
    // The status line; 0 when it is not "HTTP/1.x NNN ...".
    int ReadStatus(std::string_view szLine);
    // One "Name: value" line kept; 0 when it is not one.
    int ReadField(std::string_view szLine);
    // The outcome by status, once every field is read.
    int Decide(uint32_t dwHeld);
    // A 200's or 206's body: a length, no encoding; 0 (logged) otherwise.
    int CheckBody(uint64_t qwTotal);
    // A 206 from dwHeld to the end of the file.
    int CheckRange(uint32_t dwHeld);
    // A 416 that says dwHeld is the whole file.
    int CheckComplete(uint32_t dwHeld);
    // The reply is not taken: a 2xx's partial file is emptied. 0.
    int Refused();

    std::string_view m_szStatus;    // the status line, for the log
    std::string_view m_szLength;    // Content-Length's value, empty when none
    std::string_view m_szRange;     // Content-Range's value
    std::string_view m_szEncoding;  // Content-Encoding's value
    std::string_view m_szTransfer;  // Transfer-Encoding's value
    uint8_t m_byTransfer;           // 255 when Transfer-Encoding was given
};

}  // namespace XHttp
