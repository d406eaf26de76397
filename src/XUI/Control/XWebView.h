#pragma once
// The web view, in its least form: a plain window with a pool of its own.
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
};
