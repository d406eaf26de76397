#pragma once
// The item slot, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XItemWindow;

template <>
struct XMemPoolBlock<XItemWindow> {
    static constexpr uint16_t value = 16;
};

class XItemWindow : public XPooledWindow<XItemWindow> {
public:
    static constexpr const char* kControlName = "XItemWindow";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToItemWindow";
};
