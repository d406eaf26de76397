// The image maker that every picture of these tests and of the sample edition
// comes from: its description language, and files that the engine's decoder
// reads back as described.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "XImageWriter.h"
#include "engine/io/Image.h"
#include "support/LogCapture.h"

namespace {

// A refused description fails the running test but does not stop it, so the caller goes on with
// whatever image was left. Use it only for descriptions that must parse.
ximage::Image Parse(const std::string& text) {
    ximage::Image image;
    std::string error;
    EXPECT_TRUE(ximage::parseDescription(text, image, error)) << error;
    return image;
}

// Gradients reach their end colours exactly on the first and last column or row. Across five
// columns, column 2 is half way: 200, 100, 40 gives 100, 50, 20. The 9 x 9 block starts at (3, 1)
// and is cut to the two columns and two rows that are left.
TEST(XImageDescription, PaintsBlocksAndGradientsClippedToTheCanvas) {
    const ximage::Image image = Parse(
        "# a comment line\n"
        "size 5 3\n"
        "hgradient 0 0 5 1 0 0 0 255 200 100 40 255   # left to right\n"
        "vgradient 0 1 1 2 10 10 10 10 30 30 30 30\n"
        "block 3 1 9 9 1 2 3\n");
    ASSERT_EQ(image.width, 5u);
    ASSERT_EQ(image.height, 3u);
    EXPECT_EQ(image.at(0, 0), (ximage::Rgba{0, 0, 0, 255}));
    EXPECT_EQ(image.at(2, 0), (ximage::Rgba{100, 50, 20, 255}));
    EXPECT_EQ(image.at(4, 0), (ximage::Rgba{200, 100, 40, 255}));
    EXPECT_EQ(image.at(0, 1), (ximage::Rgba{10, 10, 10, 10}));
    EXPECT_EQ(image.at(0, 2), (ximage::Rgba{30, 30, 30, 30}));
    EXPECT_EQ(image.at(4, 2), (ximage::Rgba{1, 2, 3, 255})) << "alpha 255 when left out, clipped";
    EXPECT_EQ(image.at(1, 2), (ximage::Rgba{0, 0, 0, 0})) << "the canvas starts transparent";
}

TEST(XImageDescription, MalformedLinesAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Several values sit one past a limit: 4097 for a size or position, 256 for a colour, 8193 for
    // any number. The last is reported as a value out of range, not as a breach of the block's own
    // rule. The hgradient line has seven of its eight colour values.
    for (const Case& c : {Case{"block 0 0 1 1 1 1 1\n", "line 1: size must come first"},
                          Case{"size 0 4\n", "line 1: size needs W H"},
                          Case{"size 4097 1\n", "line 1: size needs W H"},
                          Case{"size 2 2\nsize 2 2\n", "line 2: size given twice"},
                          Case{"size 2 2\nblock 0 0 1 1 256 0 0\n", "line 2: block needs"},
                          Case{"size 2 2\nblock 0 0 -1 1 0 0 0\n", "line 2: needs X Y W H"},
                          Case{"size 2 2\nblock 4097 0 1 1 0 0 0\n", "line 2: needs X Y W H"},
                          Case{"size 2 2\nblock 0 0 1 8193 0 0 0\n", "line 2: value 8193 is out of range"},
                          Case{"size 2 2\nhgradient 0 0 1 1 0 0 0 0 0 0 0\n", "line 2: hgradient needs"},
                          Case{"size 2 2\ncircle 0 0 1\n", "line 2: unknown command 'circle'"},
                          Case{"size 2 x\n", "line 1: a value is not a whole number"},
                          Case{"# nothing\n", "no size given"}}) {
        ximage::Image image;
        std::string error;
        EXPECT_FALSE(ximage::parseDescription(c.text, image, error)) << c.text;
        // Only a part of the message has to match, so its wording after the reason is free.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(XImageFiles, PngAndJpegDecodeAsDescribed) {
    const ximage::Image image = Parse("size 16 8\nblock 0 0 8 8 200 100 50\nblock 8 0 8 8 255 255 255 136\n");
    std::string png, colour, alpha, error;
    ASSERT_TRUE(ximage::encodePng(image, png, error)) << error;
    // Quality 100 keeps the loss within the 2 steps allowed below.
    ASSERT_TRUE(ximage::encodeJpeg(image, 100, colour, alpha, error)) << error;

    eng::Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(png.data(), png.size(), eng::Image::Format::Png));
    ASSERT_EQ(decoded.getWidth(), 16);
    ASSERT_EQ(decoded.bytesPerPixel(), 4u);
    // Pixel 12 of the first row at four bytes each, in the half-transparent block. White times
    // alpha is 255 * 136 / 255 = 136.
    const unsigned char* right = decoded.getData() + 12 * 4;
    EXPECT_EQ(right[0], 136) << "the engine premultiplies";
    EXPECT_EQ(right[3], 136);

    // The colour JPEG holds colours times alpha, the alpha JPEG the alpha.
    struct Plane {
        const std::string* bytes;
        int left, right;
    };
    // Expected first channel left and right: the opaque half keeps its red of 200, the white half
    // becomes 136, and the alpha picture holds 255 and 136.
    for (const Plane& p : {Plane{&colour, 200, 136}, Plane{&alpha, 255, 136}}) {
        eng::Image jpeg;
        ASSERT_TRUE(jpeg.initWithImageData(p.bytes->data(), p.bytes->size(), eng::Image::Format::Jpeg));
        ASSERT_EQ(jpeg.bytesPerPixel(), 3u);
        // Pixels 4 and 12 lie in the middle of their 8 x 8 JPEG blocks, away from the colour edge
        // at column 8.
        EXPECT_NEAR(jpeg.getData()[4 * 3], p.left, 2);
        EXPECT_NEAR(jpeg.getData()[12 * 3], p.right, 2);
    }
    // Quality 0 is refused, not raised to the lowest usable value.
    EXPECT_FALSE(ximage::encodeJpeg(image, 0, colour, alpha, error));
}

TEST(XImageFiles, AlphaNamesAndRgba4444Values) {
    // The "a" goes before the extension, which is put in lower case while the rest of the path
    // keeps its case. A dot in a directory name starts no extension.
    EXPECT_EQ(ximage::alphaName("icon.JPG"), "icona.jpg");
    EXPECT_EQ(ximage::alphaName("Ui/Bg.jpeg"), "Ui/Bga.jpeg");
    EXPECT_EQ(ximage::alphaName("a.b/noext"), "a.b/noexta");
    // Four bits per channel with red on top: 255 gives F, 128 gives 8, 0 gives 0 and 200 gives C.
    EXPECT_EQ(ximage::rgba4444({255, 128, 0, 200}), 0xF80C);
    const ximage::Image image = Parse("size 2 1\nblock 1 0 1 1 255 128 0 200\n");
    const std::string data = ximage::packRgba4444(image);
    ASSERT_EQ(data.size(), 4u);
    uint16_t second = 0;
    // The second pixel starts at byte 2. Copying it reads the value in the machine's own byte
    // order without asking for alignment.
    std::memcpy(&second, data.data() + 2, 2);
    EXPECT_EQ(second, 0xF80C);
}

}  // namespace
