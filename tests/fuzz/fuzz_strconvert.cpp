// Arbitrary bytes through every conversion as GBK, UTF-8 and UCS-2 source: each
// result must stay inside the buffer and end with its terminator, and the
// conversions must agree with each other where they promise to.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzRequire.h"
#include "XHelper/XStrConvert.h"

namespace {

const int kSize = XStrConvert::BUFFER_SIZE;

using xfuzz::Require;

// An exactly sized copy of the input with the terminator added, so that any read
// past it is a heap overflow; 16-bit sources get a zero byte after an odd count.
std::unique_ptr<char[]> Terminated(const uint8_t* data, size_t size, size_t term) {
    const size_t padded = size + (term == 2 ? size % 2 : 0);
    std::unique_ptr<char[]> copy(new char[padded + term]);
    std::memcpy(copy.get(), data, size);
    std::memset(copy.get() + size, 0, padded + term - size);
    return copy;
}

// The result of the last conversion, checked for its bounds and terminator.
std::string Result(const XStrConvert& c, const char* out, int term, bool wide) {
    Require(out == c.m_szBuffer);
    Require(c.m_nLength >= term && c.m_nLength <= kSize);
    Require(!wide || c.m_nLength % 2 == 0);
    for (int i = c.m_nLength - term; i < c.m_nLength; ++i) Require(c.m_szBuffer[i] == 0);
    return std::string(c.m_szBuffer, c.m_nLength - term);
}

bool IsPrefix(const std::string& a, const std::string& b) {
    return a.size() <= b.size() && b.compare(0, a.size(), a) == 0;
}

bool OnePrefixesTheOther(const std::string& a, const std::string& b) { return IsPrefix(a, b) || IsPrefix(b, a); }

// The UCS-2 text up to its first zero unit.
std::string UpToZeroUnit(const std::string& bytes) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        if (bytes[i] == 0 && bytes[i + 1] == 0) return bytes.substr(0, i);
    return bytes.size() % 2 ? bytes.substr(0, bytes.size() - 1) : bytes;
}

void FromGbk(const char* gbk) {
    XStrConvert c;
    const std::string ucs2 = Result(c, c.XGB2312_TO_UNICODE(gbk), 4, true);
    const std::string twoSteps = Result(c, c.XUNICODE_TO_UTF8(c.m_szBuffer), 2, false);
    Require(OnePrefixesTheOther(twoSteps, Result(c, c.XGB2312_TO_UTF8(gbk), 2, false)));

    // Every code unit the GBK table gives maps back to GBK bytes that give it again.
    c.XGB2312_TO_UNICODE(gbk);
    Result(c, c.XUNICODE_TO_GB2312(c.m_szBuffer), 2, false);
    Require(Result(c, c.XGB2312_TO_UNICODE(c.m_szBuffer), 4, true) == ucs2);
}

void FromUtf8(const char* utf8, size_t size) {
    XStrConvert c;
    Result(c, c.XUTF8_TO_UNICODE(utf8), 2, true);
    const std::string twoSteps = Result(c, c.XUNICODE_TO_GB2312(c.m_szBuffer), 2, false);
    Require(OnePrefixesTheOther(twoSteps, Result(c, c.XUTF8_TO_GB2312(utf8), 2, false)));
    Result(c, c.XGB2312_TO_UTF8(c.m_szBuffer), 2, false);

    // The free decoder on the raw bytes, zero bytes included, with a cap of its own.
    const int cap = size ? uint8_t(utf8[0]) & 0x3F : 0;
    unsigned short out[64];
    int len = int(size);
    const int n = UTF8StrToUnicode(utf8, len, cap ? out : nullptr, cap);
    Require(n >= 0 && n <= int(size) && (cap == 0 || n <= cap) && len >= 0 && len <= int(size));
    int counted = int(size);
    Require(UTF8StrToUnicode(utf8, counted, nullptr, cap) == n && counted == len);
}

void FromUcs2(const char* ucs2, size_t size) {
    XStrConvert c;
    const std::string source = UpToZeroUnit(std::string(ucs2, size + size % 2));
    Result(c, c.XUNICODE_TO_UTF8(ucs2), 2, false);
    // Code units survive UTF-8 one by one, surrogates included.
    Require(IsPrefix(Result(c, c.XUTF8_TO_UNICODE(c.m_szBuffer), 2, true), source));
    Result(c, c.XUNICODE_TO_GB2312(ucs2), 2, false);
    Result(c, c.XGB2312_TO_UNICODE(c.m_szBuffer), 4, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FromGbk(Terminated(data, size, 1).get());
    FromUtf8(Terminated(data, size, 1).get(), size);
    FromUcs2(Terminated(data, size, 2).get(), size);
    return 0;
}
