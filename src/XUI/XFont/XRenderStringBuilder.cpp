/*
 * Builds a render string from a text in two walks over the same characters. The first renders
 * missing glyphs and counts characters and glyph pages, which gives the sizes of the string's
 * arrays; the second lays the characters out and puts sprites into one batch per page. The layout
 * object is shared by both walks and its page list is cleared at the start of each, so pages get
 * their places anew in order of first use. A glyph page may stay open for drawing during the
 * build, so success and failure both end with EndDrawing.
 */
#include "XUI/XFont/XRenderStringBuilder.h"

#include <algorithm>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/XSingleton.h"
#include "XHelper/XTable/XEdition.h"
#include "XRender/XDirector.h"
#include "XRender/XSprite.h"
#include "XRender/XSpriteBatchNode.h"
#include "XUI/XFont/XFontData.h"
#include "XUI/XFont/XFontTex.h"
#include "XUI/XFont/XRenderString.h"
#include "XUI/XFont/XTextReader.h"

namespace {

constexpr float kGlyphSize = 24.0f;  // glyphs are rendered at this size
constexpr unsigned kBatchCapacity = 32;

XFontManager& Fonts() { return *XSingleton<XFontManager>::InstancePtr(); }

XFontData* Render(const XThaiChar& item, bool thai) {
    if (!thai) return Fonts().GetGlyph(item.m_wCode);
    return Fonts().GetThaiGlyph(item.m_byBase, item.m_byMark1, item.m_byMark2, item.m_wCode);
}

// A Thai cluster carries code 0, so its flag is tested before the code is looked at.
bool IsGlyph(const XThaiChar& item) { return item.m_byCluster || !XTextLayout::IsControl(item.m_wCode); }

}  // namespace

XRenderString* XRenderStringBuilder::Build(const Request& request) {
    XRenderString* string = nullptr;
    try {
        uint32_t chars = 0;
        if (request.m_pText && FirstPass(request, chars)) {
            // Read before SecondPass, which clears the page list this count comes from.
            const uint16_t pages = m_oLayout.PageCount();
            string = XMemPool<XRenderString>::TakeFromPool();
            if (string && MakeArrays(*string, pages, chars, request.m_bThai) && SecondPass(request, *string)) {
                Finish(*string);
                return string;
            }
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    // Whatever the failed build took goes back; the open page is closed.
    XMemPool<XRenderString>::ReleaseToPool(string, "XUI/XFont/XFont", __LINE__);
    Fonts().EndDrawing();
    return nullptr;
}

// Gets every glyph into a page before a string is taken from the pool. One glyph that cannot be
// rendered fails the whole build; an empty text passes with 0 characters.
bool XRenderStringBuilder::FirstPass(const Request& request, uint32_t& chars) {
    try {
        m_oLayout.ClearPages();
        XTextReader reader(request.m_pText, request.m_dwMaxUnits, request.m_bThai);
        bool added = false;
        // The count rises in the loop header, so skipped control characters count too: "A", line
        // feed, "B" gives 3 characters but two glyphs.
        for (XThaiChar item{}; reader.Next(item); ++chars) {
            if (!IsGlyph(item)) continue;
            const XFontData* record = Render(item, request.m_bThai);
            if (!record || !record->m_pTex) return false;
            if (m_oLayout.PagePlace(*record->m_pTex, added) == XTextLayout::NO_PAGE) return false;
        }
        // Only a warning: the build goes on with the part that was read.
        if (reader.Cut())
            XDirector::DebugLog("[Warning]renderstring is cut at %u code units.", unsigned(XTextReader::UNIT_MAX));
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XRenderStringBuilder::MakeArrays(XRenderString& string, uint16_t pages, uint32_t chars, bool thai) {
    try {
        // Each count beside its array: a release half-way gives back what was made.
        if (pages) {
            // Zeroed, because a build that fails later leaves places without a batch, and
            // OnRelease skips null entries.
            string.m_ppBatch = new XSpriteBatchNode*[pages]();
            string.m_wBatchNum = pages;
            XMemLog::m_dwNew += uint32_t(pages * sizeof(XSpriteBatchNode*));
        }
        if (!chars) return true;
        // Just one of the two arrays is made; drawing later takes a non-null m_pThai as the sign
        // to walk clusters.
        if (thai)
            string.m_pThai = new XThaiChar[chars]();
        else
            string.m_pText = new uint16_t[chars]();
        string.m_wLength = uint16_t(chars);
        // OnRelease subtracts the same amount, worked out from m_wLength and whichever array
        // exists.
        XMemLog::m_dwNew += uint32_t(chars * (thai ? sizeof(XThaiChar) : sizeof(uint16_t)));
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Copies the manager's format into the string as well as the layout, since the typewriter reveal
// measures again from the string's own fields.
bool XRenderStringBuilder::SecondPass(const Request& request, XRenderString& string) {
    try {
        XFontManager& fonts = Fonts();
        string.m_byMultiLine = fonts.m_byMultiLine ? 255 : 0;
        string.m_wWidth = fonts.m_wWidth;
        m_oLayout.ClearPages();
        // Sizes 0 and 24 keep the scale of 1 set by OnCreate; size 12 gives 0.5.
        if (request.m_bySize != 0 && request.m_bySize != 24) string.m_fScale = request.m_bySize / kGlyphSize;
        string.m_bySpacing = request.m_bySpacing;
        // Outline distance in unscaled units, never below 1: size 12 gives 0.6, raised to 1; size
        // 48 gives 2.1. The string scale multiplies it again when drawn.
        m_fOutline = std::max(string.m_fScale + 0.1f, 1.0f);
        if (!request.m_bThai && XEditionIs100()) m_fOutline = 1.0f;
        m_bOutline = fonts.m_byOutline != 0;
        m_stOutline = fonts.m_stMBColor;
        m_oLayout.Begin(string.m_fScale, string.m_bySpacing, string.m_wWidth, string.m_byMultiLine != 0);

        XTextReader reader(request.m_pText, request.m_dwMaxUnits, request.m_bThai);
        // Bounded by the length from the first pass, so the writes below stay inside the arrays.
        for (uint16_t index = 0; index < string.m_wLength; ++index) {
            XThaiChar item{};
            reader.Next(item);
            if (string.m_pThai) string.m_pThai[index] = item;
            if (string.m_pText) string.m_pText[index] = item.m_wCode;
            const XFontData* record = IsGlyph(item) ? XTextLayout::Record(item, request.m_bThai) : nullptr;
            // Place comes before the sprite, which is put at the pen, and Advance after it.
            // Control characters pass through here as well, with a null record.
            m_oLayout.Place(item.m_wCode, record);
            if (!record) continue;
            // The index counts control characters too, so a colour array needs an entry for each
            // of them.
            const XFontColor& c = request.m_pColors ? request.m_pColors[index] : request.m_stColor;
            if (!PlaceGlyph(string, *record, eng::Color3B(c.r, c.g, c.b))) return false;
            m_oLayout.Advance(*record);
        }
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XRenderStringBuilder::PlaceGlyph(XRenderString& string, const XFontData& record, const eng::Color3B& colour) {
    try {
        XSpriteBatchNode* batch = record.m_pTex ? BatchOf(string, *record.m_pTex) : nullptr;
        if (!batch) return false;
        if (m_bOutline) {
            const eng::Color3B outline(m_stOutline.r, m_stOutline.g, m_stOutline.b);
            const float d = m_fOutline;
            // The four diagonal copies are added ahead of the glyph so that it covers them; an
            // outlined glyph therefore costs five sprites.
            for (const eng::Vec2& offset : {eng::Vec2(-d, d), eng::Vec2(d, d), eng::Vec2(-d, -d), eng::Vec2(d, -d)})
                if (!AddSprite(*batch, record, offset.x, offset.y, outline, true)) return false;
        }
        return AddSprite(*batch, record, 0.0f, 0.0f, colour, false);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

XSpriteBatchNode* XRenderStringBuilder::BatchOf(XRenderString& string, XFontTex& page) {
    try {
        bool added = false;
        const uint16_t place = m_oLayout.PagePlace(page, added);
        if (place >= string.m_wBatchNum) return nullptr;
        // First use of the page in this pass: its batch is made now and found by place afterwards.
        if (added) {
            XSpriteBatchNode* batch = XSpriteBatchNode::createWithTexture(page.GetTexture(), kBatchCapacity);
            if (!batch) return nullptr;
            batch->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
            batch->setPosition(0.0f, 0.0f);
            batch->setAntiAliasTexParameters();
            string.m_ppBatch[place] = batch;
        }
        return string.m_ppBatch[place];
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

XSprite* XRenderStringBuilder::MakeSprite(XSpriteBatchNode& batch, const XFontData& record) {
    try {
        // The record's corner is in 2-pixel units but its size in pixels: corner (10, 3) becomes
        // (20, 6).
        const eng::Rect rect(2.0f * record.m_byX, 2.0f * record.m_byY, record.m_byW, record.m_byH);
        XSprite* sprite = XSprite::createWithTexture(batch.getTexture(), rect, 0);
        if (!sprite) return nullptr;
        sprite->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        // Glyphs are drawn into the page with rows running upward, so the sprite is flipped to
        // stand upright.
        sprite->setFlipY(true);
        return sprite;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

bool XRenderStringBuilder::AddSprite(XSpriteBatchNode& batch, const XFontData& record, float dx, float dy,
                                     const eng::Color3B& colour, bool lock) {
    XSprite* sprite = nullptr;
    try {
        sprite = MakeSprite(batch, record);
        if (!sprite) return false;
        sprite->setPosition(eng::Vec2(m_oLayout.m_fPenX + dx, m_oLayout.m_fPenY + dy));
        sprite->setColor(colour);
        // Locked sprites are the outlines, which keep their colour when the string is recoloured.
        sprite->m_byLockColor = lock ? 1 : 0;
        batch.addChild(sprite);
        // The parent tells whether the batch accepted the sprite.
        if (sprite->getParent() == &batch) return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    // A batch refuses sprites past its atlas's limit; such a one goes back.
    if (sprite && sprite->getParent() != &batch) sprite->cleanup();
    return false;
}

void XRenderStringBuilder::Finish(XRenderString& string) {
    try {
        const float scale = string.m_fScale;
        // Replaces the wrap width with the measured one. Only the height is scaled here: an
        // advance of 28 and a last line of 24 at scale 0.5 give 26.
        string.SetSize(XTextLayout::Cut16(m_oLayout.Widest()),
                       XTextLayout::Cut16((m_oLayout.m_fAdvance + m_oLayout.m_fLineH) * scale));
        Fonts().EndDrawing();
        // Lifts the batches so that the last line, not the first, sits at the drawing position:
        // with an advance of 28 at scale 0.5 it lies at -14, and the offset of 14 brings it to 0.
        string.m_fOffsetY = scale * m_oLayout.m_fAdvance;
    } catch (...) {
        X_LOG_CATCH();
    }
}
