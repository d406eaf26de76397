#pragma once
// The line layout of a render string, one character at a time: tab 24, space
// 12, line feed and carriage return each end a line, a glyph wraps when
// multi-line is on and its scaled end passes the wrap width. Line ends advance
// by the last line height and wraps by the current one; the wrap tests the sum
// cut to 16 bits, and a wrap leaves the scaled pen where it was. The build and
// the reveal's measuring both walk through here. Also the page scratch of a
// build: which pages it uses, in order of first use. GL thread only.
#include <cstdint>

#include "XUI/XFont/XRenderString.h"

struct XFontData;
class XFontTex;

class XTextLayout {
public:
    static constexpr uint16_t NO_PAGE = 0xFFFF;

    // A new walk: the pen at (0, 0), both line heights 20.
    void Begin(float scale, uint8_t spacing, uint16_t wrapWidth, bool multiLine);
    // Lays out one character; for a glyph (record not null) the pen then holds
    // where it goes, and Advance moves past it. Control characters have none.
    void Place(uint16_t code, const XFontData* record);
    void Advance(const XFontData& record);
    // The widest line, trailing spaces and tabs of the last line included.
    float Widest() const;

    // The character's glyph record as it stands (no rendering): the Thai
    // cluster record for a cluster, the Thai-edition or the normal record of
    // the code unit otherwise; null for the control units.
    static const XFontData* Record(const XThaiChar& item, bool thai);
    static bool IsControl(uint16_t code);
    // A length cut to 16 bits as the device's conversion does, without the
    // undefined float-to-short overflow.
    static uint16_t Cut16(float value);

    // Empties the page set and the page list.
    void ClearPages();
    // The page's place in the list, appended when new (`added` set);
    // NO_PAGE for a page without a valid index.
    uint16_t PagePlace(const XFontTex& page, bool& added);
    uint16_t PageCount() const { return m_wPages; }

    float m_fPenX = 0.0f;        // unscaled
    float m_fPenY = 0.0f;        // unscaled, down from 0 line by line
    float m_fScaledX = 0.0f;     // pen x times the scale, not reset by a wrap
    float m_fAdvance = 0.0f;     // total line advance, unscaled
    float m_fWidest = 0.0f;      // scaled
    float m_fLineH = 20.0f;      // the current line's height
    float m_fLastLineH = 20.0f;  // the last line height
    // At the last line end or wrap: the total advance, the widest line, and
    // the advance that line end made; the first line's height.
    float m_fDoneAdvance = 0.0f;
    float m_fDoneWidest = 0.0f;
    float m_fLastStep = 0.0f;
    float m_fFirstLineH = 0.0f;

private:
    void EndLine(float height);

    bool m_bLineEnded = false;
    float m_fScale = 1.0f;
    uint8_t m_bySpacing = 0;
    uint16_t m_wWrap = 0;
    bool m_bMultiLine = false;
    uint32_t m_adwPageSet[8] = {};  // 256 bits, by page index
    uint16_t m_awPageList[256] = {};
    uint16_t m_wPages = 0;
};
