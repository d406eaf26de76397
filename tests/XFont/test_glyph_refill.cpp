// The refill of the glyph pages after a GL context loss, ten glyphs a tick.
#include <gtest/gtest.h>

#include "XFont/FontStage.h"
#include "engine/gl/GLContext.h"

namespace {

using xtest::FontStage;
using xtest::PagePixels;

// Draws glyphs, recreates the GL context and steps the refill by hand, comparing a page's pixels
// before and after. Reload sets the positions to the start, then each OnReload draws up to ten
// listed glyphs of the page at m_wReloadIndex and moves the index on once that page is complete.
// The records stay as they were, so the refill has to put each glyph back at its old place. A last
// test, apart from the pages, checks how Thai text is counted.
class GlyphRefill : public FontStage {
protected:
    // `count` glyphs of code units from `first` on, into the current page.
    void Fill(unsigned short first, unsigned count) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        for (unsigned i = 0; i < count; ++i) ASSERT_NE(Glyph(uint16_t(first + i)), nullptr) << i;
    }
    // Closes the current page, so that the next glyph makes a new one.
    void Close() { m_pFonts->m_pCurTex->m_wCursorY = 256; }

    static void LoseContext() { ASSERT_TRUE(eng::GLContext::getInstance()->recreateContext()); }
};

TEST_F(GlyphRefill, APageOf25GlyphsIsBackInItsThirdTickAsItWas) {
    // Twenty-five glyphs need ticks of 10, 10 and 5.
    Fill(0x4E00, 25);  // full-width: the shelf closes on the way
    ASSERT_EQ(XFontTex::m_owUsed, 1);
    XFontTex* pPage = XFontTex::m_oapFT[0];
    ASSERT_EQ(pPage->m_wCodeCount, 25);
    // The last glyph is on a later shelf, so the refill has to repeat the change of shelf too.
    ASSERT_GT(m_pFonts->m_astGlyph[0x4E00 + 24].m_byY, 0);
    m_pFonts->EndDrawing();
    const PagePixels before(pPage->m_oTarget);

    LoseContext();
    m_pFonts->Reload();
    EXPECT_EQ(m_pFonts->m_wReloadIndex, 0);
    EXPECT_EQ(pPage->m_wReloadPos, 0);
    EXPECT_EQ(pPage->m_wReloadEnd, 25);
    for (uint16_t wDone : {10, 20}) {
        m_pFonts->OnReload();
        EXPECT_EQ(pPage->m_wReloadPos, wDone);
        EXPECT_EQ(m_pFonts->m_wReloadIndex, 0) << "not complete after " << wDone;
        EXPECT_EQ(pPage->m_byDrawing, 0) << "each step ends its drawing";
    }
    m_pFonts->OnReload();
    EXPECT_EQ(pPage->m_wReloadPos, 25);
    EXPECT_EQ(m_pFonts->m_wReloadIndex, XFontTex::m_owUsed) << "complete in the third tick";
    EXPECT_TRUE(PagePixels(pPage->m_oTarget) == before) << "every glyph where its record points";
    m_pFonts->OnReload();  // idle: nothing more
    EXPECT_EQ(m_pFonts->m_wReloadIndex, XFontTex::m_owUsed);
}

TEST_F(GlyphRefill, MissingPagesAreSkipped) {
    struct Case {
        const char* what;
        std::vector<uint16_t> missing;
        uint16_t end;
    };
    // When the last page is refilled, the index ends at the page count, 3; when only missing pages
    // remain, it ends at NO_REFILL.
    const Case cases[] = {
        {"a missing page between two", {1}, 3},
        {"missing pages at the end", {1, 2}, XFontManager::NO_REFILL},
    };
    for (const Case& c : cases) {
        std::fill(std::begin(XFontTex::m_oapFT), std::end(XFontTex::m_oapFT), nullptr);
        XFontTex::m_owUsed = 0;
        // The old manager's records would return their glyphs without drawing them on the new
        // pages.
        m_pFonts = std::make_unique<XFontManager>();
        for (int page = 0; page < 3; ++page) {
            // Five glyphs fit in one tick, so each OnReload completes a page.
            Fill(uint16_t('a' + 5 * page), 5);
            m_pFonts->EndDrawing();
            Close();
        }
        ASSERT_EQ(XFontTex::m_owUsed, 3) << c.what;
        XFontTex* pFirst = XFontTex::m_oapFT[0];
        const PagePixels before(pFirst->m_oTarget);
        LoseContext();
        m_pFonts->Reload();
        // The slots are emptied after Reload, so the ticks themselves have to cope with the gaps.
        for (uint16_t index : c.missing) XFontTex::m_oapFT[index] = nullptr;
        m_pFonts->OnReload();
        EXPECT_EQ(m_pFonts->m_wReloadIndex, 1) << c.what;
        EXPECT_TRUE(PagePixels(pFirst->m_oTarget) == before) << c.what;
        m_pFonts->OnReload();
        EXPECT_EQ(m_pFonts->m_wReloadIndex, c.end) << c.what;
    }
}

TEST_F(GlyphRefill, AGlyphThatDoesNotFitTheRefillIsLoggedInGbk) {
    ASSERT_NE(Glyph(0x4E2D), nullptr);  // "中"
    XFontTex* pPage = m_pFonts->m_pCurTex;
    m_pFonts->EndDrawing();
    pPage->PreReload();
    pPage->m_wReloadY = 256;  // as if the refill had run out of room
    xtest::LogCapture log;
    // The glyph that does not fit is logged and passed over, and the page still counts as done.
    EXPECT_TRUE(pPage->Reload());
    EXPECT_TRUE(log.contains("XFontTex::ReloadChar 中 failed!"));
}

TEST(ThaiLength, ABaseCharacterTakesTwoMarksWithIt) {
    // The edition is global, so it is put back at the end; EXPECT, unlike ASSERT, lets a failing
    // case get there.
    const uint16_t wEdition = g_wChannelNum;
    g_wChannelNum = 4;
    struct Case {
        std::vector<uint16_t> text;
        int length;
        bool logged;
    };
    // A third mark no longer belongs to the base: it counts as one more and is logged.
    const Case cases[] = {
        {{0x0E01, 0x0E34, 0x0E48, 0}, 1, false},
        {{0x0E01, 0x0E34, 0x0E48, 0x0E49, 0}, 2, true},
        {{'A', 0}, 1, false},
    };
    for (const Case& c : cases) {
        xtest::LogCapture log;
        EXPECT_EQ(XFontManager::InstancePtr()->GetThaiUniStrLen(reinterpret_cast<const char*>(c.text.data())),
                  c.length);
        EXPECT_EQ(log.contains("GetThaiUniStrLen ERROR!!!!!!!!!!!!!!!!!!!!!!!!!!!"), c.logged) << c.length;
    }
    g_wChannelNum = wEdition;
}

}  // namespace
