#pragma once
// One glyph record: where a rendered code unit (or Thai cluster) lies in its
// glyph page. Copied by value; a record whose page is null is not rendered yet.
#include <cstdint>

class XFontTex;

struct XFontData {
    XFontTex* m_pTex = nullptr;  // page holding the image; null: not rendered yet
    uint8_t m_byX = 0;           // left edge in the page, 2-pixel units
    uint8_t m_byY = 0;           // position in the page from its drawing origin, 2-pixel units
    uint8_t m_byW = 0;           // width in pixels
    uint8_t m_byH = 0;           // height in pixels

    static uint8_t obyFontSize;  // 24: the pixel size every glyph is rendered at
    static uint8_t obyFontFix;   // 0: margin of the packing cursor against the page edge
};
