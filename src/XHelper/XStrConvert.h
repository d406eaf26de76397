#pragma once
// Text conversion between GBK (code page 936, the game's own texts), UTF-8 (engine
// labels, Lua) and UCS-2 (little-endian 16-bit code units: glyph cache, text input,
// UTF-16 tables). A converter writes its result into a buffer of its own and
// returns it; the next conversion on the same object overwrites it, so one object
// is never shared between threads.
#include <cstdint>

#include "XBase/XTextCodec.h"

class XStrConvert {
public:
    enum { BUFFER_SIZE = XTextCodec::BUFFER_SIZE };

    // Each takes a terminated source (a null one reads as empty), converts as much
    // of it as fits whole characters into the buffer with the terminator, and
    // returns the buffer. The source may be this object's own buffer.
    char* XGB2312_TO_UNICODE(const char* src);  // ends with two zero code units
    char* XUNICODE_TO_GB2312(const char* src);  // ends with two zero bytes
    char* XUTF8_TO_UNICODE(const char* src);    // ends with one zero code unit
    char* XUNICODE_TO_UTF8(const char* src);    // ends with two zero bytes
    char* XGB2312_TO_UTF8(const char* src);     // as XUNICODE_TO_UTF8; NULL after an exception
    char* XUTF8_TO_GB2312(const char* src);     // as XUNICODE_TO_GB2312; NULL after an exception

    char m_szBuffer[BUFFER_SIZE];  // the last conversion's result
    int32_t m_nLength;             // bytes it wrote, terminator included
};

// The GL thread's converter; other threads keep their own.
extern XStrConvert _stXStrCnvMainTh;

// UniCharToUTF8 and UTF8StrToUnicode, on which the UTF-8 conversions rest, come
// with XBase/XTextCodec.h.
