/*
 * Shows an amount over a role's head. Create takes an object from the pool and InitByNum gives it
 * glyphs, tint and label; OnDraw then reads the role's position afresh on each call, which makes
 * the number follow the role. OnFrame counts down and fades whether or not a role is linked, so
 * the number ends by itself. The digit sprites belong to the static set, while the label belongs
 * to the number and is given up in Cleanup.
 */
#include "XNumEffect/XSupplyNum.h"

#include "Role/XRole.h"
#include "XBase/XMemLog.h"
#include "XCamera/XCamera.h"
#include "XHelper/XTable/XEdition.h"
#include "XRender/XSprite.h"
#include "engine/2d/QuadBatch.h"

namespace {

constexpr uint8_t kDelay = 30;
// From 255, 21 steps leave 3 and the 22nd gives 0, so together with the delay a number lasts 52
// ticks.
constexpr uint8_t kFadeStep = 12;
constexpr float kStartScale = 1.2f;
constexpr float kOverHead = 30.0f;  // above the role's name plate
const eng::Color3B kStartTint{238, 0, 0};

// Cell width and the half-cell the number is centred by, by edition.
float CellWidth() { return XEditionIs100() ? 17.0f : 25.0f; }
float CellHeight() { return XEditionIs100() ? 21.0f : 25.0f; }
float HalfStep() { return XEditionIs100() ? 8.5f : 12.5f; }

}  // namespace

XSprite* XSupplyNum::m_apNumSprite[kGlyphs] = {};

XSupplyNum::XSupplyNum() { XMemLog::m_dwNew += uint32_t(sizeof(XSupplyNum)); }

XSupplyNum::~XSupplyNum() { XMemLog::m_dwNew -= uint32_t(sizeof(XSupplyNum)); }

bool XSupplyNum::InitByImagePath(const char* path) {
    try {
        return XNumGlyphs::Load(m_apNumSprite, path, CellWidth(), CellWidth(), CellHeight(),
                                "static bool XSupplyNum::InitByImagePath(char const*)");
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return false;
}

XSupplyNum* XSupplyNum::Create(int amount, XRole* role, unsigned char kind) {
    try {
        XSupplyNum* number = TakeFromPool();
        if (!number) return nullptr;
        if (!number->InitByNum(kind, amount)) {
            number->Cleanup();
            return nullptr;
        }
        number->m_pRole = role;
        return number;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return nullptr;
}

bool XSupplyNum::InitByNum(unsigned char kind, int value) {
    try {
        const uint8_t count = XNumGlyphs::Fill(m_apNumSprite, value, m_apNum);
        if (!count) return false;
        m_byNumLen = count;
        m_nValue = value;
        m_byKind = kind;
        if (!m_pLabel) SetLabel(kind);
        return true;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return false;
}

void XSupplyNum::SetLabel(unsigned char kind) {
    if (kind != KIND_HP && kind != KIND_MP) return;
    // The tint is set before the sprite is made, so if no sprite comes back the amount still shows
    // in its kind's colour.
    m_stColor = kind == KIND_HP ? eng::Color3B(128, 255, 0) : eng::Color3B(55, 202, 232);
    m_pLabel = XSprite::createWithSpriteFrameName(kind == KIND_HP ? "HP_g.png" : "MP_g.png");
    if (m_pLabel) m_pLabel->setAnchorPoint(eng::Vec2(0, 0));
}

bool XSupplyNum::OnCreate() {
    try {
        m_byDelay = kDelay;
        m_byAlpha = 255;
        m_fScale = kStartScale;
        m_stColor = kStartTint;
        // This drops the pointer without giving a label back, so Cleanup has to have done that
        // before the object is used again.
        m_pLabel = nullptr;
        m_nValue = 0;
        m_pRole = nullptr;
        m_byKind = 0;
        m_byNumLen = 0;
        for (XSprite*& glyph : m_apNum) glyph = nullptr;
        return true;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return false;
}

void XSupplyNum::Cleanup() {
    try {
        if (m_pLabel) m_pLabel->cleanup();
        // Cleared so that a second Cleanup does not give the same label back twice. The base call
        // comes last because it returns the object to the pool.
        m_pLabel = nullptr;
        XNumObj<XSupplyNum>::Cleanup();
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
}

int XSupplyNum::OnFrame() {
    try {
        if (!m_byAlpha) return 0;
        if (m_byDelay)
            --m_byDelay;
        else
            m_byAlpha = Lower(m_byAlpha, kFadeStep);
        return 0;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return -1;
}

void XSupplyNum::OnDraw() {
    try {
        if (!m_pRole) return;
        const XRole& role = *m_pRole;
        // Only the glyphs count for the centring: 250 has 4, so with a half step of 12.5 x starts
        // 50 left of the role. A label takes that place and pushes the digits right by its
        // unscaled width.
        float x = role.m_fX - float(m_byNumLen) * HalfStep();
        float y = role.m_fY + role.m_fH + float(role.m_wPlateHeight) + kOverHead;
        if (!XCamera::Instance()->GetRenderPos(x, y, 0, 0, 1000)) return;
        eng::QuadBatch& batch = XNumGlyphs::Batch();
        float labelW = 0;
        if (m_pLabel) {
            batch.add(*m_pLabel, eng::Vec2(x, y), m_fScale, m_fScale, m_stColor, m_byAlpha);
            labelW = m_pLabel->getContentSize().width;
        }
        XNumGlyphs::Add(m_apNum, kGlyphs, x + labelW, y, CellWidth(), m_fScale, m_stColor, m_byAlpha);
        batch.draw();
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
}
