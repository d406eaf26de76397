#pragma once
// The one converter between GBK (code page 936), UTF-8 and UCS-2 (little-endian
// 16-bit code units), as plain functions over caller buffers: the debug log uses
// it directly, XHelper's XStrConvert objects wrap it with their own buffer.
#include <cstddef>
#include <cstdint>

class XTextCodec {
public:
    enum { BUFFER_SIZE = 2048 };

    XTextCodec() = delete;

    // Each reads a terminated source (null reads as empty) and writes into out,
    // BUFFER_SIZE bytes, as many whole characters as fit before the terminator;
    // returns the bytes written, terminator included. out must not overlap src.
    static int GbkToUcs2(const char* src, char* out);   // ends with two zero code units
    static int Ucs2ToGbk(const char* src, char* out);   // ends with two zero bytes
    static int Ucs2ToUtf8(const char* src, char* out);  // ends with two zero bytes
    static int Utf8ToUcs2(const char* src, char* out);  // ends with one zero code unit
    static int GbkToUtf8(const char* src, char* out);   // ends with two zero bytes
    static int Utf8ToGbk(const char* src, char* out);   // ends with two zero bytes

    // Bytes of the UTF-8 form of a GBK text, up to where the conversion stops
    // (the terminator or a pair without a character), however long it is.
    static size_t Utf8SizeOfGbk(const char* src);

    // GBK to UCS-2, indexed by first byte | second byte << 8; then UCS-2 to GBK,
    // each entry lead byte | trail byte << 8. Generated at build time.
    static const uint16_t m_oawTables[2][65536];
};

// Number of UTF-8 bytes of the code unit c (1 to 3), written to out unless it is
// NULL (no terminator). Surrogates are encoded one by one.
int UniCharToUTF8(unsigned short c, char* out);

// Decodes at most len bytes of UTF-8 into at most cap code units (0: no limit);
// out NULL only counts. Returns the units produced and sets len to the bytes
// consumed; a sequence cut off by len is left for later (len then stays as it was
// when nothing was produced). Returns 0 untouched for len <= 0 or cap < 0. Code
// points above U+FFFF keep their low 16 bits.
int UTF8StrToUnicode(const char* src, int& len, unsigned short* out, int cap);
