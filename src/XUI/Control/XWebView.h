#pragma once
// A plain window over which the platform's native web view is placed: the
// page shows at the window's rectangle on the screen. There is one native view
// at a time, so whether it is up is shared by every web-view window; it stays
// up when a window is cleaned up (scripts remove it first).
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"

class XWebView;

template <>
struct XMemPoolBlock<XWebView> {
    static constexpr uint16_t value = 2;
};

class XWebView : public XPooledWindow<XWebView> {
public:
    static constexpr const char* kControlName = "XWebView";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToWebView";
    static constexpr uint8_t SHOWN = 255;

    // Shows the page over the window; with a view up, only changes its address.
    void ShowUIWebView(const char* url);
    // Both do nothing while no view is up.
    void UpdateURL(const char* url);
    void RemoveWebView();

    // SHOWN while the native view is up, else 0.
    static uint8_t m_byIsShow;
};
