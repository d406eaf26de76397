#pragma once
// The button with a pressed frame, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XButtonEx;

template <>
struct XMemPoolBlock<XButtonEx> {
    static constexpr uint16_t value = 8;
};

class XButtonEx : public XPooledWindow<XButtonEx> {
public:
    static constexpr const char* kControlName = "XButtonEx";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToButtonEx";
};
