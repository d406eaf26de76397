#pragma once
// A floating gain number over a role that picked up HP or MP: an "HP" or "MP"
// label and the amount's glyphs, tinted by the kind, kept over the role's
// head as it moves for half a second, then faded out; drawn through the
// camera in one draw call for the glyphs. A number whose role has gone back
// to its pool draws nothing (the role's return clears the link). Pooled, GL
// thread.
#include <cstdint>

#include "XNumEffect/XNumGlyphs.h"
#include "XNumEffect/XNumObj.h"
#include "engine/base/Types.h"

class XRole;
class XSprite;
class XSupplyNum;

template <>
struct XMemPoolBlock<XSupplyNum> {
    static constexpr uint16_t value = 16;
};

class XSupplyNum : public XNumObj<XSupplyNum> {
public:
    enum : uint8_t { KIND_HP = 0, KIND_MP = 1 };
    static constexpr const char* kSource = "XNumEffect/XSupplyNum";
    static constexpr int kGlyphs = XNumGlyphs::kGlyphs;

    XSupplyNum();
    ~XSupplyNum() override;

    // Loads the glyph set of every supply number; false for a null or empty
    // path or a glyph that cannot be made, logged.
    static bool InitByImagePath(const char* path);
    // A number of `amount` over `role`, kind 0 HP, 1 MP (others red, without
    // label); null when the pool or the set gives none.
    static XSupplyNum* Create(int amount, XRole* role, unsigned char kind);

    // The glyphs of the value, and for a number without label yet the kind's
    // tint and label; false when the set has no sign.
    bool InitByNum(unsigned char kind, int value);

    int OnFrame() override;
    void OnDraw() override;
    bool OnCreate() override;
    // The label goes first, then the number back to its pool.
    void Cleanup() override;

    static XSprite* m_apNumSprite[kGlyphs];

    int m_nValue = 0;
    XRole* m_pRole = nullptr;  // the role the number stays over
    uint8_t m_byKind = 0;
    uint8_t m_byDelay = 0;     // ticks at full opacity before the fade
    XSprite* m_pLabel = nullptr;  // "HP" or "MP", owned
    eng::Color3B m_stColor{238, 0, 0};
    uint8_t m_byNumLen = 0;    // glyphs in use
    XSprite* m_apNum[kGlyphs] = {};  // sign first; they belong to the set

private:
    void SetLabel(unsigned char kind);
};
