#pragma once
// The clock label, in its least form: a label with a pool of its own, so its
// Lua class derives from the label's.
#include "XUI/Control/XLabel.h"

class XTimerLabel;

template <>
struct XMemPoolBlock<XTimerLabel> {
    static constexpr uint16_t value = 4;
};

class XTimerLabel : public XPooledWindow<XTimerLabel, XLabel> {
public:
    static constexpr const char* kControlName = "XTimerLabel";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToLabel";
    static constexpr const char* kLuaBase = "XLabel";
};
