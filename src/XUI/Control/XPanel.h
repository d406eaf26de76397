#pragma once
// The panel: the top window of a layout's `ui` element, which makes the
// windows of its child elements.
#include "XUI/Control/XPanelWindow.h"

class XPanel;

template <>
struct XMemPoolBlock<XPanel> {
    static constexpr uint16_t value = 64;
};

class XPanel : public XPanelWindow<XPanel> {
public:
    static constexpr const char* kControlName = "XPanel";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToPanel";
    static constexpr const char* kInitFailText = "[ERROR]XPanel::InitByXml is faild!";
};
