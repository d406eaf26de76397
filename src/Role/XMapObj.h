#pragma once
// Everything that lives on a map (roles, effects, floating numbers): logic per
// tick, a drawable moving position and the links of the map's object list.
// Also the slow motion and screen light flash that roles, effects and maps share.
#include <cstdint>

#include "XBase/XLinkItem.h"
#include "XBase/XLogicObj.h"
#include "Role/XRenderObj.h"
#include "engine/base/Types.h"

class XMap;

class XMapObj : public XLogicObj, public XRenderObj, public XLinkItem<XMapObj> {
public:
    XMapObj();
    ~XMapObj() override;

    int OnFrame() override = 0;
    // Called by the map that adds the object: stores it.
    virtual void OnEnterMap(XMap* map);
    // Called by the map that removes the object: clears it.
    virtual void OnLeaveMap(XMap* map);
    // Asked by the map once per frame after OnFrame; true removes the object.
    virtual bool NeedRemove() = 0;
    virtual void Release() = 0;
    // Returns the object to its pool.
    virtual void Cleanup() = 0;

    // The time step of one logic tick: 0.03 s, slowed while slow motion runs.
    static float TickTime();
    // Whether animations advance this tick: always, or in slow motion only on
    // every (1 / m_fSlowVal)-th count of m_bySlow.
    static bool AnimateThisTick();

    uint8_t m_byCamp = 0;       // side 0 or 1; effects take their owner's
    uint8_t m_byTypeA = 0;      // 1 role, 2 effect or floating number
    uint8_t m_byTypeB = 0;      // sub-kind: the role kind; 1 skill effect, 2 floating number
    uint8_t m_byTypeC = 0;      // appearance state (roles: 1 shown and active)
    uint8_t m_byStageMark = 0;  // the dungeon maps' stage bookkeeping
    uint8_t m_byFlip = 0;       // non-zero: faces left, drawn mirrored
    uint8_t m_byDrawClass = 0;  // 1 drawn first, 2 last, else sorted by depth
    XMap* m_pMap = nullptr;

    static uint8_t m_bySlow;     // slow-motion counter, counted down by the map
    static float m_fSlowVal;     // slow-motion factor
    static uint8_t m_byLight;    // strength of the screen light flash
    static eng::Color4B m_stLhtClr;  // colour of that flash, from the skill row
};
