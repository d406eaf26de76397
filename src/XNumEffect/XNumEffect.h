#pragma once
// A floating damage number over a hurt role: its value, where it shows and in
// which style, popping, rising and fading tick by tick; drawn by the floating
// numbers' own issue. Pooled, GL thread.
#include <cstdint>

#include "XNumEffect/XNumObj.h"

class XNumEffect;

template <>
struct XMemPoolBlock<XNumEffect> {
    static constexpr uint16_t value = 64;
};

class XNumEffect : public XNumObj<XNumEffect> {
public:
    // The digit sets a number is drawn with.
    enum : uint8_t { STYLE_NORMAL = 0, STYLE_SELF = 1, STYLE_CRIT = 2, STYLE_SELF_CRIT = 3 };
    static constexpr const char* kSource = "XNumEffect/XNumEffect";

    XNumEffect();
    ~XNumEffect() override;

    // A number at x, depth 0 and height h, in the style of others' damage or
    // of the player's own; null when the pool gives none.
    static XNumEffect* Create(int value, float x, float h);
    static XNumEffect* CreateSelf(int value, float x, float h);
    // A critical number (the own critical style with `self`), centred on x by
    // its width.
    static XNumEffect* CreateCrit(int value, float x, float h, bool self);

    int OnFrame() override;
    bool OnCreate() override;

    // Glyphs of a value: the sign and its decimal digits.
    static uint8_t GlyphCount(int value);

    static float m_fCRIT_SIZE_W;  // cell width of the critical digits

    int m_nValue = 0;
    uint8_t m_byStyle = STYLE_NORMAL;
    uint8_t m_byPhase = 0;    // 0 normal; 242-255 critical pop; 1-241 critical fade
    float m_fRise = 0;        // pixels risen so far, over the height
    uint8_t m_byNumLen = 0;   // glyphs in use

private:
    static XNumEffect* Make(int value, float x, float h, uint8_t style);
    void Grow();
    void Pop();
    void Fade();
};
