#pragma once
// The one way a control makes its caption: the font manager's format set for
// it, the render string built from UTF-16 units, and the caption centred in
// the control where it fits.
#include <cstdint>

class XRenderString;

class XControlCaption {
public:
    // How a caption is drawn: font size, colour, wrap width (0: none), outline,
    // and a black outline colour in place of the manager's current one.
    struct Look {
        uint8_t m_bySize;
        uint8_t m_byR;
        uint8_t m_byG;
        uint8_t m_byB;
        unsigned short m_wWidth;
        bool m_bOutline;
        bool m_bBlackOutline;
    };

    // A UTF-16 text (through a byte pointer) with a unit before its end.
    static bool HasUnits(const char* utf16);
    // `caption` released, then rebuilt from `utf16`; false when the text has no
    // units or the font gives no string (no caption is left either way).
    static bool Make(XRenderString*& caption, const char* utf16, const Look& look);
    static void Release(XRenderString*& caption);
    // The offsets that centre `caption` in a w x h window; an axis on which it
    // does not fit keeps its offset unless `always`.
    static void Centre(XRenderString& caption, float w, float h, bool always, float& offX, float& offY);
};
