/*
 * Maps a type name from the description to its code, the name's index in szProtoType, ignoring
 * ASCII case.
 */
#include "XNet/XProtoType.h"

#include <cstring>

const char* const szProtoType[PT_COUNT] = {"USERDEF", "STRING", "CHAR", "BYTE",  "SHORT",
                                           "WORD",    "INT",    "LONG", "DWORD", "WSTRING"};

namespace {

// Longer than every built-in name, so a longer text matches none.
const uint16_t kLongestName = 16;

}  // namespace

uint8_t XPGetType(const char* name) {
    if (!name || std::strlen(name) >= kLongestName) return PT_USERDEF;
    char szName[kLongestName];
    uint16_t wLen = 0;
    XStrToLower(name, szName, wLen);
    if (wLen == 0) return PT_USERDEF;
    // The text may be just the start of a built-in name, and the first match in table order wins:
    // "str" gives STRING, "w" gives WORD before WSTRING.
    for (uint8_t byCode = 0; byCode < PT_COUNT; ++byCode) {
        char szType[kLongestName];
        uint16_t wTypeLen = 0;
        XStrToLower(szProtoType[byCode], szType, wTypeLen);
        if (wLen <= wTypeLen && std::memcmp(szName, szType, wLen) == 0) return byCode;
    }
    return PT_USERDEF;
}

// `dst` needs strlen(src) + 1 bytes; XPGetType checks the length first.
char* XStrToLower(const char* src, char* dst, uint16_t& len) {
    if (!src || !dst) return nullptr;
    size_t n = 0;
    for (; src[n]; ++n) {
        const char c = src[n];
        dst[n] = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
    }
    dst[n] = 0;
    len = uint16_t(n);
    return dst;
}
