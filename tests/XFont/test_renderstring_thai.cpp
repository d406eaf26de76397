// The Thai editions: a base character with its marks is one glyph, built,
// coloured and revealed as one character.
#include <gtest/gtest.h>

#include <string>

#include "XFont/RenderStringStage.h"
#include "support/LogCapture.h"

namespace xtest {
namespace {

// Runs the builds in edition 4, where a string keeps its text as XThaiChar records in m_pThai and
// leaves m_pText null. A base and up to two marks fold into one record, so lengths, colours and
// the reveal count characters, while the rich text buffer is still limited in code units. The
// edition is set in the constructor because the builds read it.
class RenderStringThai : public RenderStringStage {
protected:
    RenderStringThai() { g_wChannelNum = 4; }

    // KO KAI (base 1) with SARA I (mark 3) and MAI EK (mark 11).
    static constexpr char16_t kCluster[] = u"\u0E01\u0E34\u0E48";
};

TEST_F(RenderStringThai, AClusterIsOneCharacterWithOneGlyph) {
    XRenderString* string = Build(std::u16string(kCluster) + u"A\u0E48");
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->m_pText, nullptr);
    ASSERT_NE(string->m_pThai, nullptr);
    // Five code units make three characters: the cluster takes three units, the A and the stray
    // mark one each.
    ASSERT_EQ(string->m_wLength, 3);
    const XThaiChar& cluster = string->m_pThai[0];
    EXPECT_EQ(cluster.m_byBase, 1);
    EXPECT_EQ(cluster.m_byMark1, 3);
    EXPECT_EQ(cluster.m_byMark2, 11);
    EXPECT_EQ(cluster.m_byCluster, 1);
    // A cluster has no single code and is found by its base and mark numbers; the lone characters
    // below keep their code unit instead.
    EXPECT_EQ(cluster.m_wCode, 0);
    // A letter and a mark without a base are characters of their own.
    EXPECT_EQ(string->m_pThai[1].m_wCode, u'A');
    EXPECT_EQ(string->m_pThai[1].m_byCluster, 0);
    EXPECT_EQ(string->m_pThai[2].m_wCode, 0x0E48);
    const std::vector<XSprite*> sprites = Sprites(*string);
    ASSERT_EQ(sprites.size(), 3u);
    // Base and mark numbers index the cluster table directly, so this is the record that the build
    // filled for the first character.
    const XFontData& record = fonts().m_astThaiCluster[1][3][11];
    ASSERT_NE(record.m_pTex, nullptr);
    EXPECT_EQ(sprites[0]->getTextureRect().size, eng::Size(record.m_byW, record.m_byH));
    // The pen moves by the cluster's one width; the marks add no advance of their own.
    EXPECT_EQ(sprites[1]->getPosition(), eng::Vec2(record.m_byW, 0));
    // In this edition single letters are kept in a glyph table of their own too.
    EXPECT_NE(fonts().m_astThaiGlyph[u'A'].m_pTex, nullptr);
}

TEST_F(RenderStringThai, AThirdMarkStandsAlone) {
    XRenderString* string = Build(std::u16string(kCluster) + u"\u0E49");
    ASSERT_NE(string, nullptr);
    // A cluster has room for two marks, so the fourth unit starts a new character.
    EXPECT_EQ(string->m_wLength, 2);
    EXPECT_EQ(string->m_pThai[1].m_wCode, 0x0E49);
}

TEST_F(RenderStringThai, RichTextColoursEachCharacter) {
    fonts().AddBegin();
    fonts().AddText(Bytes(std::u16string(kCluster) + u"B"), 255, 0, 0);
    fonts().AddText(Bytes(u"C"), 0, 0, 255);
    // Three characters from 3 + 1 + 1 = 5 units: both counts are kept, as the colours go by
    // character and the room by unit.
    EXPECT_EQ(fonts().m_wRichChars, 3);
    EXPECT_EQ(fonts().m_wRichUnits, 5);
    XRenderString* string = Keep(fonts().AddEnd(24, 0));
    ASSERT_NE(string, nullptr);
    ASSERT_EQ(string->m_wLength, 3);
    const std::vector<XSprite*> sprites = Sprites(*string);
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0]->getColor(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(sprites[1]->getColor(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(sprites[2]->getColor(), eng::Color3B(0, 0, 255));
}

TEST_F(RenderStringThai, AClusterThatDoesNotFitDropsTheRun) {
    LogCapture log;
    fonts().AddBegin();
    fonts().AddText(Bytes(std::u16string(510, u'A')), 255, 0, 0);
    // 510 + 1 + 3 = 514 units pass the 512. The B would fit by itself but goes with its run, so
    // the string stays at 510 characters.
    fonts().AddText(Bytes(u"B" + std::u16string(kCluster)), 0, 255, 0);
    EXPECT_TRUE(log.contains("[Warning]renderstring is too long..."));
    XRenderString* string = Keep(fonts().AddEnd(24, 0));
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->m_wLength, 510);
    log.clear();
    fonts().AddText(Bytes(u"C"), 0, 0, 255);
    EXPECT_TRUE(log.contains("[Warning]renderstring is too long...")) << "the buffer counts as full";
}

TEST_F(RenderStringThai, AClusterIsRevealedAtOnce) {
    XRenderString* string = Build(std::u16string(kCluster) + u"WW");
    ASSERT_NE(string, nullptr);
    const XFontData& record = fonts().m_astThaiCluster[1][3][11];
    string->m_wShowCount = 1;
    string->m_dwDrawCount = 0;
    // With one frame per character the first draw reveals one character, which here is all three
    // code units.
    string->m_dwFramesPerChar = 1;
    m_pDraw = string;
    Frame();
    EXPECT_EQ(string->m_wShowCount, 1);
    // The whole cluster, marks above it included, and nothing of the W after it.
    const int x0 = int(m_fX), x1 = int(m_fX) + record.m_byW;
    EXPECT_GT(Lit(x0, int(m_fY), x1, int(m_fY) + record.m_byH), 0);
    // The upper half of the cluster's box, where a reveal that went by code unit would still lack
    // the marks.
    EXPECT_GT(Lit(x0, int(m_fY) + record.m_byH / 2, x1, int(m_fY) + record.m_byH), 0) << "the marks";
    EXPECT_EQ(Lit(x1 + 1, 0, kSide, kSide), 0);
    // The second draw moves on to the W right after the cluster, with no draws spent on the two
    // marks.
    Frame();
    EXPECT_GT(Lit(x1 + 1, 0, kSide, kSide), 0);
}

}  // namespace
}  // namespace xtest
