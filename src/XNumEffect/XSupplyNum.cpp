#include "XNumEffect/XSupplyNum.h"

#include "XBase/XMemLog.h"
#include "XNumEffect/XNumEffect.h"

namespace {

constexpr uint8_t kDelay = 30;

eng::Color3B Tint(unsigned char kind) {
    if (kind == XSupplyNum::KIND_HP) return {128, 255, 0};
    if (kind == XSupplyNum::KIND_MP) return {55, 202, 232};
    return {238, 0, 0};
}

}  // namespace

XSupplyNum::XSupplyNum() { XMemLog::m_dwNew += uint32_t(sizeof(XSupplyNum)); }

XSupplyNum::~XSupplyNum() { XMemLog::m_dwNew -= uint32_t(sizeof(XSupplyNum)); }

XSupplyNum* XSupplyNum::Create(int amount, XRole* role, unsigned char kind) {
    try {
        XSupplyNum* number = TakeFromPool();
        if (!number) return nullptr;
        number->m_nValue = amount;
        number->m_pRole = role;
        number->m_byKind = kind;
        number->m_stColor = Tint(kind);
        number->m_byNumLen = XNumEffect::GlyphCount(amount);
        return number;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return nullptr;
}

bool XSupplyNum::OnCreate() {
    try {
        m_byDelay = kDelay;
        m_byAlpha = 255;
        m_fScale = 1.2f;
        m_stColor = Tint(255);
        m_nValue = 0;
        m_pRole = nullptr;
        m_byKind = 0;
        m_byNumLen = 0;
        return true;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return false;
}

int XSupplyNum::OnFrame() {
    try {
        if (!m_byAlpha) return 0;
        if (m_byDelay)
            --m_byDelay;
        else
            m_byAlpha = Lower(m_byAlpha, 12);
        return 0;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return -1;
}
