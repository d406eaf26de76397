#pragma once
// The role name plate, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XHeadEffect;

template <>
struct XMemPoolBlock<XHeadEffect> {
    static constexpr uint16_t value = 50;
};

class XHeadEffect : public XPooledWindow<XHeadEffect> {
public:
    static constexpr const char* kControlName = "XHeadEffect";
};
