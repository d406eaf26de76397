#pragma once
// The link hot-spot: a rectangle drawn as a coloured underline along its
// bottom edge, carrying a text of link data for the scripts. A tap that
// begins and ends inside it raises LINKER_SELECT. GL thread only.
#include <string>

#include "XUI/Control/XPooledWindow.h"

class XLinker;

template <>
struct XMemPoolBlock<XLinker> {
    static constexpr uint16_t value = 64;
};

class XLinker : public XPooledWindow<XLinker> {
public:
    static constexpr const char* kControlName = "XLinker";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToLinker";

    bool OnCreate() override;
    // The link data goes with the linker, so a reused one carries none.
    void OnRelease() override;
    // A press is held in the holds-touch byte, which disabling the linker
    // or clearing its touch drops: its end then selects nothing.
    int ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // After the common attributes, `color` (0xAARRGGBB as an unsigned
    // decimal) is required: without it the element fails.
    bool InitByXml(tinyxml2::XMLElement* element) override;
    // The window, then the underline.
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;

    // Null leaves the data as it is.
    void setLinkData(const char* data);
    const char* getLinkData() const;
    void setTextColor(uint8_t r, uint8_t g, uint8_t b);

    uint8_t m_byColorR = 255;  // underline colour
    uint8_t m_byColorG = 255;
    uint8_t m_byColorB = 255;
    std::string m_strLinkData;
};
