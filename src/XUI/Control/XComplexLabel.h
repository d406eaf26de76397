#pragma once
// A layout piece that holds nothing of its own: it draws as a plain window and
// takes every touch offered to it, wherever it lands and shown or not, so the
// windows below it never see those touches. Made only from layouts; no Lua
// class, no events.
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

    // Always taken; moves and ends do nothing.
    int ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // The common attributes, then `color`, which must read as an unsigned
    // number and is not kept.
    bool InitByXml(tinyxml2::XMLElement* element) override;
};
