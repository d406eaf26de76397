/*
 * Turns a line-based picture description into an array of RGBA pixels and encodes that array as
 * PNG, as two JPEGs or as packed 16-bit pixels. parseDescription sends each line through
 * readNumbers and applyCommand, which changes the Image in place, so the canvas has to be sized
 * before anything is drawn. The PNG and JPEG encoders only read the Image and refuse one without
 * pixels. Failures come back as false plus a text; those inside libpng and libjpeg arrive by
 * longjmp, which dictates where the encoding functions declare their locals.
 */
#include "XImageWriter.h"

#include <png.h>
#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace ximage {

namespace {

// Signed, since a rectangle may start left of or above the canvas; paint does the clipping.
struct Area {
    long x = 0, y = 0, w = 0, h = 0;
};

// One line's words as numbers, after its command word; a number beyond what
// any command takes is refused here, so no arithmetic on it can overflow.
bool readNumbers(std::istringstream& in, std::vector<long>& values, std::string& why) {
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it, so a stale ERANGE would refuse a
        // good number.
        errno = 0;
        const long value = std::strtol(word.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so "12x" or "1.5" leaves end on a
        // non-zero byte.
        if (!end || *end) return why = "a value is not a whole number", false;
        if (errno == ERANGE || value < -kMaxNumber || value > kMaxNumber)
            return why = "value " + word + " is out of range", false;
        values.push_back(value);
    }
    return true;
}

bool inRange(long value, long low, long high) { return value >= low && value <= high; }

// Reads the channels from index at on. Alpha counts as left out only when the list ends right
// after three channels: with at = 4, seven values give alpha 255 and eight take it from v[7].
// Further values are ignored, so callers check the total themselves.
bool readColour(const std::vector<long>& v, size_t at, bool alphaOptional, Rgba& colour) {
    const size_t count = alphaOptional && v.size() == at + 3 ? 3 : 4;
    if (v.size() < at + count) return false;
    for (size_t i = at; i < at + count; ++i)
        if (v[i] < 0 || v[i] > 255) return false;
    colour = Rgba{uint8_t(v[at]), uint8_t(v[at + 1]), uint8_t(v[at + 2]), uint8_t(count == 4 ? v[at + 3] : 255)};
    return true;
}

// Rounds to the nearest value. Integer division drops the fraction towards zero, so half a step is
// added with the sign of the change: step 1 of 2 from 0 to 255 gives (510 + 2) / 4 = 128, and from
// 255 to 0 it gives 255 - 128 = 127. For step within 0..steps the result stays between the two
// ends, so the cast loses nothing.
uint8_t mix(uint8_t from, uint8_t to, long step, long steps) {
    if (steps <= 0) return from;
    const long value = from + ((long(to) - long(from)) * step * 2 + (to >= from ? steps : -steps)) / (steps * 2);
    return uint8_t(value);
}

Rgba mix(const Rgba& from, const Rgba& to, long step, long steps) {
    return Rgba{mix(from.r, to.r, step, steps), mix(from.g, to.g, step, steps), mix(from.b, to.b, step, steps),
                mix(from.a, to.a, step, steps)};
}

// Paints the part of the area inside the canvas; colourAt(column, row) gives the
// colour of a pixel by its place in the area. Only the canvas is walked.
template <class ColourAt>
void paint(Image& image, const Area& area, ColourAt colourAt) {
    // A rectangle wholly outside leaves a loop empty. With x = -2 and w = 5 on a canvas 10 wide,
    // columns 0..2 are painted and colourAt receives 2..4, so a clipped gradient keeps its slope.
    const long top = std::max(area.y, 0L), bottom = std::min(area.y + area.h, long(image.height));
    const long left = std::max(area.x, 0L), right = std::min(area.x + area.w, long(image.width));
    for (long y = top; y < bottom; ++y)
        for (long x = left; x < right; ++x)
            image.pixels[size_t(y) * image.width + size_t(x)] = colourAt(x - area.x, y - area.y);
}

// Runs one command. Every check comes before the first change, so a refused command leaves the
// image as it was.
bool applyCommand(const std::string& command, const std::vector<long>& v, Image& image, std::string& why) {
    if (command == "size") {
        // Pixels present mean that size was seen, because an accepted size is at least 1 by 1.
        if (!image.pixels.empty()) return why = "size given twice", false;
        if (v.size() != 2 || v[0] < 1 || v[1] < 1 || v[0] > long(kMaxSide) || v[1] > long(kMaxSide))
            return why = "size needs W H within 1.." + std::to_string(kMaxSide), false;
        image.width = unsigned(v[0]);
        image.height = unsigned(v[1]);
        image.pixels.assign(size_t(image.width) * image.height, Rgba{});
        return true;
    }
    const bool horizontal = command == "hgradient";
    if (command != "block" && !horizontal && command != "vgradient")
        return why = "unknown command '" + command + "'", false;
    if (image.pixels.empty()) return why = "size must come first", false;
    const long side = long(kMaxSide);
    // The count test goes first so that v[0] to v[3] exist. These bounds keep the sums in paint at
    // 12288 or less and the numbers in mix under five million, which fits even a 32-bit long.
    if (v.size() < 4 || !inRange(v[0], -side, side) || !inRange(v[1], -side, side) || !inRange(v[2], 0, 2 * side) ||
        !inRange(v[3], 0, 2 * side))
        return why = "needs X Y W H with X, Y within -" + std::to_string(side) + ".." + std::to_string(side) +
                     " and W, H within 0.." + std::to_string(2 * side),
               false;
    const Area area{v[0], v[1], v[2], v[3]};
    Rgba from, to;
    if (command == "block") {
        // The upper limit is needed here because readColour ignores surplus values.
        if (v.size() > 8 || !readColour(v, 4, true, from)) return why = "block needs X Y W H R G B [A]", false;
        paint(image, area, [&](long, long) { return from; });
        return true;
    }
    if (v.size() != 12 || !readColour(v, 4, false, from) || !readColour(v, 8, false, to))
        return why = command + " needs X Y W H R G B A R G B A", false;
    paint(image, area, [&](long col, long row) {
        // Dividing by the side minus one makes the last column or row exactly the second colour: w
        // = 3 gives from, the midpoint, to. A side of 1 means zero steps, for which mix returns
        // from.
        return horizontal ? mix(from, to, col, area.w - 1) : mix(from, to, row, area.h - 1);
    });
    return true;
}

// libpng and libjpeg report fatal errors through a jump back to the caller.
struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string* out = nullptr;
    // libpng accepts null pointers here, so this also works when creating either struct failed.
    ~PngWrite() { png_destroy_write_struct(&png, &info); }

    static void append(png_structp p, png_bytep data, png_size_t size) {
        static_cast<PngWrite*>(png_get_io_ptr(p))->out->append(reinterpret_cast<const char*>(data), size);
    }
    // Nothing is buffered, but the function must exist: given null, libpng falls back to its own
    // flush, which treats the io pointer as a FILE*.
    static void flush(png_structp) {}
};

struct JpegError {
    // Must stay the first member, because fail casts libjpeg's pointer to it back to JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX] = {};

    // libjpeg requires that error_exit does not return. The message is formatted before the jump,
    // while info is still intact; jpegOf destroys it afterwards.
    static void fail(j_common_ptr info) {
        JpegError* self = reinterpret_cast<JpegError*>(info->err);
        info->err->format_message(info, self->text);
        std::longjmp(self->jump, 1);
    }
};

// One 3-channel JPEG of the image, each pixel's channels from pick.
template <class Pick>
bool jpegOf(const Image& image, int quality, Pick pick, std::string& out, std::string& error) {
    // Declared before setjmp because longjmp runs no destructors; a container created after it
    // could be skipped.
    std::vector<unsigned char> row(size_t(image.width) * 3);
    jpeg_compress_struct info{};
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    // Comes after jpeg_std_error, which fills in the default handlers, and before
    // jpeg_create_compress, which can already fail.
    err.mgr.error_exit = &JpegError::fail;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        error = std::string("JPEG: ") + err.text;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = image.width;
    info.image_height = image.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // The defaults sample luma 2x2, which halves the chroma planes in both directions; factors of
    // 1 keep full resolution. This has to follow jpeg_set_defaults, which sets num_components and
    // the factors.
    for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    for (unsigned y = 0; y < image.height; ++y) {
        for (unsigned x = 0; x < image.width; ++x) pick(image.at(x, y), &row[size_t(x) * 3]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // buffer and size are final only after jpeg_finish_compress. libjpeg leaves freeing the buffer
    // to the caller.
    out.assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return true;
}

}  // namespace

bool parseDescription(std::string_view text, Image& image, std::string& error) {
    image = Image{};
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // The comment is cut off before the words are split, so it may follow a command directly.
        // A line left without words is skipped but still counted, which keeps the reported numbers
        // true to the text.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string command;
        if (!(words >> command)) continue;
        std::vector<long> values;
        std::string why;
        if (!readNumbers(words, values, why) || !applyCommand(command, values, image, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    if (image.pixels.empty()) return error = "no size given", false;
    return true;
}

bool encodePng(const Image& image, std::string& png, std::string& error) {
    if (image.pixels.empty()) return error = "empty image", false;
    PngWrite w;
    w.out = &png;
    png.clear();
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (w.png) w.info = png_create_info_struct(w.png);
    // info stays null when the first creation failed too, so one test covers both.
    if (!w.info) return error = "PNG: out of memory", false;
    // Later libpng errors resume here. w was set up before this point, so the return destroys it
    // normally; png may then hold part of a file.
    if (setjmp(png_jmpbuf(w.png))) return error = "PNG: write failed", false;
    png_set_write_fn(w.png, &w, &PngWrite::append, &PngWrite::flush);
    png_set_IHDR(w.png, w.info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    for (unsigned y = 0; y < image.height; ++y) {
        // Relies on Rgba being four bytes in the order r, g, b, a; reordering its fields would
        // swap channels in the PNG.
        const Rgba* row = &image.pixels[size_t(y) * image.width];
        png_write_row(w.png, reinterpret_cast<png_const_bytep>(row));
    }
    png_write_end(w.png, nullptr);
    return true;
}

bool encodeJpeg(const Image& image, int quality, std::string& colour, std::string& alpha, std::string& error) {
    if (image.pixels.empty()) return error = "empty image", false;
    if (quality < 1 || quality > 100) return error = "JPEG quality must be 1..100", false;
    auto pickColour = [](const Rgba& p, unsigned char* out) {
        const Rgba c = premultiplied(p);
        out[0] = c.r, out[1] = c.g, out[2] = c.b;
    };
    auto pickAlpha = [](const Rgba& p, unsigned char* out) { out[0] = out[1] = out[2] = p.a; };
    // When the alpha pass fails, colour already holds a complete JPEG, so only the return value
    // tells success.
    return jpegOf(image, quality, pickColour, colour, error) && jpegOf(image, quality, pickAlpha, alpha, error);
}

// Drops the low four bits of each channel without rounding: 255, 128, 0, 64 becomes 0xF804.
uint16_t rgba4444(const Rgba& p) {
    return uint16_t((p.r >> 4) << 12 | (p.g >> 4) << 8 | (p.b >> 4) << 4 | (p.a >> 4));
}

std::string packRgba4444(const Image& image) {
    std::string data(image.pixels.size() * 2, '\0');
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint16_t value = rgba4444(image.pixels[i]);
        std::memcpy(&data[i * 2], &value, 2);
    }
    return data;
}

Rgba premultiplied(const Rgba& p) {
    // Adding 127 rounds to nearest: 3 at alpha 128 gives (384 + 127) / 255 = 2, where plain
    // division gives 1. Alpha 255 leaves the channel unchanged.
    auto times = [&](uint8_t c) { return uint8_t((unsigned(c) * p.a + 127) / 255); };
    return Rgba{times(p.r), times(p.g), times(p.b), p.a};
}

std::string alphaName(const std::string& jpegName) {
    const size_t slash = jpegName.find_last_of('/');
    const size_t dot = jpegName.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "v1.2/icon" becomes "v1.2/icona".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return jpegName + "a";
    std::string name = jpegName.substr(0, dot) + "a";
    for (size_t i = dot; i < jpegName.size(); ++i) name += char(std::tolower(static_cast<unsigned char>(jpegName[i])));
    return name;
}

}  // namespace ximage
