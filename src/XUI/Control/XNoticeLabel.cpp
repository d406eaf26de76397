/*
 * Shows a notice as a timed run of fade-in, show and fade-out. Setting a text places the label and
 * starts the run through Restart; after that OnDraw asks PhaseAlpha for the alpha, and that call
 * also moves the phases on, scrolls the label and raises NOTICE_FADEOUT at the end. Type and font
 * size go in before the text, since Restart picks the start position from the type and the label's
 * size.
 */
#include "XUI/Control/XNoticeLabel.h"

#include "XBase/XCatch.h"
#include "XEvent/XEventID.h"
#include "XRender/XDirector.h"
#include "XUI/Control/XControlCaption.h"
#include "XUI/Control/XLabel.h"

namespace {

// The byte alpha of `part` of `whole`; a phase of no length is already over.
uint8_t AlphaOf(float part, float whole) {
    // 250 of 1000 gives 63.75, cut to 63. The clamp keeps values outside 0 to 255 from reaching
    // the byte conversion.
    const float alpha = part * 255.0f / whole;
    return alpha <= 0.0f ? 0 : alpha >= 255.0f ? 255 : uint8_t(alpha);
}

}  // namespace

XBaseWindow* XNoticeLabel::HiddenChild(XBaseWindow* child) {
    try {
        if (!child) return nullptr;
        child->m_fX = child->m_fY = 0.0f;
        child->SetSize(0.0f, 0.0f);
        child->ShowWindow(false);
    } catch (...) {
        X_LOG_CATCH();
    }
    return child;
}

bool XNoticeLabel::OnCreate() {
    try {
        // An exhausted pool withholds a part: the notice goes on without it.
        m_pBG = HiddenChild(XBaseWindow::Create());
        // The background goes in before the label, so that the label lies over it. A part that
        // could not be added has no parent to clean it up, so that is done here.
        if (m_pBG && !AddChild(m_pBG)) {
            m_pBG->Cleanup();
            m_pBG = nullptr;
        }
        m_pLabel = static_cast<XLabel*>(HiddenChild(XLabel::Create()));
        if (m_pLabel && !AddChild(m_pLabel)) {
            m_pLabel->Cleanup();
            m_pLabel = nullptr;
        }
        m_byNoticeType = TYPE_STAND;
        m_fNoticeTime = m_fFadeTime = 1.0f;
        m_fPhaseStart = 0.0f;
        m_byNoticeState = STATE_DONE;
        return XPooledWindow<XNoticeLabel>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XNoticeLabel::ReleaseOwned() {
    try {
        m_pBG = nullptr;
        m_pLabel = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Centred on the notice's size at this call: 300 wide in 400 gives x 50. A later resize of the
// notice needs another call.
void XNoticeLabel::setNoticeBG(const char* name, float w, float h) {
    try {
        if (!name || !*name || !m_pBG) return;
        m_pBG->SetSize(w, h);
        m_pBG->SetSprByFrameNameAutoScale(name);
        m_pBG->m_fX = (m_fW - w) / 2.0f;
        m_pBG->m_fY = (m_fH - h) / 2.0f;
        m_pBG->ShowWindow(true);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XNoticeLabel::setNoticeText(const char* utf8) {
    try {
        if (!utf8 || !*utf8 || !m_pLabel) return;
        m_pLabel->setTextAutoScale(utf8);
        Restart();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XNoticeLabel::setNoticeTextByUnicode(const char* utf16) {
    try {
        if (!XControlCaption::HasUnits(utf16) || !m_pLabel) return;
        m_pLabel->setTextByUnicodeAutoScale(utf16);
        Restart();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Needs a label, which both callers check. A 100 wide text in a 400 wide notice starts at 150
// standing or 400 scrolling. A run cut short by a new text raises no NOTICE_FADEOUT.
void XNoticeLabel::Restart() {
    try {
        // The label is as large as its text now: stand centred or wait beyond the right edge.
        PlaceLabel(m_byNoticeType == TYPE_STAND ? (m_fW - m_pLabel->m_fW) / 2.0f : m_fW);
        m_pLabel->ShowWindow(true);
        m_byClip = 1;
        Enter(STATE_FADE_IN, XDirector::RunningMs());
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XNoticeLabel::setNoticeLabelType(uint8_t type) {
    try {
        m_byNoticeType = type;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XNoticeLabel::setNoticeTime(float ms) {
    try {
        m_fNoticeTime = ms;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// One length serves both the fade-in and the fade-out, and it is read at the draw, so a running
// fade follows the change.
void XNoticeLabel::setFadeOutTime(float ms) {
    try {
        m_fFadeTime = ms;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XNoticeLabel::setTextColor(uint8_t r, uint8_t g, uint8_t b) {
    try {
        if (m_pLabel) m_pLabel->setTextColor(r, g, b);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XNoticeLabel::setFontSize(uint8_t size) {
    try {
        if (m_pLabel) m_pLabel->setFontSize(size);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XNoticeLabel::PlaceLabel(float x) {
    try {
        m_pLabel->m_fX = x;
        m_pLabel->m_fY = (m_fH - m_pLabel->m_fH) / 2.0f;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XNoticeLabel::Enter(uint8_t state, float now) {
    try {
        m_byNoticeState = state;
        m_fPhaseStart = now;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// With a fade of 500, a start at 1000 and a draw at 1250, the alpha is 127. A phase starts at the
// time of the draw that found the last one over, so a late draw lengthens the run instead of
// shortening the next phase.
uint8_t XNoticeLabel::PhaseAlpha(float now) {
    try {
        const float fElapsed = now - m_fPhaseStart;
        switch (m_byNoticeState) {
            case STATE_FADE_IN:
                if (m_fPhaseStart + m_fFadeTime > now) return AlphaOf(fElapsed, m_fFadeTime);
                Enter(STATE_SHOW, now);
                return 255;
            case STATE_SHOW:
                if (m_fPhaseStart + m_fNoticeTime > now) {
                    // The label travels from the right edge to SCROLL_PAST beyond the left one:
                    // with widths 400 and 100 it covers 520, so halfway x is 140 and at the end
                    // -120.
                    if (m_byNoticeType == TYPE_SCROLL && m_pLabel)
                        PlaceLabel(m_fW - fElapsed * (m_fW + m_pLabel->m_fW + SCROLL_PAST) / m_fNoticeTime);
                    return 255;
                }
                Enter(STATE_FADE_OUT, now);
                return 255;
            default:
                if (m_fPhaseStart + m_fFadeTime > now) return AlphaOf(m_fFadeTime - fElapsed, m_fFadeTime);
                // The state is set before the event is raised, so a text set by a handler keeps
                // its fade-in.
                Enter(STATE_DONE, now);
                RaiseEvent(NOTICE_FADEOUT);
                return 0;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XNoticeLabel::OnDraw(float x, float y, float scale, uint8_t /*alpha*/) {
    try {
        if (m_byNoticeState == STATE_DONE) return;
        XBaseWindow::OnDraw(x, y, scale, PhaseAlpha(XDirector::RunningMs()));
    } catch (...) {
        X_LOG_CATCH();
    }
}
