/*
 * Gives UI windows their shared behaviour: a tree of children, touch, a background, an attached
 * effect animation, and fade and scale effects. A window is itself the list its children hang in.
 * OnFrame advances the window's own effects and then its shown children, while OnDraw hands
 * position, scale and opacity down the tree. A touch is offered to the children, and
 * m_byChildTouch remembers that one took it, so that moves and the end follow. OnCreate resets a
 * window for use, and Cleanup cuts its links before the pool gets it back.
 */
#include "XUI/XBaseWindow.h"

#include <cstdio>
#include <cstring>

#include "Role/XEffect.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XRender/XDesignClip.h"
#include "XRender/XDirector.h"
#include "XRender/XScale9Sprite.h"
#include "XRender/XSprite.h"
#include "XUI/XLayoutReader.h"
#include "XUI/XShowUILine.h"
#include "XUI/XUIManger.h"
#include "XUI/XWindowWalk.h"
#include "engine/base/Touch.h"

namespace {

const char* const kClassName = "XBaseWindow";
constexpr int8_t kLastLayer = XUIManger::LAYER_COUNT - 1;
constexpr float kBounceStep = 0.01f;

// Windows on these layers are the roots GetTopParent looks for, and their position is not
// multiplied by the drawing scale.
bool IsTopLayer(int8_t layer) { return layer >= 0 && layer <= kLastLayer; }

// Every event of a window carries it as parameter and as filter.
void RaiseFor(int id, XBaseWindow* window) {
    // The address serves as the key of the event; Cleanup hands the same value to DelEventsOf,
    // which ties the handlers' life to the window's.
    XEventManger::ExecuteEvent(id, reinterpret_cast<uintptr_t>(window), kClassName,
                               reinterpret_cast<uintptr_t>(window));
}

// A list takes neither the window itself nor one of its ancestors: the tree
// would become a loop that every walk follows for ever.
bool CanAdopt(const XBaseWindow& parent, const XBaseWindow* child) {
    if (!child) return false;
    for (const XBaseWindow* up = &parent; up; up = up->GetParentWindow())
        if (up == child) return false;
    return true;
}

// The touch for the children: same id, the point in the window's own
// coordinates (start point included).
void Rebase(eng::Touch& local, eng::Touch& touch, const XBaseWindow& window) {
    // For a window at (100, 50), a touch at (130, 70) reaches the children as (30, 20). A separate
    // touch object is filled, so the caller's own stays in the caller's coordinates.
    const eng::Vec2 point = touch.getLocationInView();
    local.setTouchInfo(touch.getID(), point.x - window.m_fX, point.y - window.m_fY);
}

// The effect fields without an effect (the effect itself is not touched).
void ResetEffectFields(XBaseWindow& w) {
    w.m_pEffect = nullptr;
    w.m_wEffectID = XBaseWindow::NO_EFFECT;
    w.m_fEffectScale = 1.0f;
    w.m_fEffectScaleX = 1.0f;
    w.m_fEffectScaleY = 1.0f;
    w.m_byLoopEffect = 0;
    w.m_byEffectPosType = 1;
    w.m_byBackEffect = 0;
    // This is the state even without an effect: a replacing form counts on it to play at once, and
    // a creating form accepts no other.
    w.m_byEffectState = XBaseWindow::EFFECT_PLAYING;
}

// What OnCreate resets beyond ResetAttr; the window effects' defaults are
// their resets.
void ResetOwnFields(XBaseWindow& w) {
    w.m_byTouchEnable = 1;
    w.m_byChildTouch = 0;
    w.m_bySelfTouch = 0;
    // The pointers are cleared, not released. Cleanup has let go of the sprites and the effect
    // before a window is used again.
    w.m_pBgSprite = nullptr;
    w.m_pBgScale9 = nullptr;
    w.m_byClip = 0;
    w.m_fEffectW = 0.0f;
    w.m_fEffectH = 0.0f;
    w.m_stBgColor = XWindowColor{255, 255, 255};
    ResetEffectFields(w);
    w.RestFadeAttr();
    w.RestScaleAttr();
}

// One frame of the effect animation; the end of a one-shot effect is told
// to the scripts when `bRaiseEnd`.
void EffectFrame(XBaseWindow& w, bool bRaiseEnd) {
    if (!w.m_pEffect) return;
    // A looping effect does not enter this branch. A one-shot effect set by a replacing form is
    // deleted at its end; one started by PlayerEffect is held instead, so that it can be played
    // again.
    if (!w.m_byLoopEffect && w.m_pEffect->IsAniEnded()) {
        if (w.m_byEffectState == XBaseWindow::EFFECT_PLAYING) {
            w.DelEffect();
        } else if (w.m_byEffectState == XBaseWindow::EFFECT_PLAYED_ONCE) {
            w.m_pEffect->StopEffect();
            w.m_byEffectState = XBaseWindow::EFFECT_HELD;
        }
        // Raised after the state has changed, so a handler that sets another effect does not have
        // it deleted here.
        if (bRaiseEnd) RaiseFor(EFFECT_END, &w);
        return;
    }
    const bool bAdvancing =
        w.m_byEffectState == XBaseWindow::EFFECT_PLAYING || w.m_byEffectState == XBaseWindow::EFFECT_PLAYED_ONCE;
    // A held effect is not advanced.
    if (bAdvancing && w.m_pEffect->m_stAni.m_wAniID != XAnimation::kNone) w.m_pEffect->m_stAni.OnFrame();
}

enum class EffectKind : uint8_t { Front, FrontLoop, Back, BackLoop };

// The replacing forms: the old effect goes, the new one plays at once.
void ReplaceEffect(XBaseWindow& w, uint16_t id, EffectKind kind, const char* signature) {
    // The same id does nothing, even when another kind is asked for: SetLoopEffect(7) after
    // SetEffect(7) leaves the effect a one-shot. DelEffect has to come between them.
    if (id == w.m_wEffectID) return;
    // This also puts the effect's scale and position type back to their defaults, so those have to
    // be set after the effect. As the stored id goes too, a failed creation can be tried again
    // with the same id.
    w.DelEffect();
    w.m_pEffect = XEffect::CreateGameEffect(0, 0, id);
    if (!w.m_pEffect) {
        XDirector::DebugLog("【%s】 m_pEffect create faild!", signature);
        return;
    }
    w.m_wEffectID = id;
    w.m_byLoopEffect = kind == EffectKind::FrontLoop || kind == EffectKind::BackLoop ? 255 : 0;
    w.m_byBackEffect = kind == EffectKind::Back || kind == EffectKind::BackLoop ? 255 : 0;
}

// The creating forms: as the replacing form, then held until PlayerEffect.
void CreateHeldEffect(XBaseWindow& w, uint16_t id, EffectKind kind, const char* signature) {
    // Once an effect is held or was started by PlayerEffect, a further creating call is refused
    // until DelEffect has reset the state.
    if (w.m_byEffectState != XBaseWindow::EFFECT_PLAYING || id == w.m_wEffectID) return;
    ReplaceEffect(w, id, kind, signature);
    w.m_byEffectState = XBaseWindow::EFFECT_HELD;
}

// The window whose Cleanup is taking it out of its parent's list right now.
const XBaseWindow* g_pLeaving = nullptr;

// The creating forms pass these texts too, so a failed CreateEffect is logged under the name of
// SetEffect.
const char* const kSetEffect = "void XBaseWindow::SetEffect(short unsigned int)";
const char* const kSetLoopEffect = "void XBaseWindow::SetLoopEffect(short unsigned int)";
const char* const kSetBackEffect = "void XBaseWindow::SetBackEffect(short unsigned int)";
const char* const kSetBackLoopEffect = "void XBaseWindow::SetBackLoopEffect(short unsigned int)";

// How a new background picture meets the window's size.
enum class PictureFit : uint8_t { TakeSize, KeepSize, Stretch };

XSprite* SpriteOfFrame(const char* frame) { return XSprite::createWithSpriteFrameName(frame); }
XSprite* SpriteOfFile(const char* path) { return XSprite::create(path, false); }
XSprite* SpriteOfFileThread(const char* path) { return XSprite::create(path, true); }

// The shared body of the picture setters.
void SetPicture(XBaseWindow& w, const char* name, XSprite* (*make)(const char*), PictureFit fit,
                const char* setter) {
    // A null or empty name keeps the present background; DelSpr is the way to remove it.
    if (!name || !*name) return;
    // Takes away the nine-slice frame as well, which would otherwise be drawn instead of the new
    // picture. It also sets the colour to white, so a colour has to be set after the picture.
    w.DelSpr();
    w.m_pBgSprite = make(name);
    if (!w.m_pBgSprite) {
        XDirector::DebugLog("[ERROR]XBaseWindow::%s create bg is faild, img is[%s]!", setter, name);
        return;
    }
    // With the anchor in the corner, the position given in DrawBackground is the window's own
    // corner.
    w.m_pBgSprite->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    const eng::Size size = w.m_pBgSprite->getContentSize();
    // TakeSize fits the window to the picture, Stretch the picture to the window: a 200 by 50
    // window with a 100 by 100 picture gets scales 2 and 0.5. They are worked out once, so for
    // Stretch the window's size has to be set first.
    if (fit == PictureFit::TakeSize) {
        w.m_fW = size.width;
        w.m_fH = size.height;
    } else if (fit == PictureFit::Stretch) {
        // A picture without area keeps its own scale rather than an infinite one.
        w.m_fSprScaleX = size.width > 0.0f ? w.m_fW / size.width : 1.0f;
        w.m_fSprScaleY = size.height > 0.0f ? w.m_fH / size.height : 1.0f;
    }
}

XScale9Sprite* FrameOfName(const char* frame, const eng::Rect& insets) {
    return XScale9Sprite::createWithSpriteFrameName(frame, insets);
}
XScale9Sprite* FrameOfFile(const char* path, const eng::Rect& insets) {
    return XScale9Sprite::createWithSpritePath(path, insets);
}

// The shared body of the nine-slice setters; the picture stays.
void SetFrame(XBaseWindow& w, const char* name, const eng::Rect& insets,
              XScale9Sprite* (*make)(const char*, const eng::Rect&), const char* setter) {
    if (!name || !*name) return;
    // Only the old frame goes. The picture stays behind the new one unseen, and shows again if the
    // new frame cannot be made.
    if (w.m_pBgScale9) w.m_pBgScale9->cleanup();
    w.m_pBgScale9 = make(name, insets);
    if (!w.m_pBgScale9) {
        XDirector::DebugLog("[ERROR]XBaseWindow::%s create scale9 is faild, img is[%s]!", setter, name);
        return;
    }
    w.m_pBgScale9->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    // A nine-slice frame takes a size rather than a scale, and SetSize keeps it in step with the
    // window later.
    w.m_pBgScale9->setSize(w.m_fW, w.m_fH);
}

// Step 5 of the drawing: the nine-slice frame, else the picture, at `at`.
void DrawBackground(XBaseWindow& w, const eng::Vec2& at, float scale, uint8_t alpha) {
    // Just one of the two backgrounds is drawn, and the frame wins. The window's colour tints the
    // picture alone.
    if (w.m_pBgScale9) {
        w.m_pBgScale9->setPosition(at);
        w.m_pBgScale9->setScale(scale);
        w.m_pBgScale9->setOpacity(alpha);
        w.m_pBgScale9->visit();
        return;
    }
    XSprite* sprite = w.m_pBgSprite;
    if (!sprite) return;
    sprite->setPosition(at);
    sprite->setColor(eng::Color3B(w.m_stBgColor.r, w.m_stBgColor.g, w.m_stBgColor.b));
    // The stretch to the window and the scale of this drawing multiply: a stretch of 2 drawn at
    // 0.5 shows the picture at its own width.
    sprite->setScaleX(w.m_fSprScaleX * scale);
    sprite->setScaleY(w.m_fSprScaleY * scale);
    sprite->setOpacity(alpha);
    sprite->visit();
}

}  // namespace

XBaseWindow* XBaseWindow::Create() {
    try {
        return TakeFromPool();
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

// All four edges count as inside, so a point on the edge shared by two touching windows is in
// both.
bool XBaseWindow::InClosedRect(const eng::Vec2& point, float x, float y, float w, float h) {
    return point.x >= x && point.x <= x + w && point.y >= y && point.y <= y + h;
}

XBaseWindow::XBaseWindow() {
    // sizeof(*this) is the size of the base part, whatever the derived class. The destructor
    // subtracts the same amount, so the counter balances.
    XMemLog::m_dwUI += sizeof(*this);
    // ResetAttr only ends the name at its first character, so the whole buffer is cleared once
    // here.
    std::memset(m_szInstName, 0, sizeof(m_szInstName));
    ResetAttr();
    ResetOwnFields(*this);
}

void XBaseWindow::OnException(const char* file, int line, const char* text) {
    try {
        std::printf("%s(%d) : %s", file ? file : "", line, text ? text : "");
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XBaseWindow::OnCreate() {
    try {
        // The same resets as in the constructor, here for each new use of the window.
        ResetAttr();
        ResetOwnFields(*this);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XBaseWindow::OnRelease() {}

XBaseWindow::~XBaseWindow() {
    try {
        XMemLog::m_dwUI -= sizeof(*this);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetTouchEnable(bool enable) {
    try {
        m_byTouchEnable = enable ? 1 : 0;
        // Disabling in the middle of a touch also drops the capture, so the children get no more
        // moves and no end of it.
        if (!enable) m_byChildTouch = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XBaseWindow::AddChild(XBaseWindow* child) {
    try {
        // The check runs first, so the list does not see a null child or one that would close a
        // loop.
        return CanAdopt(*this, child) && XLM_AddLinkItem(child) != 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XBaseWindow::AddToHead(XBaseWindow* child) {
    try {
        return CanAdopt(*this, child) && XLM_AddHeadItem(child) != 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XBaseWindow::InsertChild(XBaseWindow* after, XBaseWindow* item) {
    try {
        return CanAdopt(*this, item) && XLM_InsertItem(after, item) != 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XBaseWindow::DelChild(XBaseWindow* child) {
    try {
        return XLM_DelLinkItem(child) != 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

XBaseWindow* XBaseWindow::GetHead() {
    try {
        return m_pHead;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XBaseWindow::UpdatePosition() {}

int XBaseWindow::ccTouchBegan(eng::Touch* touch, eng::Event* event) {
    try {
        // The position is tested before the enable flag, so a disabled window reports only touches
        // that hit it. Its rectangle is in the parent's coordinates, as the touch is.
        if (!touch || !IsShown() || !InClosedRect(touch->getLocationInView(), m_fX, m_fY, m_fW, m_fH)) return 0;
        if (!m_byTouchEnable) {
            RaiseFor(WINDOW_TOUCHENABLE, this);
            return 0;
        }
        eng::Touch local;
        Rebase(local, *touch, *this);
        const eng::Vec2 point = local.getLocationInView();
        int nTaken = 0;
        XWindowWalk::Children(*this, true, [&](XBaseWindow& child) {
            if (child.m_byTouchEnable) {
                // The first child to return other than 0 takes the touch and ends the walk; its
                // value is passed up.
                nTaken = child.ccTouchBegan(&local, event);
                return nTaken != 0;
            }
            // A disabled child tells the scripts it was touched, shown or not.
            float w = 0.0f, h = 0.0f;
            child.GetSize(w, h);
            if (InClosedRect(point, child.m_fX, child.m_fY, w, h)) RaiseFor(WINDOW_TOUCHENABLE, &child);
            // A disabled child does not block the touch: the walk goes on to its siblings.
            return false;
        });
        // The window takes no touch on its own behalf. Without a child that took it, the flag
        // stays as it was and later moves are not passed on for this touch.
        if (nTaken) m_byChildTouch = 1;
        return nTaken;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XBaseWindow::ccTouchMoved(eng::Touch* touch, eng::Event* event) {
    try {
        if (!touch || !m_byChildTouch || !IsShown()) return;
        // A move outside is dropped; the capture stays for the end.
        if (!InClosedRect(touch->getLocationInView(), m_fX, m_fY, m_fW, m_fH)) return;
        eng::Touch local;
        Rebase(local, *touch, *this);
        // The move is offered to each enabled child, not just the one that took the touch; a plain
        // window among them turns it away by its own m_byChildTouch.
        XWindowWalk::Children(*this, true, [&](XBaseWindow& child) {
            if (child.m_byTouchEnable) child.ccTouchMoved(&local, event);
            return false;
        });
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::ccTouchEnded(eng::Touch* touch, eng::Event* event) {
    try {
        // Unlike a move, the end is passed on even when the window is hidden or the finger has
        // left it. Otherwise a child could stay captured after the touch is over.
        if (!touch || !m_byChildTouch) return;
        m_byChildTouch = 0;
        eng::Touch local;
        Rebase(local, *touch, *this);
        XWindowWalk::Children(*this, true, [&](XBaseWindow& child) {
            if (child.m_byTouchEnable) child.ccTouchEnded(&local, event);
            return false;
        });
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::OnShow() {}

void XBaseWindow::OnHide() {}

void XBaseWindow::OnExit() {}

void XBaseWindow::OnReLoad() {}

const char* XBaseWindow::GetControlName() const {
    try {
        return kClassName;
    } catch (...) {
        X_LOG_CATCH();
    }
    return kClassName;
}

void XBaseWindow::SetSize(float w, float h) {
    try {
        m_fW = w;
        m_fH = h;
        if (m_pBgScale9) m_pBgScale9->setSize(w, h);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::GetSize(float& w, float& h) {
    try {
        w = m_fW;
        h = m_fH;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::setFlipX(bool flip) {
    try {
        if (m_pBgSprite) m_pBgSprite->setFlipX(flip);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::setFlipY(bool flip) {
    try {
        if (m_pBgSprite) m_pBgSprite->setFlipY(flip);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::GetPosScale(float& sx, float& sy) {
    try {
        sx = 1.0f;
        sy = 1.0f;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XBaseWindow::InitByXml(tinyxml2::XMLElement* element) {
    try {
        return XLayoutReader::ReadCommon(*this, element);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XBaseWindow::OnFrame() {
    try {
        // A hidden window stands still with its whole branch: fades, scaling and effect animations
        // stop, and go on from the same point when it is shown again.
        if (!IsShown()) return;
        OnWEFrame();
        EffectFrame(*this, true);
        XWindowWalk::Children(*this, false, [](XBaseWindow& child) {
            if (child.IsShown()) child.OnFrame();
            return false;
        });
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown()) return;
        // Both calls change this function's own copies, and the children receive the results. A
        // fade on a window therefore reaches everything below it.
        GetWEAlpha(alpha);
        GetWEScale(scale);
        const eng::Vec2 origin = GetDrawOrigin(x, y, scale);
        // With an anchor, the window shrinks toward that point instead of its corner. For width
        // 200, scale 0.5 and anchor 0.5 the shift is 0.5 * 200 * 0.5 = 50; the drawn width of 100
        // then has its middle at 100, where it was at full size.
        const eng::Vec2 at = m_byWEScaleAnchor == WE_ANCHOR_ON
                                 ? eng::Vec2(x + m_fX + (1.0f - scale) * m_fW * m_fWEAnchorX,
                                             y + m_fY + (1.0f - scale) * m_fH * m_fWEAnchorY)
                                 : origin;
        // Intersected with any clip in force.
        if (m_byClip) XDesignClip::Push(at.x, at.y, scale * m_fW, scale * m_fH);
        DrawBackground(*this, at, scale, alpha);
        if (g_ShowUILine) XShowUILine::DrawRect(origin, scale * m_fW, scale * m_fH);
        // A back effect lies between the background and the children. It gets x and y rather than
        // the shifted corner, because OnDrawEffect adds the window's position itself.
        if (m_byBackEffect) OnDrawEffect(x, y, scale, alpha);
        XWindowWalk::Children(*this, false, [&](XBaseWindow& child) {
            if (!child.IsShown()) return false;
            child.OnDraw(at.x, at.y, scale, alpha);
            // A front effect is drawn by the parent once the child is complete, so it covers the
            // child's whole content and lies outside the child's own clip.
            if (!child.m_byBackEffect) child.OnDrawEffect(at.x, at.y, scale, alpha);
            return false;
        });
        // The clip in force outside this window comes back.
        if (m_byClip) XDesignClip::Pop();
    } catch (...) {
        X_LOG_CATCH();
    }
}

eng::Vec2 XBaseWindow::GetDrawOrigin(float x, float y, float scale) const {
    try {
        // In a parent drawn at x 100 with scale 0.5, a child at 40 lands at 120; a window on a top
        // layer would land at 140.
        if (IsTopLayer(m_cLayer)) return eng::Vec2(x + m_fX, y + m_fY);
        return eng::Vec2(x + scale * m_fX, y + scale * m_fY);
    } catch (...) {
        X_LOG_CATCH();
    }
    return eng::Vec2(x, y);
}

void XBaseWindow::OnDrawEffect(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown() || !m_pEffect) return;
        // A held effect exists but is not seen.
        if (m_byEffectState != EFFECT_PLAYING && m_byEffectState != EFFECT_PLAYED_ONCE) return;
        // Keeps an ended one-shot off the screen until EffectFrame deletes or holds it.
        if (!m_byLoopEffect && m_pEffect->IsAniEnded()) return;
        // The same rule as in GetDrawOrigin, so the effect stays with its window on any layer.
        const float fUnit = IsTopLayer(m_cLayer) ? 1.0f : scale;
        // Type 1 puts the effect at the middle of the width, type 2 at the right edge and other
        // values at the left; the height is halved in each case. A window 200 wide at scale 1
        // gives 100, 200 or 0.
        const float fAlong = m_byEffectPosType == 1 ? m_fW / 2.0f : m_byEffectPosType == 2 ? m_fW : 0.0f;
        const float fX = x + fUnit * m_fX + fUnit * fAlong;
        const float fY = y + fUnit * m_fY + fUnit * m_fH / 2.0f;
        // For a front effect the alpha comes from the parent and does not yet hold this window's
        // own fade, so the smaller of the two is taken here.
        m_pEffect->OnGameEffectDraw(fX, fY, scale * m_fEffectScaleX, scale * m_fEffectScaleY,
                                    alpha < m_byOpacity ? alpha : m_byOpacity);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::setText(const char*) {}

void XBaseWindow::setTextByGB2132(const char*) {}

void XBaseWindow::setTextByUnicode(const char*) {}

// Forgets the captures in the whole branch without sending the children an end of touch.
void XBaseWindow::ClearTouch() {
    try {
        m_byChildTouch = 0;
        m_bySelfTouch = 0;
        XWindowWalk::Children(*this, true, [](XBaseWindow& child) {
            child.ClearTouch();
            return false;
        });
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::GetChildSize(float& w, float& h) {
    try {
        w = 0.0f;
        h = 0.0f;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::ClearChild(bool cleanup) {
    try {
        XWindowWalk::Children(*this, false, [this, cleanup](XBaseWindow& child) {
            // The child leaves the list while the walk is still running, so the walk has to cope
            // with losing the current child. Without `cleanup` the children are merely detached
            // and the caller has to deal with them.
            DelChild(&child);
            if (cleanup) child.Cleanup();
            return false;
        });
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::Cleanup() {
    try {
        if (m_pMemPoolData && !m_byInUse) return;  // already back in its pool
        // Nothing may still reach the window once it is back in the pool: its
        // list, its handlers, its name and the manager's pointers go first.
        if (XBaseWindow* parent = GetParentWindow()) {
            // A clean-up can lead to another one while the list is being changed. Keeping the
            // outer window and putting it back lets IsLeaving answer correctly at each level.
            const XBaseWindow* pOuter = g_pLeaving;
            g_pLeaving = this;
            parent->DelChild(this);
            g_pLeaving = pOuter;
        } else if (m_pLinkOwner)
            m_pLinkOwner->XLM_DelLinkItem(this);
        DelSpr();
        DelEffect();
        XEventManger::DelEventsOf(reinterpret_cast<uintptr_t>(this));
        XUIManger::Forget(this);
        // The children go through Cleanup themselves, so the whole branch is taken apart from
        // here.
        ClearChild(true);
        if (!m_pMemPoolData) return;  // a control: its own pool takes it back
        XBaseWindow* self = this;
        ReleaseToPool(self, __FILE__, __LINE__);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XBaseWindow::IsLeaving() const { return g_pLeaving == this; }

void XBaseWindow::OnEffectFrame(bool bRaiseEnd) {
    try {
        EffectFrame(*this, bRaiseEnd);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetCalSize(float, float) {}

void XBaseWindow::CmpCalSize() {}

void XBaseWindow::GetWEAlpha(uint8_t& alpha) {
    try {
        // The smaller value wins; they are not multiplied. With 128 from the parent and 200 here,
        // the result is 128.
        if (m_byOpacity < alpha) alpha = m_byOpacity;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::GetWEScale(float& scale) {
    try {
        // The window's scale replaces the inherited one: 0.8 here under a parent at 0.5 gives 0.8.
        // Without an anchor the scale effect still runs and raises its event, but the inherited
        // scale is used for drawing.
        if (m_byWEScaleAnchor == WE_ANCHOR_ON) scale = m_fWEScale;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::ShowWindow(bool show) {
    try {
        // OnShow and OnHide run on a real change only, and after the flag is set, so IsShown
        // already gives the new state inside them.
        if (show == IsShown()) return;
        if (show) {
            m_byFlag |= FLAG_SHOWN;
            OnShow();
        } else {
            m_byFlag &= static_cast<uint8_t>(~FLAG_SHOWN);
            OnHide();
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetLayer(int8_t layer) {
    try {
        // A layer above the last one is refused and the old one stays. A negative layer is
        // accepted, but the manager is not told of it.
        if (layer > kLastLayer) return;
        m_cLayer = layer;
        if (layer >= 0) XUIManger::SetLayerTop(static_cast<uint8_t>(layer), this);
    } catch (...) {
        X_LOG_CATCH();
    }
}

XBaseWindow* XBaseWindow::GetChildByName(const char* className) {
    try {
        if (!className || !*className) return nullptr;
        XBaseWindow* found = nullptr;
        XWindowWalk::Children(*this, false, [&](XBaseWindow& child) {
            // Compares the control's class name, not the name of the instance. The first match
            // among the direct children is returned; deeper levels are not searched.
            if (std::strcmp(child.GetControlName(), className) == 0) found = &child;
            return found != nullptr;
        });
        return found;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

XBaseWindow* XBaseWindow::GetParentWindow() const {
    try {
        // A window's child list is the window itself, seen as its list base.
        if (!m_pLinkOwner || XUIManger::IsLayer(m_pLinkOwner)) return nullptr;
        return static_cast<XBaseWindow*>(m_pLinkOwner);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XBaseWindow::GetScreenPos(float& x, float& y) const {
    try {
        x = m_fX;
        y = m_fY;
        // Adds up plain positions: 10 inside a window at 50 gives 60. Scale effects on the way up
        // are left out, so while one runs the drawn place can differ.
        for (const XBaseWindow* up = GetParentWindow(); up; up = up->GetParentWindow()) {
            x += up->m_fX;
            y += up->m_fY;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

XBaseWindow* XBaseWindow::GetTopParent() const {
    try {
        // The search begins at the parent, so a window on a top layer does not find itself and
        // gets null unless another such window lies above it.
        for (XBaseWindow* up = GetParentWindow(); up; up = up->GetParentWindow())
            if (IsTopLayer(up->m_cLayer)) return up;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XBaseWindow::DelSpr() {
    try {
        if (m_pBgSprite) m_pBgSprite->cleanup();
        m_pBgSprite = nullptr;
        m_stBgColor = XWindowColor{255, 255, 255};
        if (m_pBgScale9) m_pBgScale9->cleanup();
        m_pBgScale9 = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetSprByFrameName(const char* frame) {
    try {
        SetPicture(*this, frame, SpriteOfFrame, PictureFit::TakeSize,
                   "SetSprByFrameName");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetSprByPath(const char* path) {
    try {
        SetPicture(*this, path, SpriteOfFile, PictureFit::TakeSize,
                   "SetSprByPath");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetSprByPathThread(const char* path) {
    try {
        // KeepSize leaves the window's size to the caller, unlike SetSprByPath. A failure is
        // logged under that setter's name as well.
        SetPicture(*this, path, SpriteOfFileThread, PictureFit::KeepSize,
                   "SetSprByPath");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetSprByPathAutoScale(const char* path) {
    try {
        SetPicture(*this, path, SpriteOfFile, PictureFit::Stretch,
                   "SetSprByPathAutoScale");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetSprByFrameNameAutoScale(const char* frame) {
    try {
        SetPicture(*this, frame, SpriteOfFrame, PictureFit::Stretch,
                   "SetSprByFrameNameAutoScale");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetScale9ByFrame(const char* frame, float x, float y, float w, float h) {
    try {
        // The four numbers describe the inset rectangle given to the nine-slice sprite, not the
        // place or size of the window.
        SetFrame(*this, frame, eng::Rect(x, y, w, h), FrameOfName,
                 "SetScale9ByFrame");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetScale9ByPath(const char* path, float x, float y, float w, float h) {
    try {
        SetFrame(*this, path, eng::Rect(x, y, w, h), FrameOfFile,
                 "SetScale9ByPath");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::ResetAttr() {
    try {
        // Clearing the flags hides the window without calling OnHide; ShowWindow(true) is needed
        // before it runs or is drawn.
        m_byFlag = 0;
        m_cLayer = NO_LAYER;
        m_fX = 0.0f;
        m_fY = 0.0f;
        m_fW = 0.0f;
        m_fH = 0.0f;
        m_nBaseWindowID = 0;
        m_fSprScaleX = 1.0f;
        m_fSprScaleY = 1.0f;
        m_stXmlRect = XWindowRect{0.0f, 0.0f, 0.0f, 0.0f};
        m_szInstName[0] = '\0';
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetEffect(uint16_t id) {
    try {
        ReplaceEffect(*this, id, EffectKind::Front, kSetEffect);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetLoopEffect(uint16_t id) {
    try {
        ReplaceEffect(*this, id, EffectKind::FrontLoop, kSetLoopEffect);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetBackEffect(uint16_t id) {
    try {
        ReplaceEffect(*this, id, EffectKind::Back, kSetBackEffect);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetBackLoopEffect(uint16_t id) {
    try {
        ReplaceEffect(*this, id, EffectKind::BackLoop, kSetBackLoopEffect);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::CreateEffect(uint16_t id) {
    try {
        CreateHeldEffect(*this, id, EffectKind::Front, kSetEffect);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::CreateLoopEffect(uint16_t id) {
    try {
        CreateHeldEffect(*this, id, EffectKind::FrontLoop, kSetLoopEffect);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::CreateBackEffect(uint16_t id) {
    try {
        CreateHeldEffect(*this, id, EffectKind::Back, kSetBackEffect);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::CreateBackLoopEffect(uint16_t id) {
    try {
        CreateHeldEffect(*this, id, EffectKind::BackLoop, kSetBackLoopEffect);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::PlayerEffect() {
    try {
        if (!m_pEffect) return;
        m_pEffect->StopEffect();
        // From a held state this lets EffectFrame advance the effect and OnDrawEffect draw it. A
        // one-shot goes back to held at its end, so this may be called again; a looping one simply
        // keeps playing.
        m_byEffectState = EFFECT_PLAYED_ONCE;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::StopEffect() {
    try {
        // The effect is kept but disappears from the screen, since a held one is not drawn.
        if (m_pEffect) m_byEffectState = EFFECT_HELD;
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XBaseWindow::DelEffect() {
    try {
        // The caller learns whether there was an effect, 1 or 0. The fields are reset in both
        // cases, which also frees a state that would refuse the creating forms.
        const int nHad = m_pEffect ? 1 : 0;
        if (m_pEffect) m_pEffect->DelGameEffect();
        ResetEffectFields(*this);
        return nHad;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XBaseWindow::SetWEFadeInfo(uint8_t type, uint16_t frames, uint16_t hold) {
    try {
        m_wWEFadeFrames = frames;
        m_wWEFadeCount = hold;
        m_wWEFadeHold = hold;
        m_byWEFadeLoop = 0;
        // Type 0 starts transparent and fades in, 1 starts opaque and holds, 2 starts opaque and
        // fades out. Any other type starts transparent and waits for `hold` ticks before fading
        // in.
        m_byOpacity = type == 1 || type == 2 ? 255 : 0;
        m_byWEFadeState = type <= 2 ? type : 3;
        // More than 255 frames would make a step of 0: the fade would never move.
        if (frames) m_byWEFadeStep = frames > 255 ? 1 : static_cast<uint8_t>(255 / frames);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetWELoopFadeInfo(uint8_t type, uint16_t frames, uint16_t hold) {
    try {
        SetWEFadeInfo(type, frames, hold);
        // Set after the call above, because the plain form clears the loop flag.
        m_byWEFadeLoop = 255;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetWEScaleInfo(uint8_t type, uint16_t frames, uint16_t hold) {
    try {
        // Scales between 0 and 1. For the bounce before shrinking, m_byWEScaleEx has to be set
        // before this call, as the start state is chosen here.
        SetWESpecScaleInfo(type, frames, hold, 0.0f, 1.0f);
        // Only this form bounces before shrinking.
        if (m_byWEScaleState == 6 && m_byWEScaleEx) m_byWEScaleState = 15;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetWESpecScaleInfo(uint8_t type, uint16_t frames, uint16_t hold, float from, float to) {
    try {
        m_wWEScaleFrames = frames;
        m_wWEScaleCount = hold;
        m_wWEScaleHold = hold;
        m_fWEScaleFrom = from;
        m_fWEScaleTo = to;
        m_byWEScaleLoop = 0;
        // Types 0, 1 and 2 become states 4, 5 and 6. The sum wraps in a byte, 255 giving 3, so the
        // range is tested at both ends and the rest wait in state 7.
        const uint8_t byState = static_cast<uint8_t>(type + 4);
        m_byWEScaleState = byState >= 4 && byState <= 6 ? byState : 7;
        // Holding and shrinking begin at `to`, growing and waiting at `from`.
        m_fWEScale = m_byWEScaleState == 5 || m_byWEScaleState == 6 ? to : from;
        // From 0 to 1 in 20 frames gives 0.05 a tick. The growing and shrinking states expect `to`
        // to be above `from`; the other way round they finish on their first tick.
        if (frames) m_fWEScaleStep = (to - from) / frames;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::OnWEFrame() {
    try {
        // Fade and scale keep separate states, so both can run at once and each ends on its own.
        OnWEFadeFrame();
        OnWEScaleFrame();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::OnWEFadeFrame() {
    try {
        switch (m_byWEFadeState) {
            case 0:  // fading in
                // Tested before the step, so the hold starts on the tick after full opacity was
                // reached.
                if (m_byOpacity == 255) {
                    m_byWEFadeState = 1;
                    m_wWEFadeCount = m_wWEFadeHold;
                }
                // The comparison avoids overflowing the byte. 30 frames give a step of 8: after 31
                // ticks the opacity is 248, which is above 255 - 8, so the next tick makes it
                // exactly 255.
                m_byOpacity = m_byOpacity > 255 - m_byWEFadeStep ? 255
                                                                 : static_cast<uint8_t>(m_byOpacity + m_byWEFadeStep);
                break;
            case 1:  // holding shown
                // A hold of 0 means the window stays shown, and XWINDOW_FADE follows by way of
                // state 11. With a hold of 3 it waits three ticks and then fades out, so the event
                // at the end is XWINDOW_FADE_END.
                if (!m_wWEFadeCount)
                    m_byWEFadeState = 11;
                else if (!--m_wWEFadeCount)
                    m_byWEFadeState = 2;
                break;
            case 2:  // fading out
                if (!m_wWEFadeFrames) break;
                m_byOpacity = m_byOpacity < m_byWEFadeStep ? 0 : static_cast<uint8_t>(m_byOpacity - m_byWEFadeStep);
                if (m_byOpacity) break;
                // A loop runs through states 3, 0, 1 and 2. It needs a hold of at least 1, because
                // states 1 and 3 end the effect when the count is 0.
                if (m_byWEFadeLoop) {
                    m_byWEFadeState = 3;
                    m_wWEFadeCount = m_wWEFadeHold;
                } else {
                    m_byWEFadeState = 12;
                }
                break;
            case 3:  // holding hidden
                if (!m_wWEFadeCount)
                    m_byWEFadeState = WE_IDLE;
                else if (!--m_wWEFadeCount)
                    m_byWEFadeState = 0;
                break;
            case 11:  // faded in
                // Idle is set before the event, so a fade begun by a handler is not overwritten.
                m_byWEFadeState = WE_IDLE;
                RaiseFor(XWINDOW_FADE, this);
                break;
            case 12:  // faded out
                m_byWEFadeState = WE_IDLE;
                RaiseFor(XWINDOW_FADE_END, this);
                break;
            default:
                break;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::OnWEScaleFrame() {
    try {
        switch (m_byWEScaleState) {
            case 4:  // growing
                m_fWEScale += m_fWEScaleStep;
                // Sums of small steps seldom meet the end value exactly, so reaching or passing it
                // counts, and the scale is then set to `to` itself.
                if (m_fWEScale < m_fWEScaleTo) break;
                m_fWEScale = m_fWEScaleTo;
                m_byWEScaleState = 5;
                m_wWEScaleCount = m_wWEScaleHold;
                break;
            case 5:  // holding at `to`
                // As in the fade, a hold leads on to shrinking, while a hold of 0 ends at full
                // size, with a bounce first when m_byWEScaleEx is set.
                if (m_wWEScaleCount) {
                    if (!--m_wWEScaleCount) m_byWEScaleState = 6;
                } else {
                    m_byWEScaleState = m_byWEScaleEx ? 13 : 9;
                }
                break;
            case 6:  // shrinking
                if (!m_wWEScaleFrames) break;
                m_fWEScale -= m_fWEScaleStep;
                if (m_fWEScale > m_fWEScaleFrom) break;
                m_fWEScale = m_fWEScaleFrom;
                // The setters clear this flag, so it has to be raised after them for the effect to
                // repeat. The count is refilled because the wait in state 7 uses it up.
                if (m_byWEScaleLoop) {
                    m_byWEScaleState = 7;
                    m_wWEScaleCount = m_wWEScaleHold;
                } else {
                    m_byWEScaleState = 10;
                }
                break;
            case 7:  // waiting at `from`
                if (!m_wWEScaleCount)
                    m_byWEScaleState = WE_IDLE;
                else if (!--m_wWEScaleCount)
                    m_byWEScaleState = 4;
                break;
            case 9:
            case 10:  // finished
                RaiseFor(XWINDOW_SCALE, this);
                m_byWEScaleState = WE_IDLE;
                break;
            case 13:  // bounce out after growing
            case 15:  // bounce out before shrinking
                // With m_byWEScaleEx at 10, ten ticks raise the scale from 1 to about 1.1 and one
                // more tick changes the state. The same counter then runs back to 0, so the way
                // down has as many steps as the way up.
                if (m_byWEScaleExCount < m_byWEScaleEx) {
                    ++m_byWEScaleExCount;
                    m_fWEScale += kBounceStep;
                } else {
                    m_byWEScaleState = m_byWEScaleState == 13 ? 14 : 16;
                }
                break;
            case 14:  // bounce back, then finished
            case 16:  // bounce back, then shrinking
                if (m_byWEScaleExCount) {
                    --m_byWEScaleExCount;
                    m_fWEScale -= kBounceStep;
                } else {
                    // The two bounces share their code, and the state number remembers what
                    // follows: 14 finishes, 16 goes on to shrink.
                    m_byWEScaleState = m_byWEScaleState == 14 ? 9 : 6;
                }
                break;
            default:
                break;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::RestFadeAttr() {
    try {
        // Stops a fade without raising its event and leaves the window fully opaque.
        m_byWEFadeState = WE_IDLE;
        m_byWEFadeLoop = 0;
        m_wWEFadeFrames = 0;
        m_wWEFadeCount = 0;
        m_wWEFadeHold = 0;
        m_byWEFadeStep = 0;
        m_byOpacity = 255;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::RestScaleAttr() {
    try {
        // The anchor goes too, so the next scale effect needs SetWEScaleAnchor again before it can
        // be seen.
        ReSetWEScaleAnchor();
        m_byWEScaleState = WE_IDLE;
        m_byWEScaleLoop = 0;
        m_wWEScaleFrames = 0;
        m_wWEScaleCount = 0;
        m_wWEScaleHold = 0;
        m_fWEScaleFrom = 0.0f;
        m_fWEScaleTo = 1.0f;
        m_fWEScale = 1.0f;
        m_fWEScaleStep = 0.0f;
        // The bounce length is also cleared and has to be set after this reset.
        m_byWEScaleEx = 0;
        m_byWEScaleExCount = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::SetWEScaleAnchor(float ax, float ay) {
    try {
        // The anchor is a share of the size: 0.5 and 0.5 mean the centre, 0 and 0 the corner the
        // window is placed by. Setting it is also what makes the window's scale count in drawing.
        m_fWEAnchorX = ax;
        m_fWEAnchorY = ay;
        m_byWEScaleAnchor = WE_ANCHOR_ON;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XBaseWindow::ReSetWEScaleAnchor() {
    try {
        m_fWEAnchorX = 0.0f;
        m_fWEAnchorY = 0.0f;
        // From here on the window is drawn with the inherited scale, even if a scale effect is
        // still running.
        m_byWEScaleAnchor = WE_ANCHOR_OFF;
    } catch (...) {
        X_LOG_CATCH();
    }
}
