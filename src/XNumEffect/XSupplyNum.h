#pragma once
// A floating gain number over a role that picked up HP or MP: the amount, the
// role it follows and the kind's tint; it stays half a second, then fades.
// Drawn by the floating numbers' own issue. Pooled, GL thread.
#include <cstdint>

#include "XNumEffect/XNumObj.h"
#include "engine/base/Types.h"

class XRole;
class XSupplyNum;

template <>
struct XMemPoolBlock<XSupplyNum> {
    static constexpr uint16_t value = 16;
};

class XSupplyNum : public XNumObj<XSupplyNum> {
public:
    enum : uint8_t { KIND_HP = 0, KIND_MP = 1 };
    static constexpr const char* kSource = "XNumEffect/XSupplyNum";

    XSupplyNum();
    ~XSupplyNum() override;

    // A number of `amount` over `role`, kind 0 HP, 1 MP (others red); null
    // when the pool gives none.
    static XSupplyNum* Create(int amount, XRole* role, unsigned char kind);

    int OnFrame() override;
    bool OnCreate() override;

    int m_nValue = 0;
    XRole* m_pRole = nullptr;  // the role the number stays over
    uint8_t m_byKind = 0;
    uint8_t m_byDelay = 0;     // ticks at full opacity before the fade
    eng::Color3B m_stColor{238, 0, 0};
    uint8_t m_byNumLen = 0;    // glyphs in use
};
