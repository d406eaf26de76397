#pragma once
// The glyph data, in least form: the default font size that engine labels of
// the game use. The glyph cache's own issue completes it.
#include <cstdint>

class XFontData {
public:
    XFontData() = delete;

    static uint8_t obyFontSize;  // default glyph size, design pixels
};
