// Bad input and failed builds: any code units at any length get a string or
// NULL, never an overrun, and a failed build gives everything back.
#include <gtest/gtest.h>

#include <string>

#include "XFont/RenderStringStage.h"
#include "support/LogCapture.h"

namespace xtest {
namespace {

using RenderStringFaults = RenderStringStage;

TEST_F(RenderStringFaults, ATextOverSixteenBitsIsCutThereAndLogged) {
    LogCapture log;
    const size_t units = 70000;
    XRenderString* string = Build(std::u16string(units, u' '));
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->m_wLength, 0xFFFF);
    EXPECT_EQ(string->m_pText[0xFFFE], u' ');
    EXPECT_TRUE(log.contains("cut at 65535"));
    log.clear();
    XRenderString* exact = Build(std::u16string(0xFFFF, u' '));
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->m_wLength, 0xFFFF);
    EXPECT_FALSE(log.contains("cut at 65535"));
}

TEST_F(RenderStringFaults, AnyCodeUnitIsACharacter) {
    // Lone surrogates, a stray Thai mark, 0xFFFF and a private-use unit.
    const std::u16string text = u"\xD800\xDC00\xDBFF\u0E48\uFFFF\uE000\uFFFE";
    for (uint16_t edition : {0, 4}) {
        g_wChannelNum = edition;
        XRenderString* string = Build(text);
        ASSERT_NE(string, nullptr) << edition;
        EXPECT_EQ(string->m_wLength, text.size()) << edition;
        EXPECT_EQ(Sprites(*string).size(), text.size()) << edition;
    }
}

TEST_F(RenderStringFaults, AnUnalignedTextReadsTheSame) {
    const std::u16string text = u"AB C";
    std::string bytes(1 + 2 * (text.size() + 1), '\0');
    std::memcpy(&bytes[1], text.c_str(), 2 * (text.size() + 1));
    XRenderString* string = Keep(fonts().CreateRenderString(bytes.c_str() + 1, 24, 255, 255, 255, 0));
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(string->m_pText), string->m_wLength), text);
}

TEST_F(RenderStringFaults, ARefusedSpriteGivesNullAndEveryPoolBack) {
    // Past the atlas's 16,384 quads a batch refuses the sprite: the build
    // fails half-way, after the string, its arrays and thousands of sprites.
    fonts().SetFormat(0, false, true);
    Glyph(u'A');
    const std::u16string text(3300, u'A');
    LogCapture quiet;
    // The first attempt grows the pools; the second finds them grown.
    EXPECT_EQ(fonts().CreateRenderString(Bytes(text), 24, 255, 255, 255, 0), nullptr);
    const PoolBalance before;
    EXPECT_EQ(fonts().CreateRenderString(Bytes(text), 24, 255, 255, 255, 0), nullptr);
    EXPECT_EQ(PoolBalance(), before);
    // The cache still builds.
    XRenderString* string = Build(u"AA");
    ASSERT_NE(string, nullptr);
    ReleaseNow(string);
    EXPECT_EQ(PoolBalance(), before);
}

TEST_F(RenderStringFaults, ARefusedPageGivesNullAndEveryPoolBack) {
    // Every page made: the glyph that needs a new one is refused its page.
    Glyph(u'A');
    XFontTex* const current = fonts().m_pCurTex;
    const uint16_t used = XFontTex::m_owUsed;
    const PoolBalance before;
    fonts().m_pCurTex = nullptr;
    XFontTex::m_owUsed = XFontTex::XFONT_TEX_MAX;
    LogCapture log;
    XRenderString* string = fonts().CreateRenderString(Bytes(u"AA\u4E01A"), 24, 255, 255, 255, 0);
    fonts().m_pCurTex = current;
    XFontTex::m_owUsed = used;
    EXPECT_EQ(string, nullptr);
    EXPECT_TRUE(log.contains("XFontTex num more than 256"));
    EXPECT_EQ(PoolBalance(), before);
    EXPECT_EQ(fonts().m_astGlyph[0x4E01].m_pTex, nullptr);
}

TEST_F(RenderStringFaults, ReleaseGivesTheBatchesSpritesAndArraysBack) {
    fonts().SetFormat(0, false, true);
    Glyph(u'A');
    const PoolBalance before;
    XRenderString* string = Build(u"A\nAA");
    ASSERT_NE(string, nullptr);
    EXPECT_FALSE(PoolBalance() == before);
    ReleaseNow(string);
    EXPECT_EQ(PoolBalance(), before);
    EXPECT_EQ(string->m_ppBatch, nullptr);
    EXPECT_EQ(string->m_pText, nullptr);
    EXPECT_EQ(string->m_wBatchNum, 0);
}

}  // namespace
}  // namespace xtest
