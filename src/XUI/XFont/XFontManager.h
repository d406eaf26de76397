#pragma once
// The glyph-texture cache's manager. For now its Thai text rules (the
// character classes and the displayed length of a UTF-16 text) and, in least
// form, the refill after a GL context loss that the game scene drives; the
// glyph cache's own issue completes the refill.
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

    // After a GL context loss: the refill of the used glyph textures starts at 0.
    void Reload();
    // One refill step: the next used glyph texture; the index goes back to
    // NO_REFILL after the last one.
    void OnReload();

    enum : uint16_t { NO_REFILL = 0xFFFF };
    uint16_t m_wReloadIndex = NO_REFILL;  // the next glyph texture to refill
    uint32_t m_dwReloads = 0;             // Reload calls
};
