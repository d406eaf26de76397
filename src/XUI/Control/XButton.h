#pragma once
// The push button, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XButton;

template <>
struct XMemPoolBlock<XButton> {
    static constexpr uint16_t value = 64;
};

class XButton : public XPooledWindow<XButton> {
public:
    static constexpr const char* kControlName = "XButton";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToButton";
};
