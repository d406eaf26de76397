/*
 * Turns text into a render string, places it in the label and draws it, at once or character by
 * character. The plain setters convert their input to UTF-16 and meet in setTextByUnicode or its
 * auto-scale twin, where Make builds the string and Adopt stores, starts and places it. Rich text
 * is gathered between addBegin and addEnd in the font manager, and joins the same path at Adopt.
 * Format and outline colour are also held by that shared manager, so they are set again before a
 * string is made. OnFrame watches a running reveal and raises its event, while OnDraw draws the
 * string.
 */
#include "XUI/Control/XLabel.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <tinyxml2.h>

#include "XBase/XCatch.h"
#include "XBase/XUtf8Cut.h"
#include "XEvent/XEventID.h"
#include "XHelper/XStrConvert.h"
#include "XRender/XDirector.h"
#include "XUI/Control/XControlCaption.h"
#include "XUI/XFont/XFontManager.h"
#include "XUI/XFont/XRenderString.h"

namespace {

// Callers use the result without a null test, so the font manager must exist before a label makes
// any text.
XFontManager* Fonts() { return XSingleton<XFontManager>::InstancePtr(); }

// A text from a script or a layout longer than the label takes is cut at the
// last whole UTF-8 character within the limit.
std::string CutText(const char* utf8) {
    const size_t nLength = std::strlen(utf8);
    // With a limit of 255, a three-byte character that starts at offset 253 would end at 256, so
    // the cut falls at 253 and drops it whole.
    const size_t nEnd = XUtf8CutLength(utf8, XLabel::kMaxTextBytes);
    if (nEnd < nLength) XDirector::DebugLog("XLabel: a text of %u bytes is cut to %u", unsigned(nLength), unsigned(nEnd));
    return std::string(utf8, nEnd);
}

// The offset of `length` in `room` by alignment: 0 unless it fits.
float Place(float room, float length, uint8_t align, uint8_t centre, uint8_t far) {
    if (room < length) return 0.0f;
    // With a room of 100 and a length of 40, centre gives 30 and far gives 60. Any other alignment
    // value gives 0, the near edge.
    if (align == centre) return (room - length) / 2.0f;
    return align == far ? room - length : 0.0f;
}

}  // namespace

XLabel::XLabel()
    : m_pRenderString(nullptr), m_byFontSize(20), m_byHAlign(1), m_byVAlign(1), m_bySpace(0), m_bMulti(false),
      m_bMB(true), m_fTextX(0.0f), m_fTextY(0.0f), m_fR(255.0f), m_fG(255.0f), m_fB(255.0f), m_byAddPerSec(0),
      m_byAdding(0), m_wShowAllDelay(0) {}

XLabel::~XLabel() {
    try {
        ReleaseOwned();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Repeats the constructor's values because a pooled label can be used again: without this it would
// start with the text, colours and reveal of its last use. The base runs last and decides the
// result.
bool XLabel::OnCreate() {
    try {
        ReleaseOwned();
        m_byFontSize = 20;
        m_byHAlign = 1;
        m_byVAlign = 1;
        m_bySpace = 0;
        m_bMulti = false;
        m_bMB = true;
        m_fTextX = m_fTextY = 0.0f;
        m_fR = m_fG = m_fB = 255.0f;
        m_byAddPerSec = 0;
        m_byAdding = 0;
        m_wShowAllDelay = 0;
        return XPooledWindow<XLabel>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Has to run before m_pRenderString is given a new string, since Adopt overwrites the pointer
// without freeing what it held.
void XLabel::ReleaseOwned() {
    try {
        XControlCaption::Release(m_pRenderString);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// A label declines every touch, so neither it nor its children take one, and
// the window part's touch event of a disabled window is never raised.
int XLabel::ccTouchBegan(eng::Touch*, eng::Event*) {
    try {
        return 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XLabel::ccTouchMoved(eng::Touch*, eng::Event*) {
    try {
        // No touch was taken: nothing to follow.
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::ccTouchEnded(eng::Touch*, eng::Event*) {
    try {
        // No touch was taken: nothing to end.
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::SetFormat() {
    try {
        // The label's current width is the wrap width, cut to a whole number. After an auto-scaled
        // text that width is the one Fit took from the string, so set the width again if the next
        // wrapped text needs another.
        Fonts()->SetFormat(static_cast<unsigned short>(m_fW), m_bMulti, m_bMB);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The old text goes, and the shared format is set for this label just before
// its string is made.
void XLabel::Prepare() {
    try {
        ReleaseOwned();
        SetFormat();
        // The outline colour lives in the shared manager too, so it is put back to black for this
        // label whatever was set before.
        Fonts()->SetMBColor(0, 0, 0);
    } catch (...) {
        X_LOG_CATCH();
    }
}

XRenderString* XLabel::Make(const char* utf16) {
    try {
        Prepare();
        // The colour, size and line space are read at this moment; setters called later do not
        // touch a string already made, except through ChangeColor.
        return Fonts()->CreateRenderString(utf16, m_byFontSize, uint8_t(m_fR), uint8_t(m_fG), uint8_t(m_fB),
                                           m_bySpace);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

// Puts the string at its first character and sets how many draws each further one takes. The
// division is whole: a speed of 10 gives 30 / 10 = 3 draws a character, 20 gives 1, and 40 gives
// 0, which is raised to 1. With speed 0 the string is left as it was made. Callers make sure there
// is a string.
void XLabel::StartReveal() {
    try {
        if (!m_byAddPerSec) return;
        m_pRenderString->m_wShowCount = 1;
        // Above 30 a character a draw: the step never drops to 0.
        m_pRenderString->m_dwFramesPerChar = std::max(kRevealFrames / m_byAddPerSec, 1);
        m_pRenderString->m_dwDrawCount = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Align keeps the label's size and moves the text inside it. AutoScale does the reverse: the label
// takes the string's size, so the text starts at offset 0 on both axes.
void XLabel::Fit(XFit fit) {
    try {
        if (fit == XFit::Align) return Align();
        uint16_t wWidth = 0, wHeight = 0;
        m_pRenderString->GetSize(wWidth, wHeight);
        m_fW = wWidth;
        m_fH = wHeight;
        m_fTextX = m_fTextY = 0.0f;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Takes ownership of a new string. A null one is stored as well, which leaves the label with no
// text, and the false result keeps the callers from waiting for a reveal that cannot happen.
bool XLabel::Adopt(XRenderString* text, XFit fit) {
    try {
        m_pRenderString = text;
        if (!text) return false;
        StartReveal();
        Fit(fit);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XLabel::Align() {
    try {
        if (!m_pRenderString) return;
        uint16_t wWidth = 0, wHeight = 0;
        m_pRenderString->GetSize(wWidth, wHeight);
        m_fTextX = Place(m_fW, wWidth, m_byHAlign, 1, 2);
        // The offset is measured from the bottom, so top (0) is the far end here and bottom (2)
        // falls through to 0. Horizontally the far end is right (2).
        m_fTextY = Place(m_fH, wHeight, m_byVAlign, 1, 0);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Null or empty input returns early, so the text already shown stays. The cut copy is a temporary
// that lives until the whole statement is done, long enough for the conversion.
void XLabel::setText(const char* utf8) {
    try {
        if (utf8 && *utf8) setTextByUnicode(_stXStrCnvMainTh.XUTF8_TO_UNICODE(CutText(utf8).c_str()));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::setTextByGB2132(const char* gbk) {
    try {
        if (gbk && *gbk) setTextByUnicode(_stXStrCnvMainTh.XGB2312_TO_UNICODE(gbk));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::setTextByUnicode(const char* utf16) {
    try {
        if (!XControlCaption::HasUnits(utf16)) return;
        // The reveal is marked as waiting only when a string was really made and a speed is set;
        // TickReveal does nothing until then.
        if (Adopt(Make(utf16), XFit::Align) && m_byAddPerSec) m_byAdding = 255;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::setTextAutoScale(const char* utf8) {
    try {
        if (utf8 && *utf8) setTextByUnicodeAutoScale(_stXStrCnvMainTh.XUTF8_TO_UNICODE(utf8));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::setTextByGB2132AutoScale(const char* gbk) {
    try {
        if (gbk && *gbk) setTextByUnicodeAutoScale(_stXStrCnvMainTh.XGB2312_TO_UNICODE(gbk));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::setTextByUnicodeAutoScale(const char* utf16) {
    try {
        if (!XControlCaption::HasUnits(utf16)) return;
        if (Adopt(Make(utf16), XFit::AutoScale) && m_byAddPerSec) m_byAdding = 255;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Opens a rich text. The runs that follow go to the font manager's buffer and not to this label,
// so finish one label's sequence with addEnd or addEndAutoScale before starting another's. The
// label keeps its old text until then.
void XLabel::addBegin() {
    try {
        Fonts()->AddBegin();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::addText(const char* utf8, uint8_t r, uint8_t g, uint8_t b) {
    try {
        if (utf8 && *utf8) addTextByUnicode(_stXStrCnvMainTh.XUTF8_TO_UNICODE(utf8), r, g, b);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::addTextByUnicode(const char* utf16, uint8_t r, uint8_t g, uint8_t b) {
    try {
        if (XControlCaption::HasUnits(utf16)) Fonts()->AddText(utf16, r, g, b);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::addEnd(uint8_t size, uint8_t space) {
    try {
        EndRich(size, space, XFit::Align);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::addEndAutoScale(uint8_t size, uint8_t space) {
    try {
        EndRich(size, space, XFit::AutoScale);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// A rich text leaves m_byAdding alone: it raises no 190 by itself.
void XLabel::EndRich(uint8_t size, uint8_t space, XFit fit) {
    try {
        // Prepare comes first because AddEnd makes the string with the format and outline colour
        // set at that moment. Size and space come from the arguments; m_byFontSize and m_bySpace
        // are not used.
        Prepare();
        Adopt(Fonts()->AddEnd(size, space), fit);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::setTextColor(uint8_t r, uint8_t g, uint8_t b) {
    try {
        m_fR = r;
        m_fG = g;
        m_fB = b;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Recolours the string on show and also keeps the colour for later texts, where setTextColor does
// only the latter.
void XLabel::ChangeColor(uint8_t r, uint8_t g, uint8_t b) {
    try {
        setTextColor(r, g, b);
        if (m_pRenderString) m_pRenderString->setColor(r, g, b);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::setFontSize(uint8_t size) {
    try {
        m_byFontSize = size;
    } catch (...) {
        X_LOG_CATCH();
    }
}

uint8_t XLabel::getFontSize() const {
    try {
        return m_byFontSize;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XLabel::setHorizontalAlignment(uint8_t alignment) {
    try {
        m_byHAlign = alignment;
        // Alignment acts at once on the present text, unlike size, wrapping, outline and line
        // space, which wait for the next one.
        Align();
    } catch (...) {
        X_LOG_CATCH();
    }
}

uint8_t XLabel::getHorizontalAlignment() const {
    try {
        return m_byHAlign;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XLabel::setVerticalAlignment(uint8_t alignment) {
    try {
        m_byVAlign = alignment;
        Align();
    } catch (...) {
        X_LOG_CATCH();
    }
}

uint8_t XLabel::getVerticalAlignment() const {
    try {
        return m_byVAlign;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XLabel::setMulti(bool multi) {
    try {
        m_bMulti = multi;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::setIsMB(bool outline) {
    try {
        m_bMB = outline;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::setSpace(uint8_t space) {
    try {
        m_bySpace = space;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Call this before setting the text, since the speed is read when the string is adopted. The delay
// is counted down in place by TickReveal, so it is used up by one event.
void XLabel::SetAddPerSec(uint8_t speed, int16_t delay) {
    try {
        m_byAddPerSec = speed;
        m_wShowAllDelay = delay;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::ShowAll() {
    try {
        if (!m_pRenderString || !m_byAddPerSec) return;
        StartReveal();
        // Overrides the count of 1 that StartReveal has just set. m_byAdding is left alone, so a
        // waiting reveal still runs its delay and raises its event.
        m_pRenderString->m_wShowCount = XRenderString::SHOW_ALL;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XLabel::IsShowAll() const {
    try {
        if (!m_pRenderString) return false;
        const uint16_t wShown = m_pRenderString->m_wShowCount;
        // SHOW_ALL is a marker and not a count, so it is tested by itself; otherwise the reveal is
        // complete once the count reaches the string's length.
        return wShown == XRenderString::SHOW_ALL || wShown >= m_pRenderString->m_wLength;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Counts only from the tick on which the whole text is shown. With a delay of 3, the first two
// ticks leave 2 and 1, and the third reaches 0 and raises the event. A delay of 0 or less ends the
// wait with no event.
void XLabel::TickReveal() {
    try {
        if (!m_byAdding || !IsShowAll()) return;
        if (m_wShowAllDelay <= 0) {
            m_byAdding = 0;
            return;
        }
        if (--m_wShowAllDelay > 0) return;
        // Cleared before the event is raised, so a handler that sets a new text can start a new
        // wait without having it wiped here.
        m_byAdding = 0;
        RaiseEvent(XLABLE_SHOWALL);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::OnFrame() {
    try {
        // A hidden label does not tick, so its delay stands still until it is shown again.
        if (!IsShown()) return;
        XPooledWindow<XLabel>::OnFrame();
        TickReveal();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown()) return;
        XPooledWindow<XLabel>::OnDraw(x, y, scale, alpha);
        if (!m_pRenderString) return;
        GetWEAlpha(alpha);
        if (m_byWEScaleAnchor == WE_ANCHOR_ON) GetWEScale(scale);
        // The label's and the text's offsets are scaled together and the parent's origin is added
        // unscaled: with m_fX 10, m_fTextX 30, scale 2 and x 5, the text lands at (10 + 30) * 2 +
        // 5 = 85.
        m_pRenderString->OnDraw((m_fX + m_fTextX) * scale + x, (m_fY + m_fTextY) * scale + y, scale, alpha);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Returns true on each path, even after an exception, so a layout without a usable text still
// gives a valid label. The text appears whole, as no reveal is started here.
bool XLabel::InitText(const char* utf8) {
    try {
        if (!utf8 || !*utf8) return true;
        SetFormat();
        const char* szUnits = _stXStrCnvMainTh.XUTF8_TO_UNICODE(CutText(utf8).c_str());
        if (!XControlCaption::HasUnits(szUnits)) return true;
        ReleaseOwned();
        m_pRenderString = Fonts()->CreateRenderString(szUnits, m_byFontSize, uint8_t(m_fR), uint8_t(m_fG),
                                                      uint8_t(m_fB), m_bySpace);
        Align();
    } catch (...) {
        X_LOG_CATCH();
    }
    return true;
}

bool XLabel::InitByXml(tinyxml2::XMLElement* element) {
    try {
        if (!element || !XPooledWindow<XLabel>::InitByXml(element)) {
            XDirector::DebugLog("[ERROR]XBaseWindow::InitByXml is Faild!");
            return false;
        }
        unsigned nValue = 0;
        // The colour is packed as red, green, blue from the high end: 0xFF8000 gives 255, 128, 0,
        // and bits above 24 are dropped. nValue is shared by the attributes below, so each read is
        // checked; without that, a missing one would take the value of the one before.
        if (element->QueryUnsignedAttribute("color", &nValue) == tinyxml2::XML_SUCCESS)
            setTextColor(uint8_t(nValue >> 16), uint8_t(nValue >> 8), uint8_t(nValue));
        if (element->QueryUnsignedAttribute("size", &nValue) == tinyxml2::XML_SUCCESS) m_byFontSize = uint8_t(nValue);
        if (element->QueryUnsignedAttribute("ha", &nValue) == tinyxml2::XML_SUCCESS) m_byHAlign = uint8_t(nValue);
        if (element->QueryUnsignedAttribute("va", &nValue) == tinyxml2::XML_SUCCESS) m_byVAlign = uint8_t(nValue);
        element->QueryBoolAttribute("multi", &m_bMulti);
        element->QueryBoolAttribute("mb", &m_bMB);
        // The text goes last because the string is built from the colour, size, wrapping and
        // alignment read above.
        return InitText(element->Attribute("text"));
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}
