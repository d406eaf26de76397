#pragma once
// Lays out and renders UTF-8 text with FreeType into an 8-bit coverage bitmap
// (rows from the top down): lines break at '\n' and are left-aligned, each line
// as high as the fonts' ascent plus descent; the width is the widest line's ink
// or advance, whichever reaches further. Characters the named font lacks come
// from the CJK fallback face. GL-free; GL thread only (the faces are shared).
#include <string>
#include <vector>

namespace eng {

struct TextBitmap {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> alpha;  // width * height coverage bytes
};

class TextRasterizer {
public:
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;

    // Renders the text at the font size (rounded, kept within the limits above);
    // a result wider or higher than maxSide pixels is cut to it (logged). Empty
    // text gives an empty bitmap. False, with a log line, when no font stands for
    // the name.
    static bool render(const char* utf8, const char* fontName, float fontSize, unsigned maxSide, TextBitmap& out);
    // render calls since the process started: what text drawn from caches must
    // leave unchanged.
    static unsigned long renderCalls() { return s_nRenderCalls; }

    // Code points of UTF-8 text; each malformed sequence (bad or missing
    // continuation bytes, overlong forms, surrogates, values above U+10FFFF)
    // becomes one U+FFFD.
    static std::u32string decodeUtf8(const char* utf8);

private:
    static unsigned long s_nRenderCalls;

    static bool layOut(const char* utf8, const char* fontName, float fontSize, unsigned maxSide, TextBitmap& out);
};

}  // namespace eng
