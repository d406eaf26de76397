#pragma once
// The horizontal progress bar. Its range may be split into up to 10 equal
// bands, each with its own picture: the band holding the value is drawn
// partly filled over the band below it drawn full, so a long value (a boss's
// hit points) shows as stacked bars. Mode 1 trails a drop (the lost part
// flashes white, then the bar shrinks), modes 2 and 3 fill toward a new value,
// after a number of full cycles when asked. All of the animation moves once
// per draw, not per tick. The window's effect follows the filled end.
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"
#include "engine/base/Types.h"

class XProssBar;
class XSprite;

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
    enum : uint8_t { STYLE_LEFT = 0, STYLE_RIGHT = 1 };
    enum : uint8_t { DYN_PLAIN = 0, DYN_TRAIL = 1, DYN_EASE = 2, DYN_LINEAR = 3 };
    static constexpr uint8_t FLASH_START = 255;
    static constexpr float DEFAULT_DYN_SPEED = 0.15f;
    static constexpr float DEFAULT_ADD_SPEED = 0.03f;

    bool OnCreate() override;
    bool InitByXml(tinyxml2::XMLElement* element) override;
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;
    void OnDrawEffect(float x, float y, float scale, uint8_t alpha) override;

    // The picture of the next band, from a sprite frame or a file loaded at
    // once; nothing once 10 bands are laid out or every slot holds a picture.
    void AddBar(const char* frame);
    void AddBarByPath(const char* path);
    // The value, and from it the band that holds it and how full that band is.
    void CalPross(uint32_t value);
    void CalMuilPross(uint32_t value, uint32_t maximum, uint8_t bands);

    // 0 or 1; any other style is ignored. Pictures already added keep their anchor.
    void SetStyle(uint8_t style);
    // The band layout: a maximum of 0 counts as 1, no bands leave the layout
    // as it is, more than 10 count as 10.
    void InitPross(uint8_t bands, uint32_t maximum);
    void SetMaxNum(uint8_t bands);
    void SetMaxValue(uint32_t maximum);
    void DynAddNum(uint32_t cycles);
    void SetDynAddSpeed(float trail, float cycle);
    void SetDynEnabled(uint8_t mode);
    // Ends every animation at once.
    void ResetAddInfo();

    // The pictures go back to their pool.
    void ReleaseOwned();

    uint8_t m_byStyle = STYLE_RIGHT;
    uint8_t m_byIndex = 0;         // the band that holds the value
    uint32_t m_dwPerValue = 0;     // the value of one band
    uint32_t m_dwValue = 0;
    uint32_t m_dwMaxValue = 0;
    uint8_t m_byImages = 0;        // pictures added, the next free slot
    uint8_t m_byBarCount = 0;      // bands laid out
    uint8_t m_byDynEnabled = DYN_PLAIN;
    eng::Vec2 m_stFlashA;          // the damage flash rectangle
    eng::Vec2 m_stFlashB;
    uint8_t m_byFlash = 0;         // FLASH_START right after a change, counting down while it shows
    uint32_t m_dwDynValue = 0;     // what the animated modes draw toward or away from
    float m_fDrawPer = 1.0f;       // the fraction drawn last, which the effect follows
    float m_fPer = 1.0f;           // how full the value makes its band
    float m_fBarScaleX = 1.0f;     // window width / picture width
    XSprite* m_apBar[kMaxBars] = {};
    float m_fBarOffX = 0.0f;       // the pictures' anchor in the window
    float m_fBarOffY = 0.0f;
    uint32_t m_dwAddNum = 0;       // full cycles still to run
    float m_fAddPer = 0.0f;        // fill of the running cycle
    float m_fDynSpeed = DEFAULT_DYN_SPEED;  // share of the gap modes 2 and 3 add per draw
    float m_fAddSpeed = DEFAULT_ADD_SPEED;  // fill a cycle gains per draw

private:
    using Maker = XSprite* (*)(const char*);
    // Both adds; `error` names the failing one in the log.
    void AddBarBy(Maker make, const char* name, const char* error);
    // The picture sits at the window's left or right edge by the style.
    void Anchor(XSprite& bar);
    void Layout(uint8_t bands, uint32_t maximum);
    void Reset();
    // The fraction of the current band this draw shows, by the mode.
    float DynamicPer(const XSprite& bar, const eng::Vec2& at, float scale);
    float CyclePer();
    float FillPer();
    float TrailPer(const XSprite& bar, const eng::Vec2& at, float scale);
    void DrawBar(XSprite& bar, const eng::Vec2& at, float scaleX, float scaleY, uint8_t alpha);
    void DrawFlash() const;
    bool InLayer() const;
};
