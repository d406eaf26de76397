#pragma once
// The role shown in the UI, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XUIRole;

template <>
struct XMemPoolBlock<XUIRole> {
    static constexpr uint16_t value = 4;
};

class XUIRole : public XPooledWindow<XUIRole> {
public:
    static constexpr const char* kControlName = "XUIRole";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToUIRole";
};
