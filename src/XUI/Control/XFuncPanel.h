#pragma once
// The scripted panel: read like the plain panel; the scripts drive it.
#include "XUI/Control/XPanelWindow.h"

class XFuncPanel;

template <>
struct XMemPoolBlock<XFuncPanel> {
    static constexpr uint16_t value = 64;
};

class XFuncPanel : public XPanelWindow<XFuncPanel> {
public:
    static constexpr const char* kControlName = "XFuncPanel";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToPanel";
    static constexpr const char* kInitFailText = "[ERROR]XFuncPanel::InitByXml is faild!";
};
