#pragma once
// The list, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XList;

template <>
struct XMemPoolBlock<XList> {
    static constexpr uint16_t value = 64;
};

class XList : public XPooledWindow<XList> {
public:
    static constexpr const char* kControlName = "XList";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToList";
};
