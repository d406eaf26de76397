#pragma once
// The glyph-texture cache and the text builder. Every code unit (and in the
// Thai editions every Thai cluster) is rendered once at 24 pixels into a glyph
// page and found again by direct indexing; render strings are built from the
// records in one colour or as rich text of coloured runs. After a GL context
// loss every page is refilled, ten glyphs per logic tick. GL thread only.
#include <cstddef>
#include <cstdint>

#include "XBase/XSingleton.h"
#include "XUI/XFont/XFontData.h"

class XFontTex;
class XRenderString;

struct XFontColor {
    uint8_t r, g, b;
};

class XFontManager : public XSingleton<XFontManager> {
public:
    static constexpr uint16_t RICH_MAX = 512;  // code units of the rich-text buffer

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

    // After a GL context loss: every page made again, the refill from page 0.
    void Reload();
    // One refill step (10 glyphs); the game scene calls it once per tick
    // while m_wReloadIndex is below XFontTex::m_owUsed.
    void OnReload();

    // The builder. Texts are NUL-terminated UTF-16 through a byte pointer.
    void SetFormat(unsigned short width, bool multiLine, bool outline);
    void SetMBColor(uint8_t r, uint8_t g, uint8_t b);
    XRenderString* CreateRenderString(const char* text, uint8_t size, uint8_t r, uint8_t g, uint8_t b,
                                      uint8_t spacing);
    int AddBegin();
    int AddText(const char* text, uint8_t r, uint8_t g, uint8_t b);
    XRenderString* AddEnd(uint8_t size, uint8_t spacing);
    XRenderString* CreateRenderStringThai(const char* text, uint8_t size, uint8_t r, uint8_t g, uint8_t b,
                                          uint8_t spacing);
    int AddTextThai(const char* text, uint8_t r, uint8_t g, uint8_t b);
    XRenderString* AddEndThai(uint8_t size, uint8_t spacing);

    // The record of a code unit, rendered into the current page (or a new
    // one) when it has none yet; null when it cannot be rendered. Space, tab,
    // line feed and carriage return have none.
    XFontData* GetGlyph(unsigned short code);
    // The same for a Thai character: the cluster record [base][mark1][mark2]
    // when base is not 0, else the Thai-edition record of `code`.
    XFontData* GetThaiGlyph(uint8_t base, uint8_t mark1, uint8_t mark2, unsigned short code);
    // Ends the drawing into the current page (the end of every build).
    void EndDrawing();

    uint16_t m_wRichChars = 0;  // characters in the rich-text buffer (other editions: code units)
    uint16_t m_wRichUnits = 0;  // code units in it, Thai editions only
    XFontData m_astThaiCluster[71][18][18];
    XFontData m_astThaiGlyph[65536];
    XFontData m_astGlyph[65536];
    XFontTex* m_pCurTex = nullptr;  // receives the next new glyph
    uint16_t m_awRichText[RICH_MAX] = {};
    uint8_t m_byRichSpare = 0;      // keeps the full buffer terminated
    XFontColor m_astRichColor[RICH_MAX];
    XFontColor m_stMBColor{0, 0, 0};  // outline colour
    uint16_t m_wWidth = 0;            // wrap width
    uint8_t m_byMultiLine = 0;
    uint8_t m_byOutline = 1;

    enum : uint16_t { NO_REFILL = 0xFFFF };
    uint16_t m_wReloadIndex = NO_REFILL;  // page being refilled
    uint32_t m_dwReloads = 0;             // Reload calls
};
