// Decoding PNG and JPEG pictures from memory, from files and on worker threads,
// and refusing the broken ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "FileTestRoots.h"
#include "ImageFixtures.h"
#include "engine/io/Image.h"
#include "support/LogCapture.h"

namespace {

using xtest::Bytes;
using Format = eng::Image::Format;

// Holds the input for the encoder together with the exact bytes the decoder must give back, three
// per pixel, or four with alpha.
struct PngCase {
    const char* name;
    xtest::PngSpec spec;
    bool alpha;
    Bytes expected;  // the decoded data
};

// A palette of three colours; entry 1 half transparent when a tRNS is given.
std::vector<png_color> threeColours() { return {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}; }

// Fills in what every case needs. Palette, palette alpha and interlacing keep their defaults, and
// the cases that use them set them afterwards.
xtest::PngSpec spec(unsigned width, unsigned height, int colorType, int bitDepth, Bytes samples) {
    xtest::PngSpec made;
    made.width = width;
    made.height = height;
    made.colorType = colorType;
    made.bitDepth = bitDepth;
    made.samples = std::move(samples);
    return made;
}

std::vector<PngCase> pngCases() {
    std::vector<PngCase> cases;
    // Alpha comes back premultiplied: (200, 100, 50) at alpha 128 is (100, 50, 25).
    cases.push_back({"rgba", spec(2, 1, PNG_COLOR_TYPE_RGBA, 8, {10, 20, 30, 255, 200, 100, 50, 128}), true,
                     {10, 20, 30, 255, 100, 50, 25, 128}});
    cases.push_back({"rgb", spec(3, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9}), false,
                     {1, 2, 3, 4, 5, 6, 7, 8, 9}});
    // Each grey value is repeated for red, green and blue, so callers never see a one-channel
    // picture.
    cases.push_back({"grey", spec(2, 2, PNG_COLOR_TYPE_GRAY, 8, {0, 64, 128, 255}), false,
                     {0, 0, 0, 64, 64, 64, 128, 128, 128, 255, 255, 255}});
    // 2-bit grey: 0, 1, 2, 3 scale to 0, 85, 170, 255.
    cases.push_back({"grey 2-bit", spec(4, 1, PNG_COLOR_TYPE_GRAY, 2, {0x1B}), false,
                     {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}});
    // Alpha 0 makes every premultiplied channel 0, so the grey of 200 is gone for good.
    cases.push_back({"grey alpha", spec(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {200, 0}), true, {0, 0, 0, 0}});
    // 16-bit channels keep their high byte.
    cases.push_back({"rgb 16-bit", spec(1, 1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00}), false,
                     {0x12, 0xAB, 0xFF}});
    // The samples are palette indices: 2, 1, 0 must come out as blue, green, red.
    PngCase palette{"palette", spec(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {2, 1, 0}), false,
                    {0, 0, 255, 0, 255, 0, 255, 0, 0}};
    palette.spec.palette = threeColours();
    cases.push_back(palette);
    // Two 4-bit indices share the byte 0x01, giving entries 0 and 1. Entry 1 is green at alpha
    // 128, so its 255 is premultiplied to 128.
    PngCase transparent{"palette with tRNS", spec(2, 1, PNG_COLOR_TYPE_PALETTE, 4, {0x01}), true,
                        {255, 0, 0, 255, 0, 128, 0, 128}};
    transparent.spec.palette = threeColours();
    // Shorter than the palette, which PNG allows: entries without a value here are opaque.
    transparent.spec.paletteAlpha = {255, 128};
    cases.push_back(transparent);
    // Interlaced: every pass lands on its own pixels.
    Bytes ramp;
    // No two pixels are alike, so a misplaced one shows. The highest i is 80, and 80 * 3 = 240
    // still fits a byte.
    for (int i = 0; i < 9 * 9; ++i) ramp.insert(ramp.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)});
    // Nine a side is one more than the 8 x 8 pattern of PNG interlacing, so the passes also meet
    // incomplete blocks at the right and bottom edges.
    PngCase interlaced{"interlaced", spec(9, 9, PNG_COLOR_TYPE_RGB, 8, ramp), false, ramp};
    interlaced.spec.interlaced = true;
    cases.push_back(interlaced);
    return cases;
}

TEST(ImageTest, PngKindsDecodeToRgbOrPremultipliedRgba) {
    for (const PngCase& c : pngCases()) {
        const Bytes png = xtest::encodePng(c.spec);
        ASSERT_FALSE(png.empty()) << c.name;
        // Named or found from the signature, the format must lead to the same picture.
        for (Format format : {Format::Png, Format::Unknown}) {
            eng::Image image;
            ASSERT_TRUE(image.initWithImageData(png.data(), png.size(), format)) << c.name;
            EXPECT_EQ(image.getWidth(), c.spec.width) << c.name;
            EXPECT_EQ(image.getHeight(), c.spec.height) << c.name;
            EXPECT_EQ(image.getBitsPerComponent(), 8) << c.name;
            EXPECT_EQ(image.hasAlpha(), c.alpha) << c.name;
            // Premultiplied goes together with alpha: an opaque picture reports neither.
            EXPECT_EQ(image.isPremultipliedAlpha(), c.alpha) << c.name;
            EXPECT_EQ(image.getPixelFormatMark(), eng::Image::kPixelFormatDefault) << c.name;
            EXPECT_EQ(image.bytesPerPixel(), c.alpha ? 4u : 3u) << c.name;
            // Fatal because the next line compares the bytes. The exact length also shows that
            // rows are not padded: three RGB pixels are 9 bytes, not 12.
            ASSERT_EQ(image.getDataLen(), c.expected.size()) << c.name;
            EXPECT_EQ(Bytes(image.getData(), image.getData() + image.getDataLen()), c.expected) << c.name;
        }
    }
}

// For RGB data only, since it steps three bytes per pixel. The index counts pixels row by row, and
// the tolerance is there because JPEG does not keep exact values.
void expectNear(const eng::Image& image, unsigned index, const Bytes& rgb, int tolerance) {
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(image.getData()[index * 3 + c], rgb[c], tolerance) << "pixel " << index << " channel " << c;
}

TEST(ImageTest, JpegDecodesToRgbWithoutAlpha) {
    // Left half orange, right half blue, 16 x 8.
    Bytes pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // The colours meet at x = 8, the border between two 8 x 8 JPEG blocks, so each block
            // holds a single colour and loses little.
            const Bytes colour = x < 8 ? Bytes{255, 128, 0} : Bytes{0, 64, 255};
            pixels.insert(pixels.end(), colour.begin(), colour.end());
        }
    const Bytes jpeg = xtest::encodeJpeg(16, 8, pixels);
    for (Format format : {Format::Jpeg, Format::Unknown}) {
        eng::Image image;
        ASSERT_TRUE(image.initWithImageData(jpeg.data(), jpeg.size(), format));
        EXPECT_EQ(image.getWidth(), 16);
        EXPECT_EQ(image.getHeight(), 8);
        EXPECT_FALSE(image.hasAlpha());
        EXPECT_FALSE(image.isPremultipliedAlpha());
        EXPECT_EQ(image.getDataLen(), 16u * 8u * 3u);
        // Row 3, column 2 lies in the orange half, and row 5, column 13 below in the blue half.
        // Both keep clear of the seam, where colours may bleed.
        expectNear(image, 3 * 16 + 2, {255, 128, 0}, 4);
        expectNear(image, 5 * 16 + 13, {0, 64, 255}, 4);
    }
    // A grey JPEG comes back as RGB with equal channels.
    const Bytes grey = xtest::encodeJpeg(8, 8, xtest::solid(8, 8, {90}), 1);
    eng::Image image;
    // No format is given here, so the signature has to decide.
    ASSERT_TRUE(image.initWithImageData(grey.data(), grey.size()));
    // Three bytes per pixel although the file was encoded with one channel.
    EXPECT_EQ(image.getDataLen(), 8u * 8u * 3u);
    expectNear(image, 27, {90, 90, 90}, 2);
}

struct BadCase {
    const char* name;
    Bytes data;
    Format format;
    // A part of the message the refusal must log. It ties the failure to the expected reason, so a
    // case cannot pass by failing for another one.
    const char* logged;
    bool refusedOnHeader;  // before any pixel memory is taken
};

std::vector<BadCase> badCases() {
    const Bytes png = xtest::encodeRgbaPng(8, 8, xtest::solid(8, 8, {1, 2, 3, 255}));
    Bytes corruptPng = png;
    // The file ends with a 12-byte IEND chunk, and the 4-byte CRC of IDAT stands before it, so 20
    // from the end is still compressed data.
    corruptPng[png.size() - 20] ^= 0x5A;  // inside IDAT: its CRC no longer holds
    Bytes pixels = xtest::solid(16, 16, {200, 10, 10});
    const Bytes jpeg = xtest::encodeJpeg(16, 16, pixels, 3, 90);
    Bytes corruptJpeg = jpeg;
    // 0xDA starts the scan. Its header with three components takes 14 bytes including the marker,
    // so 20 further on is picture data.
    const size_t scan = xtest::jpegMarker(jpeg, 0xDA) + 20;
    corruptJpeg[scan] = 0xFF;  // an end-of-image marker inside the scan
    // A decoder could fill the missing rest with grey and report success. Here a picture that ends
    // early has to be refused.
    corruptJpeg[scan + 1] = 0xD9;
    // The files that claim 64 rows have a header within the limits, so the lack of data shows only
    // during decoding. Those above 4096 a side must fail on the header alone, before memory is
    // taken for the size they claim. The PNG cut by 30 bytes loses IEND, the IDAT CRC and 14 bytes
    // of data.
    return {
        {"not a picture", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, Format::Unknown,
         "neither PNG nor JPEG", true},
        {"PNG signature only", Bytes(png.begin(), png.begin() + 8), Format::Png, "PNG refused", true},
        {"PNG truncated in IDAT", Bytes(png.begin(), png.begin() + long(png.size()) - 30), Format::Png,
         "PNG refused", false},
        {"PNG corrupt", corruptPng, Format::Png, "PNG refused", false},
        {"PNG that says it is larger", xtest::withPngSize(png, 8, 64), Format::Png, "Not enough image data", false},
        {"PNG over the size cap", xtest::withPngSize(png, 5000, 8), Format::Png, "width exceeds user limit", true},
        {"PNG of zero width", xtest::withPngSize(png, 0, 8), Format::Png, "width is zero", true},
        {"PNG read as JPEG", png, Format::Jpeg, "JPEG refused", true},
        {"JPEG truncated", Bytes(jpeg.begin(), jpeg.begin() + long(jpeg.size()) - 12), Format::Jpeg, "JPEG refused",
         false},
        {"JPEG corrupt", corruptJpeg, Format::Jpeg, "JPEG refused", false},
        {"JPEG that says it is larger", xtest::withJpegSize(jpeg, 16, 64), Format::Jpeg, "JPEG refused", false},
        {"JPEG over the size cap", xtest::withJpegSize(jpeg, 16, 5000), Format::Jpeg, "refused (1 to 4096 a side)",
         true},
        {"JPEG read as PNG", jpeg, Format::Png, "not a PNG", true},
    };
}

TEST(ImageTest, BrokenFilesAreRefusedLoggedAndLeaveTheImageEmpty) {
    for (const BadCase& c : badCases()) {
        // A previous picture goes too.
        eng::Image image;
        const Bytes good = xtest::encodeRgbaPng(1, 1, {1, 2, 3, 4});
        // Must succeed, or the checks for an empty image below would hold without anything having
        // been cleared.
        ASSERT_TRUE(image.initWithImageData(good.data(), good.size()));
        xtest::LogCapture log;
        // Taken after the good picture was decoded, so its memory is not counted against the
        // broken file.
        const uint32_t allocations = eng::Image::getDataAllocations();
        EXPECT_FALSE(image.initWithImageData(c.data.data(), c.data.size(), c.format)) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name << ": " << (log.lines().empty() ? "" : log.lines().back());
        // For the other cases the count is left open, since they may take memory before the fault
        // shows.
        if (c.refusedOnHeader) {
            EXPECT_EQ(eng::Image::getDataAllocations(), allocations) << c.name;
        }
        EXPECT_TRUE(image.isEmpty()) << c.name;
        EXPECT_EQ(image.getDataLen(), 0u) << c.name;
        // The size and the format mark are reset along with the data, so nothing of the earlier
        // picture is left to be combined with missing pixels.
        EXPECT_EQ(image.getWidth(), 0u) << c.name;
        EXPECT_EQ(image.getPixelFormatMark(), eng::Image::kPixelFormatDefault) << c.name;
    }
    eng::Image image;
    xtest::LogCapture log;
    // A length without data and data without a length are both refused before any format is looked
    // for.
    EXPECT_FALSE(image.initWithImageData(nullptr, 10));
    EXPECT_FALSE(image.initWithImageData("x", 0));
    EXPECT_TRUE(log.contains("no data to decode"));
}

TEST(ImageTest, FormatFollowsTheNameInAnyCase) {
    // Only the last extension counts, so "f.png.bak" is unknown, and there must be a name before
    // the dot, so ".png" is unknown too. Unknown is no error: the signature then decides.
    const struct {
        const char* name;
        Format format;
    } cases[] = {{"a.png", Format::Png},     {"ui/B.PnG", Format::Png},    {"c.jpg", Format::Jpeg},
                 {"d.JPEG", Format::Jpeg},   {".png", Format::Unknown},    {"e.xa8", Format::Unknown},
                 {"png", Format::Unknown},   {"f.png.bak", Format::Unknown}, {"", Format::Unknown}};
    for (const auto& c : cases) EXPECT_EQ(eng::Image::formatForName(c.name), c.format) << c.name;
    EXPECT_EQ(eng::Image::formatForName(nullptr), Format::Unknown);
}

class ImageFileTest : public testing::Test {
protected:
    ImageFileTest() {
        // The two pictures differ in width, 4 against 8, and in alpha, so a test can tell which
        // one was loaded.
        m_png = xtest::encodeRgbaPng(4, 4, xtest::solid(4, 4, {0, 255, 0, 255}));
        m_jpeg = xtest::encodeJpeg(8, 8, xtest::solid(8, 8, {0, 0, 255}));
        m_roots.writePackage("pics/green.png", xtest::asString(m_png));
        m_roots.writePackage("pics/blue.jpg", xtest::asString(m_jpeg));
        // A JPEG under a PNG name: the name decides, so it is refused.
        m_roots.writePackage("pics/liar.png", xtest::asString(m_jpeg));
        // This extension says nothing, so the same JPEG that is refused above is accepted here.
        m_roots.writePackage("pics/unnamed.bin", xtest::asString(m_jpeg));
    }
    // Members are built before the constructor body runs, so the roots are in place when the
    // pictures are written.
    xtest::FileTestRoots m_roots;
    Bytes m_png;
    Bytes m_jpeg;
};

TEST_F(ImageFileTest, FilesComeThroughTheFileUtility) {
    eng::Image image;
    ASSERT_TRUE(image.initWithImageFile("pics/green.png"));
    EXPECT_EQ(image.getWidth(), 4);
    EXPECT_TRUE(image.hasAlpha());
    // Loaded into the same image as the PNG, so the alpha flag has to go back to false.
    ASSERT_TRUE(image.initWithImageFile("pics/blue.jpg"));
    EXPECT_FALSE(image.hasAlpha());
    ASSERT_TRUE(image.initWithImageFile("pics/unnamed.bin"));  // by the signature
    EXPECT_EQ(image.getWidth(), 8);

    xtest::LogCapture log;
    EXPECT_FALSE(image.initWithImageFile("pics/liar.png"));
    EXPECT_TRUE(log.contains("pics/liar.png is not a picture"));
    EXPECT_FALSE(image.initWithImageFile("pics/missing.png"));
    EXPECT_TRUE(log.contains("pics/missing.png cannot be read"));
    EXPECT_FALSE(image.initWithImageFile(nullptr));
    // The image held a picture before the three failures, so they must have emptied it.
    EXPECT_TRUE(image.isEmpty());
}

TEST_F(ImageFileTest, WorkerThreadsDecodeAtTheSameTime) {
    constexpr int kRounds = 20;
    // Each round has an image of its own and no image is touched by both threads. What they share
    // is the file utility and the decoders, which is what this test strains.
    eng::Image png[kRounds];
    eng::Image jpeg[kRounds];
    bool pngOk[kRounds] = {};
    bool jpegOk[kRounds] = {};
    std::thread first([&] {
        // This thread names the format and reads with worker index 0. The other uses index 1 and
        // finds the format from the signature, so they read through different package handles.
        for (int i = 0; i < kRounds; ++i) pngOk[i] = png[i].initWithImageFileThread("pics/green.png", Format::Png, 0);
    });
    std::thread second([&] {
        for (int i = 0; i < kRounds; ++i)
            jpegOk[i] = jpeg[i].initWithImageFileThread("pics/blue.jpg", Format::Unknown, 1);
    });
    first.join();
    second.join();
    // Results are looked at only after both joins, which also keeps the test's assertions on the
    // main thread.
    for (int i = 0; i < kRounds; ++i) {
        ASSERT_TRUE(pngOk[i]) << i;
        ASSERT_TRUE(jpegOk[i]) << i;
        // Opaque pixels are unchanged by premultiplying, so the decoded bytes equal the source
        // exactly. The JPEG is compared at one pixel, row 2, column 4, with a tolerance.
        EXPECT_EQ(Bytes(png[i].getData(), png[i].getData() + png[i].getDataLen()),
                  xtest::solid(4, 4, {0, 255, 0, 255}));
        expectNear(jpeg[i], 20, {0, 0, 255}, 3);
    }
}

}  // namespace
