/*
 * Ticks, draws and sizes a container and leaves the placing of children to the derived
 * UpdatePosition. A change to the minimum size sets m_byUpdate, and OnDraw applies that minimum,
 * runs the pending layout and only then draws the background and the children over it. OnFrame
 * runs the window's own effects, then measures the parent to decide which children are shown and
 * ticked. Child positions are relative to the container, so both paths add the container's own
 * position.
 */
#include "XUI/Control/XContainerWindow.h"

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XScale9Sprite.h"
#include "XRender/XSprite.h"
#include "XUI/XWindowWalk.h"
#include "XUI/XUIManger.h"

namespace {

// Only the bytes this class adds to its base are counted; the constructor and the destructor use
// the same figure so the total balances.
constexpr size_t kOwnShare = sizeof(XContainerWindow) - sizeof(XBaseWindow);

bool InLayer(int8_t layer) { return layer >= 0 && layer < XUIManger::LAYER_COUNT; }

// Wholly outside [0, pw] x [0, ph]; touching an edge is inside.
bool Outside(float left, float bottom, float w, float h, float pw, float ph) {
    // A child at left -50 with width 50 ends at 0 and still counts as inside; at -51 it is
    // outside.
    return left + w < 0.0f || left > pw || bottom + h < 0.0f || bottom > ph;
}

}  // namespace

XContainerWindow::XContainerWindow()
    : m_byUpdate(0), m_fOffsetX(0.0f), m_fOffsetY(0.0f), m_fCalW(0.0f), m_fCalH(0.0f) {
    XMemLog::m_dwUI += kOwnShare;
}

XContainerWindow::~XContainerWindow() {
    try {
        XMemLog::m_dwUI -= kOwnShare;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XContainerWindow::OnCreate() {
    try {
        m_byUpdate = 0;
        m_fOffsetX = 0.0f;
        m_fOffsetY = 0.0f;
        m_fCalW = 0.0f;
        m_fCalH = 0.0f;
        return XBaseWindow::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Not a plain getter: the minimum is applied first, which can grow the window and mark a layout.
// The layout itself still waits for the next draw.
void XContainerWindow::GetSize(float& w, float& h) {
    try {
        CmpCalSize();
        w = m_fW;
        h = m_fH;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XContainerWindow::OnFrame() {
    try {
        if (!IsShown()) return;
        OnWEFrame();
        OnEffectFrame(false);
        if (XBaseWindow* parent = GetParentWindow()) CullChildren(*parent);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XContainerWindow::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown()) return;
        // Must come before the m_byUpdate test, because a raise sets that mark and the children
        // would otherwise be drawn once at their old places.
        CmpCalSize();
        if (m_byUpdate) UpdatePosition();
        GetWEAlpha(alpha);
        GetWEScale(scale);
        // In a layer the window's own position is not scaled. With x 100, m_fX 40 and scale 0.5
        // the left edge is 140 in a layer and 120 elsewhere.
        const float fUnit = InLayer(m_cLayer) ? 1.0f : scale;
        float fX = x + fUnit * m_fX;
        float fY = y + fUnit * m_fY;
        // Moves the corner so that scaling happens about the anchor: width 200, scale 0.5 and
        // anchor 0.5 shift it by 50, which keeps the centre in place.
        if (m_byWEScaleAnchor == WE_ANCHOR_ON) {
            fX += (1.0f - scale) * m_fW * m_fWEAnchorX;
            fY += (1.0f - scale) * m_fH * m_fWEAnchorY;
        }
        DrawBackground(fX, fY, scale, alpha);
        XWindowWalk::Children(*this, false, [&](XBaseWindow& child) {
            if (!child.IsShown()) return false;
            child.OnDraw(fX, fY, scale, alpha);
            // A child with m_byBackEffect set gets no effect drawn over it here.
            if (!child.m_byBackEffect) child.OnDrawEffect(fX, fY, scale, alpha);
            return false;
        });
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XContainerWindow::SetCalSize(float w, float h) {
    try {
        m_fCalW = w;
        m_fCalH = h;
        m_byUpdate = 1;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XContainerWindow::CmpCalSize() {
    try {
        float w = m_fW;
        float h = m_fH;
        if (w < m_fCalW) w = m_fCalW;
        if (h < m_fCalH) h = m_fCalH;
        // Without this return every draw would mark the layout again. A size of 100 x 80 with a
        // minimum of 120 x 60 becomes 120 x 80; nothing is ever lowered here.
        if (w == m_fW && h == m_fH) return;
        XBaseWindow::SetSize(w, h);
        m_byUpdate = 1;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XContainerWindow::IsChild(const XBaseWindow* window) const {
    try {
        return window && window->m_pLinkOwner == this;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XContainerWindow::TakeOut(XBaseWindow& child, bool bCleanup) {
    try {
        // Named through the base on purpose: a derived DelChild such as the grid's calls TakeOut,
        // so a virtual call would recurse.
        XBaseWindow::DelChild(&child);
        if (bCleanup && !child.IsLeaving()) child.Cleanup();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XContainerWindow::Measure(XBaseWindow& child, float& w, float& h) {
    try {
        child.UpdatePosition();
        child.GetSize(w, h);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XContainerWindow::CullChildren(XBaseWindow& parent) {
    try {
        float fParentW = 0.0f;
        float fParentH = 0.0f;
        parent.GetSize(fParentW, fParentH);
        XWindowWalk::Children(*this, false, [&](XBaseWindow& child) {
            float w = 0.0f;
            float h = 0.0f;
            child.GetSize(w, h);
            // Adding the container's position brings the child into the parent's coordinates. With
            // the container at x -120, a child at 100 with width 10 spans -20 to -10 and is
            // hidden.
            if (Outside(m_fX + child.m_fX, m_fY + child.m_fY, w, h, fParentW, fParentH)) {
                child.ShowWindow(false);
                return false;
            }
            child.ShowWindow(true);
            child.OnFrame();
            return false;
        });
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XContainerWindow::DrawBackground(float x, float y, float scale, uint8_t alpha) {
    try {
        const eng::Vec2 at(x, y);
        // The scale-9 picture wins when both are set; with neither, nothing is drawn.
        if (m_pBgScale9) {
            m_pBgScale9->setPosition(at);
            m_pBgScale9->setScale(scale);
            m_pBgScale9->setOpacity(alpha);
            m_pBgScale9->visit();
        } else if (m_pBgSprite) {
            m_pBgSprite->setPosition(at);
            m_pBgSprite->setScale(scale);
            m_pBgSprite->setOpacity(alpha);
            m_pBgSprite->visit();
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}
