// TrueType labels (Latin and CJK), the text rasterizer and the frame-rate display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GLTestView.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/2d/RenderTexture.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/RenderStats.h"
#include "engine/text/FontLibrary.h"
#include "engine/2d/FrameRateDisplay.h"
#include "engine/text/LabelTTF.h"
#include "engine/base/PoolManager.h"
#include "engine/text/TextRasterizer.h"
#include "support/LogCapture.h"

namespace {

// Draws labels into a 256 by 96 GL view and judges them mainly by counting pixels: each drawing
// test clears to black first, so lit pixels are text ink, and the label's content size tells where
// that ink may lie. Other tests call the rasterizer directly and compare its bitmaps, sizes and
// call count with what the labels show. The tests create labels without releasing them, and the
// fixture pops the pool manager after each test. Counters such as draw calls and renders run on
// between tests, so they are compared as differences.
const eng::Color4B kOverlayColor(255, 255, 153, 255);

// "中文" as UTF-8 bytes (the sources' literals are GBK).
const char* const kChineseUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";

// Alpha is ignored, so the opaque black of the clear counts as unlit, while even the faintest
// glyph edge counts as lit.
bool isLit(const eng::Color4B& c) {
    return c.r > 0 || c.g > 0 || c.b > 0;
}

class LabelTest : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test draws without a working
    // view.
    void SetUp() override { ASSERT_TRUE(m_gl.ok()); }
    void TearDown() override { eng::PoolManager::getInstance()->pop(); }

    // A label with its lower-left corner at (8, 8), drawn once.
    eng::LabelTTF* drawLabel(const char* text, float size, const eng::Color3B& color) {
        eng::LabelTTF* label = eng::LabelTTF::create(text, "Arial", size);
        if (!label) return nullptr;
        label->setColor(color);
        label->setAnchorPoint(eng::Vec2(0, 0));
        label->setPosition(eng::Vec2(8, 8));
        m_gl.clear(eng::Color4B(0, 0, 0, 255));
        label->visit();
        m_gl->swapBuffers();
        return label;
    }

    // Works only for a label placed by drawLabel, because the box is assumed to start at (8, 8).
    // The count inside the box is taken from the count over the whole view, so 0 means that no ink
    // left the box.
    int litOutside(const eng::LabelTTF& label) {
        const eng::Size size = label.getContentSize();
        const int inside = m_gl.countPixels(8, 8, 8 + int(size.width), 8 + int(size.height), isLit);
        return m_gl.countPixels(0, 0, 256, 96, isLit) - inside;
    }

    xtest::GLTestView m_gl{256, 96};
};

TEST_F(LabelTest, LatinTextLightsPixelsOfTheLabelColourWhereTheTextIs) {
    eng::LabelTTF* label = drawLabel("Arial 18 Hello", 18.0f, eng::Color3B(255, 255, 153));
    ASSERT_NE(label, nullptr);
    const eng::Size size = label->getContentSize();
    EXPECT_GT(size.width, 90.0f);
    EXPECT_LT(size.width, 180.0f);
    EXPECT_GE(size.height, 18.0f);
    EXPECT_LE(size.height, 26.0f);

    const int full = m_gl.countPixels(0, 0, 256, 96, [](const eng::Color4B& c) { return xtest::rgbNear(c, kOverlayColor); });
    EXPECT_GT(full, 60) << "pixels the glyphs cover fully have exactly the label colour";
    // Edge pixels are the colour scaled by coverage: blue stays 0.6 of red.
    EXPECT_EQ(m_gl.countPixels(0, 0, 256, 96,
                               [](const eng::Color4B& c) {
                                   // The label colour has equal red and green, and blue is 153 /
                                   // 255 = 0.6 of them. At half coverage over black a pixel is
                                   // about (128, 128, 77): 128 * 0.6 = 76.8, well inside the
                                   // tolerance of 2 that absorbs 8-bit rounding.
                                   return isLit(c) && (c.r != c.g || std::abs(c.b - c.r * 0.6f) > 2.0f);
                               }),
              0);
    EXPECT_EQ(litOutside(*label), 0);
    // Ink on both halves of the text.
    EXPECT_GT(m_gl.countPixels(8, 8, 8 + int(size.width / 2), 8 + int(size.height), isLit), 20);
    EXPECT_GT(m_gl.countPixels(8 + int(size.width / 2), 8, 8 + int(size.width), 8 + int(size.height), isLit), 20);
}

TEST_F(LabelTest, ChineseTextComesFromTheCjkFallback) {
    eng::FontLibrary* fonts = eng::FontLibrary::getInstance();
    ASSERT_NE(fonts, nullptr);
    FT_Face latin = fonts->faceForName("Arial");
    FT_Face cjk = fonts->fallbackFace();
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(cjk, nullptr);
    // Glyph index 0 is FreeType's answer for a missing character. If the Latin face had this one,
    // the label below would never need the fallback and the test would prove nothing.
    EXPECT_EQ(FT_Get_Char_Index(latin, 0x4E2D), 0u) << "the Latin face lacks the character";
    EXPECT_NE(FT_Get_Char_Index(cjk, 0x4E2D), 0u);

    eng::LabelTTF* label = drawLabel(kChineseUtf8, 18.0f, eng::Color3B(255, 255, 153));
    ASSERT_NE(label, nullptr);
    // Full-width characters advance by about the font size, so two of them at 18 take 2 * 18 = 36.
    EXPECT_NEAR(label->getContentSize().width, 36.0f, 4.0f) << "two full-width characters";
    EXPECT_GT(m_gl.countPixels(0, 0, 256, 96, isLit), 80);
    EXPECT_EQ(litOutside(*label), 0);

    // The same characters straight from the CJK face give the same ink.
    eng::TextBitmap viaFallback;
    eng::TextBitmap direct;
    ASSERT_TRUE(eng::TextRasterizer::render(kChineseUtf8, "Arial", 18.0f, 1024, viaFallback));
    ASSERT_TRUE(eng::TextRasterizer::render(kChineseUtf8, "WenQuanYi Micro Hei", 18.0f, 1024, direct));
    // Sums the coverage of the whole bitmap. Together with the equal width this shows that both
    // names led to the same glyphs, without comparing byte by byte.
    auto ink = [](const eng::TextBitmap& bitmap) {
        long sum = 0;
        for (unsigned char a : bitmap.alpha) sum += a;
        return sum;
    };
    EXPECT_EQ(viaFallback.width, direct.width);
    EXPECT_EQ(ink(viaFallback), ink(direct));
}

TEST_F(LabelTest, LinesBreakAtNewlinesAndSetStringRendersAgain) {
    eng::LabelTTF* label = eng::LabelTTF::create("AB", "Arial", 18.0f);
    ASSERT_NE(label, nullptr);
    const eng::Size one = label->getContentSize();
    label->setString("AB\nA");
    const eng::Size two = label->getContentSize();
    // The width is that of the widest line, here still "AB", while the height grows by one line
    // height per line.
    EXPECT_EQ(two.width, one.width);
    EXPECT_EQ(two.height, 2 * one.height);
    EXPECT_EQ(label->getString(), "AB\nA");
    label->setString("AB\nA\n");
    EXPECT_EQ(label->getContentSize().height, 3 * one.height) << "a trailing newline adds an empty line";

    label->setString("");
    // Empty text keeps no texture and a zero size, so the visit below has to cope with a label
    // that has nothing to draw.
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), eng::Size());
    m_gl.clear(eng::Color4B(0, 0, 0, 255));
    label->visit();  // draws nothing
    EXPECT_EQ(m_gl.countPixels(0, 0, 256, 96, isLit), 0);
    // Null is taken as empty text and is stored as an empty string.
    label->setString(nullptr);
    EXPECT_EQ(label->getString(), "");
}

TEST_F(LabelTest, AnchorAndPositionPlaceTheLabelLikeANode) {
    eng::LabelTTF* label = eng::LabelTTF::create("HHHH", "Arial", 24.0f);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    label->setPosition(eng::Vec2(128, 48));
    label->setOpacity(255);
    m_gl.clear(eng::Color4B(0, 0, 0, 255));
    label->visit();
    const eng::Size size = label->getContentSize();
    const int x0 = 128 - int(size.width / 2), y0 = 48 - int(size.height / 2);
    // The box is one pixel wider on each side because half an odd size is cut by the integer
    // conversion. A width of 67 centred on 128 spans 94.5 to 161.5; x0 is 128 - 33 = 95, so the
    // margin is needed to reach the pixel at 94.
    const int inside = m_gl.countPixels(x0 - 1, y0 - 1, x0 + int(size.width) + 1, y0 + int(size.height) + 1, isLit);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(m_gl.countPixels(0, 0, 256, 96, isLit), inside);
    // Left and right halves carry the same ink (four equal letters about the centre).
    const int left = m_gl.countPixels(0, 0, 128, 96, isLit);
    // Glyph spacing need not be symmetric to the pixel, so the halves may differ by an eighth of
    // the ink: with 400 lit pixels, by 50.
    EXPECT_NEAR(left, inside - left, inside / 8);
}

TEST_F(LabelTest, FontFileNamesResolveToInstalledFonts) {
    eng::FontLibrary* fonts = eng::FontLibrary::getInstance();
    ASSERT_NE(fonts, nullptr);
    // An installed file's own name is that file, whatever family a pattern would give.
    FT_Face mono = fonts->faceForName("DejaVuSansMono.ttf");
    ASSERT_NE(mono, nullptr);
    // The family name tells this face from a fallback, which a mere non-null check would not.
    EXPECT_STREQ(mono->family_name, "DejaVu Sans Mono");
    // The game's own file names (dashes included) stand for an installed font.
    for (const char* name : {"FZY4JW--GB1-0.ttf", "Tahoma.ttf"}) {
        // Only a usable face is asked for; which installed font stands in is left open.
        EXPECT_NE(fonts->faceForName(name), nullptr) << name;
        EXPECT_NE(eng::LabelTTF::create("Ab", name, 24.0f), nullptr) << name;
    }
}

TEST_F(LabelTest, ALabelDrawnIntoARenderTextureLeavesItsCoverageInAlpha) {
    eng::RenderTexture target;
    ASSERT_TRUE(target.initWithWidthAndHeight(64, 64, eng::Texture2D::PixelFormat::RGBA8888));
    // White under white text keeps the colour at 255 whatever the coverage, so the glyph's shape
    // shows in alpha alone, which starts at 0.
    target.clear(1.0f, 1.0f, 1.0f, 0.0f);
    eng::LabelTTF* label = eng::LabelTTF::create("g", "Arial", 24.0f);
    ASSERT_NE(label, nullptr);
    // With this anchor and no position set, the glyph bitmap starts at the texture's corner, so
    // the comparison below needs no offset.
    label->setAnchorPoint(eng::Vec2(0, 0));
    target.begin();
    label->visit();
    target.end();
    eng::TextBitmap bitmap;
    // The same text, font and size rendered directly gives the coverage values expected in the
    // texture.
    ASSERT_TRUE(eng::TextRasterizer::render("g", "Arial", 24.0f, 64, bitmap));
    std::vector<unsigned char> rgba(64 * 64 * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, target.getFramebuffer());
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int partial = 0, wrong = 0;
    for (unsigned row = 0; row < bitmap.height; ++row)
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const int coverage = bitmap.alpha[row * bitmap.width + col];
            // Bitmap rows run from the top, glReadPixels rows from the bottom, so the row is
            // flipped. With a bitmap 28 high, row 0 is read from texture row 27, at byte 27 * 64 *
            // 4 = 6912.
            const unsigned char* p = &rgba[((bitmap.height - 1 - row) * 64 + col) * 4];
            if (coverage > 0 && coverage < 255) ++partial;
            // Alpha may be off by one through rounding. A blend that multiplied the source alpha
            // by itself would turn coverage 128 into about 64 and be counted as wrong.
            if (std::abs(p[3] - coverage) > 1 || p[0] != 255 || p[2] != 255) ++wrong;
        }
    // Coverage of 0 or 255 survives a squared alpha unchanged, so only partly covered pixels can
    // expose that error; this makes sure there are enough of them.
    EXPECT_GT(partial, 10) << "edges of partial coverage";
    EXPECT_EQ(wrong, 0) << "white, with the coverage itself as alpha";
}

TEST(TextRasterizer, EveryRenderIsCounted) {
    const unsigned long before = eng::TextRasterizer::renderCalls();
    eng::TextBitmap bitmap;
    eng::TextRasterizer::render("A", "Arial", 18.0f, 64, bitmap);
    // Empty text counts as a render too, although it yields no pixels.
    eng::TextRasterizer::render("", "Arial", 18.0f, 64, bitmap);
    EXPECT_EQ(eng::TextRasterizer::renderCalls(), before + 2);
}

TEST(TextRasterizer, MalformedUtf8BecomesReplacementCharacters) {
    struct Case {
        const char* text;
        std::u32string expected;
    };
    // A truncated or out-of-range sequence becomes one U+FFFD as a whole, but a lead byte that can
    // never be valid is replaced alone, so C0 AF gives two. A byte that breaks off a sequence is
    // kept: E4 B8 followed by Z gives U+FFFD and Z. The literal with FF is split because the B
    // would otherwise be read as another hex digit of the escape.
    const Case cases[] = {
        {"A\xE4\xB8\xAD", U"A\u4E2D"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong lead, stray continuation
        {"\xE4\xB8", U"\uFFFD"},                // cut short
        {"\xE4\xB8Z", U"\uFFFDZ"},
        {"\xED\xA0\x80", U"\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"},        // above U+10FFFF
        {"\xE0\x80\x80", U"\uFFFD"},            // overlong three-byte form
        {"\xF0\x9F\x98\x80!", U"\U0001F600!"},
        {"A\xFF" "B", U"A\uFFFDB"},
        {"", U""},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::TextRasterizer::decodeUtf8(c.text), c.expected) << c.text;
    EXPECT_EQ(eng::TextRasterizer::decodeUtf8(nullptr), U"");
}

TEST(TextRasterizer, OversizedTextIsCutAndSizesAreKeptInRange) {
    std::string tall;
    // Twenty newlines make 21 lines, far taller at size 18 than the limit of 64 passed below.
    for (int i = 0; i < 20; ++i) tall += "Line\n";
    xtest::LogCapture log;
    eng::TextBitmap bitmap;
    ASSERT_TRUE(eng::TextRasterizer::render(tall.c_str(), "Arial", 18.0f, 64, bitmap));
    EXPECT_EQ(bitmap.height, 64u);
    EXPECT_LE(bitmap.width, 64u);
    // One byte per pixel with no padding between rows, which is what indexing by row * width + col
    // relies on.
    EXPECT_EQ(bitmap.alpha.size(), size_t(bitmap.width) * bitmap.height);
    EXPECT_TRUE(log.contains("TextRasterizer: text of "));

    eng::TextBitmap huge, tiny;
    ASSERT_TRUE(eng::TextRasterizer::render("W", "Arial", 1e9f, 4096, huge));
    ASSERT_TRUE(eng::TextRasterizer::render("W", "Arial", -5.0f, 4096, tiny));
    // Both extreme sizes are clamped instead of refused. The glyph's height depends on the font,
    // so the huge one is only held between half and twice kMaxPixelSize.
    EXPECT_LE(huge.height, 2u * eng::TextRasterizer::kMaxPixelSize);
    EXPECT_GT(huge.height, unsigned(eng::TextRasterizer::kMaxPixelSize) / 2);
    EXPECT_LE(tiny.height, 4u);

    eng::TextBitmap empty;
    // Empty text is a success with a bitmap of no size, not a failure.
    ASSERT_TRUE(eng::TextRasterizer::render("", "Arial", 18.0f, 64, empty));
    EXPECT_EQ(empty.width, 0u);
    EXPECT_TRUE(empty.alpha.empty());
}

TEST_F(LabelTest, FrameRateDisplayShowsTheRateInTheLowerLeftCorner) {
    eng::FrameRateDisplay display;
    // The rate is frames divided by time over intervals of half a second. Two updates of 0.25 give
    // 2 / 0.5 = 4; then 31 updates of 1/64 reach only 0.484, and the 32nd completes 0.5 for 32 /
    // 0.5 = 64. These steps are exact in binary, so the sums meet the limit without rounding.
    display.update(0.25f);
    EXPECT_FLOAT_EQ(display.getFrameRate(), 0.0f) << "no completed interval yet";
    display.update(0.25f);
    EXPECT_FLOAT_EQ(display.getFrameRate(), 4.0f);
    for (int frame = 0; frame < 31; ++frame) display.update(1.0f / 64.0f);
    EXPECT_FLOAT_EQ(display.getFrameRate(), 4.0f) << "the interval is not complete";
    display.update(1.0f / 64.0f);
    EXPECT_FLOAT_EQ(display.getFrameRate(), 64.0f);

    m_gl.clear(eng::Color4B(0, 0, 0, 255));
    display.draw();
    ASSERT_NE(display.getLabel(), nullptr);
    EXPECT_EQ(display.getLabel()->getString(), "64.0 fps");
    const eng::Size size = display.getLabel()->getContentSize();
    EXPECT_GT(m_gl.countPixels(0, 0, int(size.width), int(size.height), isLit), 30);
    // The lit pixels of the whole view equal those in the label's box at the origin, so nothing
    // was drawn elsewhere.
    EXPECT_EQ(m_gl.countPixels(0, 0, 256, 96, isLit),
              m_gl.countPixels(0, 0, int(size.width), int(size.height), isLit));
    display.releaseLabels();
    EXPECT_EQ(display.getLabel(), nullptr);
}

TEST_F(LabelTest, LabelQuadsMergeAndKeepTheirPlaceInTheDrawingOrder) {
    eng::LabelTTF* label = eng::LabelTTF::create("Merge", "Arial", 18.0f);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(eng::Vec2(0, 0));
    m_gl.clear(eng::Color4B(0, 0, 0, 255));
    const uint32_t before = eng::RenderStats::getDrawCalls();
    // The same label twice: one texture, one draw call.
    label->setPosition(eng::Vec2(8, 8));
    label->visit();
    label->setPosition(eng::Vec2(128, 8));
    label->visit();
    // Quads are held back until a flush, so the draw call must be forced out before the counter
    // and the pixels are read.
    eng::GLStateCache::flush();
    EXPECT_EQ(eng::RenderStats::getDrawCalls() - before, 1u);
    EXPECT_GT(m_gl.countPixels(0, 0, 128, 96, isLit), 0);
    EXPECT_GT(m_gl.countPixels(128, 0, 256, 96, isLit), 0);
    // Held, then covered: the cover comes after the label.
    label->visit();
    eng::MatrixStack::modelView().loadIdentity();
    // The rectangle covers the right half, where the last visit put its still unsent quad. Drawing
    // it has to send that quad first; sent later, the text would appear on top of the black.
    eng::DrawPrimitives::drawSolidRect(eng::Vec2(128, 0), eng::Vec2(256, 96), eng::Color4F(0, 0, 0, 1));
    EXPECT_EQ(m_gl.countPixels(128, 0, 256, 96, isLit), 0);
}

}  // namespace
