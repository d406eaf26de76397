#pragma once
// What the floating numbers and the combo counter share of their digits: the
// glyph sets cut from digit strips, a value's glyphs, and the one quad batch
// their glyphs are drawn through, a number's glyphs in one draw call. GL
// thread only.
#include <cstddef>
#include <cstdint>

#include "engine/base/Types.h"

namespace eng {
class QuadBatch;
}
class XSprite;

class XNumGlyphs {
public:
    // A set: the sign glyph, then the digits 0 to 9.
    static constexpr int kGlyphs = 11;
    // Cells of a strip before the sign glyph's.
    static constexpr int kFirstCell = 2;
    // The printed magnitude of a 32-bit value: 10 characters and the NUL.
    static constexpr size_t kPrintBytes = 11;

    // Clears the set (its sprites are kept, not given back), makes and gives
    // back a test sprite of cell 0, then glyph i from cell i + 2 of the strip
    // at x = (i + 2) × step, w × h, anchored at its lower-left corner. The
    // first sprite that cannot be made stops it with false, logged with the
    // loader's signature and the glyph index (0 for the test sprite); the set
    // keeps the glyphs made so far. False too for a null or empty path, which
    // leaves the set as it was.
    static bool Load(XSprite* (&set)[kGlyphs], const char* path, float step, float w, float h,
                     const char* signature);
    // A sprite of one cell of a strip, anchored at its lower-left corner;
    // null when it cannot be made.
    static XSprite* Cut(const char* path, float x, float w, float h);
    // The set's sign and the digits of |value|, printed in 64 bits into the
    // shared print buffer; the glyph count, 0 when the set has no sign glyph.
    static uint8_t Fill(XSprite* const (&set)[kGlyphs], int value, XSprite* (&glyphs)[kGlyphs]);
    // The decimal magnitude of value into `text` (at most `size` bytes with
    // the NUL); its length.
    static size_t PrintMagnitude(int64_t value, char* text, size_t size);
    // The digit a printed character stands for; 9 for anything but '0'-'9'.
    static int DigitOf(char c);
    // Glyph i (from 0 while non-null, at most `count`) at (x + i × step, y),
    // into the batch with the scale, tint and opacity given.
    static void Add(XSprite* const* glyphs, int count, float x, float y, float step, float scale,
                    const eng::Color3B& tint, uint8_t opacity);
    // The batch the numbers and the combo digits are drawn through.
    static eng::QuadBatch& Batch();

    // The shared print buffer of the floating numbers.
    static char m_szPrint[kPrintBytes];
};
