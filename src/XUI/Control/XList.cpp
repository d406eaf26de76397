/*
 * Keeps children in a column or row, with running content totals that its size follows. The three
 * ways of adding share Add, which makes room, counts the child and grows the list before linking;
 * DelChild takes the child's amount off again. Both only mark the layout as out of date, and
 * UpdatePosition works out the places from the sizes it then finds.
 */
#include "XUI/Control/XList.h"

#include <algorithm>

#include "XBase/XCatch.h"
#include "XUI/XWindowWalk.h"

bool XList::OnCreate() {
    try {
        m_byRelease = 1;
        m_byStyle = VERTICAL;
        m_nMaxChild = NO_LIMIT;
        m_fChildW = 0.0f;
        m_fChildH = 0.0f;
        return XPooledWindow::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// NO_LIMIT is -1 and the count is widened to 64 bits, so the two cannot match and nothing is
// dropped. In a column with offset 5, a 100 by 20 child adds 25 to the height total and raises the
// width total to 100 if it was less.
template <class LinkFn>
bool XList::Add(XBaseWindow& child, LinkFn link) {
    // A head offered again stays: dropping it would clean up what is linked next.
    if (static_cast<int64_t>(m_dwCount) == m_nMaxChild && m_pHead != &child) DelChild(m_pHead);
    float cw = 0.0f;
    float ch = 0.0f;
    Measure(child, cw, ch);
    if (m_byStyle == VERTICAL) {
        m_fChildH += m_fOffsetY + ch;
        m_fChildW = std::max(m_fChildW, cw);
    } else {
        m_fChildW += m_fOffsetX + cw;
        m_fChildH = std::max(m_fChildH, ch);
    }
    XBaseWindow::SetSize(std::max(m_fW, m_fChildW), std::max(m_fH, m_fChildH));
    CmpCalSize();
    const bool bLinked = link();
    m_byUpdate = 1;
    return bLinked;
}

bool XList::AddChild(XBaseWindow* child) {
    try {
        return child && Add(*child, [&] { return XBaseWindow::AddChild(child); });
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XList::AddToHead(XBaseWindow* child) {
    try {
        return child && Add(*child, [&] { return XBaseWindow::AddToHead(child); });
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XList::InsertChild(XBaseWindow* after, XBaseWindow* item) {
    try {
        return after && item && Add(*item, [&] { return XBaseWindow::InsertChild(after, item); });
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// The child is measured before TakeOut, which may clean it up. The total across the list, such as
// the width of a column, is not lowered here, so it keeps the widest child so far until Clear.
bool XList::DelChild(XBaseWindow* child) {
    try {
        if (!IsChild(child)) return false;
        float cw = 0.0f;
        float ch = 0.0f;
        Measure(*child, cw, ch);
        if (m_byStyle == VERTICAL) {
            m_fChildH -= m_fOffsetY + ch;
            XBaseWindow::SetSize(m_fW, std::max(m_fChildH, m_fCalH));
        } else {
            m_fChildW -= m_fOffsetX + cw;
            XBaseWindow::SetSize(m_fChildW, m_fH);
        }
        CmpCalSize();
        TakeOut(*child, m_byRelease != 0);
        m_byUpdate = 1;
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// With height 100, offset 5 and children 20 and 30 high, a column places them at y 75 and 40; a
// row of widths 40 and 30 gives x 5 and 50.
void XList::UpdatePosition() {
    try {
        m_byUpdate = 0;
        bool bFirst = true;
        float fX = m_fOffsetX;
        float fY = m_fOffsetY;
        float fPrevW = 0.0f;
        XWindowWalk::Children(*this, false, [&](XBaseWindow& child) {
            float w = 0.0f;
            float h = 0.0f;
            child.GetSize(w, h);
            if (m_byStyle == VERTICAL)
                fY = (bFirst ? m_fH : fY) - h - m_fOffsetY;
            else if (!bFirst)
                fX += fPrevW + m_fOffsetX;
            child.m_fX = fX;
            child.m_fY = fY;
            fPrevW = w;
            bFirst = false;
            return false;
        });
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XList::GetChildSize(float& w, float& h) {
    try {
        w = m_fChildW;
        h = m_fChildH;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XList::Clear() {
    try {
        // The count taken at the start bounds the loop, so it ends even if a head stays linked.
        for (uint32_t dwLeft = m_dwCount; m_pHead && dwLeft; --dwLeft) TakeOut(*m_pHead, m_byRelease != 0);
        XBaseWindow::SetSize(m_fCalW, m_fCalH);
        m_fChildW = 0.0f;
        m_fChildH = 0.0f;
    } catch (...) {
        X_LOG_CATCH();
    }
}
