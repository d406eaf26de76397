#pragma once
// The two passes of a render-string build under the builder state of
// XFontManager (format, outline colour): first every glyph into the cache and
// the pages counted, then the string with one batch per page, an outlined
// sprite per glyph and the measured size. A build that fails part-way gives
// the string, its batches, sprites and arrays back. GL thread only.
#include <cstdint>

#include "XUI/XFont/XFontManager.h"
#include "engine/base/Types.h"
#include "XUI/XFont/XTextLayout.h"

class XFontTex;
class XRenderString;
class XSprite;
class XSpriteBatchNode;
struct XFontData;

class XRenderStringBuilder {
public:
    // What to build: the text (at most maxUnits code units), the Thai form,
    // the size and line spacing, one colour, or one per character when
    // `colours` is given.
    struct Request {
        const char* m_pText;
        uint32_t m_dwMaxUnits;
        bool m_bThai;
        uint8_t m_bySize;
        uint8_t m_bySpacing;
        XFontColor m_stColor;
        const XFontColor* m_pColors;
    };

    XRenderString* Build(const Request& request);

private:
    // Renders every glyph; the characters and pages counted. False on a
    // glyph that cannot be rendered.
    bool FirstPass(const Request& request, uint32_t& chars);
    bool MakeArrays(XRenderString& string, uint16_t pages, uint32_t chars, bool thai);
    bool SecondPass(const Request& request, XRenderString& string);
    bool PlaceGlyph(XRenderString& string, const XFontData& record, const eng::Color3B& colour);
    XSpriteBatchNode* BatchOf(XRenderString& string, XFontTex& page);
    // A flipped glyph sprite at the pen, offset by (dx, dy), into the batch.
    bool AddSprite(XSpriteBatchNode& batch, const XFontData& record, float dx, float dy,
                   const eng::Color3B& colour, bool lock);
    // Outline and glyph use the same page rectangle.
    XSprite* MakeSprite(XSpriteBatchNode& batch, const XFontData& record);
    void Finish(XRenderString& string);

    XTextLayout m_oLayout;    // the build's scratch
    float m_fOutline = 1.0f;  // outline offset of the build
    XFontColor m_stOutline{0, 0, 0};
    bool m_bOutline = false;
};
