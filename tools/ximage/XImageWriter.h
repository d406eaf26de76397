#pragma once
// The image maker: turns a tiny text description into pixels and writes them as
// PNG, as JPEG with its alpha JPEG, or as raw 16-bit RGBA4444 data. Fixtures and
// the sample edition's pictures are made with it at build time.
//
// The description is UTF-8 text, one command a line, numbers separated by
// blanks; '#' starts a comment. Coordinates count from the top-left pixel.
//   size W H                                  the canvas (1..4096 each); first
//   block X Y W H R G B [A]                   a solid rectangle (A 255 when left out)
//   hgradient X Y W H R G B A R G B A         left colour to right colour
//   vgradient X Y W H R G B A R G B A         top colour to bottom colour
// The canvas starts transparent black; later commands paint over earlier ones;
// rectangles are clipped to the canvas. X and Y lie within -4096..4096, W and H
// within 0..8192; any other value is refused.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ximage {

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Straight (not premultiplied) RGBA pixels, rows from the top.
struct Image {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<Rgba> pixels;

    Rgba at(unsigned x, unsigned y) const { return pixels[size_t(y) * width + x]; }
};

constexpr unsigned kMaxSide = 4096;
// No command takes a number of larger magnitude.
constexpr long kMaxNumber = 2 * long(kMaxSide);

// The picture of a description, or false with the line and reason in error.
bool parseDescription(std::string_view text, Image& image, std::string& error);

// The PNG bytes (8-bit RGBA) of the image.
bool encodePng(const Image& image, std::string& png, std::string& error);

// The colour JPEG (colours multiplied by alpha, as the game's JPEG images hold
// them) and the alpha JPEG (alpha in all three channels), both 4:4:4 at the
// quality given (1..100).
bool encodeJpeg(const Image& image, int quality, std::string& colour, std::string& alpha, std::string& error);

// Two bytes a pixel in host order: (R >> 4) << 12 | (G >> 4) << 8 | (B >> 4) << 4 | (A >> 4).
std::string packRgba4444(const Image& image);
uint16_t rgba4444(const Rgba& pixel);

// The colour with each channel multiplied by alpha (rounded), alpha kept.
Rgba premultiplied(const Rgba& pixel);

// The name of a JPEG's alpha file: "a" before the extension's dot, the
// extension in lower case ("icon.JPG" -> "icona.jpg"); a name without an
// extension gets "a" at its end.
std::string alphaName(const std::string& jpegName);

}  // namespace ximage
