// Layout files of arbitrary contents through the UI manager's loader, from a
// file as the game reads them: every window made is checked (a terminated
// name, a position scale a child can be placed by, a tree without loops whose
// windows were all made by this load), the panels run one frame (ticked and
// drawn, so that grids and lists lay out and cull their children) and every
// window is given back, after which no name of the load is left.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>

#include "FuzzLayoutStage.h"
#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "FuzzTempFile.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XUIManger.h"
#include "support/WindowTracker.h"

namespace {

using xfuzz::Require;

void CheckWindow(XBaseWindow& window, const std::unordered_set<const XBaseWindow*>& made) {
    Require(std::memchr(window.m_szInstName, 0, sizeof window.m_szInstName) != nullptr);
    float fScaleX = 0.0f;
    float fScaleY = 0.0f;
    window.GetPosScale(fScaleX, fScaleY);
    Require(std::isfinite(fScaleX) && fScaleX > 0.0f && std::isfinite(fScaleY) && fScaleY > 0.0f);
    // A window sits in a window made by this load, or in nothing: the loader
    // puts nothing into a layer.
    size_t depth = 0;
    for (const XBaseWindow* up = window.GetParentWindow(); up; up = up->GetParentWindow()) {
        Require(made.count(up) == 1);
        Require(++depth <= made.size());
    }
    Require(window.GetParentWindow() || !window.m_pLinkOwner);
}

void CheckLoad(bool loaded, const xtest::WindowTracker& tracker) {
    Require(XUIManger::m_nPanelNum >= 0 && XUIManger::m_nPanelNum <= XUIManger::PANEL_COUNT);
    Require(!loaded || XUIManger::m_nPanelNum > 0);
    const std::unordered_set<const XBaseWindow*> made(tracker.made().begin(), tracker.made().end());
    for (int i = 0; i < XUIManger::m_nPanelNum; ++i) Require(made.count(XUIManger::m_arrayPanel[i]) == 1);
    for (XBaseWindow* window : tracker.made()) CheckWindow(*window, made);
}

// What a frame does to the screens a layout made.
void RunFrame() {
    for (int i = 0; i < XUIManger::m_nPanelNum; ++i) {
        XUIManger::m_arrayPanel[i]->OnFrame();
        XUIManger::m_arrayPanel[i]->OnDraw(0.0f, 0.0f, 1.0f, 255);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    static xfuzz::XLayoutStage* const s_pStage = new xfuzz::XLayoutStage;  // for the whole run
    (void)s_pStage;
    static const std::string s_szPath = xfuzz::TempPath("fuzz_layout", ".xml");
    if (!xfuzz::WriteTempFile(s_szPath, data, size)) return 0;
    {
        xtest::WindowTracker tracker;
        CheckLoad(XUIManger::InitByXml(s_szPath.c_str()), tracker);
        RunFrame();
    }
    Require(XUIManger::m_nPanelNum == 0);
    Require(XUIManger::m_HashControl.Next(true) == nullptr);
    xfuzz::XLayoutStage::EndInput();
    return 0;
}
