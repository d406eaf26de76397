#pragma once
// The slider, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XSlider;

template <>
struct XMemPoolBlock<XSlider> {
    static constexpr uint16_t value = 4;
};

class XSlider : public XPooledWindow<XSlider> {
public:
    static constexpr const char* kControlName = "XSlider";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToSlider";
};
