#pragma once
// The notice banner, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XNoticeLabel;

template <>
struct XMemPoolBlock<XNoticeLabel> {
    static constexpr uint16_t value = 2;
};

class XNoticeLabel : public XPooledWindow<XNoticeLabel> {
public:
    static constexpr const char* kControlName = "XNoticeLabel";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToLabel";
};
