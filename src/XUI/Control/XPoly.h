#pragma once
// The polygon, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XPoly;

template <>
struct XMemPoolBlock<XPoly> {
    static constexpr uint16_t value = 64;
};

class XPoly : public XPooledWindow<XPoly> {
public:
    static constexpr const char* kControlName = "XPoly";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToPoly";
};
