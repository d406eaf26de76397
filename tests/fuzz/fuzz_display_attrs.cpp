// The attribute readers of the controls that show a part, a scale or a share
// of a picture (screen window, magic window, progress bar) on arbitrary XML,
// with the sprite frame "f" there to be found. Whatever a reader accepts or
// refuses, the control keeps finite numbers and a terminated name, takes a
// tick without a NaN, and cleans up.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzControlRead.h"
#include "FuzzRequire.h"
#include "XUI/Control/XMagicWindow.h"
#include "XUI/Control/XProssBar.h"
#include "XUI/Control/XScreen.h"
#include "XUI/XBaseWindow.h"

namespace {

using xfuzz::Require;
using xfuzz::RequireFinite;

const char* const kControls[] = {"XScreen", "XMagicWindow", "XProssBar"};

void CheckRead(XBaseWindow& window) {
    Require(std::memchr(window.m_szInstName, 0, sizeof window.m_szInstName) != nullptr);
    RequireFinite({window.m_fX, window.m_fY, window.m_fW, window.m_fH});
    window.OnFrame();
    if (auto* screen = dynamic_cast<XScreen*>(&window)) {
        RequireFinite({screen->GetCurRatio(), screen->m_fClipX, screen->m_fClipY, screen->m_fClipW,
                       screen->m_fClipH});
        Require(screen->m_dwTicksLeft == XScreen::FRESH_TICKS - 1);
    }
    if (auto* magic = dynamic_cast<XMagicWindow*>(&window)) {
        RequireFinite({magic->m_fCurScale, magic->m_fScaleStep});
        Require(magic->m_byAlign == XMagicWindow::ALIGN_PLAIN);
    }
    if (auto* bar = dynamic_cast<XProssBar*>(&window)) {
        RequireFinite({bar->m_fPer, bar->m_fDrawPer, bar->m_fBarScaleX, bar->m_fBarOffX, bar->m_fBarOffY});
        Require(bar->m_byImages <= XProssBar::kMaxBars && bar->m_byBarCount <= XProssBar::kMaxBars);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return xfuzz::ReadControls(data, size, kControls, &CheckRead);
}
