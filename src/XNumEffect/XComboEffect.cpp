/*
 * Counts hits, times them out and draws the number. A hit enters through CalLJNum, which calls
 * UpdateNum to turn the count into glyph pointers and restart the pop, then sets the deadline.
 * OnFrame advances the pop and hides the counter once the deadline has passed, while OnDraw paints
 * what those fields hold. InitByImagePath has to load a look before it can be seen: without its
 * background OnDraw shows nothing, not even the digits.
 */
#include "XNumEffect/XComboEffect.h"

#include <algorithm>

#include "XBase/XCatch.h"
#include "XBase/XScreenGlobals.h"
#include "XHelper/XTable/XEdition.h"
#include "XNumEffect/XNumGlyphs.h"
#include "XRender/XDirector.h"
#include "XRender/XSprite.h"
#include "engine/2d/QuadBatch.h"

namespace {

constexpr uint8_t kPopStart = 255;
constexpr uint8_t kPopEnd = 241;
constexpr uint8_t kPopGrowing = 251;  // above it the pop still grows
constexpr float kPopStep = 0.15f;
constexpr uint16_t kLookHits = 30;    // edition 100: hits of one look
// Caps the look at 149 / 30 = 4, the last index of the sprite arrays.
constexpr uint16_t kLastLookHits = 149;
constexpr size_t kMaxDigits = XComboEffect::kDigits - 1;
constexpr const char* kInitSignature =
    "bool XComboEffect::InitByImagePath(char const*, char const*, char const*, unsigned char)";

bool IsKoToEn() { return g_wChannelNum >= EDITION_KO && g_wChannelNum <= EDITION_EN; }

}  // namespace

char XComboEffect::m_szNum[XComboEffect::kDigits] = {};

bool XComboEffect::InitByImagePath(const char* background, const char* label, const char* digits,
                                   unsigned char look) {
    try {
        if (look >= kLooks || !background || !*background) return false;
        // Must come before the label, whose position is worked out from this background's height.
        if (!LoadBackground(background, look)) return false;
        if (label && *label) LoadLabel(label, look);
        return digits && *digits && LoadDigits(digits, look);
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return false;
}

bool XComboEffect::LoadBackground(const char* path, unsigned char look) {
    // Made before the old one is touched, so a failed load leaves the look as it was.
    XSprite* background = XSprite::create(path, false);
    if (!background) return false;
    if (m_apBgSpr[look]) m_apBgSpr[look]->cleanup();
    m_apBgSpr[look] = background;
    background->setAnchorPoint(eng::Vec2(0, 0));
    background->setPosition(eng::Vec2(float(SCR_W) - background->getContentSize().width, float(SCR_H) * 0.65f));
    return true;
}

// One label serves all looks, so the last one loaded wins. A failure is logged and does not stop
// the digits from loading.
void XComboEffect::LoadLabel(const char* path, unsigned char look) {
    XSprite* label = XSprite::create(path, false);
    if (!label) {
        XDirector::DebugLog("[%s] Image[%s] create m_pBgSpr faild!", kInitSignature, path);
        return;
    }
    if (m_pLabelSpr) m_pLabelSpr->cleanup();
    m_pLabelSpr = label;
    const eng::Size& size = label->getContentSize();
    const float backgroundH = m_apBgSpr[look]->getContentSize().height;
    label->setAnchorPoint(eng::Vec2(0, 0));
    // Centred on the background's height: with a background 100 high and a label 40 high it sits
    // 30 above the background's lower edge.
    label->setPosition(eng::Vec2(float(SCR_W) - size.width - 80.0f,
                                 float(SCR_H) * 0.65f + (backgroundH - size.height) * 0.5f));
}

bool XComboEffect::LoadDigits(const char* path, unsigned char look) {
    const float w = IsKoToEn() ? 75.0f : 42.0f;
    const float h = XEditionIs100() ? 55.0f : 75.0f;
    // Digits replaced are kept, not given back: a shown count may still draw them.
    for (uint8_t i = 0; i < kDigits; ++i) {
        XSprite*& digit = m_apNumSpr[look][i];
        // Digit i starts i widths into the strip: 3 at x = 225 when digits are 75 wide, at 126
        // when 42. The first failure stops the loop with a null in that place, and digits before
        // it are already replaced.
        digit = XNumGlyphs::Cut(path, float(i) * w, w, h);
        if (!digit) return false;
    }
    return true;
}

float XComboEffect::CalLJNum() {
    try {
        ++m_wComboNum;
        m_wComboMax = std::max(m_wComboMax, m_wComboNum);
        UpdateNum(m_wComboNum);
        // The combo time is read at the hit, so SetComboTimer takes effect from the next hit on.
        m_fDeadline = float(m_wComboTime) + XDirector::RunningMs();
        return m_fDeadline;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return 0;
}

// Sets no deadline: called on its own, the count shows until the first OnFrame that finds the old
// deadline passed.
void XComboEffect::UpdateNum(int n) {
    try {
        char all[XNumGlyphs::kPrintBytes];
        const size_t length = XNumGlyphs::PrintMagnitude(n, all, sizeof(all));
        if (length > kMaxDigits)
            XDirector::DebugLog("[XComboEffect::UpdateNum] count[%s] cut to %u digits", all, unsigned(kMaxDigits));
        // Nine digits and the closing 0 fill m_szNum. A longer count keeps its leading digits:
        // 2147483647 shows as 214748364.
        m_byNumLen = uint8_t(std::min(length, kMaxDigits));
        std::copy(all, all + m_byNumLen, m_szNum);
        m_szNum[m_byNumLen] = 0;
        if (XEditionIs100()) {
            // Widened before the sign is turned, since the lowest int has no positive int. 65 hits
            // give look 2 and base scale 1.2.
            const int64_t magnitude = n < 0 ? -int64_t(n) : int64_t(n);
            m_byLook = uint8_t(std::min<int64_t>(magnitude, kLastLookHits) / kLookHits);
            m_fBaseScale = 1.0f + 0.1f * float(m_byLook);
        }
        const uint8_t look = std::min<uint8_t>(m_byLook, kLooks - 1);
        for (uint8_t i = 0; i < m_byNumLen; ++i) m_apCurNum[i] = m_apNumSpr[look][XNumGlyphs::DigitOf(m_szNum[i])];
        m_byShow = 1;
        m_fScale = 1.0f;
        m_byPop = kPopStart;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
}

void XComboEffect::OnFrame() {
    try {
        if (!m_byShow) return;
        Pop();
        // Tested after the pop and strictly: at the exact deadline the counter still shows.
        // m_wComboMax is left alone, so the best run outlives the combo.
        if (m_fDeadline >= XDirector::RunningMs()) return;
        m_wComboNum = 0;
        m_fBaseScale = 1.0f;
        m_byShow = 0;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
}

// Three ticks of growth after a hit, then eleven of shrinking back to 1.0.
void XComboEffect::Pop() {
    if (m_byPop <= kPopEnd) return;
    --m_byPop;
    if (m_byPop > kPopGrowing)
        m_fScale += kPopStep * m_fBaseScale;
    else
        m_fScale = std::max(1.0f, m_fScale - kPopStep * m_fBaseScale);
}

void XComboEffect::OnDraw() {
    try {
        if (!m_byShow) return;
        if (m_byLook >= kLooks) m_byLook = kLooks - 1;
        XSprite* background = m_apBgSpr[m_byLook];
        if (!background) return;
        // Edition 100 moves the background to half the screen height on each draw; the others keep
        // the 0.65 set at load.
        if (XEditionIs100())
            background->setPosition(
                eng::Vec2(float(SCR_W) - background->getContentSize().width, float(SCR_H) * 0.5f));
        background->visit();
        const eng::Vec2 p = background->getPosition();
        PlaceDigits(p.x, p.y);
        // Drawn after the background's visit, so the digits lie on top.
        XNumGlyphs::Batch().draw();
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
}

void XComboEffect::PlaceDigits(float px, float py) {
    // Per edition: the step of a digit to the left, and the offset of the last one.
    float step = 22.0f, dx = 30.0f, dy = 0.0f, scale = 1.0f;
    if (IsKoToEn()) {
        step = 55.0f;
    } else if (XEditionIs100()) {
        step = 42.0f;
        dx = dy = 90.0f;
        scale = m_fScale;
    }
    eng::QuadBatch& batch = XNumGlyphs::Batch();
    for (uint8_t i = 0; i < m_byNumLen; ++i) {
        if (!m_apCurNum[i]) continue;
        // Counts down to 1 at the last digit, which therefore stays put while longer counts grow
        // to the left. In edition 100 three digits stand at px - 36, px + 6 and px + 48. A missing
        // glyph leaves its gap, as k depends on i alone.
        const float k = float(m_byNumLen - i);
        batch.add(*m_apCurNum[i], eng::Vec2(px - k * step + dx, py + dy), scale, scale, eng::Color3B(255, 255, 255),
                  255);
    }
}

// The shown flag and the deadline are not touched: a count on screen stays until its time runs
// out, and the next hit counts as 1.
void XComboEffect::Reset() {
    try {
        m_wComboNum = 0;
        m_wComboMax = 0;
        m_fBaseScale = 1.0f;
        m_byLook = 0;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
}

void XComboEffect::SetComboTimer(unsigned short ms) {
    try {
        m_wComboTime = ms;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
}

uint16_t XComboEffect::GetComboMaxNum() {
    try {
        return m_wComboMax;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return 0;
}
