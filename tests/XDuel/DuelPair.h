#pragma once
// The duel's two fighters on the stage: the hero (role 1, kind 3, camp 0,
// controlled) at x 100 facing right and the brute (role 2, kind 9, camp 1)
// at x 160 facing left, within reach of each other's slash, in edition 0;
// the script hears HP_CHANGE; on an instance dungeon unless the test's
// fixture names another map. One tick has run.
#include "DuelStage.h"

#include "XNumEffect/XNumEffect.h"

namespace xtest {

class Duel : public DuelStage {
protected:
    explicit Duel(int type = XMap::TYPE_IZ, int zone = 0) {
        g_wChannelNum = 0;
        m_oMap.m_nType = type;
        m_oMap.m_nZone = zone;
        m_pHero = Enter("hero", duel::kHero, 3, 0, 100, true);
        m_pBrute = Enter("brute", duel::kBrute, 9, 1, 160);
        Lua("brute:SetFlipX(true) brute:SetMaxHp(100000) brute:SetHp(100000) hero:SetMaxHp(1000) hero:SetHp(1000)"
            " hear(HP_CHANGE)");
        Ticks(1);
    }

    // Ticks until the map's pass resolved a hit of one of `attacker`'s
    // effects on `body`; whether it did within `limit` ticks.
    bool UntilHit(XRole* attacker, XRole* body, int limit = 60) {
        TicksUntil([&] { return HitBy(attacker, body); }, limit);
        return HitBy(attacker, body);
    }
    bool HitBy(XRole* attacker, XRole* body) const {
        for (const Collision& c : m_oMap.m_aCollisions) {
            const XEffect* effect = dynamic_cast<const XEffect*>(c.attacker);
            if (effect && effect->m_pOwner == attacker && c.body == body) return true;
        }
        return false;
    }
    // The last floating number the map was given.
    const XNumEffect* LastNumber() const {
        for (auto it = m_oMap.m_aAdded.rbegin(); it != m_oMap.m_aAdded.rend(); ++it)
            if (const XNumEffect* number = dynamic_cast<const XNumEffect*>(*it)) return number;
        return nullptr;
    }

    XRole* m_pHero = nullptr;
    XRole* m_pBrute = nullptr;
};

}  // namespace xtest
