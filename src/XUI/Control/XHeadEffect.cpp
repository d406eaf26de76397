/*
 * Builds and lays out the plate from child windows that may each be absent. The setters fill a
 * part, link it as a child and mostly end in UpdatePosition, which measures the parts again and
 * places them from the bottom up, with m_fTotalH as the running height that Stack adds to. Name
 * and guild labels are taken in OnCreate, the other parts when their setter first needs them.
 * ReleaseOwned drops the pointers, handing back labels that were never linked.
 */
#include "XUI/Control/XHeadEffect.h"

#include <algorithm>
#include <cstdio>

#include "XBase/XCatch.h"
#include "XUI/Control/XLabel.h"

namespace {

struct XSize {
    float w = 0.0f;
    float h = 0.0f;
};

// A missing part takes no room.
XSize SizeOf(XBaseWindow* part) {
    XSize size;
    if (part) part->GetSize(size.w, size.h);
    return size;
}

void Place(XBaseWindow* part, float x, float y) {
    if (!part) return;
    part->m_fX = x;
    part->m_fY = y;
}

}  // namespace

// The base must succeed before any part is taken. Plates come from a pool, so the fields are set
// here again and not left to their initialisers. A label may come back null; the code that uses
// the labels checks for that.
bool XHeadEffect::OnCreate() {
    try {
        if (!XPooledWindow<XHeadEffect>::OnCreate()) return false;
        m_pNameLabel = static_cast<XLabel*>(XLabel::Create());
        m_pGuildLabel = static_cast<XLabel*>(XLabel::Create());
        m_pVipLabel = nullptr;
        m_pVipWnd = m_pTitleWnd = m_pPKTitleWnd = nullptr;
        m_fRowW = m_fTotalH = 0.0f;
        m_stVipColor = eng::Color3B{255, 204, 0};
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XHeadEffect::Forget(XLabel*& label) {
    try {
        // A linked label went with the window's clean-up and is free by now,
        // which its own Cleanup leaves alone.
        if (label) label->Cleanup();
        label = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XHeadEffect::ReleaseOwned() {
    try {
        Forget(m_pNameLabel);
        Forget(m_pGuildLabel);
        Forget(m_pVipLabel);
        // Pictures are only forgotten: Picture never leaves one unlinked, so the child clean-up
        // covers them.
        m_pVipWnd = m_pTitleWnd = m_pPKTitleWnd = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XHeadEffect::Style(XLabel* label) {
    try {
        label->setFontSize(kFontSize);
        label->setHorizontalAlignment(XLabel::ALIGN_CENTRE);
        label->setVerticalAlignment(XLabel::ALIGN_CENTRE);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// UpdatePosition comes last because the layout reads the label's size, which the new text may
// change.
void XHeadEffect::ShowText(XLabel* label, const char* utf8) {
    try {
        if (!label) return;
        AddChild(label);
        label->ShowWindow(true);
        Style(label);
        label->setTextAutoScale(utf8);
        UpdatePosition();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XHeadEffect::setRoleName(const char* utf8) {
    try {
        ShowText(m_pNameLabel, utf8);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XHeadEffect::setRoleGuild(const char* utf8) {
    try {
        ShowText(m_pGuildLabel, utf8);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XHeadEffect::SetRoleNameByUnicode(const char* utf16) {
    try {
        if (!m_pNameLabel) return;
        Style(m_pNameLabel);
        m_pNameLabel->setTextByUnicodeAutoScale(utf16);
        m_fTotalH = m_pNameLabel->m_fH;
        // Centred on the name alone, with no room for VIP parts: a plate 200 wide and a name 80
        // wide give x = 60. The next UpdatePosition replaces this with the full layout.
        Place(m_pNameLabel, (m_fW - m_pNameLabel->m_fW) * 0.5f, 0.0f);
        AddChild(m_pNameLabel);
        m_pNameLabel->ShowWindow(true);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XHeadEffect::setNameColor(uint8_t r, uint8_t g, uint8_t b) {
    try {
        if (m_pNameLabel) m_pNameLabel->setTextColor(r, g, b);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XHeadEffect::setGuildColor(uint8_t r, uint8_t g, uint8_t b) {
    try {
        if (m_pGuildLabel) m_pGuildLabel->setTextColor(r, g, b);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Only remembered here: a level already shown keeps its colour until setVipLevel runs again with a
// non-zero level.
void XHeadEffect::setVipColor(uint8_t r, uint8_t g, uint8_t b) {
    try {
        m_stVipColor = eng::Color3B{r, g, b};
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Takes the part by reference so that a window that can't be linked goes back at once and the
// member becomes null. A non-null result is therefore linked, and a later call can try again.
XBaseWindow* XHeadEffect::Picture(XBaseWindow*& part) {
    try {
        if (!part) part = XBaseWindow::Create();
        if (part && !AddChild(part)) {
            part->Cleanup();
            part = nullptr;
        }
        return part;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XHeadEffect::setVipResPath(const char* frame) {
    try {
        if (!frame || !*frame || !Picture(m_pVipWnd)) return;
        m_pVipWnd->SetSprByFrameName(frame);
        m_pVipWnd->ShowWindow(true);
        UpdatePosition();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Level 0 changes nothing, so a level shown earlier stays. The icon has to be set first; without
// it the label is kept for a later call but not linked, and ReleaseOwned hands it back.
void XHeadEffect::setVipLevel(uint8_t level) {
    try {
        if (!level) return;
        if (!m_pVipLabel) m_pVipLabel = static_cast<XLabel*>(XLabel::Create());
        if (!m_pVipLabel || !m_pVipWnd) return;
        // Enough for the largest level, "255", and its terminator.
        char szLevel[4];
        std::snprintf(szLevel, sizeof szLevel, "%u", unsigned(level));
        m_pVipLabel->setTextColor(m_stVipColor.r, m_stVipColor.g, m_stVipColor.b);
        ShowText(m_pVipLabel, szLevel);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XHeadEffect::SetPicture(XBaseWindow*& part, const char* path) {
    try {
        if (!path || !*path || !Picture(part)) return;
        part->SetSprByPath(path);
        UpdatePosition();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XHeadEffect::setTitle(const char* path) {
    try {
        SetPicture(m_pTitleWnd, path);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XHeadEffect::setPKTitle(const char* path) {
    try {
        SetPicture(m_pPKTitleWnd, path);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Unlinked before it is cleaned up, so the plate holds no child that has gone back. The PK title
// is the last part stacked, so nothing above it has to move down.
void XHeadEffect::ClearPKTitle() {
    try {
        if (!m_pPKTitleWnd) return;
        DelChild(m_pPKTitleWnd);
        m_pPKTitleWnd->Cleanup();
        m_pPKTitleWnd = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XHeadEffect::SetSize(float w, float h) {
    try {
        XBaseWindow::SetSize(w, h);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Example: on a plate 200 wide with m_fTotalH 24, a part of 80 by 20 lands at (60, 29) and
// m_fTotalH becomes 49. A null part adds neither height nor gap.
void XHeadEffect::Stack(XBaseWindow* part) {
    try {
        if (!part) return;
        const XSize size = SizeOf(part);
        Place(part, (m_fW - size.w) * 0.5f, m_fTotalH + kRowGap);
        m_fTotalH += size.h + kRowGap;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Example: plate 200 wide, icon 30 by 20, level 10 by 20, name 100 by 24. m_fRowW is 30 + 10 + 10
// = 50 and the margin (200 - 150) / 2 = 25, so the icon is at x 25, the level at 55 and the name
// at 75, with icon and level raised by 2 to centre them. A row wider than the plate gives a
// negative margin and sticks out evenly on both sides.
void XHeadEffect::UpdatePosition() {
    try {
        const XSize icon = SizeOf(m_pVipWnd), level = SizeOf(m_pVipLabel), name = SizeOf(m_pNameLabel);
        const float fRowH = std::max({name.h, level.h, icon.h});
        m_fRowW = icon.w + level.w + kNameGap;
        m_fTotalH = fRowH;
        const float fMargin = (m_fW - (m_fRowW + name.w)) * 0.5f;
        Place(m_pNameLabel, m_fRowW + fMargin, 0.0f);
        Place(m_pVipLabel, icon.w + fMargin, (fRowH - level.h) * 0.5f);
        Place(m_pVipWnd, fMargin, (fRowH - icon.h) * 0.5f);
        Stack(m_pGuildLabel);
        // The order decides the stacking: the PK title goes above the title. SetPicture doesn't
        // show its window, so that happens here, once the place is known.
        for (XBaseWindow* title : {m_pTitleWnd, m_pPKTitleWnd}) {
            Stack(title);
            if (title) title->ShowWindow(true);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XHeadEffect::OnFrame() {
    try {
        if (IsShown()) XBaseWindow::OnFrame();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XHeadEffect::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (IsShown()) XBaseWindow::OnDraw(x, y, scale, alpha);
    } catch (...) {
        X_LOG_CATCH();
    }
}
