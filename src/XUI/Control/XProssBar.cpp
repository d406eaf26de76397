/*
 * Draws a value as a stack of up to kMaxBars pictures, each standing for one band of m_dwPerValue
 * units: the band reached is drawn partly filled over the full picture of the band below. Layout
 * fixes the units per band and CalPross turns a value into a band index and a fraction, so the
 * layout has to come first. OnDraw gets the fraction to show from DynamicPer, which moves the
 * animation on by one step per draw, so a hidden bar stands still. OnDrawEffect places the effect
 * by the fraction the last OnDraw left in m_fDrawPer.
 */
#include "XUI/Control/XProssBar.h"

#include <cmath>
#include <cstdlib>

#include <tinyxml2.h>

#include "Role/XEffect.h"
#include "XBase/XCatch.h"
#include "XEvent/XEventID.h"
#include "XRender/XDirector.h"
#include "XRender/XSprite.h"
#include "XUI/Control/XControlPicture.h"
#include "engine/2d/DrawPrimitives.h"
#include "platform/Random.h"

namespace {

constexpr uint8_t kLastLayer = 11;
// TrailPer takes this off the flash per draw while it is at least kFlashEnd and ends it below
// that, so the byte cannot wrap: 63, 32, 1, 0.
constexpr uint8_t kFlashStep = 31;
constexpr uint8_t kFlashEnd = 32;
constexpr double kShrink = 0.3;
constexpr float kBumpUnit = 0.01f;
constexpr long kBumpChoices = 5;

// Layout numbers as atoi reads them, without its undefined overflow.
int ReadInt(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

bool Given(const char* text) { return text && *text; }

// value / of as a fraction; `of` is never 0 here.
float PartOf(uint32_t value, uint32_t of) { return float(value % of) / float(of); }

}  // namespace

bool XProssBar::OnCreate() {
    try {
        Reset();
        return XPooledWindow<XProssBar>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Forgets the picture pointers without releasing them, so it may run only when the bar owns none:
// on a new object or after ReleaseOwned.
void XProssBar::Reset() {
    m_byStyle = STYLE_RIGHT;
    m_byIndex = 0;
    m_dwPerValue = m_dwValue = m_dwMaxValue = 0;
    m_byImages = m_byBarCount = 0;
    m_byDynEnabled = DYN_PLAIN;
    m_stFlashA = m_stFlashB = eng::Vec2(0.0f, 0.0f);
    m_byFlash = 0;
    m_dwDynValue = 0;
    m_fDrawPer = m_fPer = m_fBarScaleX = 1.0f;
    for (XSprite*& bar : m_apBar) bar = nullptr;
    m_fBarOffX = m_fBarOffY = 0.0f;
    m_dwAddNum = 0;
    m_fAddPer = 0.0f;
    m_fDynSpeed = DEFAULT_DYN_SPEED;
    m_fAddSpeed = DEFAULT_ADD_SPEED;
}

void XProssBar::ReleaseOwned() {
    try {
        for (XSprite*& bar : m_apBar) XControlPicture::Drop(bar);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XProssBar::InitByXml(tinyxml2::XMLElement* element) {
    try {
        if (!XBaseWindow::InitByXml(element)) return false;
        const char* szBar = element->Attribute("bar");
        // A bar without a picture in the layout is valid; scripts can add pictures later.
        if (!Given(szBar)) return true;
        // A picture already in the first slot is kept, so reading again does not replace it.
        if (!m_apBar[0]) m_apBar[0] = XControlPicture::OfFrame(szBar);
        if (!m_apBar[0]) {
            XDirector::DebugLog("[ERROR]XProssBar::InitByXml create bar is faild, img is[%s]!", szBar);
            return false;
        }
        // A second read of the same element must not count past the slots.
        if (m_byImages < kMaxBars) ++m_byImages;
        if (m_byBarCount < kMaxBars) ++m_byBarCount;
        m_fBarOffX = 0.0f;
        // Centres the picture vertically: a window 40 high and a picture 20 high give 10.
        m_fBarOffY = (m_fH - m_apBar[0]->getContentSize().height) * 0.5f;
        const char* szStyle = element->Attribute("style");
        if (Given(szStyle)) {
            const int nStyle = ReadInt(szStyle);
            if (nStyle == STYLE_LEFT || nStyle == STYLE_RIGHT) m_byStyle = uint8_t(nStyle);
            Anchor(*m_apBar[0]);
        }
        const char* szDynamic = element->Attribute("dynamic");
        if (Given(szDynamic)) m_byDynEnabled = uint8_t(ReadInt(szDynamic));
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// The anchor is the edge that stays put when DrawBar scales the width: the left edge at offset 0,
// or the right edge at the window's width, from where the bar grows leftwards.
void XProssBar::Anchor(XSprite& bar) {
    if (m_byStyle == STYLE_LEFT) {
        bar.setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    } else {
        m_fBarOffX = m_fW;
        bar.setAnchorPoint(eng::Vec2(1.0f, 0.0f));
    }
}

void XProssBar::AddBar(const char* frame) {
    try {
        AddBarBy(&XControlPicture::OfFrame, frame, "AddBar");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XProssBar::AddBarByPath(const char* path) {
    try {
        AddBarBy(&XControlPicture::OfFile, path, "AddBarByPath");
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Fills the next free slot and counts it only once the picture exists, so a failed name leaves the
// slot for another try. The band count is not raised here; Layout sets it, and OnDraw draws no
// band beyond it.
void XProssBar::AddBarBy(Maker make, const char* name, const char* error) {
    if (m_byBarCount >= kMaxBars || !Given(name)) return;
    // Fewer bands than pictures: the slots run out before the band count does.
    if (m_byImages >= kMaxBars) {
        XDirector::DebugLog("[ERROR]XProssBar::%s all %d bars are taken, img is[%s]!", error, kMaxBars, name);
        return;
    }
    XSprite*& slot = m_apBar[m_byImages];
    if (!slot) slot = make(name);
    if (!slot) {
        XDirector::DebugLog("[ERROR]XProssBar::%s create bar is faild, img is[%s]!", error, name);
        return;
    }
    ++m_byImages;
    m_fBarOffX = 0.0f;
    // One offset serves all pictures, so the last one added decides it; the pictures should be
    // equally high.
    m_fBarOffY = (m_fH - slot->getContentSize().height) * 0.5f;
    Anchor(*slot);
}

void XProssBar::CalPross(uint32_t value) {
    try {
        if (value != m_dwValue) {
            // Must read the old value before it is overwritten: the fill runs from there to the
            // new one. With cycles pending it starts from empty, since the last cycle ends on a
            // full bar.
            if (m_byDynEnabled == DYN_EASE || m_byDynEnabled == DYN_LINEAR) m_dwDynValue = m_dwAddNum ? 0 : m_dwValue;
            m_dwValue = value;
            m_byFlash = FLASH_START;
        }
        // Without a layout the value is just remembered; band and fraction stay as they were.
        if (!m_dwPerValue) return;
        if (!value) {
            m_fPer = 0.0f;
            m_byIndex = 0;
            // An empty bar has no fill to run, so its end is reported at once.
            RaiseEvent(XPROSSBAR_DYNADDEND);
            return;
        }
        const uint32_t dwBands = value / m_dwPerValue;
        const uint32_t dwRest = value % m_dwPerValue;
        // An exact multiple belongs to the band it completes. With 100 per band, 250 is band 2 at
        // 0.5, while 200 is band 1 at 1.0. Value is not 0 here, so the subtraction cannot wrap.
        uint32_t dwIndex = dwRest ? dwBands : dwBands - 1;
        m_fPer = dwRest ? float(dwRest) / float(m_dwPerValue) : 1.0f;
        // Limited while it is still whole: cut to a byte first, 256 bands would be band 0.
        const uint32_t dwLast = m_byBarCount ? m_byBarCount - 1u : 0u;
        if (dwIndex > dwLast) dwIndex = dwLast;
        if (dwIndex > kMaxBars - 1u) dwIndex = kMaxBars - 1u;
        m_byIndex = uint8_t(dwIndex);
        // The stretch is taken from the current band's picture, and OnDraw uses it for the band
        // below as well. An empty slot leaves the previous stretch.
        if (const XSprite* bar = m_apBar[m_byIndex])
            m_fBarScaleX = XControlPicture::Stretch(m_fW, bar->getContentSize().width, 0.0f);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XProssBar::CalMuilPross(uint32_t value, uint32_t maximum, uint8_t bands) {
    try {
        Layout(bands, maximum);
        CalPross(value);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Without bands just the maximum changes and the units per band stay. Otherwise a maximum of 300
// in 3 bands gives 100 each; a maximum below the band count gives 0, which CalPross treats as no
// layout.
void XProssBar::Layout(uint8_t bands, uint32_t maximum) {
    m_dwMaxValue = maximum ? maximum : 1;
    if (!bands) return;
    m_byBarCount = bands > kMaxBars ? kMaxBars : bands;
    m_dwPerValue = m_dwMaxValue / m_byBarCount;
}

// Belongs before the pictures are added, because Anchor reads the style when a picture is placed.
// Other values are ignored.
void XProssBar::SetStyle(uint8_t style) {
    try {
        if (style == STYLE_LEFT || style == STYLE_RIGHT) m_byStyle = style;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XProssBar::InitPross(uint8_t bands, uint32_t maximum) {
    try {
        Layout(bands, maximum);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XProssBar::SetMaxNum(uint8_t bands) {
    try {
        Layout(bands, m_dwMaxValue);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XProssBar::SetMaxValue(uint32_t maximum) {
    try {
        Layout(m_byBarCount, maximum);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Further cycles add to those still pending, and the run restarts from the current fraction.
void XProssBar::DynAddNum(uint32_t cycles) {
    try {
        m_dwAddNum += cycles;
        m_fAddPer = m_fPer;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XProssBar::SetDynAddSpeed(float trail, float cycle) {
    try {
        // A speed that is no number would carry into every fraction drawn.
        m_fDynSpeed = std::isfinite(trail) ? trail : 0.0f;
        m_fAddSpeed = std::isfinite(cycle) ? cycle : 0.0f;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XProssBar::SetDynEnabled(uint8_t mode) {
    try {
        m_byDynEnabled = mode;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Ends the animation at its goal: no cycles are left and the moving value equals the real one, so
// FillPer returns m_fPer.
void XProssBar::ResetAddInfo() {
    try {
        m_dwAddNum = 0;
        m_dwDynValue = m_dwValue;
        m_fAddPer = m_fPer;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XProssBar::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown()) return;
        XBaseWindow::OnDraw(x, y, scale, alpha);
        GetWEAlpha(alpha);
        GetWEScale(scale);
        const float s = scale;
        // Also keeps the index inside m_apBar, as the band count is held to kMaxBars.
        if (m_byIndex >= m_byBarCount) return;
        const eng::Vec2 at((m_fX + m_fBarOffX) * s + x, (m_fY + m_fBarOffY) * s + y);
        // The band below is drawn first and at full length, so it shows where the current band is
        // not filled.
        if (m_byIndex > 0 && m_apBar[m_byIndex - 1]) DrawBar(*m_apBar[m_byIndex - 1], at, m_fBarScaleX * s, s, alpha);
        XSprite* bar = m_apBar[m_byIndex];
        if (!bar) return;
        // FillPer and TrailPer divide by this through PartOf.
        if (!m_dwPerValue) m_dwPerValue = 1;
        m_fDrawPer = DynamicPer(*bar, at, s);
        DrawBar(*bar, at, m_fDrawPer * s * m_fBarScaleX, s, alpha);
        if (m_byDynEnabled == DYN_TRAIL && m_byFlash) DrawFlash();
    } catch (...) {
        X_LOG_CATCH();
    }
}

float XProssBar::DynamicPer(const XSprite& bar, const eng::Vec2& at, float scale) {
    switch (m_byDynEnabled) {
        case DYN_EASE:
        case DYN_LINEAR:
            return m_dwAddNum ? CyclePer() : FillPer();
        case DYN_TRAIL:
            // A picture without width has nothing to trail over.
            if (std::fabs(bar.getContentSize().width) <= 0.00001f) return m_fPer;
            return TrailPer(bar, at, scale);
        default:
            return m_fPer;
    }
}

// One step of a full run. From 0.9 at speed 0.2 the sum passes 1, so 1.0 is shown, one cycle is
// taken off and reported, and the next draw starts again from 0.
float XProssBar::CyclePer() {
    if (m_fAddPer < 1.0f) m_fAddPer += m_fAddSpeed;
    if (m_fAddPer > 1.0f) {
        m_fAddPer = 1.0f;
        --m_dwAddNum;
        RaiseEvent(XPROSSBAR_ADDNUMEND);
    }
    const float fShown = m_fAddPer;
    if (m_fAddPer >= 1.0f) m_fAddPer = 0.0f;
    return fShown;
}

float XProssBar::FillPer() {
    if (m_dwDynValue >= m_dwValue) return m_fPer;
    const uint32_t dwGap = m_dwValue - m_dwDynValue;
    // Wide and bounded by the gap: a script's speed may be anything.
    const double fStep = double(m_byDynEnabled == DYN_LINEAR ? m_dwValue : dwGap) * double(m_fDynSpeed);
    // A step under one whole unit, or one that is no number, shows the final fraction directly.
    // For value 100 at 40 and speed 0.1, easing steps by 6 and linear by 10.
    if (!(fStep >= 1.0)) return m_fPer;
    m_dwDynValue = fStep >= double(dwGap) ? m_dwValue : m_dwDynValue + uint32_t(fStep);
    if (m_dwDynValue == m_dwValue) RaiseEvent(XPROSSBAR_DYNADDEND);
    return PartOf(m_dwDynValue, m_dwPerValue);
}

float XProssBar::TrailPer(const XSprite& bar, const eng::Vec2& at, float scale) {
    if (m_dwDynValue < m_dwValue) m_dwDynValue = m_dwValue;
    float fShown = PartOf(m_dwDynValue, m_dwPerValue);
    // A trail from the band above can read shorter than the fill: with 100 per band, 110 against
    // 90 is 0.1 against 0.9. It is then put just past the fill; a random remainder of 2 gives
    // 0.93.
    if (m_fPer > fShown) {
        fShown = m_fPer + float(plat::nextRandom() % kBumpChoices + 1) * kBumpUnit;
        if (fShown > 1.0f) fShown = 1.0f;
        m_dwDynValue = uint32_t(double(m_dwPerValue) * double(fShown));
    }
    // The flash area is fixed on the first draw after a change, from the end of the fill to the
    // end of the trail, and keeps that place while it fades.
    if (m_byFlash == FLASH_START) {
        const eng::Size& size = bar.getContentSize();
        const float fSide = m_byStyle == STYLE_LEFT ? 1.0f : -1.0f;
        m_stFlashA = eng::Vec2(at.x + fSide * size.width * m_fPer * m_fBarScaleX * scale, at.y);
        // The picture's width cancels out to m_fW; DynamicPer has already turned away a width of
        // zero.
        m_stFlashB = eng::Vec2(at.x + fSide * size.width * (m_fW / size.width) * fShown * scale,
                               at.y + size.height * scale);
    }
    // The trail waits until the flash has faded, then begins to shrink.
    if (m_byFlash < kFlashEnd) {
        m_byFlash = 0;
        // A trail at the value stays there, so that the next drop starts from it.
        if (m_dwDynValue > m_dwValue) {
            const uint32_t dwGap = m_dwDynValue - m_dwValue;
            const uint32_t dwFall = uint32_t(double(dwGap) * kShrink);
            // At least one unit falls per draw, so the trail does arrive: a gap of 10 loses 3, a
            // gap of 3 loses 1.
            m_dwDynValue -= dwFall > 1 ? dwFall : 1;
        }
    } else {
        m_byFlash = uint8_t(m_byFlash - kFlashStep);
    }
    return fShown;
}

void XProssBar::DrawBar(XSprite& bar, const eng::Vec2& at, float scaleX, float scaleY, uint8_t alpha) {
    bar.setPosition(at);
    bar.setScaleX(scaleX);
    bar.setScaleY(scaleY);
    bar.setOpacity(alpha);
    bar.visit();
}

void XProssBar::DrawFlash() const {
    // The blend mode is shared drawing state, so it is put back for whatever is drawn next.
    const eng::BlendFunc stBefore = eng::DrawPrimitives::getBlendFunc();
    eng::DrawPrimitives::setBlendFunc(eng::kBlendFuncAlphaNonPremultiplied);
    eng::DrawPrimitives::drawSolidRect(m_stFlashA, m_stFlashB, eng::Color4F(1.0f, 1.0f, 1.0f, m_byFlash / 255.0f));
    eng::DrawPrimitives::setBlendFunc(stBefore);
}

bool XProssBar::InLayer() const { return m_cLayer >= 0 && m_cLayer <= kLastLayer; }

void XProssBar::OnDrawEffect(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown() || !m_pEffect || !m_dwPerValue) return;
        if (m_byEffectState != EFFECT_PLAYING && m_byEffectState != EFFECT_PLAYED_ONCE) return;
        // Inside a layer the window's offset is added unscaled; elsewhere it follows the scale
        // handed down.
        const float fUnit = InLayer() ? 1.0f : scale;
        // Type 1 sits at the middle of the shown fill, type 2 at its end, others at the start:
        // width 200 at 0.5 gives 50, 100 and 0.
        const float fAlong = m_byEffectPosType == 1 ? m_fW * 0.5f * m_fDrawPer
                             : m_byEffectPosType == 2 ? m_fW * m_fDrawPer
                                                      : 0.0f;
        m_pEffect->OnGameEffectDraw(x + fUnit * (m_fX + fAlong), y + fUnit * (m_fY + m_fH * 0.5f),
                                    scale * m_fEffectScale, alpha);
    } catch (...) {
        X_LOG_CATCH();
    }
}
