/*
 * Builds, measures and releases the render string behind a control's caption. Make drops the old
 * string, sets up the shared font manager and asks it for a new one; Centre then works from the
 * size that string reports.
 */
#include "XUI/Control/XControlCaption.h"

#include "XBase/XCatch.h"
#include "XUI/XFont/XFontManager.h"
#include "XUI/XFont/XRenderString.h"

namespace {

// The offset centring `length` in `room`, or `kept` when it does not fit.
float CentreOn(float room, float length, bool always, float kept) {
    // Room 100 and length 60 give 20. Length 140 keeps the old offset, or gives -20 with `always`.
    return always || room >= length ? (room - length) / 2.0f : kept;
}

}  // namespace

// Both bytes of the first unit are tested, since a plain Latin letter in UTF-16 has one zero byte.
bool XControlCaption::HasUnits(const char* utf16) { return utf16 && (utf16[0] || utf16[1]); }

bool XControlCaption::Make(XRenderString*& caption, const char* utf16, const Look& look) {
    try {
        Release(caption);
        if (!HasUnits(utf16)) return false;
        XFontManager* pFonts = XSingleton<XFontManager>::InstancePtr();
        // Format and outline colour are state of the one font manager, so they must be set before
        // the string is created.
        pFonts->SetFormat(look.m_wWidth, false, look.m_bOutline);
        if (look.m_bBlackOutline) pFonts->SetMBColor(0, 0, 0);
        caption = pFonts->CreateRenderString(utf16, look.m_bySize, look.m_byR, look.m_byG, look.m_byB, 0);
        return caption != nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XControlCaption::Release(XRenderString*& caption) {
    try {
        if (caption) caption->Release();
        caption = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XControlCaption::Centre(XRenderString& caption, float w, float h, bool always, float& offX, float& offY) {
    try {
        uint16_t wWidth = 0, wHeight = 0;
        caption.GetSize(wWidth, wHeight);
        offX = CentreOn(w, float(wWidth), always, offX);
        offY = CentreOn(h, float(wHeight), always, offY);
    } catch (...) {
        X_LOG_CATCH();
    }
}
