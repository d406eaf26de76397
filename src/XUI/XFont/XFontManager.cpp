/*
 * Renders glyphs on first request, keeps their records in tables, and turns plain, coloured and
 * Thai text into render strings. A glyph request looks up a record and, if it has no page yet,
 * draws it into the current page, which plain and Thai glyphs share. Coloured text is gathered by
 * AddBegin, then one AddText per run, then AddEnd; skipping AddBegin would append to the previous
 * text. CreateRenderString, AddText and AddEnd switch to their Thai versions in the Thai edition.
 * After Reload prepares the pages, repeated OnReload calls refill them page by page.
 */
#include "XUI/XFont/XFontManager.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "XBase/XCatch.h"
#include "XBase/XDebugLog.h"
#include "XBase/XMemLog.h"
#include "XHelper/XTable/XEdition.h"
#include "XRender/XDirector.h"
#include "XUI/XFont/XFontTex.h"
#include "XUI/XFont/XRenderString.h"
#include "XUI/XFont/XRenderStringBuilder.h"
#include "XUI/XFont/XTextLayout.h"
#include "XUI/XFont/XTextReader.h"

namespace {

// Entry 0 is never matched: a class index of 0 means "none".
const unsigned short szThaiCommon[71] = {
    0x0E00, 0x0E01, 0x0E02, 0x0E03, 0x0E04, 0x0E05, 0x0E06, 0x0E07, 0x0E08, 0x0E09, 0x0E0A, 0x0E0B,
    0x0E0C, 0x0E0D, 0x0E0E, 0x0E0F, 0x0E10, 0x0E11, 0x0E12, 0x0E13, 0x0E14, 0x0E15, 0x0E16, 0x0E17,
    0x0E18, 0x0E19, 0x0E1A, 0x0E1B, 0x0E1C, 0x0E1D, 0x0E1E, 0x0E1F, 0x0E20, 0x0E21, 0x0E22, 0x0E23,
    0x0E24, 0x0E25, 0x0E26, 0x0E27, 0x0E28, 0x0E29, 0x0E2A, 0x0E2B, 0x0E2C, 0x0E2D, 0x0E2E, 0x0E2F,
    0x0E30, 0x0E32, 0x0E3F, 0x0E40, 0x0E41, 0x0E42, 0x0E43, 0x0E44, 0x0E45, 0x0E46, 0x0E4F, 0x0E50,
    0x0E51, 0x0E52, 0x0E53, 0x0E54, 0x0E55, 0x0E56, 0x0E57, 0x0E58, 0x0E59, 0x0E5A, 0x0E5B};
// A position in this table is the mark index GetThaiGlyph takes, and a position in szThaiCommon
// its base index, so the lengths 18 and 71 must match the limits checked there. The units 0x0E01,
// 0x0E34 give base 1 and mark 3.
const unsigned short szThaiSpecial[18] = {0x0E00, 0x0E31, 0x0E33, 0x0E34, 0x0E35, 0x0E36,
                                          0x0E37, 0x0E38, 0x0E39, 0x0E3A, 0x0E47, 0x0E48,
                                          0x0E49, 0x0E4A, 0x0E4B, 0x0E4C, 0x0E4D, 0x0E4E};

template <size_t N>
int IndexIn(const unsigned short (&table)[N], unsigned short code) {
    // Starts at 1, so a hit is always above 0 and callers test with > 0; 0x0E00 itself gives -1.
    for (size_t i = 1; i < N; ++i)
        if (table[i] == code) return int(i);
    return -1;
}

// The record, rendered by `render` into the current page (taken from the pool
// for the first glyph) when it has none yet; the page that took it becomes
// the current one. Null when it cannot be rendered.
template <typename Render>
XFontData* Rendered(XFontTex*& current, XFontData& record, Render render) {
    if (record.m_pTex) return &record;
    if (!current) current = XFontTex::TakeFromPool();
    if (!current || !render(*current)) return nullptr;
    // render may move on to another page than the one it was given, so the record is asked. This
    // relies on it having set m_pTex whenever it returns true.
    current = record.m_pTex;
    return &record;
}

// What the glyph tables count beside the object itself, as the records' share.
constexpr uint32_t kRecordBytes = uint32_t(sizeof(XFontData) * (71 * 18 * 18 + 2 * 65536));

}  // namespace

XFontManager::XFontManager() {
    for (XFontColor& stColor : m_astRichColor) stColor = XFontColor{255, 255, 255};
    XMemLog::m_dwUI += kRecordBytes + uint32_t(sizeof(*this));
}

// Must take off exactly what the constructor added, or the UI memory total drifts.
XFontManager::~XFontManager() { XMemLog::m_dwUI -= kRecordBytes + uint32_t(sizeof(*this)); }

XFontData* XFontManager::GetGlyph(unsigned short code) {
    try {
        if (XTextLayout::IsControl(code)) return nullptr;
        XFontData& record = m_astGlyph[code];
        return Rendered(m_pCurTex, record, [&](XFontTex& page) { return page.AddChar(code, record, false); });
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

// With base 0 the glyph is the single unit `code`, kept apart from GetGlyph's table; otherwise
// base and marks choose the cluster and `code` is not used. Base 1, mark1 3, mark2 0 draws 0x0E01
// with 0x0E34 and fills m_astThaiCluster[1][3][0].
XFontData* XFontManager::GetThaiGlyph(uint8_t base, uint8_t mark1, uint8_t mark2, unsigned short code) {
    try {
        if (base >= 71 || mark1 >= 18 || mark2 >= 18 || (!base && XTextLayout::IsControl(code))) return nullptr;
        const unsigned short awUnits[3] = {base ? szThaiCommon[base] : code, mark1 ? szThaiSpecial[mark1] : uint16_t(0),
                                           mark2 ? szThaiSpecial[mark2] : uint16_t(0)};
        XFontData& record = base ? m_astThaiCluster[base][mark1][mark2] : m_astThaiGlyph[code];
        return Rendered(m_pCurTex, record, [&](XFontTex& page) {
            return page.AddCharThai(awUnits[0], awUnits[1], awUnits[2], record, base != 0);
        });
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XFontManager::EndDrawing() {
    try {
        if (m_pCurTex) m_pCurTex->EndDrawing();
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XFontManager::CheckIsCommonCharThai(unsigned short code) { return IndexIn(szThaiCommon, code); }

int XFontManager::CheckIsSpecialCharThai(unsigned short code) { return IndexIn(szThaiSpecial, code); }

int XFontManager::GetThaiUniStrLen(const char* text) {
    try {
        if (!text) return 0;
        size_t units = 0;
        while (XTextReader::UnitAt(text, units) != 0) ++units;
        return GetThaiUniStrLen(text, 2 * units);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// Counts a base with up to two following marks as one character: 0x0E01, 0x0E34, 0x0E48, 0x0E02
// give 2. Counting ends at `bytes` or at a zero unit, whichever comes first.
int XFontManager::GetThaiUniStrLen(const char* text, size_t bytes) {
    try {
        if (!text) return 0;
        // An odd last byte is dropped: 7 bytes are 3 units.
        const size_t units = bytes / 2;
        int count = 0;
        for (size_t i = 0; i < units && XTextReader::UnitAt(text, i) != 0; ++count) {
            const unsigned short code = XTextReader::UnitAt(text, i++);
            if (CheckIsCommonCharThai(code) > 0) {
                for (int marks = 0; marks < 2 && i < units && CheckIsSpecialCharThai(XTextReader::UnitAt(text, i)) > 0;
                     ++marks)
                    ++i;
            } else if (CheckIsSpecialCharThai(code) > 0) {
                // A mark without a base, or a third mark after one, is logged but still counted as
                // a character.
                XDebugLog::Log("GetThaiUniStrLen ERROR!!!!!!!!!!!!!!!!!!!!!!!!!!!");
            }
        }
        return count;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XFontManager::Reload() {
    try {
        ++m_dwReloads;
        // Restarts the refill at page 0 even when an earlier one was under way; with no pages
        // there is nothing to refill.
        m_wReloadIndex = XFontTex::m_owUsed ? 0 : uint16_t(NO_REFILL);
        for (uint16_t i = 0; i < XFontTex::m_owUsed; ++i)
            if (XFontTex::m_oapFT[i]) XFontTex::m_oapFT[i]->PreReload();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XFontManager::OnReload() {
    try {
        if (m_wReloadIndex >= XFontTex::m_owUsed) return;
        while (m_wReloadIndex < XFontTex::m_owUsed && !XFontTex::m_oapFT[m_wReloadIndex]) ++m_wReloadIndex;
        if (m_wReloadIndex >= XFontTex::m_owUsed) {
            m_wReloadIndex = NO_REFILL;
            return;
        }
        // The index moves on only when the page reports success, so an unfinished page is tried
        // again on the next call. One call handles at most one page.
        if (XFontTex::m_oapFT[m_wReloadIndex]->Reload()) ++m_wReloadIndex;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// ---- The builder ----

namespace {

void WarnTooLong() { XDirector::DebugLog("[Warning]renderstring is too long..."); }

// The scratch of the plain builds and the Thai builds' own copy.
XRenderStringBuilder& Builder(bool thai) {
    // Both are made on first use and kept for the program's life. Builds of the same kind share
    // one object, so they must not overlap.
    static XRenderStringBuilder s_oPlain;
    static XRenderStringBuilder s_oThai;
    return thai ? s_oThai : s_oPlain;
}

XRenderString* BuildString(const char* text, uint32_t maxUnits, bool thai, uint8_t size, uint8_t spacing,
                           const XFontColor& colour, const XFontColor* colours) {
    return Builder(thai).Build({text, maxUnits, thai, size, spacing, colour, colours});
}

}  // namespace

void XFontManager::SetFormat(unsigned short width, bool multiLine, bool outline) {
    try {
        m_wWidth = width;
        m_byMultiLine = multiLine ? 1 : 0;
        m_byOutline = outline ? 1 : 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XFontManager::SetMBColor(uint8_t r, uint8_t g, uint8_t b) {
    try {
        m_stMBColor = XFontColor{r, g, b};
    } catch (...) {
        X_LOG_CATCH();
    }
}

XRenderString* XFontManager::CreateRenderString(const char* text, uint8_t size, uint8_t r, uint8_t g, uint8_t b,
                                                uint8_t spacing) {
    try {
        if (XEditionIsThai()) return CreateRenderStringThai(text, size, r, g, b, spacing);
        return BuildString(text, XTextReader::UNIT_MAX, false, size, spacing, XFontColor{r, g, b}, nullptr);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

int XFontManager::AddBegin() {
    try {
        m_wRichChars = 0;
        m_wRichUnits = 0;
        // AddText copies no terminator, so the zeroes left here end a text that does not fill the
        // buffer.
        std::memset(m_awRichText, 0, sizeof(m_awRichText));
        m_byRichSpare = 0;
        std::fill(std::begin(m_astRichColor), std::end(m_astRichColor), XFontColor{255, 255, 255});
    } catch (...) {
        X_LOG_CATCH();
    }
    return 1;
}

int XFontManager::AddText(const char* text, uint8_t r, uint8_t g, uint8_t b) {
    try {
        if (XEditionIsThai()) return AddTextThai(text, r, g, b);
        if (!text) return 0;
        // Outside the Thai path a character is one unit, so m_wRichChars is both the colour index
        // and the text offset: after a first run of 2 units, the next starts at 2.
        const uint16_t start = m_wRichChars;
        size_t units = 0;
        for (; XTextReader::UnitAt(text, units) != 0; ++units) {
            // A run that does not fit leaves the buffer full, its text out.
            if (m_wRichChars >= RICH_MAX) {
                WarnTooLong();
                return 0;
            }
            m_astRichColor[m_wRichChars++] = XFontColor{r, g, b};
        }
        std::memcpy(m_awRichText + start, text, 2 * units);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

XRenderString* XFontManager::AddEnd(uint8_t size, uint8_t spacing) {
    try {
        if (XEditionIsThai()) return AddEndThai(size, spacing);
        // The explicit limit covers a full buffer, where the text itself brings no zero unit to
        // stop at.
        return BuildString(reinterpret_cast<const char*>(m_awRichText), RICH_MAX, false, size, spacing,
                           XFontColor{255, 255, 255}, m_astRichColor);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

XRenderString* XFontManager::CreateRenderStringThai(const char* text, uint8_t size, uint8_t r, uint8_t g, uint8_t b,
                                                    uint8_t spacing) {
    try {
        return BuildString(text, XTextReader::UNIT_MAX, true, size, spacing, XFontColor{r, g, b}, nullptr);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

// Keeps two counts, since a Thai character can take several units but has one colour: one of 3
// units followed by one of 1 adds 2 to m_wRichChars and 4 to m_wRichUnits.
int XFontManager::AddTextThai(const char* text, uint8_t r, uint8_t g, uint8_t b) {
    try {
        if (!text) return 0;
        const uint16_t start = m_wRichUnits;
        XTextReader reader(text, XTextReader::UNIT_MAX, true);
        for (XThaiChar item{}; reader.Next(item);) {
            // A character that does not fit drops the run and fills the buffer.
            if (start + reader.Units() > RICH_MAX) {
                WarnTooLong();
                // With the count at RICH_MAX, the first character of a later run fails the check
                // above, so a dropped run is not followed by more text.
                m_wRichUnits = RICH_MAX;
                return 0;
            }
            m_astRichColor[m_wRichChars++] = XFontColor{r, g, b};
        }
        std::memcpy(m_awRichText + start, text, 2 * reader.Units());
        m_wRichUnits = uint16_t(start + reader.Units());
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

XRenderString* XFontManager::AddEndThai(uint8_t size, uint8_t spacing) {
    try {
        return BuildString(reinterpret_cast<const char*>(m_awRichText), RICH_MAX, true, size, spacing,
                           XFontColor{255, 255, 255}, m_astRichColor);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}
