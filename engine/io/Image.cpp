/*
 * Turns PNG or JPEG bytes into packed 8-bit pixel rows owned by the image. The two file loads
 * fetch the bytes and hand them to decodeFileData, which picks a format, calls initWithImageData
 * and gives the bytes back; that call clears the image and runs decodePng or decodeJpeg. Each
 * decoder checks the header, takes the buffer with allocateData, reads the rows and only then sets
 * the fields. Library errors come back by longjmp to the decoder's setjmp branch, which frees the
 * library's state, empties the image and logs the kept message.
 */
#include "engine/io/Image.h"

#include <setjmp.h>
#include <strings.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <png.h>

#include "engine/io/FileUtils.h"
#include "engine/base/Log.h"

namespace eng {

std::atomic<uint32_t> Image::s_dwDataAllocations{0};

namespace {

constexpr unsigned char kJpegSignature[] = {0xFF, 0xD8, 0xFF};
// Ancillary chunks (text, profiles) larger than this are a decompression bomb,
// not a picture.
constexpr png_alloc_size_t kMaxPngChunkBytes = 8ul << 20;
// libjpeg's working memory (progressive coefficient buffers of a picture at the
// size cap fit).
constexpr long kMaxJpegWorkBytes = 192l << 20;

bool sizeInRange(unsigned long width, unsigned long height, unsigned long bytesPerPixel) {
    // The sides are tested before the product, which therefore cannot overflow: the largest, 4096
    // * 4096 * 4 = 67108864, is exactly kMaxDataBytes and passes.
    return width >= 1 && height >= 1 && width <= Image::kMaxSide && height <= Image::kMaxSide &&
           width * height * bytesPerPixel <= Image::kMaxDataBytes;
}

void logRefusedSize(const char* kind, unsigned long width, unsigned long height) {
    log("Image: %s of %lu x %lu pixels refused (1 to %u a side)", kind, width, height, Image::kMaxSide);
}

// --- PNG ---------------------------------------------------------------------

struct PngReader {
    const unsigned char* data;
    unsigned long length;
    unsigned long offset;
    jmp_buf jump;
    char message[160];
    char warning[160];  // the first one: libpng often says why only in a warning
};

void pngReadData(png_structp png, png_bytep out, size_t count) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    // offset never passes length, so the subtraction cannot wrap, as offset + count could. With
    // length 100 and offset 90, a request for 12 bytes exceeds the 10 left and fails.
    if (count > reader->length - reader->offset) png_error(png, "the data ends early");
    memcpy(out, reader->data + reader->offset, count);
    reader->offset += count;
}

// libpng requires that its error handler does not return. The text is copied into the reader
// first, because decodePng logs it after the jump.
[[noreturn]] void pngFail(png_structp png, png_const_charp message) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    snprintf(reader->message, sizeof(reader->message), "%s", message ? message : "unknown error");
    longjmp(reader->jump, 1);
}

// Recoverable on its own; kept to explain an error that follows.
void pngWarn(png_structp png, png_const_charp message) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    if (!reader->warning[0]) snprintf(reader->warning, sizeof(reader->warning), "%s", message ? message : "");
}

// Expands every PNG kind to 8-bit RGB or RGBA; returns the channel count.
int setPngTransforms(png_structp png, png_infop info) {
    // The png_set calls below only register conversions. A palette picture with a tRNS chunk, for
    // instance, becomes RGB by the palette call and RGBA by the tRNS call.
    const int colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // The value returned is this number of passes over the rows: 1 for a plain picture, 7 for an
    // interlaced one.
    const int passes = png_set_interlace_handling(png);
    // Must follow every conversion: only then do the channel count and row size that decodePng
    // asks for describe the converted rows.
    png_read_update_info(png, info);
    return passes;
}

void premultiply(unsigned char* rgba, unsigned long pixels) {
    for (unsigned long i = 0; i < pixels; ++i, rgba += 4) {
        const unsigned alpha = rgba[3];
        // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 =
        // 100. Alpha 255 leaves a colour as it is and alpha 0 makes it 0.
        for (int c = 0; c < 3; ++c) rgba[c] = (unsigned char)((rgba[c] * alpha + 127) / 255);
    }
}

// --- JPEG --------------------------------------------------------------------

struct JpegErrors {
    // Must stay the first member: libjpeg knows only this part, and the handlers cast its address
    // back to JpegErrors.
    jpeg_error_mgr manager;
    jmp_buf jump;
    int warnings;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    longjmp(errors->jump, 1);
}

// A warning means libjpeg patched damaged or missing data up.
void jpegMessage(j_common_ptr info, int level) {
    // Negative levels are warnings, the rest trace output. Each warning is counted, but only the
    // first one's text is kept for the log.
    if (level >= 0) return;
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (errors->warnings++ == 0) (*info->err->format_message)(info, errors->message);
}

[[noreturn]] void jpegAbort(JpegErrors& errors, const char* message) {
    snprintf(errors.message, sizeof(errors.message), "%s", message);
    longjmp(errors.jump, 1);
}

bool jpegColorSpaceOk(const jpeg_decompress_struct& info) {
    return info.jpeg_color_space != JCS_CMYK && info.jpeg_color_space != JCS_YCCK;
}

bool endsWith(const char* text, size_t length, const char* suffix) {
    const size_t suffixLength = strlen(suffix);
    return length > suffixLength && strcasecmp(text + length - suffixLength, suffix) == 0;
}

}  // namespace

Image::Image() = default;

Image::~Image() {
    clear();
}

void Image::clear() {
    delete[] m_pData;
    m_pData = nullptr;
    m_dwDataLen = 0;
    m_wWidth = m_wHeight = 0;
    m_nBitsPerComponent = 0;
    m_bHasAlpha = m_bPreMulti = false;
    m_byPixelFormat = kPixelFormatDefault;
}

bool Image::allocateData(unsigned long bytes) {
    delete[] m_pData;
    m_pData = nullptr;
    m_dwDataLen = 0;
    if (bytes == 0 || bytes > kMaxDataBytes) return false;
    m_pData = new (std::nothrow) unsigned char[bytes];
    if (!m_pData) return false;
    s_dwDataAllocations.fetch_add(1, std::memory_order_relaxed);
    m_dwDataLen = bytes;
    return true;
}

unsigned Image::bytesPerPixel() const {
    if (m_byPixelFormat == kPixelFormatRGBA4444) return 2;
    return m_bHasAlpha ? 4 : 3;
}

Image::Format Image::formatForName(const char* path) {
    if (!path) return Format::Unknown;
    const size_t length = strlen(path);
    if (endsWith(path, length, ".png")) return Format::Png;
    if (endsWith(path, length, ".jpg") || endsWith(path, length, ".jpeg")) return Format::Jpeg;
    return Format::Unknown;
}

bool Image::initWithImageData(const void* data, unsigned long length, Format format) {
    clear();
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!bytes || length == 0) {
        log("Image: no data to decode");
        return false;
    }
    if (format == Format::Unknown) {
        // The length is tested first, since png_sig_cmp reads 8 bytes here. A format given by the
        // caller skips this detection, and a wrong one is refused by the decoder.
        if (length >= 8 && png_sig_cmp(bytes, 0, 8) == 0)
            format = Format::Png;
        else if (length >= sizeof(kJpegSignature) && memcmp(bytes, kJpegSignature, sizeof(kJpegSignature)) == 0)
            format = Format::Jpeg;
    }
    if (format == Format::Png) return decodePng(bytes, length);
    if (format == Format::Jpeg) return decodeJpeg(bytes, length);
    log("Image: the data is neither PNG nor JPEG");
    return false;
}

bool Image::initWithImageFile(const char* path, Format format) {
    clear();
    unsigned long length = 0;
    unsigned char* data = FileUtils::getInstance()->getFileData(path, "rb", &length);
    return decodeFileData(path, data, length, format);
}

bool Image::initWithImageFileThread(const char* path, Format format, unsigned char threadIndex) {
    clear();
    unsigned long length = 0;
    unsigned char* data = FileUtils::getInstance()->getFileDataThread(path, "rb", &length, threadIndex);
    return decodeFileData(path, data, length, format);
}

// Takes over data and releases it through the file utility whether or not the decode succeeds, so
// callers must not use it afterwards.
bool Image::decodeFileData(const char* path, unsigned char* data, unsigned long length, Format format) {
    if (!data) {
        log("Image: %s cannot be read", path ? path : "(null)");
        return false;
    }
    // The caller's format wins over the name, and the name over the signature: JPEG bytes in a
    // file called a.png are refused unless the caller passes Jpeg.
    const bool decoded =
        initWithImageData(data, length, format == Format::Unknown ? formatForName(path) : format);
    FileUtils::getInstance()->delFileData(data);
    if (!decoded) log("Image: %s is not a picture that can be shown", path);
    return decoded;
}

// No C++ object with a destructor lives between setjmp and the libpng calls:
// a longjmp out of libpng skips destructors.
bool Image::decodePng(const unsigned char* data, unsigned long length) {
    if (length < 8 || png_sig_cmp(data, 0, 8) != 0) {
        log("Image: the data is not a PNG");
        return false;
    }
    PngReader reader{data, length, 0, {}, {0}, {0}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, pngFail, pngWarn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        log("Image: no memory for the PNG reader");
        return false;
    }
    // png and info have their values before setjmp and are not assigned again until they are
    // destroyed, so they are still valid after a jump.
    if (setjmp(reader.jump)) {
        png_destroy_read_struct(&png, &info, nullptr);
        clear();
        log("Image: PNG refused: %s%s%s%s", reader.message, reader.warning[0] ? " (" : "", reader.warning,
            reader.warning[0] ? ")" : "");
        return false;
    }
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    png_set_read_fn(png, &reader, pngReadData);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int passes = setPngTransforms(png, info);
    const unsigned channels = png_get_channels(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    // The rows are stored back to back and sized by this product, so padding or a leftover 16-bit
    // channel would break the layout.
    if ((channels != 3 && channels != 4) || rowBytes != size_t(width) * channels) png_error(png, "unexpected layout");
    if (!sizeInRange(width, height, channels)) {
        png_destroy_read_struct(&png, &info, nullptr);
        logRefusedSize("a PNG", width, height);
        return false;
    }
    if (!allocateData((unsigned long)rowBytes * height)) png_error(png, "no memory for the pixels");
    // In an interlaced picture each pass fills in only part of the pixels, so every pass gets the
    // same rows with the earlier pixels still in them.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 row = 0; row < height; ++row) png_read_row(png, m_pData + rowBytes * row, nullptr);
    // Reads on to the end of the PNG, so an error after the last row can still refuse it before
    // the fields are set.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    m_wWidth = uint16_t(width);
    m_wHeight = uint16_t(height);
    m_nBitsPerComponent = 8;
    m_bHasAlpha = channels == 4;
    m_bPreMulti = m_bHasAlpha;
    if (m_bHasAlpha) premultiply(m_pData, (unsigned long)width * height);
    return true;
}

// As decodePng: nothing with a destructor between setjmp and libjpeg.
bool Image::decodeJpeg(const unsigned char* data, unsigned long length) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFail;
    errors.manager.emit_message = jpegMessage;
    errors.warnings = 0;
    errors.message[0] = '\0';
    // Stands before jpeg_create_decompress because creation can itself report an error; info.err
    // has to be set by then.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        clear();
        log("Image: JPEG refused: %s", errors.message);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxJpegWorkBytes;
    jpeg_mem_src(&info, data, length);
    jpeg_read_header(&info, TRUE);
    if (!jpegColorSpaceOk(info)) jpegAbort(errors, "CMYK pictures are not shown");
    const JDIMENSION width = info.image_width;
    const JDIMENSION height = info.image_height;
    if (!sizeInRange(width, height, 3)) {
        jpeg_destroy_decompress(&info);
        logRefusedSize("a JPEG", width, height);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const unsigned long rowBytes = (unsigned long)width * 3;
    if (info.output_components != 3 || info.output_width != width || info.output_height != height)
        jpegAbort(errors, "unexpected layout");
    if (!allocateData(rowBytes * height)) jpegAbort(errors, "no memory for the pixels");
    // libjpeg advances output_scanline, which thus gives the next row's place: at width 100, row 2
    // starts at byte 600. The first warning ends the loop.
    while (info.output_scanline < height && errors.warnings == 0) {
        JSAMPROW row = m_pData + rowBytes * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) jpegAbort(errors, "the data ends early");
    }
    if (errors.warnings != 0) longjmp(errors.jump, 1);  // damaged data patched up: not the picture
    // Reads the rest of the picture's data and may warn once more, hence the second check.
    jpeg_finish_decompress(&info);
    if (errors.warnings != 0) longjmp(errors.jump, 1);
    jpeg_destroy_decompress(&info);
    // Both casts fit, as sizeInRange keeps the sides to 4096. The alpha flags stay false from the
    // clear() in initWithImageData.
    m_wWidth = uint16_t(width);
    m_wHeight = uint16_t(height);
    m_nBitsPerComponent = 8;
    return true;
}

}  // namespace eng
