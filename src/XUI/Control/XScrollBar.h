#pragma once
// The scroll bar, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XScrollBar;

template <>
struct XMemPoolBlock<XScrollBar> {
    static constexpr uint16_t value = 16;
};

class XScrollBar : public XPooledWindow<XScrollBar> {
public:
    static constexpr const char* kControlName = "XScrollBar";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToScrollBar";
};
