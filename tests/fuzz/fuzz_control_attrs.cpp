// The attribute readers of the controls that players press, drag and type
// into (scroll bar, button, extended button, radio button, slider, linker,
// item window, text input) and of the label on arbitrary XML: each element
// read into a fresh control of the class its tag names, or of the next class
// in turn for any other tag, with the sprite frame "f" there to be found.
// Whatever a reader accepts or refuses, the control keeps finite numbers and
// a terminated name (a label a text within its limit), and cleans up.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzControlRead.h"
#include "FuzzRequire.h"
#include "XUI/Control/XLabel.h"
#include "XUI/Control/XScrollBar.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XFont/XRenderString.h"

namespace {

using xfuzz::Require;
using xfuzz::RequireFinite;

const char* const kControls[] = {"XScrollBar", "XButton",  "XButtonEx",  "XRadioButton",
                                 "XSlider",    "XLinker", "XItemWindow", "XLabel",
                                 "XInputText"};

// A UTF-8 text of at most kMaxTextBytes bytes lays out at most as many units.
void CheckLabel(const XLabel& label) {
    RequireFinite({label.m_fTextX, label.m_fTextY, label.m_fR, label.m_fG, label.m_fB});
    if (label.m_pRenderString) Require(label.m_pRenderString->m_wLength <= XLabel::kMaxTextBytes);
}

void CheckRead(XBaseWindow& window) {
    Require(std::memchr(window.m_szInstName, 0, sizeof window.m_szInstName) != nullptr);
    RequireFinite({window.m_fX, window.m_fY, window.m_fW, window.m_fH});
    if (std::strcmp(window.GetControlName(), XLabel::kControlName) == 0)
        return CheckLabel(static_cast<XLabel&>(window));
    if (std::strcmp(window.GetControlName(), XScrollBar::kControlName) != 0) return;
    const XScrollBar& bar = static_cast<XScrollBar&>(window);
    RequireFinite({bar.m_fPageSize, bar.m_stBarVSize.width, bar.m_stBarVSize.height, bar.m_stBarBgVSize.width,
                   bar.m_stBarBgVSize.height, bar.m_stBarHSize.width, bar.m_stBarHSize.height,
                   bar.m_stBarBgHSize.width, bar.m_stBarBgHSize.height});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return xfuzz::ReadControls(data, size, kControls, &CheckRead);
}
