#pragma once
// The glyph-texture cache's manager. For now only its Thai text rules: the
// character classes and the displayed length of a UTF-16 text.
#include <cstddef>
#include <cstdint>

#include "XBase/XSingleton.h"

class XFontManager : public XSingleton<XFontManager> {
public:
    XFontManager();
    ~XFontManager() override;

    // The index (1 to 70) of a Thai base character, or -1.
    static int CheckIsCommonCharThai(unsigned short code);
    // The index (1 to 17) of a Thai combining mark, or -1.
    static int CheckIsSpecialCharThai(unsigned short code);

    // Displayed characters of a NUL-terminated UTF-16 text: a base character
    // takes up to two following marks with it; a mark without a base counts
    // alone and is logged. A null text has none.
    int GetThaiUniStrLen(const char* text);
    // The same over at most `bytes` bytes (whole units only), for texts that
    // may lack their zero unit.
    int GetThaiUniStrLen(const char* text, size_t bytes);
};
