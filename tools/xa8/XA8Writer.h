#pragma once
// The palettised image maker: turns a small text description into an .xa8
// file (palette, frames of index and alpha planes, each plane LZW-compressed),
// the same frames as RGBA pictures (what a correct decoder shows), and broken
// files for the readers' failure paths. Fixtures, fuzz seeds and benchmarks are
// made with it.
//
// The description is text, one command a line, numbers separated by blanks;
// '#' starts a comment:
//   size W H                    the canvas (1..65535 each); first
//   colour I R G B              palette entry I (0..255); entries not given are black
//   frame X Y W H               a new frame at (X, Y) on the canvas, W x H
//                               (0..4096 each), index and alpha planes all 0
//   index X Y W H V             a rectangle of the frame's index plane set to V
//   alpha X Y W H V             the same on the alpha plane
//   noindex / noalpha           the frame is written without that plane
// Rectangles count from the frame's top-left pixel and are clipped to it.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "XImageWriter.h"

namespace xa8 {

struct Frame {
    uint16_t x = 0, y = 0, w = 0, h = 0;
    bool hasIndex = true, hasAlpha = true;
    std::vector<uint8_t> index, alpha;  // w * h bytes each, rows from the top
};

struct File {
    uint16_t width = 0, height = 0;
    uint8_t palette[768] = {};
    std::vector<Frame> frames;
};

// How a written file is broken on purpose.
enum class Fault {
    None,
    Magic,       // fourth byte "B"
    NoFrames,    // frame count 0
    TooMany,     // 33 frames
    ShortPlane,  // frame 0's index plane holds one byte less than w * h
    PastOffset,  // the last frame's record starts 11 bytes before the end (its 12 bytes reach one past)
    PastPlane,   // the last frame's alpha size one more than the bytes left
};

constexpr unsigned kMaxFrameSide = 4096;

// The file of a description, or false with the line and reason in error.
bool parseDescription(std::string_view text, File& file, std::string& error);
// The fault named "magic", "zero", "many", "short", "past-offset" or "past-plane"; false for another name.
bool parseFault(const std::string& name, Fault& fault);

// The LZW code of the bytes: a clear first, the end code last, a clear each
// time the table fills (unless clearWhenFull is false: the codes then go on
// with the full table) and, when clearEvery is not 0, after every clearEvery codes.
std::string compress(const uint8_t* data, size_t size, unsigned clearEvery = 0, bool clearWhenFull = true);
// Codes of the given widths packed least significant bit first.
std::string packCodes(const std::vector<std::pair<uint16_t, unsigned>>& codes);

// The .xa8 bytes of the file (frame records after the frame table, in order).
std::string writeFile(const File& file, unsigned clearEvery = 0, Fault fault = Fault::None);

// Frame i as straight RGBA: the palette colour of each index with the alpha
// value (index 0 without an index plane, alpha 255 without an alpha plane).
ximage::Image framePicture(const File& file, size_t i);

}  // namespace xa8
