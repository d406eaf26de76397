#pragma once
// The label stub, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XComplexLabel;

template <>
struct XMemPoolBlock<XComplexLabel> {
    static constexpr uint16_t value = 128;
};

class XComplexLabel : public XPooledWindow<XComplexLabel> {
public:
    static constexpr const char* kControlName = "XComplexLabel";
    static constexpr const char* kSourceFile = __FILE__;
};
