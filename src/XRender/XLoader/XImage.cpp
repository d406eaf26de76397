/*
 * Builds one four-channel image out of a pair of JPEGs. initWithJpegFile derives the alpha file's
 * name from the colour file's, decodes both and hands them to InitWithJpeg, which merges them
 * pixel by pixel into memory of its own. The two decoded inputs are locals and go away on return,
 * so only the merged image reaches the caller. The output format follows g_byRGBA4444 as it stands
 * when the merge begins.
 */
#include "XRender/XLoader/XImage.h"

#include <cstring>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XLoader/XResName.h"
#include "engine/io/XPFFileApi.h"

std::atomic<uint8_t> g_byRGBA4444{0};

namespace {

const unsigned kJpegPixelBytes = 3;

// A decoded JPEG as the combination needs it: three bytes per pixel, all there.
bool IsRgbImage(const eng::Image* image) {
    // The exact length matters: the merge loop walks three bytes a pixel with no check of its own.
    return image && image->getData() && image->bytesPerPixel() == kJpegPixelBytes &&
           image->getDataLen() == static_cast<unsigned long>(image->getWidth()) * image->getHeight() * kJpegPixelBytes;
}

// Decodes a JPEG by its name, else by its full path.
bool DecodeJpeg(eng::Image& image, const char* name) {
    const eng::Image::Format jpeg = eng::Image::Format::Jpeg;
    if (image.initWithImageFileThread(name, jpeg, XResLoader::THREAD_INDEX)) return true;
    const char* path = GetRealPath(name);  // the worker's own buffer
    return path && *path && image.initWithImageFileThread(path, jpeg, XResLoader::THREAD_INDEX);
}

// The alpha JPEG's name: "a" before the extension, the extension in lower case.
// False when it does not fit the buffer.
bool AlphaName(char (&out)[360], const char* name, int len) {
    std::memset(out, 0, sizeof out);
    // A name that is not .jpg is taken as .jpeg. For "pic.JPG" (len 7) the stem is 3 and the
    // result is "pica.jpg".
    const char* ext = IsJpg(name, len) ? ".jpg" : ".jpeg";
    const int stem = len - int(std::strlen(ext));
    // The 2 covers the added letter and the terminator, which the memset above has already put in
    // place.
    if (stem < 1 || size_t(len) + 2 > sizeof out) return false;
    std::memcpy(out, name, size_t(stem));
    out[stem] = 'a';
    std::memcpy(out + stem + 1, ext, std::strlen(ext));
    return true;
}

}  // namespace

XImage::XImage() { XMemLog::m_dwNew += sizeof(XImage); }

XImage::~XImage() { XMemLog::m_dwNew -= sizeof(XImage); }

int XImage::InitWithJpeg(const eng::Image* colour, const eng::Image* alpha) {
    try {
        if (!IsRgbImage(colour)) return 0;
        const uint16_t wide = colour->getWidth(), high = colour->getHeight();
        const unsigned char* rgbA = nullptr;
        // An alpha image that is not three bytes a pixel counts as absent, and the result is
        // opaque.
        if (IsRgbImage(alpha)) {
            if (alpha->getWidth() != wide || alpha->getHeight() != high) return 0;
            rgbA = alpha->getData();
        }
        // Read once for the whole image, so a change during the merge cannot mix two formats.
        // Relaxed order is enough because the flag announces no other data.
        const bool rgba4444 = g_byRGBA4444.load(std::memory_order_relaxed) != 0;
        const unsigned long pixels = static_cast<unsigned long>(wide) * high;
        if (!allocateData(pixels * (rgba4444 ? 2 : 4))) return 0;
        m_wWidth = wide;
        m_wHeight = high;
        m_bHasAlpha = true;
        m_bPreMulti = true;
        m_nBitsPerComponent = rgba4444 ? 4 : 8;
        m_byPixelFormat = rgba4444 ? kPixelFormatRGBA4444 : kPixelFormatDefault;
        const unsigned char* rgb = colour->getData();
        for (unsigned long i = 0; i < pixels; ++i, rgb += 3) {
            unsigned a = 255;
            if (rgbA) {
                // The sum is at most 765, so the mean fits a byte; 200, 201 and 203 give 604 / 3 =
                // 201.
                a = (unsigned(rgbA[0]) + rgbA[1] + rgbA[2]) / 3;
                rgbA += 3;
            }
            if (rgba4444) {
                // Each channel keeps its upper four bits, red topmost: R 255, G 128, B 16, A 255
                // becomes 0xF81F.
                const uint16_t v = uint16_t((rgb[0] >> 4) << 12 | (rgb[1] >> 4) << 8 | (rgb[2] >> 4) << 4 | (a >> 4));
                std::memcpy(m_pData + i * 2, &v, sizeof v);
            } else {
                unsigned char* out = m_pData + i * 4;
                out[0] = rgb[0];
                out[1] = rgb[1];
                out[2] = rgb[2];
                out[3] = static_cast<unsigned char>(a);
            }
        }
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    clear();
    return 0;
}

int initWithJpegFile(eng::Image*& image, const char* name, int len) {
    try {
        char alphaName[360];
        eng::Image colour;
        if (!AlphaName(alphaName, name, len) || !DecodeJpeg(colour, name)) {
            XDirector::DebugLog("Load jpg %s failed!", name);
            return 0;
        }
        eng::Image alpha;
        const bool hasAlpha = DecodeJpeg(alpha, alphaName);
        // Checked here as well as in the merge, so that the log names both files.
        if (hasAlpha && (alpha.getWidth() != colour.getWidth() || alpha.getHeight() != colour.getHeight())) {
            XDirector::DebugLog("jpg %s 's alpha is not %s!", name, alphaName);
            return 0;
        }
        XImage* combined = new XImage;
        if (!combined->InitWithJpeg(&colour, hasAlpha ? &alpha : nullptr)) {
            XDirector::DebugLog("InitWithJpeg failed!");
            delete combined;
            return 0;
        }
        // Ownership passes to the caller only here; on each failure path `image` keeps its former
        // value.
        image = combined;
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}
