#pragma once
// The text input, in its least form: a plain window with a pool of its own.
// Its class name stays the plain window's, as the scripts know it.
#include "XUI/Control/XPooledWindow.h"

class XInputText;

template <>
struct XMemPoolBlock<XInputText> {
    static constexpr uint16_t value = 4;
};

class XInputText : public XPooledWindow<XInputText> {
public:
    static constexpr const char* kControlName = "XBaseWindow";
};
