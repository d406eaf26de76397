#pragma once
// PNG and JPEG files made in memory from pixels a test writes, with libpng and
// libjpeg, and the byte surgery the failure tests need (chunk patches with a
// fixed CRC, a patched JPEG frame header).
#include <setjmp.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace xtest {

using Bytes = std::vector<unsigned char>;

// One PNG as libpng writes it: `samples` are the rows exactly as PNG stores
// them (bit depth 16: big-endian pairs; below 8: packed from the high bits).
struct PngSpec {
    unsigned width = 1;
    unsigned height = 1;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    Bytes samples;
    std::vector<png_color> palette;
    Bytes paletteAlpha;  // tRNS entries of a palette image
    bool interlaced = false;
};

inline int pngChannels(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        default:
            return 4;
    }
}

inline void appendPngBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline void flushNothing(png_structp) {}

// Empty on a libpng error (a test writing an impossible spec).
inline Bytes encodePng(const PngSpec& spec) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const size_t rowBytes = (size_t(spec.width) * pngChannels(spec.colorType) * spec.bitDepth + 7) / 8;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, appendPngBytes, flushNothing);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.paletteAlpha.empty())
        png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> rows(spec.height);
    for (unsigned y = 0; y < spec.height; ++y) rows[y] = const_cast<png_bytep>(spec.samples.data() + y * rowBytes);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// width x height RGBA pixels, rows from the top.
inline Bytes encodeRgbaPng(unsigned width, unsigned height, const Bytes& rgba) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.samples = rgba;
    return encodePng(spec);
}

inline void storeBigEndian(unsigned char* at, uint32_t value) {
    at[0] = uint8_t(value >> 24);
    at[1] = uint8_t(value >> 16);
    at[2] = uint8_t(value >> 8);
    at[3] = uint8_t(value);
}

// The CRC-32 of PNG chunks (polynomial 0xEDB88320).
inline uint32_t pngCrc(const unsigned char* data, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The IHDR chunk's width and height set to other values, its CRC made right
// again, so that only the sizes lie.
inline Bytes withPngSize(Bytes png, uint32_t width, uint32_t height) {
    // Signature (8), length (4), "IHDR" (4), then width, height; the CRC after
    // the 13 data bytes covers type and data.
    storeBigEndian(&png[16], width);
    storeBigEndian(&png[20], height);
    storeBigEndian(&png[29], pngCrc(&png[12], 17));
    return png;
}

// A JPEG of RGB pixels (components 3) or grey pixels (components 1).
inline Bytes encodeJpeg(unsigned width, unsigned height, const Bytes& pixels, int components = 3,
                        int quality = 100) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // No chroma subsampling: solid colour blocks come back close to exact.
    for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    for (unsigned y = 0; y < height; ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(y) * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    free(buffer);
    return out;
}

// The offset of the first marker 0xFF `code` (SOF0 = 0xC0, SOS = 0xDA); 0 when none.
inline size_t jpegMarker(const Bytes& jpeg, unsigned char code) {
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return i;
    return 0;
}

// The frame header's height and width set to other values.
inline Bytes withJpegSize(Bytes jpeg, uint16_t width, uint16_t height) {
    const size_t sof = jpegMarker(jpeg, 0xC0);
    jpeg[sof + 5] = uint8_t(height >> 8);
    jpeg[sof + 6] = uint8_t(height);
    jpeg[sof + 7] = uint8_t(width >> 8);
    jpeg[sof + 8] = uint8_t(width);
    return jpeg;
}

// A solid colour repeated over width x height pixels of `channels` bytes.
inline Bytes solid(unsigned width, unsigned height, const Bytes& pixel) {
    Bytes out;
    out.reserve(size_t(width) * height * pixel.size());
    for (unsigned i = 0; i < width * height; ++i) out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

inline std::string asString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace xtest
