/*
 * Keeps the state behind a button's pictures, caption, touches and two frame-driven animations.
 * The touch handlers set and clear m_bySelfTouch, which IsPressed reports to the drawing code and
 * which HoldRepeat needs before it repeats an event. OnFrame advances the timed move and the timed
 * rotation, and both hold back input: a moving button refuses a new touch, and a rotating one
 * gives no click. Font size, colour and outline are read when a caption is built, so they must be
 * set before the text. Exceptions are caught and logged, and the caller gets a default result.
 */
#include "XUI/Control/XButtonBase.h"

#include <tinyxml2.h>

#include <cstdint>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XStrConvert.h"
#include "XRender/XDirector.h"
#include "XRender/XSprite.h"
#include "XUI/Control/XControlCaption.h"
#include "XUI/Control/XControlPicture.h"
#include "XUI/XFont/XRenderString.h"
#include "engine/base/Touch.h"
#include "engine/gl/GLProgramCache.h"

namespace {

constexpr uint8_t kDefaultFontSize = 24;
constexpr float kTurn = 360.0f;

// One axis of a timed move: a step toward the target, and the target once passed.
float StepToward(float value, float step, float start, float target) {
    // An axis that has arrived stays put while the other one is still travelling.
    if (value == target) return value;
    value += step;
    // The direction comes from start and target, not from the sign of the step. Going from 0 to 10
    // by 4 gives 4, 8, then 12, which is past the target and becomes exactly 10, so callers may
    // compare with ==.
    if ((target < start && value < target) || (target > start && value > target)) value = target;
    return value;
}

}  // namespace

XButtonBase::XButtonBase() {
    // Counts just what this class adds to its base; the destructor must subtract the same amount.
    XMemLog::m_dwUI += sizeof(XButtonBase) - sizeof(XBaseWindow);
    // A virtual call in a constructor does not reach derived overrides, so a derived class's
    // OnCreate is not run from here.
    XButtonBase::OnCreate();
}

XButtonBase::~XButtonBase() {
    try {
        XMemLog::m_dwUI -= sizeof(XButtonBase) - sizeof(XBaseWindow);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XButtonBase::OnCreate() {
    try {
        // The pointers are cleared, not released. Whoever calls OnCreate on a used button must
        // release its sprite and caption first.
        m_pUpSpr = nullptr;
        m_byFontSize = kDefaultFontSize;
        m_byBlue = m_byGreen = m_byRed = m_byAlpha = 255;
        m_pText = nullptr;
        m_fTextOffX = m_fTextOffY = 0.0f;
        m_fTouchW = m_fTouchH = 0.0f;
        m_byAuto = 0;
        m_fUpScaleX = m_fUpScaleY = 1.0f;
        m_byMB = 1;
        m_byTouchEvent = 0;
        m_byTouchCount = 0;
        m_byTouchMax = kFirstHold;
        m_fRotation = 0.0f;
        m_fRotationStep = 0.0f;
        m_wRotationFrames = 0;
        RestInfo();
        return XBaseWindow::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XButtonBase::SetTouchEnable(bool enable) {
    try {
        XBaseWindow::SetTouchEnable(enable);
        // Disabling ends the press. If the button is enabled again before the finger lifts,
        // ccTouchEnded raises BUTTON_UP but no click.
        if (!enable) m_bySelfTouch = 0;
        if (!m_pUpSpr) return;
        eng::GLProgramCache* pCache = eng::GLProgramCache::getInstance();
        m_pUpSpr->setShaderProgram(pCache->programForKey(enable ? eng::GLProgramCache::kPositionTextureColor
                                                                : eng::GLProgramCache::kPositionTextureGray));
    } catch (...) {
        X_LOG_CATCH();
    }
}

XWindowRect XButtonBase::TouchRect() {
    try {
        // The raised size is stored, so it stays if the button shrinks later.
        if (m_fTouchW < m_fW) m_fTouchW = m_fW;
        if (m_fTouchH < m_fH) m_fTouchH = m_fH;
        // The touch area is centred on the button. With x 50, width 100 and touch width 140, the
        // left edge is 50 + (100 - 140) / 2 = 30, and the area runs from 30 to 170.
        return XWindowRect{m_fX + (m_fW - m_fTouchW) / 2.0f, m_fY + (m_fH - m_fTouchH) / 2.0f, m_fTouchW, m_fTouchH};
    } catch (...) {
        X_LOG_CATCH();
    }
    return XWindowRect{m_fX, m_fY, m_fW, m_fH};
}

bool XButtonBase::InsideTouch(eng::Touch* touch) {
    try {
        const XWindowRect stRect = TouchRect();
        return InClosedRect(touch->getLocationInView(), stRect.x, stRect.y, stRect.w, stRect.h);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

int XButtonBase::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    try {
        if (!touch || !IsShown() || m_byMoving || !InsideTouch(touch)) return 0;
        // A disabled button still takes the touch, silently.
        if (m_byTouchEnable) {
            // Set before the event, so a BUTTON_DOWN handler already sees IsPressed as true.
            m_bySelfTouch = 1;
            Raise(BUTTON_DOWN);
        }
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XButtonBase::ccTouchEnded(eng::Touch* touch, eng::Event*) {
    try {
        if (!touch || !m_byTouchEnable) return;
        // The next press must wait the long first delay again, even if this one had reached the
        // short repeats.
        m_byTouchCount = 0;
        m_byTouchMax = kFirstHold;
        // Raised for an enabled button even when the press did not begin on it. The handler still
        // sees IsPressed as true, and if it disables the button, m_bySelfTouch is cleared and no
        // click follows.
        Raise(BUTTON_UP);
        if (!m_bySelfTouch) return;
        m_bySelfTouch = 0;
        // A click needs a press that began here, a release inside the touch area and no timed
        // rotation in progress.
        if (InsideTouch(touch) && m_wRotationFrames == 0) Raise(BUTTON_CLICK);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::setFlipX(bool flip) {
    try {
        if (m_pUpSpr) m_pUpSpr->setFlipX(flip);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::setFlipY(bool flip) {
    try {
        if (m_pUpSpr) m_pUpSpr->setFlipY(flip);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XButtonBase::InitByXml(tinyxml2::XMLElement* element) {
    try {
        // The common part logs its own failure.
        return XBaseWindow::InitByXml(element) && ReadAttributes(element);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XButtonBase::ReadAttributes(tinyxml2::XMLElement* element) {
    try {
        // Without "up" the button has no up sprite and "Auto" is not read.
        if (const char* szUp = element->Attribute("up")) {
            m_pUpSpr = MakePicture(szUp, &XControlPicture::OfFrame, "InitByXml");
            if (!m_pUpSpr) return false;
            unsigned int nAuto = 0;
            if (element->QueryUnsignedAttribute("Auto", &nAuto) == tinyxml2::XML_SUCCESS && nAuto) {
                m_byAuto = 255;
                StretchUpSprite();
            }
        }
        if (!ReadSecondPicture(element)) return false;
        unsigned int nValue = 0;
        // The cast keeps the low eight bits, so a size of 300 would become 44.
        if (element->QueryUnsignedAttribute("size", &nValue) == tinyxml2::XML_SUCCESS)
            m_byFontSize = static_cast<uint8_t>(nValue);
        if (element->QueryUnsignedAttribute("color", &nValue) == tinyxml2::XML_SUCCESS) {
            // The colour is packed as alpha, red, green, blue from the top byte down: 0xFF336699
            // gives alpha 255, red 51, green 102 and blue 153.
            m_byAlpha = static_cast<uint8_t>(nValue >> 24);
            m_byRed = static_cast<uint8_t>(nValue >> 16);
            m_byGreen = static_cast<uint8_t>(nValue >> 8);
            m_byBlue = static_cast<uint8_t>(nValue);
        }
        bool bOutline = true;
        if (element->QueryBoolAttribute("mb", &bOutline) == tinyxml2::XML_SUCCESS) m_byMB = bOutline ? 1 : 0;
        // The caption comes last because it is built from the size, colour and outline read above.
        return ReadCaption(element);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XButtonBase::ReadCaption(tinyxml2::XMLElement* element) {
    try {
        const char* szText = element->Attribute("text");
        // A missing "text" is fine, but a "text" that leaves the button without a caption fails
        // the whole element.
        if (!szText) return true;
        const char* szUnits = _stXStrCnvMainTh.XUTF8_TO_UNICODE(szText);
        if (XControlCaption::HasUnits(szUnits)) setTextByUnicode(szUnits);
        if (m_pText) return true;
        XDirector::DebugLog("[ERROR]%s::InitByXml CreateRenderString is faild!", GetControlName());
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XButtonBase::ReadSecondPicture(tinyxml2::XMLElement*) { return true; }

void XButtonBase::OnFrame() {
    try {
        // A hidden button does not advance: its move and rotation pause and go on from the same
        // point once it is shown.
        if (!IsShown()) return;
        XBaseWindow::OnFrame();
        OnMoveFrame();
        OnWERotationFrame();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::setText(const char* utf8) {
    try {
        if (utf8 && *utf8) setTextByUnicode(_stXStrCnvMainTh.XUTF8_TO_UNICODE(utf8));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::setTextByGB2132(const char* gbk) {
    try {
        if (gbk && *gbk) setTextByUnicode(_stXStrCnvMainTh.XGB2312_TO_UNICODE(gbk));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::setTextByUnicode(const char* utf16) {
    try {
        if (!XControlCaption::HasUnits(utf16)) return;
        const XControlCaption::Look stLook = {m_byFontSize, m_byRed, m_byGreen, m_byBlue, 0, m_byMB != 0, false};
        // A caption that does not fit keeps the offset it had.
        if (XControlCaption::Make(m_pText, utf16, stLook))
            XControlCaption::Centre(*m_pText, m_fW, m_fH, false, m_fTextOffX, m_fTextOffY);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::ReleaseCaption() {
    try {
        XControlCaption::Release(m_pText);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::SetUpSprFrameName(const char* name) {
    try {
        SetUpSprite(name, &XControlPicture::OfFrame, "SetUpSprFrameName");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::SetUpSprByPath(const char* path) {
    try {
        SetUpSprite(path, &XControlPicture::OfFile, "SetUpSprByPath");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::SetUpSprite(const char* name, XSprite* (*make)(const char*), const char* setter) {
    try {
        // A null or empty name keeps the old picture, while a name that cannot be loaded leaves
        // the button with none, since the old one is dropped first.
        if (!name || !*name) return;
        // The call is virtual, so a derived class can drop whatever belongs to the old up sprite
        // as well.
        DelUpSpr();
        m_pUpSpr = MakePicture(name, make, setter);
        if (!m_pUpSpr) return;
        // With m_byAuto set the button keeps its size and the picture is scaled to it; otherwise
        // the button takes the picture's size.
        if (m_byAuto) {
            StretchUpSprite();
            return;
        }
        const eng::Size stSize = m_pUpSpr->getContentSize();
        m_fW = stSize.width;
        m_fH = stSize.height;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::StretchUpSprite() {
    try {
        // Needs an up sprite; both callers return earlier when MakePicture gave none.
        XControlPicture::Fit(m_pUpSpr->getContentSize(), m_fW, m_fH, m_fUpScaleX, m_fUpScaleY);
    } catch (...) {
        X_LOG_CATCH();
    }
}

XSprite* XButtonBase::MakePicture(const char* name, XSprite* (*make)(const char*), const char* setter) {
    try {
        // The make function decides whether the name is a frame name or a file path; the setter's
        // name is used for the log line.
        return XControlPicture::Make(make, name, "[ERROR]%s::%s create bg is faild!", GetControlName(), setter);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XButtonBase::DelUpSpr() {
    try {
        XControlPicture::Drop(m_pUpSpr);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::setFontSize(uint8_t size) {
    try {
        m_byFontSize = size;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::setTextColor(uint8_t red, uint8_t green, uint8_t blue) {
    try {
        m_byRed = red;
        m_byGreen = green;
        m_byBlue = blue;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::SetMoveInfo(uint32_t frames, float x, float y) {
    try {
        // Zero frames would divide by zero, so the call is ignored and a move already running goes
        // on.
        if (frames == 0) return;
        // A new move replaces a running one from wherever the button stands, and the replaced move
        // raises no BUTTON_MOVEEND.
        RestInfo();
        m_byMoving = 255;
        // Moving from x 100 to 160 in 30 frames gives a step of 2 per tick.
        m_fMoveStepX = (x - m_fX) / static_cast<float>(frames);
        m_fMoveStepY = (y - m_fY) / static_cast<float>(frames);
        m_stMoveStart = eng::Vec2(m_fX, m_fY);
        m_stMoveTarget = eng::Vec2(x, y);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::RestInfo() {
    try {
        // Stops a move on the spot: the position is left alone and no event is raised.
        m_byMoving = 0;
        m_fMoveStepX = m_fMoveStepY = 0.0f;
        m_stMoveStart = eng::Vec2(0.0f, 0.0f);
        m_stMoveTarget = eng::Vec2(0.0f, 0.0f);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::OnMoveFrame() {
    try {
        if (!m_byMoving) return;
        m_fX = StepToward(m_fX, m_fMoveStepX, m_stMoveStart.x, m_stMoveTarget.x);
        m_fY = StepToward(m_fY, m_fMoveStepY, m_stMoveStart.y, m_stMoveTarget.y);
        // The exact comparison works because StepToward assigns the target itself on passing it.
        // The move ends when both axes have arrived.
        if (m_fX != m_stMoveTarget.x || m_fY != m_stMoveTarget.y) return;
        // Must come before the event: a handler may start the next move with SetMoveInfo, and a
        // later reset would wipe it out.
        RestInfo();
        Raise(BUTTON_MOVEEND);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::SetRotationInFo(float angle, uint16_t frames) {
    try {
        // A running rotation is not replaced; the new request is dropped, even one with zero
        // frames.
        if (m_wRotationFrames) return;
        if (frames == 0) {
            m_fRotation = angle;
            return;
        }
        // The angle is an absolute goal, not an amount to turn by. From 30 to 90 in 20 frames is 3
        // degrees per tick. The shorter way round is not sought: 350 to 10 turns back through 340
        // degrees.
        m_fRotationStep = (angle - m_fRotation) / static_cast<float>(frames);
        m_wRotationFrames = frames;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::OnWERotationFrame() {
    try {
        if (!m_wRotationFrames) return;
        // The counter ends the rotation, not a comparison of angles, so n frames add exactly n
        // steps. The final tick brings it to zero, which lets ccTouchEnded raise clicks again.
        --m_wRotationFrames;
        m_fRotation += m_fRotationStep;
        // Only the upper end wraps.
        if (m_fRotation > kTurn) m_fRotation -= kTurn;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::SetTouchHeight(float w, float h) {
    try {
        // Sets the width as well as the height. Values below the button's size have no lasting
        // effect, since TouchRect raises them.
        m_fTouchW = w;
        m_fTouchH = h;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::SetWERotationAnchor(float x, float y) {
    try {
        // The anchor is a fraction of the button's size: (0.5, 0.5) turns the pictures about its
        // centre. Setting it also switches on the anchor mode that PicturePlace tests.
        m_fWEAnchorX = x;
        m_fWEAnchorY = y;
        m_byWEScaleAnchor = kAnchorRotate;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::HoldRepeat(bool everyFrame) {
    try {
        if (!m_byTouchEvent || !IsShown() || !m_byTouchEnable || !IsPressed()) return;
        // After a press, 15 calls are counted and the 16th raises the event. The limit then drops
        // to 2, so the event follows on every third call while the button is held.
        if (m_byTouchCount < m_byTouchMax && !everyFrame) {
            ++m_byTouchCount;
            return;
        }
        m_byTouchCount = 0;
        m_byTouchMax = kNextHold;
        Raise(BUTTON_TOUCH);
    } catch (...) {
        X_LOG_CATCH();
    }
}

eng::Vec2 XButtonBase::PicturePlace(float a, float b, float s, XSprite* const* sprites, int count) {
    try {
        eng::Vec2 stAt(a + s * m_fX, b + s * m_fY);
        eng::Vec2 stAnchor(0.0f, 0.0f);
        if (m_byWEScaleAnchor == kAnchorRotate) {
            // Moving the position and the anchor point together keeps an unturned picture in
            // place. At scale 1, a button at x 100 and 80 wide with anchor 0.5 gives 140, so a
            // picture of that width still covers 100 to 180.
            stAt = stAt + eng::Vec2(m_fWEAnchorX * m_fW, m_fWEAnchorY * m_fH);
            stAnchor = eng::Vec2(m_fWEAnchorX, m_fWEAnchorY);
        }
        for (int i = 0; i < count; ++i)
            if (sprites[i]) sprites[i]->setAnchorPoint(stAnchor);
        return stAt;
    } catch (...) {
        X_LOG_CATCH();
    }
    return eng::Vec2(0.0f, 0.0f);
}

void XButtonBase::DrawPicture(XSprite* sprite, const eng::Vec2& at, float scaleX, float scaleY, uint8_t alpha) {
    try {
        if (!sprite) return;
        // The sprite keeps these values between draws, so each one is set again before visit draws
        // it.
        sprite->setPosition(at);
        sprite->setScaleX(scaleX);
        sprite->setScaleY(scaleY);
        sprite->setOpacity(alpha);
        sprite->setRotation(m_fRotation);
        sprite->visit();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::DrawCaption(float a, float b, float s, float dx, float dy, float captionScale, uint8_t alpha) {
    try {
        if (!m_pText) return;
        // Offsets are in the button's own units and are scaled with its position: a 10, s 2, m_fX
        // 100, offset 5 and dx 0 give 10 + 2 * 105 = 220.
        m_pText->OnDraw(a + s * (m_fX + m_fTextOffX + dx), b + s * (m_fY + m_fTextOffY + dy), captionScale, alpha);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonBase::Raise(int id) {
    try {
        // The cast to XBaseWindow* comes first because the integer loses the type: a receiver can
        // turn it back into that pointer type and no other.
        const uintptr_t self = reinterpret_cast<uintptr_t>(static_cast<XBaseWindow*>(this));
        XEventManger::ExecuteEvent(id, self, GetControlName(), self);
    } catch (...) {
        X_LOG_CATCH();
    }
}
