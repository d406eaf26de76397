#pragma once
// The stage of the glyph-cache tests: a headless GL view, a glyph cache of the
// test's own (a fresh manager, no current page) and an empty page table, as
// at the start of the process; the table the process had is put back after
// the test. Pages taken from the pool stay taken, as pages always do.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "XBase/XTextCodec.h"
#include "XHelper/XTable/XEdition.h"
#include "XUI/XFont/XFontData.h"
#include "XUI/XFont/XFontManager.h"
#include "XUI/XFont/XFontTex.h"
#include "engine/GLTestView.h"
#include "engine/base/PoolManager.h"
#include "engine/text/TextRasterizer.h"
#include "support/LogCapture.h"

namespace xtest {

// The RGBA pixels of a render texture's framebuffer, rows bottom up.
class PagePixels {
public:
    explicit PagePixels(const eng::RenderTexture& target) : m_abyRgba(size_t(kSide) * kSide * 4) {
        GLint nOld = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &nOld);
        glBindFramebuffer(GL_FRAMEBUFFER, target.getFramebuffer());
        glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, m_abyRgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(nOld));
    }
    // (x, y) with y counted up from the page's drawing origin.
    const unsigned char* At(int x, int y) const { return &m_abyRgba[(size_t(y) * kSide + size_t(x)) * 4]; }
    bool operator==(const PagePixels& other) const { return m_abyRgba == other.m_abyRgba; }

    static constexpr int kSide = XFontTex::PAGE_SIDE;

private:
    std::vector<unsigned char> m_abyRgba;
};

class FontStage : public ::testing::Test {
protected:
    FontStage() : m_pFonts(std::make_unique<XFontManager>()), m_wUsedBefore(XFontTex::m_owUsed) {
        std::copy(std::begin(XFontTex::m_oapFT), std::end(XFontTex::m_oapFT), m_apTableBefore.begin());
        std::fill(std::begin(XFontTex::m_oapFT), std::end(XFontTex::m_oapFT), nullptr);
        XFontTex::m_owUsed = 0;
        eng::PoolManager::getInstance()->push();
    }
    ~FontStage() override {
        m_pFonts->EndDrawing();
        eng::PoolManager::getInstance()->pop();
        std::copy(m_apTableBefore.begin(), m_apTableBefore.end(), std::begin(XFontTex::m_oapFT));
        XFontTex::m_owUsed = m_wUsedBefore;
    }

    void SetUp() override { ASSERT_TRUE(m_oGL.ok()); }

    XFontData* Glyph(unsigned short code) { return m_pFonts->GetGlyph(code); }

    // The glyph's bitmap as the font gives it at the glyph size (rows top down).
    static eng::TextBitmap Bitmap(unsigned short code) {
        char szUtf8[4] = {};
        UniCharToUTF8(code, szUtf8);
        eng::TextBitmap stBitmap;
        EXPECT_TRUE(eng::TextRasterizer::render(szUtf8, XEditionFont(), XFontData::obyFontSize, 4096, stBitmap));
        return stBitmap;
    }

    // Glyphs of the code units from `first` on until `stop` says so (at most
    // `most`); each must render.
    template <typename Stop>
    std::vector<XFontData*> GlyphsUntil(unsigned short first, size_t most, Stop stop) {
        std::vector<XFontData*> apGlyphs;
        for (unsigned short code = first; apGlyphs.size() < most && !stop(); ++code) {
            XFontData* pGlyph = Glyph(code);
            EXPECT_NE(pGlyph, nullptr) << std::hex << code;
            if (!pGlyph) break;
            apGlyphs.push_back(pGlyph);
        }
        return apGlyphs;
    }

    GLTestView m_oGL{64, 64};
    std::unique_ptr<XFontManager> m_pFonts;

private:
    uint16_t m_wUsedBefore;
    std::array<XFontTex*, XFontTex::XFONT_TEX_MAX> m_apTableBefore{};
};

}  // namespace xtest
