// Layout of render strings: sizes, line ends, wraps, scale and outline, the
// glyph sprites' places in their batches.
#include <gtest/gtest.h>

#include <string>

#include "XFont/RenderStringStage.h"

namespace xtest {
namespace {

// Builds short texts and compares sprite positions, sizes and colours with values worked out from
// the glyph records, so the expectations follow the font instead of fixed pixels. Y grows upward,
// so lines after the first sit at negative y. Format and outline colour are set on the font cache
// before a build, since the build reads them. Sprites can be indexed by glyph while the outline is
// off; with it on, a glyph takes five sprites.
class RenderStringLayout : public RenderStringStage {
protected:
    // The glyph sprites with the outline off: one per glyph, in text order.
    static eng::Vec2 At(XRenderString& string, size_t glyph) { return Sprites(string).at(glyph)->getPosition(); }
    // The last line height the build keeps after a glyph of height h.
    static float LineAfter(const XFontData& record) { return record.m_byH > 20 ? record.m_byH : 20.0f; }
};

TEST_F(RenderStringLayout, EmptyTextAndSpacesMeasureByTheScale) {
    // A space advances 12 and a tab 24, so "\t " is 36 wide at size 24. Size 12 halves that: three
    // spaces give 36 * 0.5 = 18. Size 0 measures like 24, and an empty line is still 20 high
    // before scaling.
    struct Case {
        const char16_t* text;
        uint8_t size;
        uint16_t width, height;
    } const cases[] = {
        {u"", 0, 0, 20}, {u"", 24, 0, 20}, {u"", 12, 0, 10}, {u"", 48, 0, 40},
        {u"   ", 24, 36, 20}, {u"   ", 12, 18, 10}, {u"\t ", 24, 36, 20},
    };
    for (const Case& c : cases) {
        XRenderString* string = Build(c.text, c.size);
        ASSERT_NE(string, nullptr);
        // Blanks make no sprite, so there is no batch and no batch array, yet they still count in
        // m_wLength.
        EXPECT_EQ(string->m_wBatchNum, 0) << int(c.size);
        EXPECT_EQ(string->m_ppBatch, nullptr);
        EXPECT_EQ(Width(*string), c.width) << int(c.size);
        EXPECT_EQ(Height(*string), c.height) << int(c.size);
        EXPECT_EQ(string->m_wLength, std::u16string(c.text).size());
    }
    // A null text gives no string at all, unlike the empty text above, which gives one of zero
    // width.
    EXPECT_EQ(fonts().CreateRenderString(nullptr, 24, 255, 255, 255, 0), nullptr);
}

TEST_F(RenderStringLayout, CarriageReturnAndLineFeedEachEndALine) {
    const XFontData& a = Glyph(u'A');
    const XFontData& b = Glyph(u'B');
    XRenderString* string = Build(u"A\r\nB", 24, 3);
    ASSERT_NE(string, nullptr);
    ASSERT_EQ(Sprites(*string).size(), 2u);
    // The empty line between the carriage return and the line feed keeps the height left by the A.
    // With an A 30 high the step is 33, so B lands at -66 and the height is 66 plus B's own
    // height.
    const float step = 3 + LineAfter(a);
    EXPECT_EQ(At(*string, 0), eng::Vec2(0, 0));
    EXPECT_EQ(At(*string, 1), eng::Vec2(0, -2 * step));
    EXPECT_FLOAT_EQ(string->m_fOffsetY, 2 * step);
    EXPECT_EQ(Height(*string), uint16_t(2 * step + b.m_byH));
    EXPECT_EQ(Width(*string), std::max(a.m_byW, b.m_byW));
    ASSERT_EQ(string->m_wLength, 4);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(string->m_pText), 4), u"A\r\nB");
}

TEST_F(RenderStringLayout, ALeadingLineFeedMakesAnEmptyLineOfTwenty) {
    const XFontData& a = Glyph(u'A');
    XRenderString* string = Build(u"\nA", 24, 5);
    ASSERT_NE(string, nullptr);
    // No glyph came before the break, so the line counts 20, and the spacing of 5 makes 25.
    EXPECT_EQ(At(*string, 0), eng::Vec2(0, -25));
    EXPECT_EQ(Height(*string), uint16_t(25 + a.m_byH));
}

TEST_F(RenderStringLayout, TrailingSpacesCountOnTheLastLineOnly) {
    const XFontData& a = Glyph(u'A');
    XRenderString* first = Build(u"A  \nA");
    XRenderString* last = Build(u"A\nA  ");
    ASSERT_TRUE(first && last);
    // Spaces before a line feed do not widen the string; on the last line the two add 2 * 12 = 24.
    EXPECT_EQ(Width(*first), a.m_byW);
    EXPECT_EQ(Width(*last), a.m_byW + 24);
}

TEST_F(RenderStringLayout, WrapsWhenTheScaledEndPassesTheWidth) {
    const XFontData& a = Glyph(u'A');
    const uint16_t end = uint16_t(4 * a.m_byW);  // where the fourth A ends
    struct Case {
        uint16_t width;
        bool multiLine;
        bool wraps;
    } const cases[] = {
        {end, true, false}, {uint16_t(end - 1), true, true}, {uint16_t(end - 1), false, false}, {0, true, false},
    };
    for (const Case& c : cases) {
        fonts().SetFormat(c.width, c.multiLine, false);
        XRenderString* string = Build(u"AAAA");
        ASSERT_NE(string, nullptr);
        EXPECT_EQ(string->m_byMultiLine, c.multiLine ? 255 : 0);
        const eng::Vec2 fourth = At(*string, 3);
        if (c.wraps) {
            // A wrap advances by the current line's height, the A's.
            EXPECT_EQ(fourth, eng::Vec2(0, -a.m_byH)) << c.width;
            // The widest line decides the width, here the first with its three glyphs.
            EXPECT_EQ(Width(*string), 3 * a.m_byW);
            EXPECT_EQ(Height(*string), 2 * a.m_byH);
        } else {
            EXPECT_EQ(fourth, eng::Vec2(3 * a.m_byW, 0)) << c.width << " " << c.multiLine;
            EXPECT_EQ(Width(*string), end);
        }
    }
}

TEST_F(RenderStringLayout, TheWrapTestsTheSumCutToSixteenBits) {
    // Past 65,535 the cut sum is small again, so nothing wraps at the widest width.
    const XFontData& a = Glyph(u'A');
    // Two more than the quotient makes the sum pass 65,536 for any glyph width. With an A 15 wide
    // that is 4371 glyphs ending at 65,565, which is 29 once cut to sixteen bits.
    const size_t count = 65536 / a.m_byW + 2;
    fonts().SetFormat(0xFFFF, true, false);
    XRenderString* string = Build(std::u16string(count, u'A'));
    ASSERT_NE(string, nullptr);
    // The sprite position is a float and is not cut, while the reported width below is.
    EXPECT_EQ(At(*string, count - 1), eng::Vec2(float((count - 1) * a.m_byW), 0));
    EXPECT_EQ(Width(*string), uint16_t(count * a.m_byW));
}

TEST_F(RenderStringLayout, ScaleAndOutlineOffset) {
    struct Case {
        uint8_t size;
        uint16_t edition;
        float scale, offset;
    } const cases[] = {
        {0, 0, 1.0f, 1.1f}, {24, 0, 1.0f, 1.1f}, {12, 0, 0.5f, 1.0f}, {48, 0, 2.0f, 2.1f}, {24, 100, 1.0f, 1.0f},
        {48, 100, 2.0f, 1.0f},
    };
    const XFontData& a = Glyph(u'A');
    fonts().SetMBColor(10, 20, 30);
    for (const Case& c : cases) {
        g_wChannelNum = c.edition;
        fonts().SetFormat(0, false, true);
        XRenderString* string = Build(u"  A", c.size, 0, eng::Color3B(200, 100, 50));
        ASSERT_NE(string, nullptr);
        EXPECT_FLOAT_EQ(string->m_fScale, c.scale);
        // The outline does not widen the string: just the pen's advance is scaled, then cut to a
        // whole number.
        EXPECT_EQ(Width(*string), uint16_t((24 + a.m_byW) * c.scale));
        const std::vector<XSprite*> sprites = Sprites(*string);
        // Four outline copies come first, one to each diagonal, then the face, which is therefore
        // drawn over them.
        ASSERT_EQ(sprites.size(), 5u);
        const float d = c.offset;
        // Unscaled pen: the two spaces put the glyph at 24.
        const eng::Vec2 expected[5] = {{24 - d, d}, {24 + d, d}, {24 - d, -d}, {24 + d, -d}, {24, 0}};
        for (size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(testing::Message() << "size " << int(c.size) << " edition " << c.edition << " sprite " << i);
            EXPECT_NEAR(sprites[i]->getPosition().x, expected[i].x, 1e-4);
            EXPECT_NEAR(sprites[i]->getPosition().y, expected[i].y, 1e-4);
            EXPECT_TRUE(sprites[i]->isFlipY());
            EXPECT_EQ(sprites[i]->getTextureRect().size, eng::Size(a.m_byW, a.m_byH));
            const bool outline = i < 4;
            // The lock marks the outline copies, so that a later recolouring of the string passes
            // them by.
            EXPECT_EQ(sprites[i]->m_byLockColor != 0, outline);
            EXPECT_EQ(sprites[i]->getColor(), outline ? eng::Color3B(10, 20, 30) : eng::Color3B(200, 100, 50));
        }
    }
}

TEST_F(RenderStringLayout, OneBatchPerPageAndTheArraysCounted) {
    // Glyphs, pages and pool blocks first, so that only the arrays count below.
    ReleaseNow(Build(u"ABAB AABAB A"));
    // Must be read after the warm-up build above; otherwise blocks that outlive the strings would
    // keep the last check from matching.
    const uint32_t before = XMemLog::m_dwNew;
    XRenderString* string = Build(u"ABAB A");
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->m_wBatchNum, 1);
    EXPECT_EQ(Sprites(*string).size(), 5u);
    EXPECT_EQ(string->m_ppBatch[0]->getTexture(), Glyph(u'A').m_pTex->GetTexture());
    const uint32_t one = XMemLog::m_dwNew;
    EXPECT_GT(one, before);
    XRenderString* longer = Build(u"ABAB AABAB A");
    ASSERT_NE(longer, nullptr);
    // Twelve characters must add more than six did, so the arrays are sized by the text.
    EXPECT_GT(XMemLog::m_dwNew - one, one - before);
    ReleaseNow(longer);
    ReleaseNow(string);
    EXPECT_EQ(XMemLog::m_dwNew, before);
}

}  // namespace
}  // namespace xtest
