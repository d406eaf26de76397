#pragma once
// The map, in its least form: its object list and the registration of the
// frame's collision areas. The maps' own issue completes it with the frame,
// the collision pass, drawing and the map kinds.
#include <cstdint>

#include "XBase/XLogicObjMgr.h"
#include "XMap/XCollisionArea.h"
#include "Role/XMapObj.h"

class XMap {
public:
    enum : uint8_t { COLLIDE_ATTACK = 0, COLLIDE_BODY = 1, COLLIDE_TYPES = 2, CAMPS = 2 };
    static constexpr uint32_t MAX_AREAS = 72;  // per list; further areas are dropped

    XMap();
    virtual ~XMap();
    XMap(const XMap&) = delete;
    XMap& operator=(const XMap&) = delete;

    // Appends the object and lets it know; false when it sits in another list.
    bool AddMapObj(XMapObj* obj);
    // Registers an area of the current frame (type 0 attack, 1 body) for a
    // camp, with its ranges put in order; false when refused or dropped.
    bool CollideReg(unsigned char type, unsigned char camp, XCollisionArea const& area);
    // Drops every area registered so far, as each map frame starts.
    void ClearAreas();
    // The areas registered so far in one list, and how many.
    const XCollisionArea* GetAreas(unsigned char type, unsigned char camp) const;
    uint32_t GetAreaCount(unsigned char type, unsigned char camp) const;

    XLogicObjMgr<XMapObj> m_oObjList;

private:
    XCollisionArea m_astArea[COLLIDE_TYPES][CAMPS][MAX_AREAS];
    uint32_t m_adwAreaCount[COLLIDE_TYPES][CAMPS] = {};
};
