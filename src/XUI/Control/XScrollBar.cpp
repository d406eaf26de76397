/*
 * Scrolls one child, the first shown one, inside a clipped rectangle by changing its m_fX or m_fY,
 * and draws a thumb for it. The touch handlers move the content with the finger and on release
 * leave a speed and perhaps a target, which OnFrame spends tick by tick as a slowing fling or a
 * steady glide. Layout requests and the stay window wait for OnDraw, which places the content
 * before the base draws it. A vertical offset runs from window height minus content height at the
 * start to 0 at the end; a horizontal one runs from 0 down to window width minus content width.
 */
#include "XUI/Control/XScrollBar.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

#include "XBase/XCatch.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XRender/XDirector.h"
#include "XRender/XScale9Sprite.h"
#include "XUI/XLayoutReader.h"
#include "XUI/XUIManger.h"
#include "engine/base/Touch.h"

// Default frames with their cap insets as x, y, width and height. They are used here while
// XEditionIs100() holds, and the vertical pair gives way to a frame named in the layout.
const char* XScrollBar::m_szBarV = "ScrollBar.png";
eng::Rect XScrollBar::m_stBarRectV(0.0f, 2.0f, 11.0f, 39.0f);
const char* XScrollBar::m_szBarBgV = "ScrollBarBg.png";
eng::Rect XScrollBar::m_stBarBgRectV(0.0f, 2.0f, 11.0f, 39.0f);
const char* XScrollBar::m_szBarH = "ScrollBar_h.png";
eng::Rect XScrollBar::m_stBarRectH(2.0f, 0.0f, 39.0f, 11.0f);
const char* XScrollBar::m_szBarBgH = "ScrollBarBg_h.png";
eng::Rect XScrollBar::m_stBarBgRectH(2.0f, 0.0f, 39.0f, 11.0f);

namespace {

constexpr float kEpsilon = 0.00001f;
constexpr float kDragStart = 10.0f;     // travel along the axis before the content follows
constexpr float kNoClick = 30.0f;       // scroll distance beyond which nothing inside is clicked
constexpr float kPageSwipe = 0.2f;      // share of the width that turns a page
constexpr float kBounce = 0.2f;         // share of the distance per tick back from an end
constexpr float kRunOut = 0.1f;         // the same after a fling ran out beyond an end
// A release speed of 5 or less per tick counts as no fling at all.
constexpr float kMinFling = 5.0f;
constexpr float kMaxFling = 60.0f;
// Taken off a fling's speed each tick; the larger value applies once the content is beyond an end.
constexpr float kSlowInRange = 2.0f;
constexpr float kSlowBeyond = 25.0f;

bool AboutZero(float value) { return std::fabs(value) <= kEpsilon; }

// `value` moved toward `target` by `step` without passing it.
float Toward(float value, float target, float step) {
    // The sign of the step is dropped, so a signed fling speed can be passed. Returning the target
    // itself lets GlideStep test for arrival with plain equality: from 7 toward 0 by 3 gives 4, 1,
    // 0.
    const float fStep = std::fabs(step);
    if (value < target) return std::min(value + fStep, target);
    return std::max(value - fStep, target);
}

// The size the content stands for, as its class gives it.
eng::Size SizeOf(XBaseWindow& window) {
    eng::Size size;
    window.GetSize(size.width, size.height);
    return size;
}

// The least size of an image cut with cap insets (x, y, w, h).
eng::Size LeastSize(const eng::Rect& insets) {
    // The margin before the stretched middle is counted twice, once for each end. The vertical
    // thumb's insets 0, 2, 11, 39 give a least size of 11 by 43.
    return eng::Size(2.0f * insets.origin.x + insets.size.width, 2.0f * insets.origin.y + insets.size.height);
}

// A frame image of the indicator, unless there is one already.
bool MakeBar(XScale9Sprite*& bar, eng::Size& least, const char* frame, const eng::Rect& insets) {
    // An existing sprite keeps its image and its least size, so one made from the layout wins over
    // a default asked for later.
    if (bar) return true;
    bar = XScale9Sprite::createWithSpriteFrameName(frame, insets);
    if (!bar) {
        XDirector::DebugLog(XScrollBar::kBarFailText, frame ? frame : "");
        return false;
    }
    bar->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    least = LeastSize(insets);
    return true;
}

// The pointer must go back to null, or the next MakeBar would take the dropped sprite for a usable
// one.
void DropBar(XScale9Sprite*& bar) {
    if (bar) bar->cleanup();
    bar = nullptr;
}

void DrawBar(XScale9Sprite& bar, float x, float y, float w, float h, uint8_t alpha) {
    // The caller has already scaled the size and place, so the sprite's own scale stays at 1 and
    // the scale is not applied twice.
    bar.setSize(w, h);
    bar.setPosition(eng::Vec2(x, y));
    bar.setScale(1.0f);
    bar.setOpacity(alpha);
    bar.visit();
}

// One axis of the indicator: the window's place and length along it, the
// content's length and offset, the thumb's least length.
struct XBarAxis {
    float m_fPos, m_fLen, m_fContent, m_fOffset, m_fLeast;
};

// The thumb's start and drawn length along the axis; false when it would be
// shorter than its least length.
bool PlaceThumb(const XBarAxis& a, float origin, float scale, float& start, float& length) {
    // The content length must not be zero; DrawIndicator calls only with content longer than the
    // window. For a window of 100 at 0, content of 400, a least length of 10 and scale 1, the
    // ratio is 0.25 and the thumb 25 long. Offset 0 puts it at 0, offset -300 at 75.
    const float r = a.m_fLen / a.m_fContent;
    const float fLow = a.m_fLen - a.m_fContent;
    float fLength = a.m_fLen * r;
    const bool bRaised = fLength < a.m_fLeast;
    if (bRaised) fLength = a.m_fLeast;
    float fMove = 0.0f;
    // Pulled beyond an end, the thumb shrinks by its share of the excess. In the same example an
    // offset of 40 takes 10 off and leaves 15.
    if (a.m_fOffset > 0.0f) {
        fLength -= r * a.m_fOffset;
    } else if (a.m_fOffset < fLow) {
        fLength -= r * (fLow - a.m_fOffset);
        if (!bRaised) fMove = r * (fLow - a.m_fOffset);
    }
    // The excess is left out of the thumb's place, so the thumb stays at the window's edge during
    // a pull.
    const float fKept = std::min(std::max(a.m_fOffset, fLow), 0.0f);
    start = (a.m_fPos - r * fKept) * scale + origin + fMove;
    // A raised thumb is longer than its share and would run past the window's end. With a least
    // length of 43 in the example, offset -300 gives 75, which is pulled back to 57.
    if (bRaised) start = std::min(start, (a.m_fPos + a.m_fLen - fLength) * scale + origin);
    if (fLength < a.m_fLeast) fLength = a.m_fLeast;
    // The least length is not scaled, so a window drawn small can lose its indicator altogether.
    if (a.m_fLeast > fLength * scale) return false;
    length = fLength * scale;
    return true;
}

}  // namespace

XScrollBar::~XScrollBar() {
    try {
        // ForgetEverywhere writes through the listed pointers, so the entry has to go before the
        // object does. An exception leaving a destructor would end the program, hence the catch.
        Unregister();
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XScrollBar::OnCreate() {
    try {
        if (!XPooledWindow<XScrollBar>::OnCreate()) return false;
        ResetFields();
        // The base drawing clips the content to the scroll bar.
        m_byClip = 1;
        // Has to come with each creation, since ReleaseOwned takes the window off the list.
        Register();
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// The sprite pointers are not touched here. They have to be null already, because MakeBar fills a
// least size only along with a new sprite and the sizes are cleared below.
void XScrollBar::ResetFields() {
    m_byDirection = VERTICAL;
    m_byPageMode = 0;
    m_byAxisLock = LOCK_NONE;
    m_byCurrPage = 0;
    m_byMaxPage = 1;
    m_byLayto = LAYTO_NONE;
    m_fPageSize = 0.0f;
    m_fSpeed = 0.0f;
    m_fCrossSpeed = 0.0f;
    m_fDragX = 0.0f;
    m_fDragY = 0.0f;
    m_byGliding = 0;
    m_byDragStart = 0;
    m_byShowBar = 1;
    m_dwHeldTicks = 0;
    m_stLastTouch = eng::Vec2();
    m_stContentStart = eng::Vec2();
    m_stTarget = eng::Vec2();
    m_stBarVSize = m_stBarBgVSize = m_stBarHSize = m_stBarBgHSize = eng::Size();
    // Not owned, just remembered until the next draw uses it.
    m_pStayWindow = nullptr;
    m_fLimitScale = 5.0f;
}

void XScrollBar::ReleaseOwned() {
    try {
        DropBar(m_pBarV);
        DropBar(m_pBarBgV);
        DropBar(m_pBarH);
        DropBar(m_pBarBgH);
        m_pStayWindow = nullptr;
        Unregister();
    } catch (...) {
        X_LOG_CATCH();
    }
}

std::vector<XScrollBar*>& XScrollBar::InUse() {
    // Never destroyed: scroll bars outside any pool may outlive the statics.
    static auto* s_apBars = new std::vector<XScrollBar*>;
    return *s_apBars;
}

void XScrollBar::Register() {
    std::vector<XScrollBar*>& bars = InUse();
    // The search keeps a bar from being listed twice.
    if (std::find(bars.begin(), bars.end(), this) == bars.end()) bars.push_back(this);
}

void XScrollBar::Unregister() {
    std::vector<XScrollBar*>& bars = InUse();
    // Does nothing for a bar that is not listed, so both ReleaseOwned and the destructor may call
    // it.
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
}

// Drops a window from each listed bar that still means to bring it into view. StayWindow reads
// through that pointer at the next draw, so this has to run before the window goes away. The
// window is compared by address and not read here.
void XScrollBar::ForgetEverywhere(const XBaseWindow* window) {
    try {
        if (!window) return;
        for (XScrollBar* bar : InUse())
            if (bar->m_pStayWindow == window) bar->m_pStayWindow = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XScrollBar::AddChild(XBaseWindow* child) {
    try {
        if (!XBaseWindow::AddChild(child)) return false;
        // The child learns the size of the area it is laid out in; SetSize tells the children
        // again when that changes.
        child->SetCalSize(m_fW, m_fH);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XScrollBar::SetSize(float w, float h) {
    try {
        XBaseWindow::SetSize(w, h);
        // A page is one window length along the scroll axis, so the direction has to be set before
        // the size for this to pick the right side.
        if (m_byDirection == VERTICAL) m_fPageSize = h;
        if (m_byDirection == HORIZONTAL) m_fPageSize = w;
        uint32_t dwLeft = m_dwCount;
        for (XBaseWindow* child = m_pHead; child && dwLeft; child = child->m_pLinkNext, --dwLeft)
            child->SetCalSize(w, h);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Showing one child and hiding those before it switches the content. The result is null when no
// child is shown, so callers must test it. The count bounds the walk besides the links.
XBaseWindow* XScrollBar::GetControlWindow() {
    try {
        uint32_t dwLeft = m_dwCount;
        for (XBaseWindow* child = m_pHead; child && dwLeft; child = child->m_pLinkNext, --dwLeft)
            if (child->IsShown()) return child;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

// Tells which end the content has passed, by a strict comparison: resting exactly on an end is no
// limit. Callers treat any value below LIMIT_NONE as beyond an end.
uint8_t XScrollBar::CheckLimit(float x, float y, float cw, float ch) {
    try {
        if (m_byDirection == VERTICAL) {
            if (y < m_fH - ch) return LIMIT_START_V;
            if (y > 0.0f) return LIMIT_END_V;
        } else if (m_byDirection == HORIZONTAL) {
            if (x < m_fW - cw) return LIMIT_END_H;
            if (x > 0.0f) return LIMIT_START_H;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    return LIMIT_NONE;
}

int XScrollBar::ccTouchBegan(eng::Touch* touch, eng::Event* event) {
    try {
        if (!touch || !IsShown() || !m_byTouchEnable) return 0;
        const eng::Vec2 point = touch->getLocationInView();
        if (!InClosedRect(point, m_fX, m_fY, m_fW, m_fH)) return 0;
        m_bySelfTouch = 1;
        m_fSpeed = 0.0f;  // a touch stops a fling
        m_stLastTouch = point;
        // The drag starts from zero with each touch, so earlier travel cannot carry this one over
        // the start distance.
        m_byDragStart = 0;
        m_fDragX = 0.0f;
        m_fDragY = 0.0f;
        XBaseWindow* content = GetControlWindow();
        if (!content) return 0;
        // ccTouchEnded measures the whole drag from here, for the fling, the page turn and the
        // click test.
        m_stContentStart = eng::Vec2(content->m_fX, content->m_fY);
        // A control inside the content may take the touch; the scroll bar holds it either way.
        XBaseWindow::ccTouchBegan(touch, event);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XScrollBar::ccTouchMoved(eng::Touch* touch, eng::Event* event) {
    try {
        if (!touch || !m_bySelfTouch || XUIManger::m_pGuildWnd) return;
        const eng::Vec2 point = touch->getLocationInView();
        const float dx = point.x - m_stLastTouch.x;
        const float dy = point.y - m_stLastTouch.y;
        // The sums include travel from before the drag started, but the content later moves by
        // single steps, so that first stretch is not caught up.
        m_fDragX += dx;
        m_fDragY += dy;
        m_stLastTouch = point;
        if (!m_byDragStart) {
            const float fAlong = m_byDirection == HORIZONTAL ? m_fDragX : m_fDragY;
            // Only travel along the scroll axis counts: 10 is still a tap, 11 starts the drag.
            if (m_byDirection <= HORIZONTAL && std::fabs(fAlong) > kDragStart) m_byDragStart = 255;
        }
        XBaseWindow* content = GetControlWindow();
        if (!content || m_byDirection > HORIZONTAL) return;
        // The children hear of the move only when the content followed it.
        if (MoveContent(*content, dx, dy)) XBaseWindow::ccTouchMoved(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XScrollBar::MoveContent(XBaseWindow& content, float dx, float dy) {
    float cx = content.m_fX, cy = content.m_fY;
    const eng::Size size = SizeOf(content);
    // Beyond an end the finger pulls against resistance: with a limit scale of 5 a step of 10
    // moves the content by 2. The place before the step decides, so the step that crosses the end
    // still counts in full.
    if (CheckLimit(cx, cy, size.width, size.height) < LIMIT_NONE) {
        // A limit scale that is no positive number divides as 1.
        const float fDivisor = m_fLimitScale > 0.0f ? m_fLimitScale : 1.0f;
        if (m_byDirection == HORIZONTAL)
            dx /= fDivisor;
        else
            dy /= fDivisor;
    }
    if (m_byDirection == HORIZONTAL) {
        // Content that fits the window has nothing to scroll.
        if (m_fW >= size.width) return false;
        cx += dx;
    } else if (!m_byPageMode || m_byMaxPage <= 1) {
        if (m_fH >= size.height) return false;
        if (m_byAxisLock != LOCK_PAGE) cy += dy;
    } else {
        // With several pages the first clear movement picks scrolling or paging, and the choice
        // holds until the touch ends. The vertical test comes first, so a slanted drag scrolls.
        // Sideways travel is divided by the ticks held: 60 within 2 ticks gives 30 and pages,
        // within 6 ticks it gives 10 and does not.
        if (m_byAxisLock == LOCK_NONE) {
            const float fTicks = m_dwHeldTicks ? float(m_dwHeldTicks) : 1.0f;
            if (std::fabs(m_fDragY) > 20.0f || std::fabs(dy) > 10.0f)
                m_byAxisLock = LOCK_SCROLL;
            else if (std::fabs(dx / fTicks) > 10.0f || std::fabs(m_fDragX / fTicks) > 20.0f)
                m_byAxisLock = LOCK_PAGE;
        }
        if (m_byAxisLock == LOCK_PAGE)
            cx += dx;
        else
            cy += dy;
    }
    // Until the drag has started the content stays and the children hear nothing.
    if (!m_byDragStart && m_byAxisLock != LOCK_PAGE) return false;
    content.m_fX = cx;
    content.m_fY = cy;
    return true;
}

void XScrollBar::ccTouchEnded(eng::Touch* touch, eng::Event* event) {
    try {
        m_byDragStart = 0;
        m_fDragX = 0.0f;
        m_fDragY = 0.0f;
        if (!m_bySelfTouch) return;
        XBaseWindow* content = GetControlWindow();
        if (content) {
            // Cleared so that after the End calls the flag means this release has to bounce back.
            m_byGliding = 0;
            float d = 0.0f;
            if (m_byDirection == VERTICAL) {
                // Read before EndVertical, whose page turn runs an event that may move the
                // content.
                d = content->m_fY - m_stContentStart.y;
                EndVertical(*content);
            } else if (m_byDirection == HORIZONTAL) {
                d = content->m_fX - m_stContentStart.x;
                EndHorizontal(*content);
            }
            // Has to follow the End calls, since a bounce speed set there keeps the fling from
            // replacing it.
            Fling(d);
            // A drag never clicks what lies inside the content.
            if (std::fabs(d) > kNoClick || m_byGliding) ClearTouch();
        }
        XBaseWindow::ccTouchEnded(touch, event);
        m_bySelfTouch = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScrollBar::EndVertical(XBaseWindow& content) {
    const float cx = content.m_fX, cy = content.m_fY;
    const float fLow = m_fH - SizeOf(content).height;
    m_fCrossSpeed = 0.0f;
    // The sideways target starts as the present place; EndPages changes it to 0 unless a page is
    // turned.
    m_stTarget.x = cx;
    m_byAxisLock = LOCK_NONE;
    EndPages(cx, m_fW);
    Bounce(cy, fLow, m_stTarget.y);
}

void XScrollBar::EndPages(float cx, float w) {
    const float dx = cx - m_stContentStart.x;
    // On a width of 300 the swipe has to exceed 60. Pages wrap around: with three of them, a swipe
    // to the right on page 2 gives 0 and one to the left on page 0 gives 2.
    if (m_byMaxPage > 1 && std::fabs(dx) > kPageSwipe * w) {
        if (dx > 0.0f)
            m_byCurrPage = m_byCurrPage + 1 >= m_byMaxPage ? 0 : uint8_t(m_byCurrPage + 1);
        else
            m_byCurrPage = m_byCurrPage == 0 ? uint8_t(m_byMaxPage - 1) : uint8_t(m_byCurrPage - 1);
        // The content stays where the swipe put it: the script refills it.
        TurnOver();
        return;
    }
    // Too short a swipe slides the content back sideways at a fifth of its offset per tick.
    m_stTarget.x = 0.0f;
    m_fCrossSpeed = std::fabs(cx * kBounce);
}

void XScrollBar::EndHorizontal(XBaseWindow& content) {
    const float cx = content.m_fX;
    const float fLow = m_fW - SizeOf(content).width;
    m_stTarget.y = content.m_fY;
    Bounce(cx, fLow, m_stTarget.x);
}

// Leaves target and speed alone while the content is within its range. Otherwise the speed is
// fixed once as a fifth of the excess: 50 beyond an end returns by 10 a tick, in about five ticks.
void XScrollBar::Bounce(float at, float low, float& target) {
    if (at > 0.0f) {
        m_fSpeed = at * kBounce;
        target = 0.0f;
        m_byGliding = 255;
    }
    if (at < low) {
        target = low;
        m_fSpeed = (low - at) * kBounce;
        m_byGliding = 255;
    }
}

void XScrollBar::Fling(float d) {
    const bool bHeld = m_dwHeldTicks != 0;
    // Average speed over the touch: 120 in 10 ticks gives 12 a tick. It is used only when no
    // bounce has set a speed, and the held test also guards the division.
    if (((std::fabs(d) > kEpsilon && bHeld) || m_byGliding) && AboutZero(m_fSpeed) && bHeld) {
        m_fSpeed = d / float(m_dwHeldTicks);
        if (std::fabs(m_fSpeed) <= kMinFling) m_fSpeed = 0.0f;
        m_fSpeed = std::min(std::max(m_fSpeed, -kMaxFling), kMaxFling);
    }
    // Cleared whatever happened, so the next touch counts its ticks from zero.
    m_dwHeldTicks = 0;
}

void XScrollBar::OnFrame() {
    try {
        if (!IsShown()) return;
        // These ticks are the time base for the fling speed and for the page swipe test.
        if (m_bySelfTouch) ++m_dwHeldTicks;
        const bool bStill = AboutZero(m_fSpeed) && AboutZero(m_fCrossSpeed);
        // A finger on the bar suspends all motion of its own; the content then follows the touch
        // alone.
        if (!bStill && !m_bySelfTouch) {
            XBaseWindow* content = GetControlWindow();
            if (!content) return;
            FrameMotion(*content);
        }
        XBaseWindow::OnFrame();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScrollBar::FrameMotion(XBaseWindow& content) {
    eng::Vec2 pos(content.m_fX, content.m_fY);
    const eng::Size size = SizeOf(content);
    // A running glide skips the fling step. A fling that has just run out beyond an end begins its
    // glide within the same tick.
    if (m_byGliding || FlingStep(pos, size)) GlideStep(pos);
    content.m_fX = pos.x;
    content.m_fY = pos.y;
}

bool XScrollBar::FlingStep(eng::Vec2& pos, const eng::Size& size) {
    // Taken before the step, so the harder slowing begins one tick after the content crosses an
    // end. Entering that zone at 60, a fling moves 60, 35 and 10, then stops.
    const uint8_t byLimit = CheckLimit(pos.x, pos.y, size.width, size.height);
    if (m_byDirection == VERTICAL) pos.y += m_fSpeed;
    if (m_byDirection == HORIZONTAL) pos.x += m_fSpeed;
    const float fSlow = byLimit < LIMIT_NONE ? kSlowBeyond : kSlowInRange;
    bool bStopped = false;
    if (m_fSpeed > 0.0f) {
        m_fSpeed -= fSlow;
        bStopped = m_fSpeed <= 0.0f;
    } else {
        // A speed of zero also comes this way and ends as stopped, which is the case when only a
        // sideways return is running.
        m_fSpeed += fSlow;
        bStopped = m_fSpeed >= 0.0f;
    }
    if (bStopped) {
        m_fSpeed = 0.0f;
        const float fLowX = m_fW - size.width, fLowY = m_fH - size.height;
        // A fling that ran out beyond an end glides back.
        switch (byLimit) {
            case LIMIT_END_V:
                m_stTarget = eng::Vec2(pos.x, 0.0f);
                m_fSpeed = pos.y * kRunOut;
                break;
            case LIMIT_START_V:
                m_stTarget = eng::Vec2(pos.x, fLowY);
                m_fSpeed = (fLowY - pos.y) * kRunOut;
                break;
            case LIMIT_START_H:
                m_stTarget = eng::Vec2(0.0f, pos.y);
                m_fSpeed = pos.x / 10.0f;
                break;
            case LIMIT_END_H:
                m_stTarget = eng::Vec2(fLowX, pos.y);
                m_fSpeed = (fLowX - pos.x) * kRunOut;
                break;
            default:
                break;
        }
        if (byLimit < LIMIT_NONE) m_byGliding = 255;
    }
    // The sideways return needs GlideStep too, even with no glide flagged.
    return m_byGliding || !AboutZero(m_fCrossSpeed);
}

void XScrollBar::GlideStep(eng::Vec2& pos) {
    // A page return has its own sideways speed; without one, both axes share m_fSpeed.
    pos.x = Toward(pos.x, m_stTarget.x, AboutZero(m_fCrossSpeed) ? m_fSpeed : m_fCrossSpeed);
    pos.y = Toward(pos.y, m_stTarget.y, m_fSpeed);
    // Speeds and flag are cleared only when both axes have arrived.
    if (pos.x != m_stTarget.x || pos.y != m_stTarget.y) return;
    m_byGliding = 0;
    m_fSpeed = 0.0f;
    m_fCrossSpeed = 0.0f;
}

void XScrollBar::MoveTo(float position, uint16_t frames) {
    try {
        XBaseWindow* content = GetControlWindow();
        // Zero frames moves nothing, which also keeps the division below from dividing by zero.
        if (!content || !frames) return;
        const eng::Size size = SizeOf(*content);
        // Not above 0 (a number that is none counts as 0), not below the start.
        const float fPos = position <= 0.0f ? position : 0.0f;
        float fDistance = 0.0f;
        if (m_byDirection == VERTICAL) {
            // Content shorter than the window gives a positive lower bound, which wins and keeps
            // it at the top.
            m_stTarget = eng::Vec2(content->m_fX, std::max(fPos, m_fH - size.height));
            fDistance = m_stTarget.y - content->m_fY;
        } else if (m_byDirection == HORIZONTAL) {
            m_stTarget = eng::Vec2(std::max(fPos, m_fW - size.width), content->m_fY);
            fDistance = m_stTarget.x - content->m_fX;
        }
        // The glide only sets up the motion and OnFrame carries it out: from 0 to -300 in 30
        // frames is 10 a tick.
        m_fSpeed = std::fabs(fDistance) / float(frames);
        m_byGliding = 255;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Ignores a page beyond the last and raises no SCROLLBAR_TURNOVER. For a horizontal bar with pages
// of 300, page 2 means an offset of -600.
void XScrollBar::SetCurrPage(uint8_t page, uint16_t frames) {
    try {
        XBaseWindow* content = GetControlWindow();
        if (page >= m_byMaxPage || !content) return;
        m_byCurrPage = page;
        const float fPos = m_byDirection == HORIZONTAL ? -float(page) * m_fPageSize : float(page) * m_fPageSize;
        if (frames) {
            MoveTo(fPos, frames);
        } else if (m_byDirection == VERTICAL) {
            content->m_fY = fPos;
        } else if (m_byDirection == HORIZONTAL) {
            content->m_fX = fPos;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScrollBar::TurnOver() {
    try {
        // Converted to the base class before the number is made, so receivers get the address of
        // the XBaseWindow part.
        const uintptr_t self = reinterpret_cast<uintptr_t>(static_cast<XBaseWindow*>(this));
        XEventManger::ExecuteEvent(SCROLLBAR_TURNOVER, m_byCurrPage, "", self);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScrollBar::LaytoTop() { Layto(LAYTO_TOP); }
void XScrollBar::LaytoBottom() { Layto(LAYTO_BOTTOM); }
void XScrollBar::LaytoLeft() { Layto(LAYTO_LEFT); }
void XScrollBar::LaytoRight() { Layto(LAYTO_RIGHT); }

void XScrollBar::Layto(uint8_t request) {
    try {
        // Only noted here; LayContent works out the place at the next draw, from the size the
        // content has by then. Motion stops at once so that it cannot carry the content off again
        // afterwards.
        m_byLayto = request;
        m_fSpeed = 0.0f;
        m_fCrossSpeed = 0.0f;
        m_fDragX = 0.0f;
        m_fDragY = 0.0f;
        m_byGliding = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScrollBar::InitBar() {
    try {
        if (!XEditionIs100()) return;
        // Makes the images for the present direction only. Images already there stay, and a
        // failure is logged by MakeBar without being reported to the caller.
        if (m_byDirection == VERTICAL) {
            MakeBar(m_pBarV, m_stBarVSize, m_szBarV, m_stBarRectV);
            MakeBar(m_pBarBgV, m_stBarBgVSize, m_szBarBgV, m_stBarBgRectV);
        } else if (m_byDirection == HORIZONTAL) {
            MakeBar(m_pBarH, m_stBarHSize, m_szBarH, m_stBarRectH);
            MakeBar(m_pBarBgH, m_stBarBgHSize, m_szBarBgH, m_stBarBgRectH);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScrollBar::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown()) return;
        uint32_t dwLeft = m_dwCount;
        for (XBaseWindow* child = m_pHead; child && dwLeft; child = child->m_pLinkNext, --dwLeft)
            child->UpdatePosition();
        XBaseWindow* content = GetControlWindow();
        // Content of no height leaves the whole window undrawn and any layout request waiting.
        if (!content || AboutZero(SizeOf(*content).height)) return;
        // A stay window goes first; a layout request made with it is kept for the following draw.
        if (m_pStayWindow)
            StayWindow(*content);
        else
            LayContent(*content);
        XBaseWindow::OnDraw(x, y, scale, alpha);
        if (XEditionIs100() && m_byShowBar) DrawIndicator(*content, x, y, scale, alpha);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScrollBar::StayWindow(XBaseWindow& content) {
    XBaseWindow* stay = m_pStayWindow;
    // Cleared before the event, so the request works once and a handler may set a new one.
    m_pStayWindow = nullptr;
    if (m_byDirection != VERTICAL) return;
    // The stay window's place within the content, whatever the content's offset.
    const float sy = stay->m_fY;
    const float sh = SizeOf(*stay).height;
    // Brings the window flush with the upper edge: in a bar 100 high, one of height 30 at 250
    // gives the content -180, so it spans 70 to 100.
    if (sy >= m_fH) content.m_fY = m_fH - sy - sh;
    if (sy < 0.0f) content.m_fY -= sy;
    const uintptr_t self = reinterpret_cast<uintptr_t>(static_cast<XBaseWindow*>(this));
    // Goes out even when the window was in view and nothing moved.
    XEventManger::ExecuteEvent(SCROLLBAR_STAYWINDOW, 0, "", self);
}

void XScrollBar::LayContent(XBaseWindow& content) {
    const eng::Size size = SizeOf(content);
    // Short content is put back at each draw. A sideways page drag is left out, because the layout
    // sets m_fX to 0 and would undo the drag.
    if (m_byDirection == VERTICAL && size.height <= m_fH && m_byAxisLock != LOCK_PAGE) m_byLayto = LAYTO_TOP;
    if (m_byDirection == HORIZONTAL && size.width <= m_fW) m_byLayto = LAYTO_LEFT;
    eng::Vec2 pos;
    switch (m_byLayto) {
        case LAYTO_TOP:
            // Content of 400 in a window of 100 goes to -300, content of 60 to 40. The zero for x
            // also brings back content that a page swipe left aside.
            pos = eng::Vec2(0.0f, m_fH - size.height);
            break;
        case LAYTO_BOTTOM:
            pos = eng::Vec2(0.0f, size.height > m_fH ? 0.0f : m_fH - size.height);
            break;
        case LAYTO_LEFT:
            break;
        case LAYTO_RIGHT:
            pos = eng::Vec2(size.width > m_fW ? m_fW - size.width : 0.0f, 0.0f);
            break;
        default:
            return;
    }
    m_byLayto = LAYTO_NONE;
    content.m_fX = pos.x;
    content.m_fY = pos.y;
    // The target follows, so no older one remains on either axis.
    m_stTarget = pos;
}

void XScrollBar::DrawIndicator(XBaseWindow& content, float px, float py, float scale, uint8_t alpha) {
    const eng::Size size = SizeOf(content);
    float fStart = 0.0f, fLength = 0.0f;
    if (m_byDirection == VERTICAL) {
        if (!(size.height > m_fH) || !m_pBarV || !m_pBarBgV) return;
        const XBarAxis axis{m_fY, m_fH, size.height, content.m_fY, m_stBarVSize.height};
        // When the thumb does not fit, its background is left out as well.
        if (!PlaceThumb(axis, py, scale, fStart, fLength)) return;
        // The background goes first so that the thumb lies over it; both sit against the window's
        // right edge.
        DrawBar(*m_pBarBgV, (m_fX + m_fW - m_stBarBgVSize.width) * scale + px, m_fY * scale + py,
                m_stBarBgVSize.width * scale, m_fH * scale, alpha);
        DrawBar(*m_pBarV, (m_fX + m_fW - m_stBarVSize.width) * scale + px, fStart, m_stBarVSize.width * scale,
                fLength, alpha);
    } else if (m_byDirection == HORIZONTAL) {
        // Content of no width has no thumb to place.
        if (!(size.width > m_fW) || AboutZero(size.width) || !m_pBarH || !m_pBarBgH) return;
        const XBarAxis axis{m_fX, m_fW, size.width, content.m_fX, m_stBarHSize.width};
        if (!PlaceThumb(axis, px, scale, fStart, fLength)) return;
        DrawBar(*m_pBarBgH, m_fX * scale + px, m_fY * scale + py, m_fW * scale, m_stBarBgHSize.height * scale,
                alpha);
        DrawBar(*m_pBarH, fStart, m_fY * scale + py, fLength, m_stBarHSize.height * scale, alpha);
    }
}

bool XScrollBar::InitByXml(tinyxml2::XMLElement* element) {
    try {
        // The base has to read the common attributes first, since the page size is taken from the
        // width.
        if (!element || !XBaseWindow::InitByXml(element)) return false;
        // The layout's page size is the width, whatever the direction.
        m_fPageSize = m_fW;
        const bool b100 = XEditionIs100();
        if (!ReadBar(element, "bar", "barRect", m_pBarV, m_stBarVSize, b100 ? m_szBarV : nullptr, m_stBarRectV))
            return false;
        if (!ReadBar(element, "barbg", "barbgRect", m_pBarBgV, m_stBarBgVSize, b100 ? m_szBarBgV : nullptr,
                     m_stBarBgRectV))
            return false;
        if (!b100) return true;
        // Both horizontal images are made whatever the direction, and a missing one fails the
        // whole layout.
        return MakeBar(m_pBarH, m_stBarHSize, m_szBarH, m_stBarRectH) &&
               MakeBar(m_pBarBgH, m_stBarBgHSize, m_szBarBgH, m_stBarBgRectH);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XScrollBar::ReadBar(tinyxml2::XMLElement* element, const char* frameAttr, const char* rectAttr,
                         XScale9Sprite*& bar, eng::Size& size, const char* defFrame, const eng::Rect& defRect) {
    const char* szFrame = element->Attribute(frameAttr);
    // An absent attribute is no error: the default is made if there is one, otherwise the bar goes
    // without this image.
    if (!szFrame) return !defFrame || MakeBar(bar, size, defFrame, defRect);
    // A frame without its cap insets makes nothing.
    const char* szRect = element->Attribute(rectAttr);
    eng::Rect insets;
    // Unreadable insets count as success too, and the default frame does not step in.
    if (!szRect || !XLayoutReader::ReadRect(szRect, insets)) return true;
    return MakeBar(bar, size, szFrame, insets);
}
