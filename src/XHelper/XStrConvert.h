#pragma once
// Text conversion between GBK (code page 936, the game's own texts), UTF-8 (engine
// labels, Lua) and UCS-2 (little-endian 16-bit code units: glyph cache, text input,
// UTF-16 tables). A converter writes its result into a buffer of its own and
// returns it; the next conversion on the same object overwrites it, so one object
// is never shared between threads.
#include <cstdint>

class XStrConvert {
public:
    enum { BUFFER_SIZE = 2048 };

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

    // GBK to UCS-2, indexed by first byte | second byte << 8; then UCS-2 to GBK,
    // each entry lead byte | trail byte << 8. Generated at build time.
    static const uint16_t m_oawTables[2][65536];
};

// The GL thread's converter; other threads keep their own.
extern XStrConvert _stXStrCnvMainTh;

// Number of UTF-8 bytes of the code unit c (1 to 3), written to out unless it is
// NULL (no terminator). Surrogates are encoded one by one.
int UniCharToUTF8(unsigned short c, char* out);

// Decodes at most len bytes of UTF-8 into at most cap code units (0: no limit);
// out NULL only counts. Returns the units produced and sets len to the bytes
// consumed; a sequence cut off by len is left for later (len then stays as it was
// when nothing was produced). Returns 0 untouched for len <= 0 or cap < 0. Code
// points above U+FFFF keep their low 16 bits.
int UTF8StrToUnicode(const char* src, int& len, unsigned short* out, int cap);
