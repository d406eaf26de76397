// The image resources: the file-name tests, the JPEG with its alpha JPEG, the
// RGBA4444 form, and files that are truncated, corrupt or lie about their size.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "LoaderStage.h"
#include "XRender/XLoader/XImage.h"
#include "XRender/XLoader/XResName.h"
#include "XRender/XLoader/XResObj.h"
#include "engine/io/Image.h"
#include "engine/gl/Texture2D.h"
#include "support/LogCapture.h"

namespace {

using xtest::LoaderStage;
using xtest::SolidImage;
using xtest::Viewer;

// A suffix counts only at the very end and with something before it: "a.jpg.png" is a PNG alone,
// and ".png" is nothing. Each name goes through all four tests, so a match in one must also be a
// miss in the others; "Bg.jpeg" is not a jpg.
TEST(ResName, SuffixesMatchInAnyCaseAfterAtLeastOneCharacter) {
    struct Case {
        const char* name;
        int png, jpg, jpeg, xa8;
    } cases[] = {
        {".png", 0, 0, 0, 0},       {"X.Png", 1, 0, 0, 0},  {"a/b.PNG", 1, 0, 0, 0}, {"icon.JPG", 0, 1, 0, 0},
        {".jpg", 0, 0, 0, 0},       {"Bg.jpeg", 0, 0, 1, 0}, {".jpeg", 0, 0, 0, 0},  {"r.Xa8", 0, 0, 0, 1},
        {"r.xA8", 0, 0, 0, 1},      {".xa8", 0, 0, 0, 0},   {"png", 0, 0, 0, 0},     {"a.pngx", 0, 0, 0, 0},
        {"a.jpg.png", 1, 0, 0, 0},  {"", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const int len = int(std::strlen(c.name));
        EXPECT_EQ(IsPng(c.name, len), c.png) << c.name;
        EXPECT_EQ(IsJpg(c.name, len), c.jpg) << c.name;
        EXPECT_EQ(IsJpeg(c.name, len), c.jpeg) << c.name;
        EXPECT_EQ(IsXA8(c.name, len), c.xa8) << c.name;
    }
    EXPECT_EQ(IsPng("a.png", 4), 0);  // only `len` bytes count
    EXPECT_EQ(IsPng(nullptr, 5), 0);
}

// A decoded JPEG as the engine gives it: three bytes a pixel, rows from the top.
class RgbImage : public eng::Image {
public:
    // The values repeat over the whole image: three of them give a single colour, six give two
    // alternating pixels. The list must not be empty, because its size is the divisor of the
    // index.
    RgbImage(uint16_t width, uint16_t height, std::initializer_list<unsigned char> rgb) {
        const unsigned long bytes = static_cast<unsigned long>(width) * height * 3;
        // If the allocation fails, the width and height are not set either, so the image never
        // claims pixels it does not have.
        if (!allocateData(bytes)) return;
        for (unsigned long i = 0; i < bytes; ++i) m_pData[i] = rgb.begin()[i % rgb.size()];
        m_wWidth = width;
        m_wHeight = height;
        m_nBitsPerComponent = 8;
    }
};

// The index counts pixels of two bytes each. The copy avoids reading a 16-bit value through a byte
// pointer that may not be aligned for it.
uint16_t Pixel4444(const XImage& image, unsigned index) {
    uint16_t v;
    std::memcpy(&v, image.getData() + index * 2, sizeof v);
    return v;
}

// The form is chosen by a global, so the guard must live for as long as images are being made. Its
// end sets 0 and not the earlier value, so guards must not be nested; it also runs when an ASSERT
// leaves the test early.
struct Rgba4444Mode {
    explicit Rgba4444Mode(uint8_t on) { g_byRGBA4444 = on; }
    ~Rgba4444Mode() { g_byRGBA4444 = 0; }
};

TEST(XImage, CombinesColourAndAlphaMeanIntoPremultipliedRgba8888) {
    RgbImage colour(2, 1, {10, 20, 30, 40, 50, 60});
    RgbImage alpha(2, 1, {30, 60, 91, 255, 255, 254});
    XImage image;
    ASSERT_EQ(image.InitWithJpeg(&colour, &alpha), 1);
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 1);
    EXPECT_EQ(image.getBitsPerComponent(), 8);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_TRUE(image.isPremultipliedAlpha());
    EXPECT_EQ(image.getPixelFormatMark(), eng::Image::kPixelFormatDefault);
    ASSERT_EQ(image.getDataLen(), 8u);
    // The mean is cut, not rounded: (255 + 255 + 254) / 3 = 254.67 gives 254. The colours stay as
    // they came, 10, 20, 30 beside an alpha of 60, because the colour JPEG is taken as already
    // premultiplied.
    const unsigned char expected[] = {10, 20, 30, 60, 40, 50, 60, 254};  // (30 + 60 + 91) / 3 = 60
    EXPECT_EQ(std::memcmp(image.getData(), expected, sizeof expected), 0);

    // Without an alpha image every pixel gets an alpha of 255.
    XImage opaque;
    ASSERT_EQ(opaque.InitWithJpeg(&colour, nullptr), 1);
    EXPECT_EQ(opaque.getData()[3], 255);
    EXPECT_EQ(opaque.getData()[7], 255);
}

TEST(XImage, Rgba4444FormPacksFourBitsAComponentWithMarkSix) {
    Rgba4444Mode mode(255);
    RgbImage colour(1, 1, {255, 128, 0});
    RgbImage alpha(1, 1, {200, 200, 200});
    XImage image;
    ASSERT_EQ(image.InitWithJpeg(&colour, &alpha), 1);
    EXPECT_EQ(image.getBitsPerComponent(), 4);
    EXPECT_EQ(image.getPixelFormatMark(), eng::Image::kPixelFormatRGBA4444);
    ASSERT_EQ(image.getDataLen(), 2u);
    // Each component keeps its upper four bits, red highest and alpha lowest: 255 gives F, 128
    // gives 8, 0 gives 0 and 200 gives C.
    EXPECT_EQ(Pixel4444(image, 0), 0xF80C);

    XImage opaque;
    ASSERT_EQ(opaque.InitWithJpeg(&colour, nullptr), 1);
    EXPECT_EQ(Pixel4444(opaque, 0), 0xF80F);
}

TEST(XImage, RefusesMissingColourDataAndAnAlphaOfAnotherSize) {
    RgbImage colour(2, 2, {1, 2, 3});
    RgbImage taller(2, 3, {1, 2, 3});
    eng::Image empty;
    // One image takes all three refusals in turn, so the last check shows that none of them left
    // data behind.
    XImage image;
    EXPECT_EQ(image.InitWithJpeg(&empty, nullptr), 0);
    EXPECT_EQ(image.InitWithJpeg(nullptr, &colour), 0);
    // The widths agree and only the heights differ, 2 against 3; that alone is enough to refuse
    // the pair.
    EXPECT_EQ(image.InitWithJpeg(&colour, &taller), 0);
    EXPECT_TRUE(image.isEmpty());
}

TEST(XResObj, FirstReferenceLoadsAndLastReleases) {
    struct Counted : XResObj {
        void OnLoad() override { ++m_nLoads; }
        void OnRelease() override { ++m_nReleases; }
        int m_nLoads = 0, m_nReleases = 0;
    } res;
    // With no reference held, DelRef must neither release nor move the count below zero, or the
    // next AddRef would not be seen as the first.
    res.DelRef();  // none held: nothing
    res.AddRef();
    res.AddRef();
    res.DelRef();
    EXPECT_EQ(res.m_nLoads, 1);
    EXPECT_EQ(res.m_nReleases, 0);
    res.DelRef();
    // One call more than there were references: the release count must stay at 1.
    res.DelRef();
    EXPECT_EQ(res.m_nReleases, 1);
    EXPECT_EQ(res.m_dwRef, 0u);
}

using JpegFiles = LoaderStage;

// A picture whose left half is opaque red and right half transparent.
ximage::Image HalfTransparent(unsigned width, unsigned height) {
    ximage::Image image = SolidImage(width, height, ximage::Rgba{255, 0, 0, 255});
    // With a width of 16, columns 8 to 15 become transparent. They are blue at alpha 0, so a
    // colour that was not multiplied by its alpha would show as a high blue value.
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = width / 2; x < width; ++x) image.pixels[y * width + x] = ximage::Rgba{0, 0, 255, 0};
    return image;
}

TEST_F(JpegFiles, AlphaFileIsTheNameWithABeforeTheLowerCaseExtension) {
    struct Case {
        const char* colour;
        const char* alpha;
    } cases[] = {{"icon.JPG", "icona.jpg"}, {"Bg.jpeg", "Bga.jpeg"}, {"Up.JPEG", "Upa.jpeg"}};
    for (const Case& c : cases) {
        const std::string path = WriteJpeg(c.colour, HalfTransparent(16, 8), c.alpha);
        // The loader function sets this pointer on success, and the image then belongs to the
        // caller, who deletes it below.
        eng::Image* image = nullptr;
        ASSERT_NE(initWithJpegFile(image, path.c_str(), int(path.size())), 0) << c.colour;
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->hasAlpha());
        // Row 4, columns 1 and 14 of a 16-pixel row at four bytes a pixel: offsets 260 and 312.
        // Both lie well away from the edge at column 8, where JPEG compression blurs the halves;
        // its loss is also why the checks allow a margin of 5.
        const unsigned char* left = image->getData() + (4 * 16 + 1) * 4;
        const unsigned char* right = image->getData() + (4 * 16 + 14) * 4;
        EXPECT_GE(left[3], 250) << c.colour;
        EXPECT_LE(right[3], 5) << c.colour;   // the alpha file was found
        EXPECT_GE(left[0], 250);
        EXPECT_LE(right[2], 5);               // premultiplied colours kept as they are
        delete image;
    }
}

TEST_F(JpegFiles, MissingAlphaFileGivesAnOpaqueImage) {
    // The empty name keeps the alpha JPEG from being written. The picture is half transparent, yet
    // all 64 pixels must come out opaque.
    const std::string path = WriteJpeg("solid.jpg", HalfTransparent(8, 8), "");
    eng::Image* image = nullptr;
    ASSERT_NE(initWithJpegFile(image, path.c_str(), int(path.size())), 0);
    for (unsigned i = 0; i < 64; ++i) EXPECT_EQ(image->getData()[i * 4 + 3], 255) << i;
    delete image;

    // The same file is read again with the global switched on, which gives the packed form; alpha
    // is in the low four bits and must be F.
    Rgba4444Mode mode(255);
    ASSERT_NE(initWithJpegFile(image, path.c_str(), int(path.size())), 0);
    EXPECT_EQ(image->getPixelFormatMark(), eng::Image::kPixelFormatRGBA4444);
    uint16_t v;
    std::memcpy(&v, image->getData(), sizeof v);
    EXPECT_EQ(v & 0xF, 0xF);
    delete image;
}

TEST_F(JpegFiles, AlphaOfAnotherSizeAndMissingColourFileFail) {
    xtest::LogCapture log;
    std::string colour, alpha, error;
    ASSERT_TRUE(ximage::encodeJpeg(SolidImage(100, 51, ximage::Rgba{1, 2, 3, 4}), 90, colour, alpha, error));
    // Only the alpha half of the 100 x 51 picture is written, under the name that belongs to
    // wide.jpg. The colour file below is 100 x 50 and is written without its own alpha, which
    // would replace this one.
    WriteFile("widea.jpg", alpha);
    const std::string path = WriteJpeg("wide.jpg", SolidImage(100, 50, ximage::Rgba{1, 2, 3, 255}), "");
    eng::Image* image = nullptr;
    // An alpha of the wrong size fails the whole load; only a missing alpha file falls back to an
    // opaque image.
    EXPECT_EQ(initWithJpegFile(image, path.c_str(), int(path.size())), 0);
    EXPECT_EQ(image, nullptr);
    EXPECT_TRUE(log.contains("jpg " + path + " 's alpha is not " + Path("widea.jpg") + "!"));

    const std::string none = Path("none.jpg");
    EXPECT_EQ(initWithJpegFile(image, none.c_str(), int(none.size())), 0);
    EXPECT_TRUE(log.contains("Load jpg " + none + " failed!"));
}

TEST_F(JpegFiles, JpegWithAlphaLoadsThroughTheLoaderAsRgba4444WhenAsked) {
    // The worker decodes between Request and Deliver, so the mode has to stay on until the
    // delivery is through.
    Rgba4444Mode mode(255);
    const std::string path = WriteJpeg("t.jpg", HalfTransparent(8, 4), "ta.jpg");
    Viewer who;
    Request(who, path);
    Deliver(1);
    // The viewer takes a texture only after a successful upload, so this covers decoding, delivery
    // and upload together.
    ASSERT_NE(who.m_pShown, nullptr);
    EXPECT_EQ(who.m_pShown->getPixelFormat(), eng::Texture2D::PixelFormat::RGBA4444);
    EXPECT_EQ(who.m_pShown->getPixelsWide(), 8u);
    EXPECT_TRUE(who.m_pShown->hasPremultipliedAlpha());
}

// The 1 x 1 PNG with its header's width and height replaced (and its CRC mended).
std::string LyingPng(const std::string& png, uint32_t width, uint32_t height) {
    std::string out = png;
    // PNG stores its numbers with the high byte first.
    const unsigned char size[] = {uint8_t(width >> 24), uint8_t(width >> 16), uint8_t(width >> 8), uint8_t(width),
                                  uint8_t(height >> 24), uint8_t(height >> 16), uint8_t(height >> 8), uint8_t(height)};
    std::memcpy(&out[16], size, sizeof size);  // IHDR data follows its length and type at 8
    // The CRC covers the four type bytes at 12 and the 13 header bytes after them, 17 in all, and
    // is stored at 29. With the old CRC the file would be refused as damaged before its size
    // mattered.
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(&out[12]), 17));
    const unsigned char crcBytes[] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
    std::memcpy(&out[29], crcBytes, sizeof crcBytes);
    return out;
}

// The JPEG with its frame header's size replaced.
std::string LyingJpeg(const std::string& jpeg, uint16_t width, uint16_t height) {
    std::string out = jpeg;
    // After the two marker bytes come a two-byte length and one byte of precision, so the height
    // is at offset 5 and the width at 7, high byte first.
    const size_t sof = out.find("\xFF\xC0");
    if (sof == std::string::npos) return "";
    out[sof + 5] = char(height >> 8);
    out[sof + 6] = char(height);
    out[sof + 7] = char(width >> 8);
    out[sof + 8] = char(width);
    return out;
}

using BadFiles = LoaderStage;

TEST_F(BadFiles, TruncatedCorruptAndOversizedFilesFailWithTheirLogLines) {
    const std::string png = PngBytes(SolidImage(16, 16, ximage::Rgba{9, 9, 9, 255}));
    std::string jpeg, alpha, error;
    ASSERT_TRUE(ximage::encodeJpeg(SolidImage(16, 16, ximage::Rgba{9, 9, 9, 255}), 90, jpeg, alpha, error));
    std::string corrupt = png;
    // The signature and header take 33 bytes and the end chunk the last 12. Both stay whole, so
    // the damage is met only after a valid header has been read.
    for (size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] = char(corrupt[i] ^ 0x5A);
    struct Case {
        const char* name;
        std::string bytes;
        const char* extraLine;
    } cases[] = {
        {"truncated.png", png.substr(0, png.size() / 2), nullptr},
        {"corrupt.png", corrupt, nullptr},
        {"huge.png", LyingPng(PngBytes(SolidImage(1, 1, {})), 100000, 100000), nullptr},
        {"wide.png", LyingPng(PngBytes(SolidImage(1, 1, {})), 4097, 1), nullptr},
        {"empty.png", "", nullptr},
        {"jpeg.bmp", jpeg, nullptr},  // any other suffix is read as PNG
        {"truncated.jpg", jpeg.substr(0, jpeg.size() / 3), "Load jpg "},
        {"cut-scan.jpg", jpeg.substr(0, jpeg.size() * 3 / 4), "Load jpg "},
        {"huge.jpg", LyingJpeg(jpeg, 60000, 60000), "Load jpg "},
        {"text.jpeg", "not a picture at all", "Load jpg "},
    };
    for (const Case& c : cases) {
        xtest::LogCapture log;
        const std::string path = WriteFile(c.name, c.bytes);
        // Read before the request, so that a later difference can only come from this file.
        const uint32_t decodes = eng::Image::getDataAllocations();
        Viewer who;
        const unsigned short slot = Request(who, path);
        ASSERT_LT(slot, XResLoader::MAX_RES) << c.name;
        // A file that fails is handed over like a good one; the requester gets its one completion
        // and learns of the failure when the upload returns 0.
        Deliver(1);
        EXPECT_EQ(who.m_nCalls, 1) << c.name;
        EXPECT_EQ(who.m_nUploaded, 0) << c.name;
        EXPECT_EQ(Res(slot)->GetState(), XResType::STATE_FAILED) << c.name;
        EXPECT_EQ(Res(slot)->m_pImage, nullptr) << c.name;
        EXPECT_TRUE(log.contains("can not load " + path)) << c.name;
        // Only names with a JPEG suffix log this second line; jpeg.bmp goes the PNG way in spite
        // of its contents.
        if (c.extraLine) {
            EXPECT_TRUE(log.contains(c.extraLine + path + " failed!")) << c.name;
        }
        // Covers huge.png and huge.jpg. At 100000 x 100000 and four bytes a pixel the PNG would
        // ask for 40 billion bytes, so the refusal has to come before any pixel memory is
        // allocated.
        if (std::strncmp(c.name, "huge", 4) == 0) {
            EXPECT_EQ(eng::Image::getDataAllocations(), decodes) << c.name;  // refused on the header
        }
    }
}

}  // namespace
