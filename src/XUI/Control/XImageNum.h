#pragma once
// The number drawn from digit pictures, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XImageNum;

template <>
struct XMemPoolBlock<XImageNum> {
    static constexpr uint16_t value = 16;
};

class XImageNum : public XPooledWindow<XImageNum> {
public:
    static constexpr const char* kControlName = "XImageNum";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToUIRole";
};
