/*
 * Writes RGBA pixels as an 8-bit RGB PNG. Write checks the buffer size, lists the rows in output
 * order and owns the file. WriteRows makes the libpng calls on that list, and a failed close also
 * counts as a failed write.
 */
#include "XPngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace {

struct XFileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// libpng reports errors by longjmp: everything owned with a destructor lives
// outside this function.
bool WriteRows(FILE* file, png_bytep* rows, uint32_t width, uint32_t height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // An error in a later libpng call returns here with a nonzero value, so this branch frees the
    // structs in that case too.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Each row holds RGBA: the alpha byte is dropped as filler.
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool XPngWriter::Write(const std::string& path, const std::vector<uint8_t>& pixels, uint32_t width,
                       uint32_t height, bool bottomUp) {
    const size_t stride = size_t(width) * 4;
    if (width == 0 || height == 0 || pixels.size() != stride * height) return false;
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y) {
        // For height 3 from the bottom up, output rows 0, 1, 2 take source rows 2, 1, 0.
        uint32_t source = bottomUp ? height - 1 - y : y;
        rows[y] = const_cast<png_bytep>(pixels.data() + stride * source);
    }
    std::unique_ptr<FILE, XFileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    bool ok = WriteRows(file.get(), rows.data(), width, height);
    // Closing flushes the last bytes and can itself fail; release keeps the closer from closing
    // the file again.
    return std::fclose(file.release()) == 0 && ok;
}
