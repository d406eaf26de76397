#pragma once
// The combo counter of the controlled role's hits in dungeons: each hit counts
// one and restarts the combo time; when no hit follows in time the counter
// hides and starts again from 0, keeping the highest count. Shown at the right
// edge of the screen as digits over a background of one of five looks; in
// edition 100 the look changes every 30 hits and the digits pop on each hit.
// Times are the director's seconds × 1000. The digits are drawn through the
// numbers' quad batch. GL thread only.
#include <cstdint>

#include "XBase/XSingleton.h"

class XSprite;

class XComboEffect : public XSingleton<XComboEffect> {
public:
    static constexpr uint8_t kLooks = 5;
    static constexpr uint8_t kDigits = 10;
    static constexpr const char* kSource = "XNumEffect/XComboEffect";

    virtual ~XComboEffect() = default;

    // Loads look 0-4: the background, the label when its path is not empty,
    // and the digits 0-9 of the digit strip. False for look 5 or more, a null
    // or empty background path, a background or digit that cannot be made,
    // or an empty digit path (background and label stay loaded then).
    bool InitByImagePath(const char* background, const char* label, const char* digits, unsigned char look);
    // Counts one hit; the new deadline in director milliseconds.
    float CalLJNum();
    // Shows the count |n|.
    void UpdateNum(int n);
    // Once per map tick: the pop, and the expiry.
    void OnFrame();
    // Once per drawn frame, in screen coordinates.
    void OnDraw();
    // Count and highest count 0, base scale 1.0, look 0.
    void Reset();
    void SetComboTimer(unsigned short ms);
    uint16_t GetComboMaxNum();

    uint8_t m_byShow = 0;                     // non-zero while shown
    XSprite* m_apBgSpr[kLooks] = {};          // background of each look
    XSprite* m_pLabelSpr = nullptr;           // loaded, never drawn
    XSprite* m_apNumSpr[kLooks][kDigits] = {};
    uint8_t m_byNumLen = 0;                   // digits of the current count
    uint16_t m_wComboTime = 5000;             // ms a combo waits for its next hit
    uint16_t m_wComboNum = 0;
    uint16_t m_wComboMax = 0;                 // since the last Reset
    uint8_t m_byPop = 0;                      // 255 at a hit, runs down to 241
    uint8_t m_byLook = 0;                     // 0-4
    float m_fScale = 1.0f;                    // digit scale of the pop
    float m_fBaseScale = 1.0f;                // 1.0 + 0.1 × look in edition 100
    float m_fDeadline = 0;                    // director ms at which the counter hides
    XSprite* m_apCurNum[kDigits] = {};        // the count's glyphs, most significant first

    static char m_szNum[kDigits];             // the count printed

private:
    bool LoadBackground(const char* path, unsigned char look);
    void LoadLabel(const char* path, unsigned char look);
    bool LoadDigits(const char* path, unsigned char look);
    void Pop();
    // The count's digits into the batch, placed by edition from the background's corner.
    void PlaceDigits(float px, float py);
};
