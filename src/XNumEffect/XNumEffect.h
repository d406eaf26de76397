#pragma once
// A floating damage number over a hurt role: the sign and the digits of the
// damage from one of four glyph sets (others' damage, the player's own, and
// the critical pair), popping, rising and fading tick by tick, drawn through
// the camera in one draw call. The glyph sets are loaded once at start-up and
// shared by every number. Pooled, GL thread.
#include <cstdint>

#include "XNumEffect/XNumGlyphs.h"
#include "XNumEffect/XNumObj.h"
#include "engine/base/Types.h"

class XNumEffect;
class XSprite;

template <>
struct XMemPoolBlock<XNumEffect> {
    static constexpr uint16_t value = 64;
};

class XNumEffect : public XNumObj<XNumEffect> {
public:
    // The glyph sets a number is drawn with.
    enum : uint8_t { STYLE_NORMAL = 0, STYLE_SELF = 1, STYLE_CRIT = 2, STYLE_SELF_CRIT = 3 };
    static constexpr const char* kSource = "XNumEffect/XNumEffect";
    static constexpr int kGlyphs = XNumGlyphs::kGlyphs;

    XNumEffect();
    ~XNumEffect() override;

    // The loaders of the glyph sets; false for a null or empty path, or when
    // a glyph (or the critical label) cannot be made, logged.
    static bool InitByImagePath(const char* path);
    static bool InitSelfByImagePath(const char* path);
    // With a label path that is not empty, m_pCritSpr is loaded from it too.
    static bool InitCritByImagePath(const char* path, const char* labelPath);
    static bool InitSelfCritByImagePath(const char* path, const char* labelPath);

    // A number at x, depth 0 and height h, in the set of others' damage or of
    // the player's own; null when the pool or the set gives none.
    static XNumEffect* Create(int value, float x, float h);
    static XNumEffect* CreateSelf(int value, float x, float h);
    // A critical number (the own critical set with `self`), moved left by half
    // its width; null as above.
    static XNumEffect* CreateCrit(int value, float x, float h, bool self);

    // The glyphs of the value from one set; false when the set has no sign.
    bool InitByNum(int value);
    bool InitSelfByNum(int value);
    bool InitCritByNum(int value);
    bool InitSelfCritByNum(int value);

    int OnFrame() override;
    void OnDraw() override;
    bool OnCreate() override;

    // Glyphs of a value: the sign and its decimal digits.
    static uint8_t GlyphCount(int value);

    static XSprite* m_apNumSprite[kGlyphs];          // others' damage
    static XSprite* m_apSelfNumSprite[kGlyphs];      // damage on the player's own role
    static XSprite* m_apCritNumSprite[kGlyphs];      // critical hits
    static XSprite* m_apSelfCritNumSprite[kGlyphs];  // critical hits on the player's own role
    static float m_fNUM_SIZE_W;   // cell of the normal and own sets
    static float m_fNUM_SIZE_H;
    static float m_fCRIT_SIZE_W;  // cell of the critical sets
    static float m_fCRIT_SIZE_H;
    static XSprite* m_pCritSpr;   // label beside critical numbers, may be null
    static eng::Size m_stCritSize;

    int m_nValue = 0;
    uint8_t m_byStyle = STYLE_NORMAL;
    uint8_t m_byPhase = 0;    // 0 normal; 242-255 critical pop; 1-241 critical fade
    float m_fRise = 0;        // pixels risen so far, over the height
    uint8_t m_byNumLen = 0;   // glyphs in use
    XSprite* m_apNum[kGlyphs] = {};  // sign first; they belong to the set

private:
    static XNumEffect* Make(int value, float x, float h, uint8_t style);
    // A number set's cell by edition; the loaders' common part.
    static bool LoadNumSet(XSprite* (&set)[kGlyphs], const char* path, const char* signature);
    static bool LoadCritSet(XSprite* (&set)[kGlyphs], const char* path, const char* labelPath,
                            const char* signature);
    static bool LoadCritLabel(const char* labelPath);
    bool InitFrom(XSprite* const (&set)[kGlyphs], int value, uint8_t style);
    void Grow();
    void Pop();
    void Fade();
    // The critical label beside the glyphs at x, at the unconverted height.
    void DrawCritLabel(float x, float y);
};
