#pragma once
// The radio group, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XRadioButtonGroup;

template <>
struct XMemPoolBlock<XRadioButtonGroup> {
    static constexpr uint16_t value = 4;
};

class XRadioButtonGroup : public XPooledWindow<XRadioButtonGroup> {
public:
    static constexpr const char* kControlName = "XRadioButtonGroup";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToRadioButtonGroup";
};
