/*
 * Turns the touches of one finger into a direction and an angle for the subclass, and draws the
 * control. The touch handlers check that the finger is the one held, store its point and call
 * Update, which works from m_stBegin, m_stCurrent and m_stCentre and ends in the subclass's
 * UpdateRole. The controlled role is static, so all controls share it. SetCtrlRect must come
 * before SetPointSpr, because a sprite is placed at the centre known when it is made. Drawing is
 * separate from the touches and also moves the idle knob.
 */
#include "XControl/XJoystick.h"

#include <cmath>

#include "Role/XRole.h"
#include "XBase/XCatch.h"
#include "XRender/XDirector.h"
#include "XRender/XSprite.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/base/Touch.h"

XRole* XJoystick::m_opCtrlRole = nullptr;
uint8_t XJoystick::m_byJump = 0;
uint8_t XJoystick::m_byKeyCache = 255;
uint8_t XJoystick::m_bDrawLine = 0;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kDirEntries = 18;
constexpr float kDirStep = 0.08726647f;  // 5 degrees
constexpr float kNearZero = 0.00001f;
constexpr uint8_t kSpriteOpacity = 200;
constexpr int kCircleSegments = 64;
constexpr float kKnobCircle = 0.2f;
const eng::Color4B kControlCircle(0, 255, 0, 128);
const eng::Color4B kKnobCircleColour(0, 0, 255, 128);

struct DirEntry {
    float m_fValue;
    float m_fLow;   // inclusive
    float m_fHigh;  // exclusive
};

// sin(10n - 90) with the bounds 5 degrees either side, from the sines of one
// single-precision walk in 5-degree steps from -95 degrees.
struct DirTable {
    DirEntry m_astEntry[kDirEntries];

    DirTable() {
        float afSine[2 * kDirEntries + 1];
        float fAngle = -95.0f * 3.14159265f / 180.0f;
        for (float& fSine : afSine) {
            fSine = std::sin(fAngle);
            fAngle += kDirStep;
        }
        // Entry n takes the sines 2n to 2n + 2, so neighbours share a bound and leave no gap. For
        // n = 12 the middle sine is that of 30 degrees: value 0.5, low 0.4226 (25 degrees), high
        // 0.5736 (35 degrees).
        for (int n = 0; n < kDirEntries; ++n) m_astEntry[n] = {afSine[2 * n + 1], afSine[2 * n], afSine[2 * n + 2]};
    }
};

// Made on the first update that needs it.
const DirTable& Table() {
    static const DirTable s_stTable;
    return s_stTable;
}

// The half-open range puts a component that lies on a shared bound into the upper entry alone.
bool Replace(float& fComponent, const DirEntry& stEntry) {
    if (fComponent < stEntry.m_fLow || fComponent >= stEntry.m_fHigh) return false;
    fComponent = stEntry.m_fValue;
    return true;
}

}  // namespace

XJoystick::~XJoystick() {
    // An exception must not leave a destructor, since that would end the program.
    try {
        CleanSprites();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XJoystick::SetCtrlRect(const eng::Rect& rect, const eng::Vec2& centre, float radius) {
    try {
        m_stCtrlRect = rect;
        m_stCentre = centre;
        m_fRadius = radius;
        m_fRadiusSq = radius * radius;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XJoystick::SetPointSpr(const char* name1, const char* name2, const char* name3) {
    try {
        CleanSprites();
        // CleanSprites has nulled all three pointers, so after a failure the sprites not made are
        // null and OnDraw skips them.
        if (!(m_pBaseSpr = MakeSprite(name2)) || !(m_pDirSpr = MakeSprite(name1)) ||
            !(m_pTopSpr = MakeSprite(name3)))
            XDirector::DebugLog("[ERROR]XJoystick::SetPointSpr %s failed!", name1 ? name1 : "");
    } catch (...) {
        X_LOG_CATCH();
    }
}

XSprite* XJoystick::MakeSprite(const char* frame) const {
    try {
        XSprite* pSprite = frame ? XSprite::createWithSpriteFrameName(frame) : nullptr;
        if (!pSprite) return nullptr;
        pSprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        pSprite->setPosition(m_stCentre);
        pSprite->setOpacity(kSpriteOpacity);
        return pSprite;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XJoystick::CleanSprites() {
    try {
        for (XSprite** ppSprite : {&m_pBaseSpr, &m_pDirSpr, &m_pTopSpr}) {
            if (*ppSprite) (*ppSprite)->cleanup();
            *ppSprite = nullptr;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XJoystick::OnDraw(bool debug) {
    try {
        if (!m_byShow) return;
        if (m_pBaseSpr) m_pBaseSpr->visit();
        if (m_pDirSpr) {
            m_pDirSpr->setRotation(m_fAngle);
            m_pDirSpr->visit();
        }
        if (m_pTopSpr) m_pTopSpr->visit();
        // The knob moves once per drawn frame, and only while the control is shown.
        if (!m_byTouching) PointReturn();
        if (debug) DrawCircles();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XJoystick::DrawCircles() const {
    try {
        eng::DrawPrimitives::setLineWidth(1.0f);
        eng::DrawPrimitives::setDrawColor(kControlCircle);
        eng::DrawPrimitives::drawCircle(m_stCentre, m_fRadius, 0.0f, kCircleSegments, false);
        eng::DrawPrimitives::setDrawColor(kKnobCircleColour);
        eng::DrawPrimitives::drawCircle(eng::Vec2(m_fKnobX, m_fKnobY), kKnobCircle * m_fRadius, 0.0f,
                                        kCircleSegments, false);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XJoystick::Update() {
    try {
        if (!LiveCtrlRole()) return;
        m_fDistance = std::hypot(m_stCurrent.x - m_stBegin.x, m_stCurrent.y - m_stBegin.y);
        const float dx = m_stCurrent.x - m_stCentre.x, dy = m_stCurrent.y - m_stCentre.y;
        const float fLength = std::hypot(dx, dy);
        // With the finger on the centre there is no direction to divide out, so direction and
        // angle keep their last values and UpdateRole is not called. m_fDistance is already the
        // new one.
        if (std::fabs(fLength) <= kNearZero) return;
        m_fDirX = dx / fLength;
        m_fDirY = dy / fLength;
        Snap(m_fDirX, m_fDirY);
        // Taken from the raw offset, so the angle is not bound to the 10-degree steps of the
        // direction.
        m_fAngle = CompassAngle(dx, dy);
        UpdateRole(true, 255);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Both components are snapped in one pass that stops once each is replaced. A replaced value lies
// below its entry's high bound, so later entries do not match it again. The direction (0.55,
// 0.835) becomes about (0.5, 0.866), which is 60 degrees. A component that no entry covers keeps
// its value.
void XJoystick::Snap(float& x, float& y) {
    try {
        int nReplaced = 0;
        for (const DirEntry& stEntry : Table().m_astEntry) {
            nReplaced += Replace(x, stEntry);
            nReplaced += Replace(y, stEntry);
            if (nReplaced >= 2) return;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

// atan2 counts anticlockwise from the right, the compass clockwise from the top, so the result is
// 90 minus the angle, brought into 0 to 360. Up is 90, then 450 - 90 = 360, then 0. Left is 180,
// then 270. Down is -90, then 90 + 90 = 180. An angle of -45.7 gives 45 + 90 = 135.
float XJoystick::CompassAngle(float dx, float dy) {
    try {
        const double dDegrees = std::atan2(double(dy), double(dx)) * 180.0 / kPi;
        // A negative angle loses its fraction before it is turned.
        double dCompass = dDegrees >= 0 ? 450.0 - dDegrees : std::trunc(-dDegrees) + 90.0;
        if (dCompass >= 360.0) dCompass -= 360.0;
        return float(dCompass);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0.0f;
}

// Each call halves what is left on an axis, so an offset of 80 goes to 40, then 20. The threshold
// ends the movement once the rest is negligible.
void XJoystick::PointReturn() {
    try {
        if (std::fabs(m_stCentre.x - m_fKnobX) > kNearZero) m_fKnobX += (m_stCentre.x - m_fKnobX) * 0.5f;
        if (std::fabs(m_stCentre.y - m_fKnobY) > kNearZero) m_fKnobY += (m_stCentre.y - m_fKnobY) * 0.5f;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XJoystick::ReSetPos() {
    try {
        if (!m_pDirSpr) return;
        m_pDirSpr->setRotation(0.0f);
        m_pDirSpr->setPosition(m_stCentre);
        m_fAngle = 0.0f;
        m_fKnobX = m_fKnobY = 0.0f;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XJoystick::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    try {
        if (!CanTake(touch)) return false;
        Take(*touch);
        Update();
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XJoystick::ccTouchMoved(eng::Touch* touch, eng::Event*) {
    try {
        // Follows also refuses a null touch, so it must be tested before the location is read. A
        // refused point leaves m_stCurrent at the last accepted one.
        if (!Follows(touch) || !Accepts(touch->getLocation())) return;
        m_stCurrent = touch->getLocation();
        Update();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XJoystick::ccTouchEnded(eng::Touch* touch, eng::Event*) {
    try {
        // Worked out before LetGo, which clears the m_byFingerDown that Follows needs. A control
        // hidden or disabled during the touch counts as left here too.
        const bool bInside = Follows(touch) && Accepts(touch->getLocation());
        if (!LetGo(touch) || !m_byTouching) return;
        if (!bInside) return OnTouchLost();
        m_stCurrent = touch->getLocation();
        // Cleared before Update, so that UpdateRole finds m_byTouching at 0 and can tell the lift
        // from a move.
        m_byTouching = 0;
        Update();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XJoystick::ccTouchCancelled(eng::Touch* touch, eng::Event*) {
    try {
        if (LetGo(touch) && m_byTouching) OnTouchLost();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XJoystick::OnTouchLost() {
    try {
        m_byTouching = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XJoystick::CanTake(const eng::Touch* touch) const {
    try {
        return touch && !m_byFingerDown && m_byShow && m_byEnable && InRect(touch->getLocation());
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Begin and current point start equal, so the distance is 0 until the finger moves.
void XJoystick::Take(const eng::Touch& touch) {
    try {
        m_byFingerDown = 1;
        m_nFingerID = touch.getID();
        m_stBegin = m_stCurrent = touch.getLocation();
        m_byTouching = 1;
        m_dwBeginTime = XSingleton<XDirector>::InstancePtr()->GetGameClock();
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XJoystick::Follows(const eng::Touch* touch) const {
    try {
        return touch && m_byFingerDown && touch->getID() == m_nFingerID && m_byShow && m_byEnable && m_byTouching;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Unlike Follows, this does not test shown or enabled: a control hidden in mid-touch must still
// free its finger, or CanTake would refuse every later touch.
bool XJoystick::LetGo(const eng::Touch* touch) {
    try {
        if (!touch || !m_byFingerDown || touch->getID() != m_nFingerID) return false;
        m_byFingerDown = 0;
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XJoystick::InRect(const eng::Vec2& point) const {
    try {
        return point.x >= m_stCtrlRect.getMinX() && point.x <= m_stCtrlRect.getMaxX() &&
               point.y >= m_stCtrlRect.getMinY() && point.y <= m_stCtrlRect.getMaxY();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// With the strict check off and a right edge at 480, a point at x = 480 counts and one at 481 does
// not, whatever its height.
bool XJoystick::Accepts(const eng::Vec2& point) const {
    try {
        return m_byStrictArea ? InRect(point) : point.x <= m_stCtrlRect.getMaxX();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// A dead role counts as none, so callers need only one null test.
XRole* XJoystick::LiveCtrlRole() {
    try {
        return m_opCtrlRole && m_opCtrlRole->m_dwHP ? m_opCtrlRole : nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}
