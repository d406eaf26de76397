/*
 * Turns UTF-8 text into an 8-bit coverage bitmap. The text is decoded to code points and split
 * into lines; a first pass measures them to size the bitmap, and a second draws each glyph into
 * it. Both passes pick faces through one FaceSet, so a character is measured and drawn in the same
 * face. FreeType positions are in 1/64 pixel and are rounded to whole pixels only at the end of a
 * measurement or when a glyph is placed.
 */
#include "engine/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/text/FontLibrary.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte starts and the bits it carries; 0 for a
// byte that cannot lead.
int sequenceLength(unsigned char lead, char32_t& bits) {
    struct Form {
        unsigned char first, last, mask;
        int length;
    };
    // The gaps between the ranges are deliberate: 0x80 to 0xBF are continuation bytes, 0xC0 and
    // 0xC1 could only start overlong forms, and 0xF5 upward would exceed 0x10FFFF.
    static const Form kForms[] = {{0x00, 0x7F, 0x7F, 1}, {0xC2, 0xDF, 0x1F, 2}, {0xE0, 0xEF, 0x0F, 3},
                                  {0xF0, 0xF4, 0x07, 4}};
    for (const Form& form : kForms) {
        if (lead < form.first || lead > form.last) continue;
        bits = lead & form.mask;
        return form.length;
    }
    return 0;
}

bool isValidScalar(char32_t value, int length) {
    // Indexed by sequence length, the smallest value that needs that many bytes. E0 80 80 decodes
    // to 0 with length 3, which is below 0x800, so it is refused as overlong. Surrogates are
    // refused as well.
    static const char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    return value >= kMinimum[length] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

// The faces of one rendering, all at its pixel size.
class FaceSet {
public:
    FaceSet(FT_Face primary, int pixelSize) : m_pPrimary(primary), m_nPixelSize(pixelSize) { use(primary); }

    // The face that has the character: the named one, else the fallback, else the
    // named one's missing-glyph box.
    FT_Face faceFor(char32_t character) {
        if (FT_Get_Char_Index(m_pPrimary, character)) return m_pPrimary;
        // Looked up at the first character the named face lacks, and only once per rendering, even
        // when there is no fallback.
        if (!m_bFallbackTried) {
            m_bFallbackTried = true;
            m_pFallback = FontLibrary::getInstance()->fallbackFace();
            if (m_pFallback) use(m_pFallback);
        }
        return m_pFallback && FT_Get_Char_Index(m_pFallback, character) ? m_pFallback : m_pPrimary;
    }
    int ascent() const { return m_nAscent; }
    int lineHeight() const { return m_nAscent + m_nDescent; }

private:
    void use(FT_Face face) {
        // Faces are shared through FontLibrary and keep the size of their last user, so each
        // rendering must set its own.
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(m_nPixelSize));
        // Rounds up to whole pixels: an ascender of 705/64 gives (705 + 63) >> 6 = 12. Taking the
        // maximum lets a fallback face make the lines taller, never shorter.
        m_nAscent = std::max(m_nAscent, int((face->size->metrics.ascender + 63) >> 6));
        m_nDescent = std::max(m_nDescent, int((-face->size->metrics.descender + 63) >> 6));
    }

    FT_Face m_pPrimary;
    FT_Face m_pFallback = nullptr;
    bool m_bFallbackTried = false;
    int m_nPixelSize;
    int m_nAscent = 0;
    int m_nDescent = 0;
};

std::vector<std::u32string> splitLines(const std::u32string& text) {
    // Starts with one line, so empty text still gives one and "a\n" gives two. Dropping '\r' makes
    // "\r\n" a single break.
    std::vector<std::u32string> lines(1);
    for (char32_t c : text) {
        if (c == U'\n')
            lines.emplace_back();
        else if (c != U'\r')
            lines.back() += c;
    }
    return lines;
}

// Pixels from the line's start to the farthest of its ink and its advance.
int measureLine(const std::u32string& line, FaceSet& faces) {
    FT_Pos pen = 0;
    FT_Pos reach = 0;
    for (char32_t c : line) {
        FT_Face face = faces.faceFor(c);
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT)) continue;
        const FT_Glyph_Metrics& metrics = face->glyph->metrics;
        // Ink may extend past the advance, as with slanted letters, so both are compared;
        // otherwise the last glyph could be cut. Trailing spaces count through the advance.
        reach = std::max(reach, pen + metrics.horiBearingX + metrics.width);
        pen += face->glyph->advance.x;
        reach = std::max(reach, pen);
    }
    return int((reach + 63) >> 6);
}

void blitGlyph(const FT_Bitmap& glyph, int left, int top, TextBitmap& out) {
    for (unsigned row = 0; row < glyph.rows; ++row) {
        const int y = top + int(row);
        if (y < 0 || y >= int(out.height)) continue;
        // Rows lie pitch bytes apart, which can be more than the glyph's width.
        const unsigned char* source = glyph.buffer + std::ptrdiff_t(row) * glyph.pitch;
        for (unsigned column = 0; column < glyph.width; ++column) {
            const int x = left + int(column);
            if (x < 0 || x >= int(out.width)) continue;
            unsigned char& target = out.alpha[size_t(y) * out.width + size_t(x)];
            // Neighbouring glyph boxes can overlap; keeping the larger coverage stops an empty
            // corner of one from erasing the other's ink.
            target = std::max(target, source[column]);
        }
    }
}

void drawLine(const std::u32string& line, int baseline, FaceSet& faces, TextBitmap& out) {
    FT_Pos pen = 0;
    for (char32_t c : line) {
        FT_Face face = faces.faceFor(c);
        if (FT_Load_Char(face, c, FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot slot = face->glyph;
        // Glyphs in other pixel modes are not drawn but still advance the pen. The pen is rounded
        // to the nearest pixel: 100/64 gives (100 + 32) >> 6 = 2.
        if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
            blitGlyph(slot->bitmap, int((pen + 32) >> 6) + slot->bitmap_left, baseline - slot->bitmap_top, out);
        pen += slot->advance.x;
    }
}

}  // namespace

std::u32string TextRasterizer::decodeUtf8(const char* utf8) {
    std::u32string result;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : "");
    while (*at) {
        char32_t value = 0;
        const int length = sequenceLength(*at, value);
        // At least one byte is consumed, so the loop moves on even after a bad lead. The closing
        // NUL is not a continuation byte, so a truncated sequence stops there. E4 BD followed by
        // "A" gives one U+FFFD, then "A".
        int taken = 1;
        while (length > 1 && taken < length && (at[taken] & 0xC0u) == 0x80u) value = (value << 6) | (at[taken++] & 0x3Fu);
        const bool valid = length > 0 && taken == length && isValidScalar(value, length);
        result += valid ? value : kReplacement;
        at += taken;
    }
    return result;
}

unsigned long TextRasterizer::s_nRenderCalls = 0;

bool TextRasterizer::render(const char* utf8, const char* fontName, float fontSize, unsigned maxSide,
                            TextBitmap& out) {
    ++s_nRenderCalls;
    try {
        return layOut(utf8, fontName, fontSize, maxSide, out);
    } catch (...) {
        log("TextRasterizer::render: Catch c++ exception");
    }
    // An exception may come after the sizes were set but before the pixels were, so the caller
    // gets an empty bitmap instead of a half-filled one.
    out = TextBitmap();
    return false;
}

bool TextRasterizer::layOut(const char* utf8, const char* fontName, float fontSize, unsigned maxSide,
                            TextBitmap& out) {
    out = TextBitmap();
    FontLibrary* library = FontLibrary::getInstance();
    FT_Face primary = library ? library->faceForName(fontName) : nullptr;
    if (!primary) return false;
    // NaN would pass through clamp unchanged, and converting it to int is undefined; infinities
    // take the minimum size too.
    const float rounded = std::isfinite(fontSize) ? std::round(fontSize) : float(kMinPixelSize);
    FaceSet faces(primary, int(std::clamp(rounded, float(kMinPixelSize), float(kMaxPixelSize))));

    const std::vector<std::u32string> lines = splitLines(decodeUtf8(utf8));
    int widest = 0;
    // Must run before lineHeight() is read: measuring is what brings in the fallback face, whose
    // metrics can raise the line height.
    for (const std::u32string& line : lines) widest = std::max(widest, measureLine(line, faces));
    const long high = long(lines.size()) * faces.lineHeight();
    // Nothing to draw is a success with an empty bitmap, unlike a missing font.
    if (widest == 0 || high == 0) return true;
    out.width = std::min(unsigned(widest), maxSide);
    out.height = unsigned(std::min(high, long(maxSide)));
    if (out.width < unsigned(widest) || out.height < high)
        log("TextRasterizer: text of %d x %ld pixels cut to %u x %u", widest, high, out.width, out.height);
    out.alpha.assign(size_t(out.width) * out.height, 0);
    for (size_t index = 0; index < lines.size() && long(index) * faces.lineHeight() < long(out.height); ++index)
        drawLine(lines[index], int(index) * faces.lineHeight() + faces.ascent(), faces, out);
    return true;
}

}  // namespace eng
