#pragma once
// Writes a frame as a PNG file. A screen shows no alpha: the frame's alpha
// channel (what blending left in the surface) is dropped and the image is opaque.
#include <cstdint>
#include <string>
#include <vector>

class XPngWriter {
public:
    // pixels: width x height RGBA bytes, rows from the bottom up as GL reads
    // them when bottomUp is set, else from the top. false when the size does
    // not match or the file cannot be written.
    static bool Write(const std::string& path, const std::vector<uint8_t>& pixels, uint32_t width,
                      uint32_t height, bool bottomUp);
};
