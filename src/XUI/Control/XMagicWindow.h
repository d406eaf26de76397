#pragma once
// The shrinking picture, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XMagicWindow;

template <>
struct XMemPoolBlock<XMagicWindow> {
    static constexpr uint16_t value = 16;
};

class XMagicWindow : public XPooledWindow<XMagicWindow> {
public:
    static constexpr const char* kControlName = "XMagicWindow";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToMigicWindow";
};
