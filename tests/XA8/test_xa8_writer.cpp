// The palettised image maker that the .xa8 fixtures, seeds and benchmark come
// from: its description language, and the frames it writes as PNG beside the
// file, which show what a correct decoder shows.
#include <gtest/gtest.h>

#include <string>

#include "XA8Fixture.h"
#include "XA8Writer.h"
#include "engine/io/Image.h"

namespace {

TEST(XA8Description, MalformedLinesAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* reason;
    };
    for (const Case& c : {Case{"frame 0 0 1 1\n", "line 1: size must come first"},
                          Case{"size 0 4\n", "line 1: size needs W H"},
                          Case{"size 2 2\nsize 2 2\n", "line 2: size given twice"},
                          Case{"size 2 2\ncolour 256 0 0 0\n", "line 2: colour needs"},
                          Case{"size 2 2\nindex 0 0 1 1 1\n", "line 2: 'index' needs a frame first"},
                          Case{"size 2 2\nframe 0 0 4097 1\n", "line 2: frame needs"},
                          Case{"size 2 2\nframe 0 0 2 2\nalpha 0 0 -1 1 9\n", "line 3: alpha needs X Y W H V"},
                          Case{"size 2 2\nframe 0 0 2 2\nindex 0 0 1 1 256\n", "line 3: index needs X Y W H V"},
                          Case{"size 2 2\nframe 0 0 2 2\nnoindex 1\n", "line 3: noindex takes no values"},
                          Case{"size 2 2\nframe 0 0 2 2\nspin\n", "line 3: unknown command 'spin'"},
                          Case{"size 2 x\n", "line 1: a value is not a whole number"},
                          Case{"size 2 2\n", "no frame given"},
                          Case{"# nothing\n", "no size given"}}) {
        xa8::File file;
        std::string error;
        EXPECT_FALSE(xa8::parseDescription(c.text, file, error)) << c.text;
        // The reason is searched for as a part of the message, so wording after it may change
        // without breaking a case.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(XA8Description, RectanglesAreClippedToTheirFrame) {
    xa8::File file;
    std::string error;
    // Rectangles are relative to the frame, not the image. The index rectangle spans x -1 to 7 and
    // y 1 to 9, which in a 3 by 2 frame leaves row 1 whole, hence 0 0 0 3 3 3.
    ASSERT_TRUE(xa8::parseDescription("size 9 9\ncolour 3 1 2 3\nframe 1 2 3 2\nindex -1 1 9 9 3\nalpha 2 0 1 1 7\n",
                                      file, error))
        << error;
    ASSERT_EQ(file.frames.size(), 1u);
    EXPECT_EQ(file.frames[0].index, (std::vector<uint8_t>{0, 0, 0, 3, 3, 3}));
    EXPECT_EQ(file.frames[0].alpha, (std::vector<uint8_t>{0, 0, 7, 0, 0, 0}));
    EXPECT_EQ(xa8::framePicture(file, 0).at(0, 1), (ximage::Rgba{1, 2, 3, 0}));
}

TEST(XA8Pictures, TheWrittenPngShowsThePaletteColoursWithTheirAlpha) {
    const xa8::File source = xtest::XA8FixtureSource();
    const std::string png = xtest::XA8FixtureBytes("frames_0.png");
    eng::Image decoded;
    // These three must be ASSERTs: the probes below compute raw offsets from a width of 40 and
    // would read outside the buffer of a smaller picture.
    ASSERT_TRUE(decoded.initWithImageData(png.data(), png.size(), eng::Image::Format::Png));
    ASSERT_EQ(decoded.getWidth(), 40);
    ASSERT_EQ(decoded.getHeight(), 33);
    struct Probe {
        unsigned x, y;
        ximage::Rgba colour;
    };
    for (const Probe& p : {Probe{0, 0, {255, 0, 0, 255}}, Probe{39, 0, {0, 255, 0, 255}},
                           Probe{0, 32, {255, 0, 0, 128}}}) {
        EXPECT_EQ(xa8::framePicture(source, 0).at(p.x, p.y), p.colour) << p.x << "," << p.y;
        const ximage::Rgba want = ximage::premultiplied(p.colour);  // the engine premultiplies
        // Four bytes a pixel, rows from the top: probe (0, 32) is at byte 32 * 40 * 4 = 5120.
        const unsigned char* got = decoded.getData() + (size_t(p.y) * 40 + p.x) * 4;
        EXPECT_EQ((ximage::Rgba{got[0], got[1], got[2], got[3]}), want) << p.x << "," << p.y;
    }
}

}  // namespace
