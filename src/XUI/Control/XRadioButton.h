#pragma once
// The check or radio button, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XRadioButton;

template <>
struct XMemPoolBlock<XRadioButton> {
    static constexpr uint16_t value = 16;
};

class XRadioButton : public XPooledWindow<XRadioButton> {
public:
    static constexpr const char* kControlName = "XRadioButton";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToRadioButton";
};
