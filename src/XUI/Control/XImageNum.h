#pragma once
// A non-negative number drawn with digit pictures rather than a font, able to
// roll: after a new target the shown value moves toward it a share of the
// rest every drawn frame, and IMAGENUM_OVER is raised once it arrives. The
// four digit sets are loaded once and shared by every image number.
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"

class XImageNum;
class XSprite;

template <>
struct XMemPoolBlock<XImageNum> {
    static constexpr uint16_t value = 16;
};

class XImageNum : public XPooledWindow<XImageNum> {
public:
    static constexpr const char* kControlName = "XImageNum";
    static constexpr const char* kSourceFile = "XUI/Control/XImageNum";  // the source its catch lines name
    static constexpr const char* kLuaCast = "ToUIRole";
    static constexpr uint8_t kDigits = 10;     // digit pictures per set, and digit slots shown
    static constexpr uint8_t kNameSize = 31;   // a frame name with its terminator
    static constexpr uint8_t ROLLING = 255;
    static constexpr float DEFAULT_CHANGE_SPEED = 0.4f;

    // Set 0 plain, 1 fight, 2 fight-add, 3 fight-reduce; any other set number is set 0.
    static XSprite* m_apNumSprite[kDigits];
    static XSprite* m_apFightNumSprite[kDigits];
    static XSprite* m_apFightAddNumSprite[kDigits];
    static XSprite* m_apFightReduceNumSprite[kDigits];

    // Frames "<name><digit>.png" into the set; a missing frame ends the load,
    // logged, with the digits before it kept.
    static bool InitImage(const char* name, unsigned char set);

    bool OnCreate() override;
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;

    // roll: from 0 up to |n| on the next drawn frames; otherwise at once, false
    // when the same positive value of the same set is already shown.
    bool SetNum(int n, bool roll, unsigned char set);
    // Always false, whatever it showed.
    bool SetStr(const char* text, bool toTarget);
    // The first kDigits characters as digits (any non-digit drawn as 9) and
    // their leading integer as the target (toTarget) or as the shown value.
    bool SetStrChange(const char* text, bool toTarget, bool keepTarget);
    void ReSetNum();
    int GetNum() const;
    void SetOffSetX(float pixels);
    void SetChangeSpeed(float share);

    int32_t m_nCurNum = 0;
    int32_t m_nNum = 0;
    uint8_t m_byRolling = 0;  // 0 or ROLLING
    float m_fOffSetX = 0.0f;
    float m_fChangeSpeed = DEFAULT_CHANGE_SPEED;
    XSprite* m_apDigit[kDigits] = {};
    uint8_t m_bySet = 0;

private:
    static XSprite** SetOf(uint8_t set);
    // The shown value a step nearer the target.
    void Roll();
    void DrawDigits(float x, float y, float scale, uint8_t alpha);
};
