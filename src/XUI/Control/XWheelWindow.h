#pragma once
// The lottery wheel, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XWheelWindow;

template <>
struct XMemPoolBlock<XWheelWindow> {
    static constexpr uint16_t value = 2;
};

class XWheelWindow : public XPooledWindow<XWheelWindow> {
public:
    static constexpr const char* kControlName = "XWheelWindow";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToWheelWindow";
};
