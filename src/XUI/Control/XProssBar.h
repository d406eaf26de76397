#pragma once
// The progress bar, in its least form: a pooled window that keeps its bar
// images, its per-bar value, its bar count and the value shown. The controls'
// own issue draws it.
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"

class XProssBar;

template <>
struct XMemPoolBlock<XProssBar> {
    static constexpr uint16_t value = 8;
};

class XProssBar : public XPooledWindow<XProssBar> {
public:
    static constexpr const char* kControlName = "XProssBar";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToProssBar";
    static constexpr uint8_t kMaxBars = 10;

    bool OnCreate() override;
    // Adds a bar image by its sprite-frame name; false when all are taken.
    bool AddBar(const char* frame);
    // Shows `value` across up to kMaxBars bars of m_dwPerValue each.
    void CalPross(unsigned long value);

    uint32_t m_dwPerValue = 1;  // value of one bar
    uint8_t m_byBarCount = 1;   // bars the value spreads over
    uint32_t m_dwValue = 0;     // the value shown
    uint8_t m_byImages = 0;     // bar images added
};
