/*
 * Runs each text conversion through one helper, which lets an XTextCodec function write into a
 * stack buffer and then copies the result and its length into the converter.
 */
#include "XHelper/XStrConvert.h"

#include <cstring>

#include "XBase/XCatch.h"

XStrConvert _stXStrCnvMainTh;

namespace {

// The result is built apart from the object, whose buffer may be the source.
char* Convert(XStrConvert& c, const char* src, int (*codec)(const char*, char*)) {
    char scratch[XStrConvert::BUFFER_SIZE];
    const int len = codec(src, scratch);
    // Copies just the len bytes the codec reports, so what lies beyond m_nLength is left from
    // earlier conversions.
    std::memcpy(c.m_szBuffer, scratch, size_t(len));
    c.m_nLength = len;
    return c.m_szBuffer;
}

}  // namespace

char* XStrConvert::XGB2312_TO_UNICODE(const char* src) { return Convert(*this, src, XTextCodec::GbkToUcs2); }

char* XStrConvert::XUNICODE_TO_GB2312(const char* src) { return Convert(*this, src, XTextCodec::Ucs2ToGbk); }

char* XStrConvert::XUNICODE_TO_UTF8(const char* src) { return Convert(*this, src, XTextCodec::Ucs2ToUtf8); }

char* XStrConvert::XUTF8_TO_UNICODE(const char* src) { return Convert(*this, src, XTextCodec::Utf8ToUcs2); }

char* XStrConvert::XGB2312_TO_UTF8(const char* src) {
    try {
        return Convert(*this, src, XTextCodec::GbkToUtf8);
    } catch (...) {
        // A throwing codec never reaches the copy, so the buffer and m_nLength still hold the
        // previous result.
        X_LOG_CATCH();
        return nullptr;
    }
}

char* XStrConvert::XUTF8_TO_GB2312(const char* src) {
    try {
        return Convert(*this, src, XTextCodec::Utf8ToGbk);
    } catch (...) {
        X_LOG_CATCH();
        return nullptr;
    }
}
