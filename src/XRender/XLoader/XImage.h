#pragma once
// The engine image as the JPEG reader fills it: a colour JPEG and its alpha
// JPEG become one four-channel, premultiplied image (the colour JPEG holds the
// colours already multiplied by the alpha plane), in RGBA8888, or in RGBA4444
// with the pixel-format mark 6 while g_byRGBA4444 is set. Worker thread.
#include <atomic>
#include <cstdint>

#include "engine/io/Image.h"

// Non-zero: JPEG images are built as RGBA4444. Written by the GL thread
// (the script function ChangeRGBState), read by the loader's worker; images
// decoded after a change follow it.
extern std::atomic<uint8_t> g_byRGBA4444;

class XImage : public eng::Image {
public:
    XImage();
    ~XImage() override;

    // Both inputs hold 3 bytes per pixel, rows from the top. Alpha per pixel is
    // the integer mean of the alpha image's R, G, B; full opacity when `alpha`
    // is null or holds no data. 1 on success, 0 when the colour image has no
    // data or the pixels cannot be allocated.
    int InitWithJpeg(const eng::Image* colour, const eng::Image* alpha);
};

// Decodes the JPEG `name` (`len` bytes) and its alpha JPEG into a new XImage
// stored through `image`; non-zero on success (failures are logged). A
// missing alpha JPEG gives an opaque image; one of another size fails.
int initWithJpegFile(eng::Image*& image, const char* name, int len);
