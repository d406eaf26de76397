#pragma once
// The progress bar, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XProssBar;

template <>
struct XMemPoolBlock<XProssBar> {
    static constexpr uint16_t value = 8;
};

class XProssBar : public XPooledWindow<XProssBar> {
public:
    static constexpr const char* kControlName = "XProssBar";
};
