/*
 * Turns a damage value into a row of glyph sprites and animates it tick by tick until its opacity
 * reaches 0, when NeedRemove reports it as finished. The loaders have to fill the static sets
 * first; a number asked of an unloaded set comes back null. Creation goes through Make and one of
 * the Init methods to InitFrom, which borrows sprites from the set. From then on m_byPhase steers
 * both OnFrame and OnDraw: at 0 the number grows and fades, while a critical one counts down from
 * 255 to 241 and fades there.
 */
#include "XNumEffect/XNumEffect.h"

#include "XBase/XMemLog.h"
#include "XCamera/XCamera.h"
#include "XHelper/XTable/XEdition.h"
#include "XRender/XDirector.h"
#include "XRender/XSprite.h"
#include "engine/2d/QuadBatch.h"

namespace {

// Divides evenly by both fade steps: a normal number reaches 0 in 15 steps of 16, a critical one
// in 8 steps of 30.
constexpr uint8_t kStartAlpha = 240;
constexpr uint8_t kCritPhase = 255;
// The last phase in which Pop runs; that call leaves 241, which OnFrame sends to Fade. Counting
// from 255 gives 14 pop ticks.
constexpr uint8_t kLastPopPhase = 242;
constexpr uint8_t kGrowingPhase = 251;  // above it the pop still grows
constexpr float kMaxScale = 1.2f;
constexpr float kEdition100Lift = 30.0f;
constexpr float kLabelInset = 10.0f;  // the label overlaps each critical cell by this much

// Editions whose critical numbers go without their label.
bool HidesCritLabel() {
    return g_wChannelNum == EDITION_KO || g_wChannelNum == EDITION_TH || g_wChannelNum == EDITION_EN;
}

}  // namespace

XSprite* XNumEffect::m_apNumSprite[kGlyphs] = {};
XSprite* XNumEffect::m_apSelfNumSprite[kGlyphs] = {};
XSprite* XNumEffect::m_apCritNumSprite[kGlyphs] = {};
XSprite* XNumEffect::m_apSelfCritNumSprite[kGlyphs] = {};
float XNumEffect::m_fNUM_SIZE_W = 25.0f;
float XNumEffect::m_fNUM_SIZE_H = 25.0f;
float XNumEffect::m_fCRIT_SIZE_W = 37.0f;
float XNumEffect::m_fCRIT_SIZE_H = 37.0f;
XSprite* XNumEffect::m_pCritSpr = nullptr;
eng::Size XNumEffect::m_stCritSize;

XNumEffect::XNumEffect() { XMemLog::m_dwNew += uint32_t(sizeof(XNumEffect)); }

XNumEffect::~XNumEffect() { XMemLog::m_dwNew -= uint32_t(sizeof(XNumEffect)); }

bool XNumEffect::InitByImagePath(const char* path) {
    return LoadNumSet(m_apNumSprite, path, "static bool XNumEffect::InitByImagePath(char const*)");
}

bool XNumEffect::InitSelfByImagePath(const char* path) {
    return LoadNumSet(m_apSelfNumSprite, path, "static bool XNumEffect::InitSelfByImagePath(char const*)");
}

bool XNumEffect::InitCritByImagePath(const char* path, const char* labelPath) {
    return LoadCritSet(m_apCritNumSprite, path, labelPath,
                       "static bool XNumEffect::InitCritByImagePath(char const*, char const*)");
}

bool XNumEffect::InitSelfCritByImagePath(const char* path, const char* labelPath) {
    return LoadCritSet(m_apSelfCritNumSprite, path, labelPath,
                       "static bool XNumEffect::InitSelfCritByImagePath(char const*, char const*)");
}

bool XNumEffect::LoadNumSet(XSprite* (&set)[kGlyphs], const char* path, const char* signature) {
    try {
        if (!path || !*path) return false;
        // The normal and the own set share these sizes, so both strips need the same cell. The
        // width is passed on twice, as the distance between cells and as the width cut out.
        m_fNUM_SIZE_W = XEditionIs100() ? 26.0f : 25.0f;
        m_fNUM_SIZE_H = XEditionIs100() ? 38.0f : 25.0f;
        return XNumGlyphs::Load(set, path, m_fNUM_SIZE_W, m_fNUM_SIZE_W, m_fNUM_SIZE_H, signature);
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return false;
}

bool XNumEffect::LoadCritSet(XSprite* (&set)[kGlyphs], const char* path, const char* labelPath,
                             const char* signature) {
    try {
        if (!path || !*path) return false;
        m_fCRIT_SIZE_W = XEditionIs100() ? 42.0f : 37.0f;
        m_fCRIT_SIZE_H = XEditionIs100() ? 61.0f : 37.0f;
        if (!XNumGlyphs::Load(set, path, m_fCRIT_SIZE_W, m_fCRIT_SIZE_W, m_fCRIT_SIZE_H, signature)) return false;
        // A null or empty label path counts as success and leaves m_pCritSpr alone, so a label
        // loaded with the other critical set stays in use for both.
        return !labelPath || !*labelPath || LoadCritLabel(labelPath);
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return false;
}

bool XNumEffect::LoadCritLabel(const char* labelPath) {
    try {
        m_pCritSpr = XSprite::create(labelPath, false);
        if (!m_pCritSpr) {
            XDirector::DebugLog("XNumEffect::m_pCritSpr[%s]create faild!", labelPath);
            return false;
        }
        m_pCritSpr->setAnchorPoint(eng::Vec2(0, 0));
        m_stCritSize = m_pCritSpr->getContentSize();
        return true;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return false;
}

XNumEffect* XNumEffect::Create(int value, float x, float h) { return Make(value, x, h, STYLE_NORMAL); }

XNumEffect* XNumEffect::CreateSelf(int value, float x, float h) { return Make(value, x, h, STYLE_SELF); }

XNumEffect* XNumEffect::CreateCrit(int value, float x, float h, bool self) {
    try {
        XNumEffect* number = Make(value, x, h, self ? STYLE_SELF_CRIT : STYLE_CRIT);
        if (!number) return nullptr;
        // Make has to run first, because the width depends on m_byNumLen. The value 123 has 4
        // glyphs, so with cells of 37 x moves left by 4 × 37 × 0.5 = 74.
        number->m_fX -= float(number->m_byNumLen) * m_fCRIT_SIZE_W * 0.5f;
        // Make does not set the phase. Left at 0, the number would grow and fade like a normal
        // one, with the normal cell width and no label.
        number->m_byPhase = kCritPhase;
        return number;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return nullptr;
}

XNumEffect* XNumEffect::Make(int value, float x, float h, uint8_t style) {
    try {
        XNumEffect* number = TakeFromPool();
        if (!number) return nullptr;
        bool filled = false;
        switch (style) {
            case STYLE_SELF: filled = number->InitSelfByNum(value); break;
            case STYLE_CRIT: filled = number->InitCritByNum(value); break;
            case STYLE_SELF_CRIT: filled = number->InitSelfCritByNum(value); break;
            default: filled = number->InitByNum(value); break;
        }
        // The object has already left the pool, so a number without glyphs is handed back before
        // null is returned.
        if (!filled) {
            number->Cleanup();
            return nullptr;
        }
        number->m_fX = x;
        number->m_fY = 0;
        number->m_fH = h;
        return number;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return nullptr;
}

bool XNumEffect::InitByNum(int value) { return InitFrom(m_apNumSprite, value, STYLE_NORMAL); }

bool XNumEffect::InitSelfByNum(int value) { return InitFrom(m_apSelfNumSprite, value, STYLE_SELF); }

bool XNumEffect::InitCritByNum(int value) { return InitFrom(m_apCritNumSprite, value, STYLE_CRIT); }

bool XNumEffect::InitSelfCritByNum(int value) { return InitFrom(m_apSelfCritNumSprite, value, STYLE_SELF_CRIT); }

bool XNumEffect::InitFrom(XSprite* const (&set)[kGlyphs], int value, uint8_t style) {
    try {
        const uint8_t count = XNumGlyphs::Fill(set, value, m_apNum);
        if (!count) return false;
        m_byNumLen = count;
        m_nValue = value;
        m_byStyle = style;
        return true;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return false;
}

uint8_t XNumEffect::GlyphCount(int value) {
    try {
        char text[XNumGlyphs::kPrintBytes];
        // One more than the digits, for the sign: 0 gives 2, and -2147483648 gives 11, which just
        // fits kGlyphs.
        return uint8_t(XNumGlyphs::PrintMagnitude(value, text, sizeof(text)) + 1);
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return 0;
}

bool XNumEffect::OnCreate() {
    try {
        m_byPhase = 0;
        m_byAlpha = kStartAlpha;
        m_fScale = 1.0f;
        m_fRise = 0;
        m_byNumLen = 0;
        // The nulls mark where a number ends. Fill writes only the glyphs in use and
        // XNumGlyphs::Add stops at the first null, so leftovers of a longer number would be drawn
        // behind a shorter one.
        for (XSprite*& glyph : m_apNum) glyph = nullptr;
        m_nValue = 0;
        m_byStyle = STYLE_NORMAL;
        return true;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return false;
}

int XNumEffect::OnFrame() {
    try {
        // Phases 1 to 241 are what remains for Fade, which does not change the phase. A critical
        // number therefore stays at 241 and keeps its critical cell and label until it is gone.
        if (m_byPhase == 0)
            Grow();
        else if (m_byPhase >= kLastPopPhase)
            Pop();
        else
            Fade();
        return 0;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return -1;
}

// A normal number grows to 1.2 while it rises, then fades.
void XNumEffect::Grow() {
    // Growing takes about 20 ticks. After that each tick oversteps the limit again, is set back to
    // 1.2 and costs 16 of opacity, so the fade needs no phase of its own.
    m_fScale += 0.01f;
    m_fRise += 1.5f;
    if (m_fScale <= kMaxScale) return;
    m_fScale = kMaxScale;
    m_byAlpha = Lower(m_byAlpha, 16);
}

// A critical number swells three steps and shrinks back to 1.0 in place.
void XNumEffect::Pop() {
    --m_byPhase;
    // The phase is lowered before this test, so 254, 253 and 252 grow to 1.2, 1.4 and 1.6. Then
    // 251 to 249 shrink back, and the floor of 1.0 holds the size down to 241.
    if (m_byPhase > kGrowingPhase) {
        m_fScale += 0.2f;
    } else {
        m_fScale -= 0.2f;
        if (m_fScale < 1.0f) m_fScale = 1.0f;
    }
}

void XNumEffect::Fade() {
    m_byAlpha = Lower(m_byAlpha, 30);
    m_fRise += 2.5f;
}

void XNumEffect::OnDraw() {
    try {
        const float worldY = m_fY + m_fH + m_fRise;
        float x = m_fX;
        float y = worldY;
        if (!XCamera::Instance()->GetRenderPos(x, y, 0, 0, 1000)) return;
        // A critical number keeps its world height on screen.
        if (m_byPhase) y = worldY;
        const float step = m_byPhase ? m_fCRIT_SIZE_W : m_fNUM_SIZE_W;
        const float glyphY = XEditionIs100() ? y + kEdition100Lift : y;
        // The step is not scaled. At scale 1.6 a critical glyph 37 wide covers 59.2, yet the next
        // one still starts 37 further on, so the glyphs overlap during the pop.
        XNumGlyphs::Add(m_apNum, kGlyphs, x, glyphY, step, m_fScale, eng::Color3B(255, 255, 255), m_byAlpha);
        if (m_byPhase) DrawCritLabel(x, worldY);
        XNumGlyphs::Batch().draw();
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
}

void XNumEffect::DrawCritLabel(float x, float y) {
    if (!m_pCritSpr || HidesCritLabel()) return;
    // Finds the label's left edge from where its right edge should end at scale 1. Four glyphs of
    // 37 give x + 4 × 27 = x + 108, less the label's width; the inset counts once per glyph.
    const float labelX = x + float(m_byNumLen) * (m_fCRIT_SIZE_W - kLabelInset) - m_stCritSize.width;
    XNumGlyphs::Batch().add(*m_pCritSpr, eng::Vec2(labelX, y), m_fScale, m_fScale, eng::Color3B(255, 255, 255),
                            m_byAlpha);
}
