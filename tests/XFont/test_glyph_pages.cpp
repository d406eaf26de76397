// Glyph pages: records, shelves, pages and their edges, what a page holds.
#include <gtest/gtest.h>

#include "XFont/FontStage.h"
#include "engine/2d/Sprite.h"
#include "engine/gl/GLStateCache.h"

namespace {

using xtest::FontStage;
using xtest::PagePixels;

// Asks the manager for glyphs and checks what follows in the records, the shelf cursor, the page
// table and at last the pixels. The stage starts each test with an empty table and no current
// page, so the first glyph that renders makes page 0. Positions and cursors count units of two
// pixels while widths and heights count pixels, hence 2 * m_byX + m_byW for a right edge and (size
// + 1) / 2 for a step. Edge cases are set up by writing the cursor, the list count or m_owUsed
// directly; the next request for a new glyph then meets them.
constexpr unsigned short kFirstCjk = 0x4E00;

TEST_F(FontStage, TheFirstGlyphMakesPageZeroAndItsRecordIsReused) {
    ASSERT_EQ(m_pFonts->m_pCurTex, nullptr);
    XFontData* pA = Glyph('A');
    ASSERT_NE(pA, nullptr);
    // The record is the manager's table slot at the code unit, so its address stays the same for
    // later requests.
    EXPECT_EQ(pA, &m_pFonts->m_astGlyph['A']);
    XFontTex* pPage = pA->m_pTex;
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(XFontTex::m_owUsed, 1);
    EXPECT_EQ(XFontTex::m_oapFT[0], pPage);
    EXPECT_EQ(pPage->m_wIndex, 0);
    EXPECT_EQ(m_pFonts->m_pCurTex, pPage);
    const eng::TextBitmap stA = Bitmap('A');
    EXPECT_EQ(pA->m_byX, 0);
    EXPECT_EQ(pA->m_byY, 0);
    EXPECT_EQ(pA->m_byW, stA.width);
    EXPECT_EQ(pA->m_byH, stA.height);

    // Read after Bitmap('A'), which calls the rasterizer itself and would otherwise upset the
    // comparison.
    const unsigned long nCalls = eng::TextRasterizer::renderCalls();
    EXPECT_EQ(Glyph('A'), pA);
    EXPECT_EQ(eng::TextRasterizer::renderCalls(), nCalls) << "a rendered glyph is never rendered again";
    XFontData* pB = Glyph('B');
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(pB->m_pTex, pPage);
    // Rounding up keeps odd widths apart: an 'A' 13 pixels wide puts 'B' at unit 7, pixel 14, with
    // one empty column between them.
    EXPECT_EQ(pB->m_byX, (stA.width + 1) / 2) << "the next glyph starts on the next even pixel";
    EXPECT_EQ(pB->m_byY, 0);
    ASSERT_EQ(pPage->m_wCodeCount, 2);
    EXPECT_EQ(pPage->m_awCodes[0], 'A');
    EXPECT_EQ(pPage->m_awCodes[1], 'B');
}

// Both lookups answer null before a page is made. Null therefore means either nothing to draw, as
// here, or no page to be had, as in the test of the 257th page.
TEST_F(FontStage, SpaceTabLineFeedAndCarriageReturnGetNoGlyph) {
    for (unsigned short code : {0x20, 9, 10, 13}) {
        EXPECT_EQ(Glyph(code), nullptr) << code;
        EXPECT_EQ(m_pFonts->m_astGlyph[code].m_pTex, nullptr) << code;
        EXPECT_EQ(m_pFonts->GetThaiGlyph(0, 0, 0, code), nullptr) << code;
    }
    EXPECT_EQ(XFontTex::m_owUsed, 0) << "no page for them";
    EXPECT_EQ(m_pFonts->m_pCurTex, nullptr);
}

TEST_F(FontStage, AGlyphThatReachesTheRightEdgeClosesTheShelf) {
    XFontData* pA = Glyph('A');
    ASSERT_NE(pA, nullptr);
    XFontTex* pPage = pA->m_pTex;
    const eng::TextBitmap stB = Bitmap('B');
    // A width of 13 takes 7 units, so the cursor is put at 249 and 249 + 7 reaches the edge at
    // 256.
    pPage->m_wCursorX = uint16_t(256 - (stB.width + 1) / 2);  // B ends exactly at 512
    XFontData* pB = Glyph('B');
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(pB->m_byX, 256 - (stB.width + 1) / 2);
    EXPECT_EQ(pB->m_byY, 0);
    // 'A' stands on the same shelf, so its height counts too: heights of 20 and 19 put the next
    // shelf at unit 10.
    const unsigned tallest = std::max(pA->m_byH, pB->m_byH);
    // The shelf closes as soon as 'B' is placed, without waiting for the next glyph.
    EXPECT_EQ(pPage->m_wCursorX, 0);
    EXPECT_EQ(pPage->m_wCursorY, (tallest + 1) / 2) << "the next shelf begins below the tallest of this one";
    XFontData* pC = Glyph('C');
    ASSERT_NE(pC, nullptr);
    EXPECT_EQ(pC->m_byX, 0);
    EXPECT_EQ(pC->m_byY, (tallest + 1) / 2);
}

TEST_F(FontStage, AGlyphThatWouldCrossTheRightEdgeStartsTheNextShelf) {
    XFontData* pA = Glyph('A');
    ASSERT_NE(pA, nullptr);
    XFontTex* pPage = pA->m_pTex;
    pPage->m_wCursorX = 255;  // 510 pixels: short of the edge, but no glyph fits
    XFontData* pW = Glyph('W');
    ASSERT_NE(pW, nullptr);
    EXPECT_EQ(pW->m_pTex, pPage);
    EXPECT_EQ(pW->m_byX, 0);
    // Only the height of 'A' counts, because 'W' moves on to the new shelf instead of joining the
    // old one.
    EXPECT_EQ(pW->m_byY, (pA->m_byH + 1) / 2);
}

// Pages fill with glyphs of one width until the second page begins: no record
// crosses an edge of its page or overlaps another, and each shelf begins
// (tallest + 1) / 2 below the one before.
TEST_F(FontStage, RecordsStayInsideTheirPageAndApart) {
    // The stop condition is asked before each glyph, so the one that opens the second page is
    // still appended and comes last. The limit of 2000 ends the loop if no page fills.
    std::vector<XFontData*> apGlyphs = GlyphsUntil(kFirstCjk, 2000, [] { return XFontTex::m_owUsed > 1; });
    ASSERT_EQ(XFontTex::m_owUsed, 2);
    const XFontTex* pFirst = XFontTex::m_oapFT[0];
    ASSERT_GT(apGlyphs.size(), 2u);
    EXPECT_EQ(apGlyphs.back()->m_pTex, XFontTex::m_oapFT[1]);
    EXPECT_EQ(apGlyphs.back()->m_byX, 0);
    EXPECT_EQ(apGlyphs.back()->m_byY, 0);
    EXPECT_EQ(m_pFonts->m_pCurTex, XFontTex::m_oapFT[1]) << "the new page is the current page";
    EXPECT_EQ(pFirst->m_byDrawing, 0) << "the full page's drawing was ended";
    // The last glyph lies on the second page, and the checks below hold for the first page only.
    apGlyphs.pop_back();

    unsigned shelfY = 0, tallest = 0, shelves = 1;
    const XFontData* pPrev = nullptr;
    for (const XFontData* pGlyph : apGlyphs) {
        ASSERT_EQ(pGlyph->m_pTex, pFirst);
        EXPECT_LE(2 * pGlyph->m_byX + pGlyph->m_byW, 512);
        EXPECT_LE(2 * pGlyph->m_byY + pGlyph->m_byH, 512);
        // A changed m_byY marks a new shelf. At that moment tallest still belongs to the finished
        // shelf, so the step is checked before the reset: a shelf at 0 with a tallest glyph of 25
        // puts the next at 13. The first glyph has no predecessor and only starts the measure.
        if (pPrev && pGlyph->m_byY != shelfY) {
            EXPECT_EQ(pGlyph->m_byX, 0);
            EXPECT_EQ(pGlyph->m_byY, shelfY + (tallest + 1) / 2);
            shelfY = pGlyph->m_byY;
            tallest = 0;
            ++shelves;
        } else if (pPrev) {
            EXPECT_GE(2 * pGlyph->m_byX, 2 * pPrev->m_byX + pPrev->m_byW) << "apart on the shelf";
        }
        tallest = std::max<unsigned>(tallest, pGlyph->m_byH);
        pPrev = pGlyph;
    }
    EXPECT_GT(shelves, 2u);
    EXPECT_EQ(pFirst->m_wCodeCount, apGlyphs.size());
}

// The first three arguments pick a base and two marks, and the record sits in a table with those
// three indices. The page's list holds single code units, so a cluster takes room on the page
// without an entry there.
TEST_F(FontStage, AThaiClusterIsOneGlyphOutsideThePagesList) {
    XFontData* pLatin = Glyph('k');
    ASSERT_NE(pLatin, nullptr);
    XFontTex* pPage = pLatin->m_pTex;
    // Base 1 (U+0E01) with marks 3 (U+0E34) and 10 (U+0E47).
    XFontData* pCluster = m_pFonts->GetThaiGlyph(1, 3, 10, 0);
    ASSERT_NE(pCluster, nullptr);
    EXPECT_EQ(pCluster, &m_pFonts->m_astThaiCluster[1][3][10]);
    EXPECT_EQ(pCluster->m_pTex, pPage);
    EXPECT_EQ(pCluster->m_byX, (pLatin->m_byW + 1) / 2);
    // Three units of three UTF-8 bytes each, and the terminating zero.
    char szText[10] = {};
    int nUsed = 0;
    for (unsigned short unit : {0x0E01, 0x0E34, 0x0E47}) nUsed += UniCharToUTF8(unit, szText + nUsed);
    eng::TextBitmap stBitmap;
    ASSERT_TRUE(eng::TextRasterizer::render(szText, XEditionFont(), XFontData::obyFontSize, 4096, stBitmap));
    EXPECT_EQ(pCluster->m_byW, stBitmap.width) << "the three units as one text";
    EXPECT_EQ(pCluster->m_byH, stBitmap.height);
    EXPECT_EQ(pPage->m_wCodeCount, 1) << "only the listed glyph";

    // With base and marks all zero, the fourth argument picks a single glyph by its code unit.
    XFontData* pMark = m_pFonts->GetThaiGlyph(0, 0, 0, 0x0E48);
    ASSERT_NE(pMark, nullptr);
    EXPECT_EQ(pMark, &m_pFonts->m_astThaiGlyph[0x0E48]);
    EXPECT_EQ(m_pFonts->m_astGlyph[0x0E48].m_pTex, nullptr) << "the other editions' table stays apart";
    EXPECT_EQ(m_pFonts->GetThaiGlyph(1, 3, 10, 0), pCluster);
    // Each of these two calls has just one index out of range, the base in the first and a mark in
    // the second.
    EXPECT_EQ(m_pFonts->GetThaiGlyph(71, 0, 0, 0), nullptr);
    EXPECT_EQ(m_pFonts->GetThaiGlyph(1, 18, 0, 0), nullptr);
}

// One way for a page to be full: cursorY is written in units of two pixels, and codes of 0 leaves
// the list count as it is.
struct FullCase {
    const char* what;
    uint16_t cursorY;
    uint16_t codes;
};

TEST_F(FontStage, AFullPageHandsTheGlyphToANewCurrentPage) {
    const FullCase cases[] = {
        {"the cursor reached 256 units", 256, 0},
        {"the glyph would cross the top", 255, 0},
        {"the code-unit list is full", 0, XFontTex::CODE_MAX},
    };
    // The code runs on through the cases, since a glyph already rendered would be returned from
    // its record without touching the page. Each case fills the page that the case before it
    // opened.
    unsigned short code = 'a';
    for (const FullCase& c : cases) {
        XFontData* pFirst = Glyph(code++);
        ASSERT_NE(pFirst, nullptr) << c.what;
        XFontTex* pFull = pFirst->m_pTex;
        // At the left edge only the height or the list can refuse the glyph. A cursorY of 255 is
        // pixel 510, which leaves two rows.
        pFull->m_wCursorX = 0;
        pFull->m_wCursorY = c.cursorY;
        if (c.codes) pFull->m_wCodeCount = c.codes;
        const uint16_t wCodes = pFull->m_wCodeCount;
        const uint16_t wUsed = XFontTex::m_owUsed;
        XFontData* pNext = Glyph(code++);
        ASSERT_NE(pNext, nullptr) << c.what;
        EXPECT_NE(pNext->m_pTex, pFull) << c.what;
        EXPECT_EQ(XFontTex::m_owUsed, wUsed + 1) << c.what;
        // The count before the request is the slot of the new page: with one page used, the next
        // goes to slot 1.
        EXPECT_EQ(pNext->m_pTex, XFontTex::m_oapFT[wUsed]) << c.what;
        EXPECT_EQ(pNext->m_byX, 0) << c.what;
        EXPECT_EQ(pNext->m_byY, 0) << c.what;
        EXPECT_EQ(m_pFonts->m_pCurTex, pNext->m_pTex) << c.what;
        EXPECT_EQ(pFull->m_byDrawing, 0) << c.what;
        EXPECT_EQ(pFull->m_wCodeCount, wCodes) << c.what;
    }
}

TEST_F(FontStage, The257thPageIsRefusedAndTheGlyphFails) {
    XFontData* pA = Glyph('A');
    ASSERT_NE(pA, nullptr);
    XFontTex* pFull = pA->m_pTex;
    pFull->m_wCursorY = 256;
    // Only the count is raised; the slots themselves stay empty, and the stage restores the count
    // afterwards.
    XFontTex::m_owUsed = XFontTex::XFONT_TEX_MAX;  // as if every slot were taken
    auto* pPool = XFontTex::GetMemPoolInst();
    // Read after the first page was taken, so the figures match later only if the refused page was
    // given back.
    const uint32_t dwFree = pPool->GetFreeCount(), dwCapacity = pPool->GetCapacity();
    xtest::LogCapture log;
    const unsigned short code = 'B';
    EXPECT_EQ(Glyph(code), nullptr);
    EXPECT_TRUE(log.contains("[Warning]XFontTex num more than 256, must change XFONT_TEX_MAX value."));
    EXPECT_EQ(XFontTex::m_owUsed, XFontTex::XFONT_TEX_MAX);
    EXPECT_EQ(m_pFonts->m_astGlyph[code].m_pTex, nullptr);
    // The failure leaves the record without a page and the full page current.
    EXPECT_EQ(m_pFonts->m_pCurTex, pFull);
    EXPECT_EQ(pPool->GetFreeCount(), dwFree) << "the refused page is back in its pool";
    EXPECT_EQ(pPool->GetCapacity(), dwCapacity);
}

// Each glyph lies in its page bottom up at its record, as the font draws it:
// coverage in alpha over transparent white; shown through its rectangle,
// flipped, it stands upright.
TEST_F(FontStage, APageHoldsEachGlyphAtItsRecord) {
    // Besides letters and ideographs, a noncharacter and a lone surrogate must get a glyph as
    // well. The order matters, as codes[i] is compared with apGlyphs[i].
    const unsigned short codes[] = {'F', 'g', 'L', 0x4E2D, 0x6587, 0xFFFF, 0xD800};
    std::vector<XFontData*> apGlyphs;
    for (unsigned short code : codes) apGlyphs.push_back(Glyph(code));
    // The drawing is ended before the framebuffer is read back.
    m_pFonts->EndDrawing();
    XFontTex* pPage = XFontTex::m_oapFT[0];
    ASSERT_NE(pPage, nullptr);
    const PagePixels page(pPage->m_oTarget);
    std::vector<bool> covered(size_t(PagePixels::kSide) * PagePixels::kSide);
    int mismatches = 0;
    for (size_t i = 0; i < apGlyphs.size(); ++i) {
        ASSERT_NE(apGlyphs[i], nullptr) << i;
        ASSERT_EQ(apGlyphs[i]->m_pTex, pPage) << i;
        const XFontData& g = *apGlyphs[i];
        const eng::TextBitmap stBitmap = Bitmap(codes[i]);
        ASSERT_EQ(g.m_byW, stBitmap.width) << i;
        ASSERT_EQ(g.m_byH, stBitmap.height) << i;
        mismatches = 0;
        for (int row = 0; row < g.m_byH; ++row)
            for (int col = 0; col < g.m_byW; ++col) {
                // Bitmap rows run top down and page rows bottom up: at a height of 20, row 0 lands
                // 19 pixels above the record's origin and row 19 on it.
                const int x = 2 * g.m_byX + col, y = 2 * g.m_byY + (g.m_byH - 1 - row);
                covered[size_t(y) * PagePixels::kSide + size_t(x)] = true;
                const unsigned char* p = page.At(x, y);
                const int coverage = stBitmap.alpha[size_t(row) * stBitmap.width + size_t(col)];
                // Colour must be 255 even where coverage is 0; alpha may differ by one level.
                if (std::abs(p[3] - coverage) > 1 || p[0] != 255 || p[1] != 255 || p[2] != 255) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << "glyph " << i;
    }
    // The whole rectangle of a record counts as covered, so this finds ink in the gaps between
    // glyphs and on the rest of the page.
    int stray = 0;
    for (int y = 0; y < PagePixels::kSide; ++y)
        for (int x = 0; x < PagePixels::kSide; ++x)
            if (!covered[size_t(y) * PagePixels::kSide + size_t(x)] && page.At(x, y)[3] != 0) ++stray;
    EXPECT_EQ(stray, 0) << "nothing outside the records";

    // 'F' through its rectangle, flipped: its bar at the top, upright.
    const XFontData& f = *apGlyphs[0];
    eng::Sprite* pSprite = eng::Sprite::createWithTexture(
        pPage->GetTexture(), eng::Rect(2.0f * f.m_byX, 2.0f * f.m_byY, f.m_byW, f.m_byH));
    ASSERT_NE(pSprite, nullptr);
    pSprite->setScaleY(-1.0f);
    pSprite->setAnchorPoint(eng::Vec2(0, 0));
    pSprite->setPosition(eng::Vec2(16, 48));  // flipped about its anchor: rows 48 - h to 48
    // Over black, a white glyph's red value equals its coverage, so the pixels can be compared
    // with the bitmap directly.
    m_oGL.clear(eng::Color4B(0, 0, 0, 255));
    pSprite->visit();
    eng::GLStateCache::flush();
    const eng::TextBitmap stF = Bitmap('F');
    mismatches = 0;
    for (int row = 0; row < f.m_byH; ++row)
        for (int col = 0; col < f.m_byW; ++col) {
            const int coverage = stF.alpha[size_t(row) * stF.width + size_t(col)];
            // The bitmap's top row is at y = 47; a glyph 20 high fills rows 28 to 47.
            if (std::abs(m_oGL.pixel(16 + col, 47 - row).r - coverage) > 2) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
