#pragma once
// A 5 x 7 pixel font of the host's own for the labels of its pictures: digits,
// Latin capitals (small letters are drawn as capitals), blank and _ - : . / #;
// any other character is drawn as '?'.
#include <cstdint>
#include <string>
#include <vector>

class XTinyFont {
public:
    static constexpr uint32_t kGlyphW = 5, kGlyphH = 7, kAdvance = 6;

    XTinyFont() = delete;

    // The width in pixels of szText drawn at dwScale (each glyph pixel a
    // dwScale-sided square), without the space after its last character.
    static uint32_t Width(const std::string& szText, uint32_t dwScale);
    // Draws szText with its top left at (x, y) into the RGBA rows of a
    // dwWidth x dwHeight picture (top row first) in the colour dwRgb
    // (0xRRGGBB); what falls outside the picture is left out.
    static void Draw(std::vector<uint8_t>& aRgba, uint32_t dwWidth, uint32_t dwHeight, int x, int y,
                     const std::string& szText, uint32_t dwScale, uint32_t dwRgb);

private:
    // The seven rows of c's glyph, bit 4 the leftmost pixel.
    static const uint8_t* Glyph(char c);
    static void Fill(std::vector<uint8_t>& aRgba, uint32_t dwWidth, uint32_t dwHeight, int x, int y,
                     uint32_t dwSide, uint32_t dwRgb);
};
