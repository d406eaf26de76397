#pragma once
// One glyph page: a 512 x 512 RGBA render texture that glyphs are drawn into
// once, packed in shelves, with the list of the code units it holds in the
// order they were drawn, so that the page can be drawn again glyph for glyph
// after a GL context loss. Pages come from a pool (4 per block), are never
// given back and number at most XFONT_TEX_MAX. GL thread only.
#include <cstdint>

#include "XBase/XLinkItem.h"
#include "XBase/XMemPool.h"
#include "engine/2d/RenderTexture.h"

struct XFontData;
class XFontTex;

namespace eng {
class Texture2D;
}  // namespace eng

template <>
struct XMemPoolBlock<XFontTex> {
    static constexpr uint16_t value = 4;
};

class XFontTex : public XLinkItem<XFontTex>, public XMemPool<XFontTex> {
public:
    static constexpr uint16_t XFONT_TEX_MAX = 256;
    static constexpr uint16_t PAGE_SIDE = 512;   // pixels
    static constexpr uint16_t CODE_MAX = 1280;   // entries of the code-unit list
    static constexpr uint16_t NO_RELOAD = 0xFFFF;

    XFontTex();
    ~XFontTex() override;
    void OnException(const char* file, int line, const char* text) override;
    // Makes the render texture (once), clears it to transparent white and
    // enters the page in m_oapFT; false when the texture cannot be made.
    bool OnCreate() override;
    void OnRelease() override;

    // Renders `code` into this page, or into a new page when this one is full,
    // and fills `record`. With `reload` it replays a code unit of this page's
    // list at the refill cursors (the record is left alone).
    bool AddChar(unsigned short code, XFontData& record, bool reload);
    // One to three code units (a zero ends them) rendered as one glyph.
    bool AddCharThai(unsigned short first, unsigned short mark1, unsigned short mark2, XFontData& record,
                     bool cluster);
    // The refill of this page: made again, then up to 10 glyphs per Reload;
    // Reload is true once the page is complete.
    void PreReload();
    bool Reload();
    // Ends the drawing into the render texture when it is open.
    void EndDrawing();
    // What render strings draw from.
    eng::Texture2D* GetTexture();

    eng::RenderTexture m_oTarget;     // 512 x 512 RGBA, held by value
    uint8_t m_byCreated = 0;          // the render texture was made
    uint16_t m_wCursorX = 0;          // next free x of the current shelf, 2-pixel units
    uint16_t m_wCursorY = 0;          // top of the current shelf, 2-pixel units
    uint8_t m_byDrawing = 0;          // the render texture is begun
    uint16_t m_wIndex = 0;            // slot in m_oapFT
    uint16_t m_wReloadX = 0;          // the refill's cursors
    uint16_t m_wReloadY = 0;
    uint16_t m_awCodes[CODE_MAX] = {};  // code units in rendering order
    uint16_t m_wCodeCount = 0;
    uint16_t m_wReloadPos = NO_RELOAD;  // next list entry to refill
    uint16_t m_wReloadEnd = 0;          // list length when the refill began

    static XFontTex* m_oapFT[XFONT_TEX_MAX];  // pages by index
    static uint16_t m_owUsed;                 // pages made so far; only grows
};
