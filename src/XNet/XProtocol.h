#pragma once
// The XML-described message protocol, in its least form: it keeps the
// description's path and its load state. The network's own issue completes it
// with the loader thread and the message handling.
#include <cstdint>

#include "XBase/XSingleton.h"

class XProtocol : public XSingleton<XProtocol> {
public:
    enum { PATH_SIZE = 360 };

    // Keeps the path (cut to PATH_SIZE - 1 bytes) and sets the load state to 0;
    // returns 0.
    int Initialize(const char* path);

    char m_szPath[PATH_SIZE] = {};
    uint8_t m_byLoadState = 0;   // 255 once the description is ready
    uint32_t m_dwInitStamp = 0;  // XCallStamp of the last Initialize
};
