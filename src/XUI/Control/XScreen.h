#pragma once
// The ratio clip window, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XScreen;

template <>
struct XMemPoolBlock<XScreen> {
    static constexpr uint16_t value = 64;
};

class XScreen : public XPooledWindow<XScreen> {
public:
    static constexpr const char* kControlName = "XScreen";
};
