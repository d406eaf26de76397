#include "XBase/XLittleEndian.h"
#include "XBase/XTextCodec.h"

#include <cstring>

namespace {

const int kSize = XTextCodec::BUFFER_SIZE;
const uint16_t* const kGbkToUcs2 = XTextCodec::m_oawTables[0];
const uint16_t* const kUcs2ToGbk = XTextCodec::m_oawTables[1];
const char kNoText[2] = {0, 0};  // what a null source reads as, also as UCS-2
const int kMaxChar = 6;          // the most bytes one character takes: a surrogate pair in UTF-8

inline bool IsHighSurrogate(uint16_t w) { return (w & 0xFC00) == 0xD800; }
inline bool IsLowSurrogate(uint16_t w) { return (w & 0xFC00) == 0xDC00; }

// The UTF-8 sequence at s, with n > 0 bytes available: its code unit and its byte
// count, or 0 when it runs past the n bytes. Continuation bytes are taken as they
// come; a byte that cannot lead is read as the lead of five.
inline int DecodeUtf8(const uint8_t* s, int n, uint16_t& w) {
    const uint8_t b = s[0];
    if (b < 0x80) {
        w = b;
        return 1;
    }
    if ((b & 0xE0) == 0xC0) {
        if (n < 2) return 0;
        w = uint16_t((b & 0x3F) << 6 | (s[1] & 0x3F));
        return 2;
    }
    if ((b & 0xF0) == 0xE0) {
        if (n < 3) return 0;
        w = uint16_t((b & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F));
        return 3;
    }
    const int size = (b & 0xF8) == 0xF0 ? 4 : 5;
    if (n < size) return 0;
    const uint8_t* tail = s + size - 3;  // the last three bytes carry the low 16 bits
    w = uint16_t((tail[0] & 0x0F) << 12 | (tail[1] & 0x3F) << 6 | (tail[2] & 0x3F));
    return size;
}

// A source text. Next gives the code unit at the read position and moves past it;
// 0 is the end of the text, and nothing is read past the terminator.
class XSource {
protected:
    explicit XSource(const char* src) : m_p(reinterpret_cast<const uint8_t*>(src ? src : kNoText)) {}
    const uint8_t* m_p;
};

class XGbkSource : public XSource {
public:
    static const bool kSurrogates = false;  // the table holds none
    explicit XGbkSource(const char* src) : XSource(src) {}
    uint16_t Next() {
        const uint8_t first = m_p[0];
        if (first < 0x80) {
            ++m_p;
            return first;
        }
        const uint8_t second = m_p[1];
        // A branch, not arithmetic: the next position then does not wait for the load.
        if (__builtin_expect(second == 0, 0)) ++m_p;  // the terminator comes next: the text ends after this
        else m_p += 2;
        return kGbkToUcs2[first | second << 8];
    }
};

class XUcs2Source : public XSource {
public:
    static const bool kSurrogates = true;
    explicit XUcs2Source(const char* src) : XSource(src) {}
    uint16_t Next() {
        const uint16_t w = XLittleEndian::Word(m_p);
        m_p += 2;
        return w;
    }
};

class XUtf8Source : public XSource {
public:
    static const bool kSurrogates = true;
    explicit XUtf8Source(const char* src)
        : XSource(src), m_pEnd(m_p + std::strlen(reinterpret_cast<const char*>(m_p))) {}
    uint16_t Next() {
        uint16_t w = 0;
        const int step = m_p < m_pEnd ? DecodeUtf8(m_p, int(m_pEnd - m_p), w) : 0;
        m_p += step;
        return step ? w : 0;  // a sequence cut by the terminator ends the text
    }

private:
    const uint8_t* m_pEnd;
};

// Target encodings: the bytes a code unit needs, and writing them.
struct XUcs2Sink {
    static int Need(uint16_t) { return 2; }
    static char* Put(uint16_t w, char* p) {
        p[0] = char(w);
        p[1] = char(w >> 8);
        return p + 2;
    }
};

struct XGbkSink {
    static int Need(uint16_t w) { return w < 0x80 ? 1 : 2; }
    static char* Put(uint16_t w, char* p) {
        if (w < 0x80) {
            *p = char(w);
            return p + 1;
        }
        return XUcs2Sink::Put(kUcs2ToGbk[w], p);  // lead byte first, as the entry's low half
    }
};

struct XUtf8Sink {
    static int Need(uint16_t w) { return w <= 0x7F ? 1 : w <= 0x7FF ? 2 : 3; }
    static char* Put(uint16_t w, char* p) {
        if (w <= 0x7F) {
            *p = char(w);
            return p + 1;
        }
        if (w <= 0x7FF) {
            p[0] = char(0xC0 | w >> 6);
            p[1] = char(0x80 | (w & 0x3F));
            return p + 2;
        }
        // All three bytes in one four-byte store (little-endian: the first byte is
        // the low one); the fourth falls into the room kept for the terminator,
        // which is written last.
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "byte order of the store below");
        const uint32_t bytes =
            0x8080E0u | uint32_t(w >> 12) | (uint32_t(w) << 2 & 0x3F00) | (uint32_t(w) << 16 & 0x3F0000);
        std::memcpy(p, &bytes, 4);
        return p + 3;
    }
};

// Converts whole characters while they fit before the term zero bytes that end
// the output; a surrogate pair is one character. Returns the bytes written.
template <class Sink, class Source>
int Transcode(Source in, char* out, int term) {
    char* p = out;
    const char* const end = out + kSize - term;
    const char* const roomy = end - kMaxChar;  // up to here any character fits
    for (;;) {
        const uint16_t w = in.Next();
        if (!w) break;
        if (__builtin_expect(p <= roomy && !(Source::kSurrogates && IsHighSurrogate(w)), 1)) {
            p = Sink::Put(w, p);
            continue;
        }
        // Near the end of the buffer, or a high surrogate: the whole character must fit.
        uint16_t low = 0;
        if (Source::kSurrogates && IsHighSurrogate(w)) {
            Source ahead = in;
            low = ahead.Next();
            if (IsLowSurrogate(low)) in = ahead;
            else low = 0;
        }
        if (end - p < Sink::Need(w) + (low ? Sink::Need(low) : 0)) break;
        p = Sink::Put(w, p);
        if (low) p = Sink::Put(low, p);
    }
    std::memset(p, 0, term);
    return int(p - out) + term;
}

}  // namespace

int XTextCodec::GbkToUcs2(const char* src, char* out) { return Transcode<XUcs2Sink>(XGbkSource(src), out, 4); }

int XTextCodec::Ucs2ToGbk(const char* src, char* out) { return Transcode<XGbkSink>(XUcs2Source(src), out, 2); }

int XTextCodec::Ucs2ToUtf8(const char* src, char* out) { return Transcode<XUtf8Sink>(XUcs2Source(src), out, 2); }

// Straight from one encoding to the other, without a UCS-2 text between them, so
// a text is cut only where the result's buffer is full.
int XTextCodec::GbkToUtf8(const char* src, char* out) { return Transcode<XUtf8Sink>(XGbkSource(src), out, 2); }

int XTextCodec::Utf8ToGbk(const char* src, char* out) { return Transcode<XGbkSink>(XUtf8Source(src), out, 2); }

int XTextCodec::Utf8ToUcs2(const char* src, char* out) {
    if (!src) src = kNoText;
    const int cap = kSize / 2 - 1;
    unsigned short units[kSize / 2];
    const int total = int(std::strlen(src));
    int used = total;
    int count = UTF8StrToUnicode(src, used, units, cap);
    if (count == cap && used < total && IsHighSurrogate(units[count - 1])) --count;  // no lone half at a cut
    units[count] = 0;
    const int len = count * 2 + 2;
    std::memcpy(out, units, size_t(len));
    return len;
}

size_t XTextCodec::Utf8SizeOfGbk(const char* src) {
    XGbkSource in(src);
    size_t size = 0;
    while (const uint16_t w = in.Next()) size += size_t(XUtf8Sink::Need(w));
    return size;
}

int UniCharToUTF8(unsigned short c, char* out) {
    const int n = XUtf8Sink::Need(c);
    if (out) {
        char bytes[4];
        XUtf8Sink::Put(c, bytes);
        std::memcpy(out, bytes, n);
    }
    return n;
}

int UTF8StrToUnicode(const char* src, int& len, unsigned short* out, int cap) {
    if (len <= 0 || cap < 0) return 0;
    const uint8_t* s = reinterpret_cast<const uint8_t*>(src);
    int p = 0;
    int count = 0;
    while (p < len && (cap == 0 || count < cap)) {
        uint16_t w = 0;
        const int step = DecodeUtf8(s + p, len - p, w);
        if (!step) {
            if (count > 0) len = p;
            return count;
        }
        if (out) out[count] = w;
        ++count;
        p += step;
    }
    len = p;
    return count;
}
