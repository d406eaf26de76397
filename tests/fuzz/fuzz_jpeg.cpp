// The JPEG-with-alpha reader: the input is a colour JPEG up to its first
// end-of-image marker and, after it, the alpha JPEG (none when nothing
// follows); an odd input length asks for the RGBA4444 form. Either file
// may be anything: the result is a four-channel image of the colour's size, or
// a refusal with its log line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "FuzzTempFile.h"
#include "XRender/XLoader/XImage.h"
#include "engine/io/Image.h"

namespace {

struct Files {
    std::string colour = xfuzz::TempPath("fuzz_jpeg", ".jpg");
    std::string alpha = xfuzz::TempPath("fuzz_jpeg", "a.jpg");
};

const Files& Paths() {
    static const Files s_files;
    return s_files;
}

// Bytes up to and including the first end-of-image marker (all when there is none).
size_t ColourSize(const uint8_t* data, size_t size) {
    for (size_t i = 0; i + 1 < size; ++i)
        if (data[i] == 0xFF && data[i + 1] == 0xD9) return i + 2;
    return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    const Files& files = Paths();
    const size_t colourSize = ColourSize(data, size);
    if (!xfuzz::WriteTempFile(files.colour, data, colourSize)) return 0;
    std::remove(files.alpha.c_str());
    if (colourSize < size && !xfuzz::WriteTempFile(files.alpha, data + colourSize, size - colourSize)) return 0;
    const bool rgba4444 = (size & 1) != 0;
    g_byRGBA4444 = rgba4444 ? 255 : 0;

    eng::Image* image = nullptr;
    const int loaded = initWithJpegFile(image, files.colour.c_str(), int(files.colour.size()));
    xfuzz::Require(loaded ? image != nullptr : image == nullptr);
    if (image) {
        xfuzz::Require(image->hasAlpha() && image->isPremultipliedAlpha());
        xfuzz::Require(image->getWidth() >= 1 && image->getHeight() >= 1);
        const unsigned long pixels = static_cast<unsigned long>(image->getWidth()) * image->getHeight();
        xfuzz::Require(image->getDataLen() == pixels * (rgba4444 ? 2 : 4));
        xfuzz::Require(image->getPixelFormatMark() ==
                       (rgba4444 ? eng::Image::kPixelFormatRGBA4444 : eng::Image::kPixelFormatDefault));
        delete image;
    }
    return 0;
}
