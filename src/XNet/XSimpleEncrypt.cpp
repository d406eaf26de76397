/*
 * Works in place, first over whole groups of four, then over the one to three bytes left.
 */
#include "XNet/XSimpleEncrypt.h"

#include <cstdint>

#include "XBase/XCatch.h"

namespace {

char Negated(char value) { return char(uint8_t(-uint8_t(value))); }

}  // namespace

char* XSimpleEncrypt(char* buf, int len) {
    try {
        if (!buf || len <= 0) return buf;
        const int full = len - len % 4;
        for (int i = 0; i < full; i += 4) {
            // Saved because the first two stores overwrite them: 1, 2, 3, 4 becomes -4, -3, -2,
            // -1.
            const char b0 = buf[i], b1 = buf[i + 1];
            buf[i] = Negated(buf[i + 3]);
            buf[i + 1] = Negated(buf[i + 2]);
            buf[i + 2] = Negated(b1);
            buf[i + 3] = Negated(b0);
        }
        for (int i = full; i < len; ++i) buf[i] = Negated(buf[i]);
    } catch (...) {
        X_LOG_CATCH();
    }
    return buf;
}
