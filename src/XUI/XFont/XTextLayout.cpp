/*
 * Moves a pen through a text and keeps the measures that go with it. After Begin, Place handles
 * breaks and blanks for each character, and for a glyph Advance must follow, since it moves past
 * the glyph and raises the line height. Pen and heights are unscaled; the wrap test and the widths
 * are scaled. Begin leaves the page scratch alone, which ClearPages empties.
 */
#include "XUI/XFont/XTextLayout.h"

#include <algorithm>
#include <cstring>

#include "XBase/XCatch.h"
#include "XBase/XSingleton.h"
#include "XUI/XFont/XFontData.h"
#include "XUI/XFont/XFontManager.h"
#include "XUI/XFont/XFontTex.h"

void XTextLayout::Begin(float scale, uint8_t spacing, uint16_t wrapWidth, bool multiLine) {
    try {
        m_fScale = scale;
        m_bySpacing = spacing;
        m_wWrap = wrapWidth;
        m_bMultiLine = multiLine;
        m_fPenX = m_fPenY = m_fScaledX = m_fAdvance = m_fWidest = 0.0f;
        m_fLineH = m_fLastLineH = 20.0f;
        m_fDoneAdvance = m_fDoneWidest = m_fLastStep = m_fFirstLineH = 0.0f;
        m_bLineEnded = false;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Values past 65535 wrap around, so 65546 gives 10; negative values and NaN give 0.
uint16_t XTextLayout::Cut16(float value) {
    return value > 0.0f ? static_cast<uint16_t>(static_cast<uint32_t>(value)) : 0;
}

bool XTextLayout::IsControl(uint16_t code) { return code == 10 || code == 13 || code == 32 || code == 9; }

void XTextLayout::EndLine(float height) {
    // Taken at the first line end only, and before m_fLineH is zeroed below.
    if (!m_bLineEnded) m_fFirstLineH = m_fLineH;
    m_bLineEnded = true;
    m_fLastStep = m_bySpacing + height;
    m_fPenY -= m_fLastStep;
    m_fAdvance += m_fLastStep;
    m_fPenX = 0.0f;
    // From zero, the next line's first glyph with a height sets both heights, even if it is lower
    // than the line before; an empty line still advances by m_fLastLineH.
    m_fLineH = 0.0f;
    m_fDoneAdvance = m_fAdvance;
    m_fDoneWidest = m_fWidest;
}

void XTextLayout::Place(uint16_t code, const XFontData* record) {
    try {
        if (code == 10 || code == 13) {
            EndLine(m_fLastLineH);
            m_fScaledX = 0.0f;
        } else if (code == 9 || code == 32) {
            m_fPenX += code == 9 ? 24.0f : 12.0f;
            m_fScaledX = m_fPenX * m_fScale;
        } else if (record && m_bMultiLine && m_wWrap != 0 &&
                   Cut16(record->m_byW * m_fScale + m_fScaledX) > m_wWrap) {
            // With scale 0.5, wrap width 100 and scaled pen 90, a glyph 24 wide ends at 102 and
            // wraps; one 20 wide ends at 100 and stays.
            EndLine(m_fLineH);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XTextLayout::Advance(const XFontData& record) {
    try {
        m_fPenX += record.m_byW;
        m_fScaledX = m_fPenX * m_fScale;
        if (record.m_byH > m_fLineH) m_fLineH = m_fLastLineH = record.m_byH;
        // Blanks count here only once a glyph follows them, so spaces before a line feed add no
        // width.
        m_fWidest = std::max(m_fWidest, m_fScaledX);
    } catch (...) {
        X_LOG_CATCH();
    }
}

float XTextLayout::Widest() const { return std::max(m_fWidest, m_fScaledX); }

const XFontData* XTextLayout::Record(const XThaiChar& item, bool thai) {
    try {
        XFontManager* fonts = XSingleton<XFontManager>::InstancePtr();
        if (!thai) return IsControl(item.m_wCode) ? nullptr : &fonts->m_astGlyph[item.m_wCode];
        if (item.m_byCluster) return &fonts->m_astThaiCluster[item.m_byBase][item.m_byMark1][item.m_byMark2];
        return IsControl(item.m_wCode) ? nullptr : &fonts->m_astThaiGlyph[item.m_wCode];
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XTextLayout::ClearPages() {
    try {
        std::memset(m_adwPageSet, 0, sizeof(m_adwPageSet));
        std::fill(std::begin(m_awPageList), std::end(m_awPageList), NO_PAGE);
        m_wPages = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

uint16_t XTextLayout::PagePlace(const XFontTex& page, bool& added) {
    try {
        added = false;
        const uint16_t index = page.m_wIndex;
        if (index >= XFontTex::XFONT_TEX_MAX) return NO_PAGE;
        uint32_t& word = m_adwPageSet[index / 32];
        // Index 37 is bit 5 of word 1.
        const uint32_t bit = 1u << (index % 32);
        if (!(word & bit)) {
            word |= bit;
            m_awPageList[m_wPages] = index;
            added = true;
            return m_wPages++;
        }
        // Bit and list entry are set together, so this search finds the index.
        return static_cast<uint16_t>(std::find(m_awPageList, m_awPageList + m_wPages, index) - m_awPageList);
    } catch (...) {
        X_LOG_CATCH();
    }
    return NO_PAGE;
}
