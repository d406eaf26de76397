#include "XUI/XFont/XFontTex.h"

#include <algorithm>
#include <memory>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/XTextCodec.h"
#include "XHelper/XTable/XEdition.h"
#include "XRender/XDirector.h"
#include "XUI/XFont/XFontData.h"
#include "engine/gl/Texture2D.h"
#include "engine/text/LabelTTF.h"

XFontTex* XFontTex::m_oapFT[XFontTex::XFONT_TEX_MAX] = {};
uint16_t XFontTex::m_owUsed = 0;

namespace {

constexpr int kReloadPerStep = 10;
constexpr size_t kMaxUnits = 3;  // a Thai base character and two marks

// The tallest glyph of the shelf being filled: one value for every page (only
// the current page takes glyphs) and the Thai path; the refill has its own.
uint8_t s_byTallest = 0;
uint8_t s_byReloadTallest = 0;

struct LabelRelease {
    void operator()(eng::LabelTTF* label) const { label->release(); }
};
using LabelPtr = std::unique_ptr<eng::LabelTTF, LabelRelease>;

// One packing cursor, in 2-pixel units: a page's own or its refill's.
struct Shelf {
    uint16_t& x;
    uint16_t& y;
    uint8_t& tallest;
};

// The label of up to three code units (a zero ends them) in the edition's
// font at the glyph size, unfiltered so that it lands pixel for pixel; null
// when no font stands for it.
LabelPtr MakeLabel(const unsigned short* units, size_t count) {
    char szUtf8[4 * kMaxUnits + 1] = {};
    int nUsed = 0;
    for (size_t i = 0; i < count && units[i]; ++i) nUsed += UniCharToUTF8(units[i], szUtf8 + nUsed);
    LabelPtr label(new eng::LabelTTF());
    if (!label->initWithString(szUtf8, XEditionFont(), float(XFontData::obyFontSize))) return nullptr;
    if (label->getTexture()) label->getTexture()->setAliasTexParameters();
    return label;
}

// The glyph's size in pixels; kept within a record's byte (a single
// character at the glyph size is far smaller).
void Measure(const eng::LabelTTF& label, uint8_t& w, uint8_t& h) {
    const eng::Texture2D* texture = label.getTexture();
    w = texture ? uint8_t(std::min(texture->getPixelsWide(), 255u)) : 0;
    h = texture ? uint8_t(std::min(texture->getPixelsHigh(), 255u)) : 0;
}

bool AtEdge(unsigned units) { return 2u * units + XFontData::obyFontFix >= XFontTex::PAGE_SIDE; }

bool Crosses(unsigned units, unsigned pixels) {
    return 2u * units + XFontData::obyFontFix + pixels > XFontTex::PAGE_SIDE;
}

void NextShelf(Shelf shelf) {
    shelf.x = 0;
    shelf.y = uint16_t(shelf.y + (shelf.tallest + 1) / 2);
    shelf.tallest = 0;
}

// A glyph that would cross the right edge starts the next shelf; false when
// the page has no room for it (full, or the glyph would cross the top).
bool Fit(Shelf shelf, unsigned w, unsigned h) {
    if (AtEdge(shelf.y)) return false;
    if (shelf.x && Crosses(shelf.x, w)) NextShelf(shelf);
    return !AtEdge(shelf.y) && !Crosses(shelf.y, h);
}

void Advance(Shelf shelf, uint8_t w, uint8_t h) {
    shelf.tallest = std::max(shelf.tallest, h);
    shelf.x = uint16_t(shelf.x + (w + 1) / 2);
    if (AtEdge(shelf.x)) NextShelf(shelf);
}

// Bottom-left corner at the cursor, in the page's own coordinates (rows
// upward); nothing is drawn when the page cannot be begun.
void Draw(XFontTex& page, eng::LabelTTF& label, uint16_t x, uint16_t y) {
    if (!page.m_byDrawing) {
        page.m_oTarget.begin();
        page.m_byDrawing = page.m_oTarget.isDrawing() ? 1 : 0;
    }
    if (!page.m_byDrawing) return;
    label.setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    label.setPosition(eng::Vec2(2.0f * x, 2.0f * y));
    label.visit();
}

Shelf PageShelf(XFontTex& page) { return Shelf{page.m_wCursorX, page.m_wCursorY, s_byTallest}; }

bool HasRoom(XFontTex& page, uint8_t w, uint8_t h) {
    return page.m_wCodeCount < XFontTex::CODE_MAX && Fit(PageShelf(page), w, h);
}

// The page that takes a glyph that does not fit: this one is closed for good
// and a new one taken from the pool; null when none can be made.
XFontTex* NextPage(XFontTex& full, uint8_t w, uint8_t h) {
    full.m_wCursorY = XFontTex::PAGE_SIDE / 2;
    full.EndDrawing();
    XFontTex* page = XFontTex::TakeFromPool();
    return page && HasRoom(*page, w, h) ? page : nullptr;
}

// Renders the units as one glyph into the first page with room from `first`
// on and fills the record; listed glyphs enter the page's list for the refill.
bool AddGlyph(XFontTex& first, const unsigned short* units, size_t count, bool listed, XFontData& record) {
    LabelPtr label = MakeLabel(units, count);
    if (!label) return false;
    uint8_t w = 0, h = 0;
    Measure(*label, w, h);
    XFontTex* page = HasRoom(first, w, h) ? &first : NextPage(first, w, h);
    if (!page) return false;
    if (listed) page->m_awCodes[page->m_wCodeCount++] = units[0];
    Draw(*page, *label, page->m_wCursorX, page->m_wCursorY);
    record.m_pTex = page;
    record.m_byX = uint8_t(page->m_wCursorX);
    record.m_byY = uint8_t(page->m_wCursorY);
    record.m_byW = w;
    record.m_byH = h;
    Advance(PageShelf(*page), w, h);
    return true;
}

// Draws a listed code unit again at the refill's cursors, which follow the
// same rule as the page's, so it lands where its record points.
bool ReplayChar(XFontTex& page, unsigned short code) {
    LabelPtr label = MakeLabel(&code, 1);
    uint8_t w = 0, h = 0;
    if (label) Measure(*label, w, h);
    const Shelf shelf{page.m_wReloadX, page.m_wReloadY, s_byReloadTallest};
    if (!label || !Fit(shelf, w, h)) {
        const unsigned short awText[2] = {code, 0};
        char szGbk[XTextCodec::BUFFER_SIZE];
        XTextCodec::Ucs2ToGbk(reinterpret_cast<const char*>(awText), szGbk);
        XDirector::DebugLog("XFontTex::ReloadChar %s failed!", szGbk);
        return false;
    }
    Draw(page, *label, page.m_wReloadX, page.m_wReloadY);
    Advance(shelf, w, h);
    return true;
}

// A page's texture made (again) as the glyphs expect it: transparent white.
bool MakeTarget(eng::RenderTexture& target) {
    if (!target.initWithWidthAndHeight(XFontTex::PAGE_SIDE, XFontTex::PAGE_SIDE,
                                       eng::Texture2D::PixelFormat::RGBA8888))
        return false;
    target.clear(1.0f, 1.0f, 1.0f, 0.0f);
    return true;
}

}  // namespace

XFontTex::XFontTex() { XMemLog::m_dwUI += uint32_t(sizeof(XFontTex)); }

XFontTex::~XFontTex() { XMemLog::m_dwUI -= uint32_t(sizeof(XFontTex)); }

void XFontTex::OnException(const char* file, int line, const char* text) {
    try {
        XDirector::DebugLog("[XFontTex::OnException]\n%s(%d) : %s", file, line, text);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XFontTex::OnCreate() {
    try {
        // Refused rather than registered past the table: nothing could find it.
        if (m_owUsed >= XFONT_TEX_MAX) {
            XDirector::DebugLog("[Warning]XFontTex num more than %d, must change XFONT_TEX_MAX value.",
                                int(XFONT_TEX_MAX));
            return false;
        }
        if (!m_byCreated) {
            if (!MakeTarget(m_oTarget)) return false;
            m_byCreated = 1;
        }
        m_wIndex = m_owUsed;
        m_oapFT[m_owUsed++] = this;
        m_wCodeCount = 0;
        s_byTallest = 0;  // a new page starts a fresh shelf
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XFontTex::OnRelease() {}

bool XFontTex::AddChar(unsigned short code, XFontData& record, bool reload) {
    try {
        return reload ? ReplayChar(*this, code) : AddGlyph(*this, &code, 1, true, record);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XFontTex::AddCharThai(unsigned short first, unsigned short mark1, unsigned short mark2, XFontData& record,
                           bool /*cluster*/) {
    try {
        const unsigned short awUnits[kMaxUnits] = {first, mark1, mark2};
        return AddGlyph(*this, awUnits, kMaxUnits, false, record);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XFontTex::PreReload() {
    try {
        m_wReloadPos = 0;
        EndDrawing();
        if (!MakeTarget(m_oTarget)) {
            XDirector::DebugLog("【 - ERROR - 】XFontTex reload failed!");
            return;
        }
        m_oTarget.getTexture()->setAntiAliasTexParameters();
        m_wReloadX = 0;
        m_wReloadY = 0;
        m_wReloadEnd = m_wCodeCount;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XFontTex::Reload() {
    try {
        if (m_wReloadPos == 0) s_byReloadTallest = 0;  // as the page began: a fresh shelf
        for (int n = 0; n < kReloadPerStep && m_wReloadPos < m_wReloadEnd; ++n) {
            XFontData stUnused;
            AddChar(m_awCodes[m_wReloadPos++], stUnused, true);
        }
        EndDrawing();
        return m_wReloadPos >= m_wReloadEnd;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XFontTex::EndDrawing() {
    try {
        if (!m_byDrawing) return;
        m_oTarget.end();
        m_byDrawing = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

eng::Texture2D* XFontTex::GetTexture() {
    try {
        return m_oTarget.getTexture();
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}
