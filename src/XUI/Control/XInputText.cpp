/*
 * Runs a text field from the tap that focuses it to the drawn caret. The input method edits
 * m_szInput and m_wInputLen through insertText and deleteBackward; while text remains, an edit
 * goes on to ShowInput, which rebuilds the render string and then places the caret from its
 * measured width. Input and placeholder share that one render string, so the one set last is the
 * one drawn. OnDraw uses the stored offsets and measures nothing itself.
 */
#include "XUI/Control/XInputText.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <tinyxml2.h>

#include "XBase/XCatch.h"
#include "XBase/XUtf8Cut.h"
#include "XHelper/XStrConvert.h"
#include "XRender/XDesignClip.h"
#include "XRender/XDirector.h"
#include "XUI/Control/XControlCaption.h"
#include "XUI/XFont/XRenderString.h"
#include "XUI/XUIManger.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/base/Touch.h"

namespace {

constexpr float kCaretWidth = 3.0f;
constexpr float kCaretAlpha = 0.5f;

// The bytes of `utf8` that fit the field's buffers: a longer text from a
// script or a layout is cut at the last whole UTF-8 character within them.
size_t FitLength(const char* utf8) {
    const size_t nLength = strlen(utf8);
    // With 254 ASCII bytes followed by a three-byte character the cut falls at 254, since the
    // whole character would end at 257.
    const size_t nEnd = XUtf8CutLength(utf8, XInputText::kMaxBytes);
    if (nEnd < nLength) XDirector::DebugLog("XInputText: a text of %u bytes is cut to %u", unsigned(nLength), unsigned(nEnd));
    return nEnd;
}

// `utf8` cut to fit into `buffer`, ended; its length.
uint16_t CopyFitting(char (&buffer)[XInputText::kMaxBytes + 1], const char* utf8) {
    const size_t nLength = FitLength(utf8);
    memcpy(buffer, utf8, nLength);
    // nLength is at most 255, the last index of the 256-byte buffer, so the terminator has room
    // even after a cut.
    buffer[nLength] = '\0';
    return uint16_t(nLength);
}

bool IsEnter(char c) { return c == '\r' || c == '\n'; }

}  // namespace

XInputText::XInputText()
    : m_szPlaceholder{}, m_wCaretX(0), m_wTextOffY(0), m_wTextOffX(0), m_szInput{}, m_wInputLen(0),
      m_pRenderString(nullptr), m_bPassword(false), m_byBlink(0), m_byCaretR(255), m_byCaretG(255),
      m_byCaretB(255) {}

XInputText::~XInputText() {
    try {
        ReleaseOwned();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XInputText::OnException(const char* file, int line, const char* text) {
    try {
        XDirector::DebugLog("[XInputText::OnException]%s(%d) : %s", file ? file : "", line, text ? text : "");
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XInputText::OnCreate() {
    try {
        // Comes before the resets, so that a string or an input method still held from earlier use
        // is let go before the fields start over.
        ReleaseOwned();
        m_szPlaceholder[0] = '\0';
        m_wCaretX = m_wTextOffY = m_wTextOffX = 0;
        m_szInput[0] = '\0';
        m_wInputLen = 0;
        m_bPassword = false;
        m_byBlink = 0;
        m_byCaretR = m_byCaretG = m_byCaretB = 255;
        return XPooledWindow<XInputText>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XInputText::OnRelease() {
    try {
        XPooledWindow<XInputText>::OnRelease();
        XControlCaption::Release(m_pRenderString);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// A field given back while it holds the input method gives it up first: a
// free field must neither keep the keyboard open nor receive what is typed.
void XInputText::ReleaseOwned() {
    try {
        if (isAttached()) detachWithIME();
        // The manager's pointer is cleared only when it names this field; another field that has
        // taken the input over keeps it.
        if (XUIManger::m_pIMEControl == this) XUIManger::m_pIMEControl = nullptr;
        m_byChildTouch = 0;
        XControlCaption::Release(m_pRenderString);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Focus is recorded in three places: the capture byte, the input method's attachment and the
// manager's pointer. Focus and Unfocus change all three together, and code that changes just one
// leaves them in disagreement.
void XInputText::Focus() {
    try {
        m_byChildTouch = 1;
        attachWithIME();
        XUIManger::m_pIMEControl = this;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Clears the manager's pointer without looking whose it is, so both callers ask IsFocused first.
void XInputText::Unfocus() {
    try {
        m_byChildTouch = 0;
        detachWithIME();
        XUIManger::m_pIMEControl = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XInputText::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    try {
        if (!touch || !IsShown()) return 0;
        if (InClosedRect(touch->getLocationInView(), m_fX, m_fY, m_fW, m_fH)) {
            Focus();
            return 1;
        }
        // A tap outside ends the focus but still returns 0, the same answer as for a touch the
        // field has no use for.
        if (IsFocused()) Unfocus();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XInputText::ccTouchMoved(eng::Touch*, eng::Event*) {}
void XInputText::ccTouchEnded(eng::Touch*, eng::Event*) {}

bool XInputText::InitByXml(tinyxml2::XMLElement* element) {
    try {
        if (!element || !XPooledWindow<XInputText>::InitByXml(element)) return false;
        unsigned nColour = 0;
        if (element->QueryUnsignedAttribute("color", &nColour) != tinyxml2::XML_SUCCESS) return false;
        // The colour is packed as 0xRRGGBB: 0xFF8000 gives 255, 128 and 0. The casts drop whatever
        // lies above the low byte.
        m_byCaretR = uint8_t(nColour >> 16);
        m_byCaretG = uint8_t(nColour >> 8);
        m_byCaretB = uint8_t(nColour);
        // The placeholder is required: without it the element cannot be read.
        const char* szText = element->Attribute("text");
        if (!szText) return false;
        KeepPlaceholder(szText);
        const char* szPassword = element->Attribute("password");
        // Only the exact text "true" turns stars on; "True", "1" or a missing attribute leaves the
        // input readable.
        m_bPassword = szPassword && strcmp(szPassword, "true") == 0;
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XInputText::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        // Stepped before the shown check, so the cycle also advances in draws of a hidden field.
        // The counter wraps from 29 to 0 and the caret shows from 0 to 14.
        m_byBlink = uint8_t((m_byBlink + 1) % kBlinkDraws);
        XPooledWindow<XInputText>::OnDraw(x, y, scale, alpha);
        if (!IsShown()) return;
        const float fLeft = x + scale * m_fX, fBottom = y + scale * m_fY;
        // The clip hides the overhang of a text wider than the field, which is drawn from a
        // negative offset. Push and Pop must stay paired, so a new early return between them would
        // leave the clip in force.
        XDesignClip::Push(fLeft, fBottom, scale * m_fW, scale * m_fH);
        if (m_pRenderString)
            m_pRenderString->OnDraw(fLeft + scale * m_wTextOffX, fBottom + scale * m_wTextOffY, scale,
                                    !m_wInputLen && IsFocused() ? kDimAlpha : 255);
        if (IsFocused() && m_byBlink < kBlinkDraws / 2) DrawCaret(x, y, scale);
        XDesignClip::Pop();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XInputText::DrawCaret(float x, float y, float scale) {
    try {
        // The caret spans the text's height by leaving the same gap above and below: in a field 40
        // high with a text offset of 8 it runs from 8 to 32.
        const float fX = x + scale * (m_fX + m_wCaretX);
        eng::DrawPrimitives::setDrawColor(
            eng::Color4F(m_byCaretR / 255.0f, m_byCaretG / 255.0f, m_byCaretB / 255.0f, kCaretAlpha));
        eng::DrawPrimitives::setLineWidth(kCaretWidth);
        eng::DrawPrimitives::drawLine(eng::Vec2(fX, y + scale * (m_fY + m_wTextOffY)),
                                      eng::Vec2(fX, y + scale * (m_fY + m_fH - m_wTextOffY)));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XInputText::setText(const char* utf8) {
    try {
        SetText(utf8);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XInputText::SetText(const char* utf8) {
    try {
        // A null leaves the input as it was. setText comes here too, so both names behave alike.
        if (!utf8) return;
        m_wInputLen = CopyFitting(m_szInput, utf8);
        ShowInput();
        if (!m_pRenderString) XDirector::DebugLog("XInputText::SetText is error!!!");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XInputText::SetStr(const char* utf8) {
    try {
        // Null and empty are ignored, so a script cannot blank the placeholder this way.
        if (utf8 && *utf8) KeepPlaceholder(utf8);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XInputText::KeepPlaceholder(const char* utf8) {
    try {
        CopyFitting(m_szPlaceholder, utf8);
        SetLable(m_szPlaceholder);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XInputText::Clear() {
    try {
        // Zeroed before SetLable, which sets the vertical offset again when it makes a string.
        // With an empty placeholder no string is made, the offset stays 0 and the caret spans the
        // whole height.
        m_wCaretX = m_wTextOffY = m_wTextOffX = 0;
        m_szInput[0] = '\0';
        m_wInputLen = 0;
        SetLable(m_szPlaceholder);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// This and the next two hand out the field's own buffer, in password mode the typed text and not
// the stars. The bytes change with the next edit, so a caller that needs them longer must copy
// them.
const char* XInputText::GetText() { return m_szInput; }
const char* XInputText::getContentText() { return m_szInput; }
const char* XInputText::getString() { return m_szInput; }

void XInputText::didAttachWithIME() {
    try {
        XDirector::DebugLog("called didAttachWithIME_3");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XInputText::didDetachWithIME() {
    try {
        XDirector::DebugLog("called didDetachWIthIME_4");
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Typed text: Enter ends the entry and adds nothing; the text ends at a NUL
// within `len`; what would take the input past its buffer is refused whole.
void XInputText::insertText(const char* text, int len) {
    try {
        if (!text || len < 0 || len > kMaxBytes) return;
        const size_t nTyped = strnlen(text, size_t(len));
        std::string szKept;
        // The loop goes on after Enter: "ab\ncd" adds "abcd". A second Enter finds the field no
        // longer focused, so the input method is given up once.
        for (size_t i = 0; i < nTyped; ++i) {
            if (!IsEnter(text[i])) {
                szKept += text[i];
                continue;
            }
            if (IsFocused()) Unfocus();
        }
        // With 250 bytes held, 5 more fit exactly and 6 are refused. The check comes after the
        // loop, so an Enter takes effect even when the text beside it is refused.
        if (szKept.empty() || m_wInputLen + szKept.size() > kMaxBytes) return;
        memcpy(m_szInput + m_wInputLen, szKept.data(), szKept.size());
        m_wInputLen = uint16_t(m_wInputLen + szKept.size());
        m_szInput[m_wInputLen] = '\0';
        ShowInput();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XInputText::deleteBackward() {
    try {
        if (!m_wInputLen) return;
        // Steps back from the last byte to the first byte of its character: "aé" is three bytes,
        // the start found is 1, and "a" remains.
        const size_t nStart = XUtf8CharStart(m_szInput, m_wInputLen - 1u);
        // Removing the only character goes through Clear, which brings the placeholder back;
        // ShowInput would draw nothing.
        if (nStart == 0) return Clear();
        m_wInputLen = uint16_t(nStart);
        m_szInput[m_wInputLen] = '\0';
        ShowInput();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The input drawn (or a star a byte in password mode), the caret after it.
void XInputText::ShowInput() {
    try {
        // The temporary star string lives until the whole call ends, so its pointer is good inside
        // SetLable but must not be kept there. A two-byte "é" shows as two stars.
        SetLable(m_bPassword ? std::string(m_wInputLen, '*').c_str() : m_szInput);
        // Must follow SetLable, since the caret is placed from the width of the string just made.
        PlaceCaret();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XInputText::SetLable(const char* utf8) {
    try {
        // The old string goes first, so an empty text or a failed Make leaves nothing to draw.
        // PlaceTextY uses the string without a null check and is therefore called only after Make
        // succeeds.
        XControlCaption::Release(m_pRenderString);
        if (!utf8 || !*utf8) return;
        const XControlCaption::Look stLook{kFontSize, 255, 255, 255, static_cast<unsigned short>(m_fW), false, false};
        if (XControlCaption::Make(m_pRenderString, _stXStrCnvMainTh.XUTF8_TO_UNICODE(utf8), stLook)) PlaceTextY();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XInputText::PlaceTextY() {
    try {
        uint16_t wWidth = 0, wHeight = 0;
        m_pRenderString->GetSize(wWidth, wHeight);
        // Centres the text: a field 40 high and a text 24 high give 8. A text taller than the
        // field gets 0, not a negative offset.
        m_wTextOffY = int16_t(std::max((m_fH - wHeight) / 2.0f, 0.0f));
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The text's end stays in view: a text wider than the field starts left of it.
void XInputText::PlaceCaret() {
    try {
        if (!m_pRenderString) return;
        uint16_t wWidth = 0, wHeight = 0;
        m_pRenderString->GetSize(wWidth, wHeight);
        // In a field 200 wide, a text of 120 puts the caret at 120 with offset 0; a text of 260
        // puts the caret at 200 and starts the text at -60, so its end meets the right edge.
        if (wWidth <= m_fW) {
            m_wCaretX = int16_t(wWidth);
            m_wTextOffX = 0;
        } else {
            m_wCaretX = int16_t(m_fW);
            m_wTextOffX = int16_t(m_fW - wWidth);
        }
        PlaceTextY();
    } catch (...) {
        X_LOG_CATCH();
    }
}
