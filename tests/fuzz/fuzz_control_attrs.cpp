// The attribute readers of the controls that players press and drag (scroll
// bar, button, extended button, radio button, slider, linker, item window) on
// arbitrary XML: each element read into a fresh control of the class its tag
// names, or of the next class in turn for any other tag, with the sprite
// frame "f" there to be found. Whatever a reader accepts or refuses, the
// control keeps finite numbers and a terminated name, and cleans up.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzControlRead.h"
#include "FuzzRequire.h"
#include "XUI/Control/XScrollBar.h"
#include "XUI/XBaseWindow.h"

namespace {

using xfuzz::Require;

const char* const kControls[] = {"XScrollBar", "XButton",  "XButtonEx",  "XRadioButton",
                                 "XSlider",    "XLinker", "XItemWindow"};

void RequireFinite(std::initializer_list<float> numbers) {
    for (float number : numbers) Require(std::isfinite(number));
}

void CheckRead(XBaseWindow& window) {
    Require(std::memchr(window.m_szInstName, 0, sizeof window.m_szInstName) != nullptr);
    RequireFinite({window.m_fX, window.m_fY, window.m_fW, window.m_fH});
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
