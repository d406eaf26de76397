/*
 * Tells a file's type from the end of its name alone, with one shared comparison behind the four
 * suffix tests.
 */
#include "XRender/XLoader/XResName.h"

#include <cctype>
#include <cstring>

namespace {

// `suffix` is lower case; each letter of the name is folded by itself.
int EndsWith(const char* name, int len, const char* suffix) {
    const int n = int(std::strlen(suffix));
    // A bare ".png" has len 4 and n 4 and fails here, so tail always starts past the first
    // character.
    if (!name || len <= n) return 0;
    const char* tail = name + len - n;
    for (int i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != suffix[i]) return 0;
    return 1;
}

}  // namespace

int IsPng(const char* name, int len) { return EndsWith(name, len, ".png"); }

int IsJpg(const char* name, int len) { return EndsWith(name, len, ".jpg"); }

int IsJpeg(const char* name, int len) { return EndsWith(name, len, ".jpeg"); }

int IsXA8(const char* name, int len) { return EndsWith(name, len, ".xa8"); }
