#pragma once
// The glyph textures, in least form: how many are in use. The glyph cache's
// own issue completes them.
#include <cstdint>

class XFontTex {
public:
    XFontTex() = delete;

    static uint16_t m_owUsed;  // glyph textures in use
};
