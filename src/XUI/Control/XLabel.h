#pragma once
// The text label, in its least form: what the guide sets on its pointer label
// (alignment, font size, the UTF-8 text and the text's offset inside the
// label), stored for the text issue to lay out and draw. Pooled 128 per block.
#include <cstdint>
#include <string>

#include "XUI/Control/XPooledWindow.h"

class XLabel;

template <>
struct XMemPoolBlock<XLabel> {
    static constexpr uint16_t value = 128;
};

class XLabel : public XPooledWindow<XLabel> {
public:
    static constexpr const char* kControlName = "XLabel";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToLabel";
    static constexpr uint8_t ALIGN_CENTRE = 1;

    bool OnCreate() override;
    void setText(const char* utf8) override;

    void setHorizontalAlignment(uint8_t alignment);
    void setVerticalAlignment(uint8_t alignment);
    void setFontSize(uint8_t size);

    std::string m_szText;         // UTF-8
    uint8_t m_byHAlignment = 0;
    uint8_t m_byVAlignment = 0;
    uint8_t m_byFontSize = 0;
    float m_fTextOffsetX = 0.0f;  // the text's place inside the label
    float m_fTextOffsetY = 0.0f;
};
