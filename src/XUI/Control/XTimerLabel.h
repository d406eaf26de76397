#pragma once
// The clock label, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XTimerLabel;

template <>
struct XMemPoolBlock<XTimerLabel> {
    static constexpr uint16_t value = 4;
};

class XTimerLabel : public XPooledWindow<XTimerLabel> {
public:
    static constexpr const char* kControlName = "XTimerLabel";
};
