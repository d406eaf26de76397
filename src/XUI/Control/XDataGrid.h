#pragma once
// The paged grid, in its least form: a plain window with a pool of its own.
#include "XUI/Control/XPooledWindow.h"

class XDataGrid;

template <>
struct XMemPoolBlock<XDataGrid> {
    static constexpr uint16_t value = 64;
};

class XDataGrid : public XPooledWindow<XDataGrid> {
public:
    static constexpr const char* kControlName = "XDataGrid";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToDataGrid";
};
