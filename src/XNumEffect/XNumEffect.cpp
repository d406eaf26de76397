#include "XNumEffect/XNumEffect.h"

#include <cstdlib>

#include "XBase/XMemLog.h"

namespace {

constexpr uint8_t kStartAlpha = 240;
constexpr uint8_t kCritPhase = 255;
constexpr uint8_t kLastPopPhase = 242;
constexpr uint8_t kGrowingPhase = 251;  // above it the pop still grows
constexpr float kMaxScale = 1.2f;

}  // namespace

float XNumEffect::m_fCRIT_SIZE_W = 37.0f;

XNumEffect::XNumEffect() { XMemLog::m_dwNew += uint32_t(sizeof(XNumEffect)); }

XNumEffect::~XNumEffect() { XMemLog::m_dwNew -= uint32_t(sizeof(XNumEffect)); }

XNumEffect* XNumEffect::Create(int value, float x, float h) { return Make(value, x, h, STYLE_NORMAL); }

XNumEffect* XNumEffect::CreateSelf(int value, float x, float h) { return Make(value, x, h, STYLE_SELF); }

XNumEffect* XNumEffect::CreateCrit(int value, float x, float h, bool self) {
    try {
        const float half = float(GlyphCount(value)) * m_fCRIT_SIZE_W * 0.5f;
        XNumEffect* number = Make(value, x - half, h, self ? STYLE_SELF_CRIT : STYLE_CRIT);
        if (number) number->m_byPhase = kCritPhase;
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
        number->m_nValue = value;
        number->m_byStyle = style;
        number->m_byNumLen = GlyphCount(value);
        number->m_fX = x;
        number->m_fY = 0;
        number->m_fH = h;
        return number;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return nullptr;
}

uint8_t XNumEffect::GlyphCount(int value) {
    try {
        // The magnitude of INT_MIN too, without overflow.
        long long magnitude = std::llabs(static_cast<long long>(value));
        uint8_t count = 2;
        while (magnitude >= 10) {
            magnitude /= 10;
            ++count;
        }
        return count;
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
    m_fScale += 0.01f;
    m_fRise += 1.5f;
    if (m_fScale <= kMaxScale) return;
    m_fScale = kMaxScale;
    m_byAlpha = Lower(m_byAlpha, 16);
}

// A critical number swells three steps and shrinks back to 1.0 in place.
void XNumEffect::Pop() {
    --m_byPhase;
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
