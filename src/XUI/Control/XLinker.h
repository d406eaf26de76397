#pragma once
// The link hot-spot, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XLinker;

template <>
struct XMemPoolBlock<XLinker> {
    static constexpr uint16_t value = 64;
};

class XLinker : public XPooledWindow<XLinker> {
public:
    static constexpr const char* kControlName = "XLinker";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToLinker";
};
