#pragma once
// The collision lists of one map tick: the body and attack areas each camp's
// roles and effects register, tested attack against body of the other camp
// once per tick. The map that holds them resolves each overlap.
#include <cstdint>
#include <vector>

#include "XMap/XCollisionArea.h"
#include "engine/base/Types.h"

class XMapObj;
class XRole;

class XCollisionManager {
public:
    enum : uint8_t { COLLIDE_ATTACK = 0, COLLIDE_BODY = 1, COLLIDE_TYPES = 2, CAMPS = 2 };
    static constexpr uint16_t MAX_AREAS = 72;  // per list; further areas are refused

    XCollisionManager();
    virtual ~XCollisionManager();
    XCollisionManager(const XCollisionManager&) = delete;
    XCollisionManager& operator=(const XCollisionManager&) = delete;

    // Registers an area of the current tick (type 0 attack, 1 body) for a
    // camp, with its ranges put in order; false when refused or the list is full.
    bool CollideReg(unsigned char type, unsigned char camp, XCollisionArea const& area);
    // Tests every attack area of one camp against every body area of the other.
    void CollideRun();
    // Drops every area registered so far, as each map tick starts.
    void CollideClean();
    // Voids, in one camp's lists, the attack areas of the role's effects
    // (type 0) or the role's own body areas (type 1).
    void CollideCleanByRole(XRole* role, unsigned char camp, unsigned char type);
    // Resolves one overlap found by CollideRun.
    virtual void OnCollide(XCollisionArea const& attack, XCollisionArea const& body) = 0;

    // Voids every area of the current tick that `obj` owns, in every list
    // alive: an object going back to its pool must not be reached by a pass.
    static void ForgetAreasOf(const XMapObj* obj);

    // The areas registered so far in one list, and how many.
    const XCollisionArea* GetAreas(unsigned char type, unsigned char camp) const;
    uint16_t GetAreaCount(unsigned char type, unsigned char camp) const;

private:
    static std::vector<XCollisionManager*>& LiveLists();
    // One attack against the bodies of the other camp, in list order.
    void RunAttack(XCollisionArea const& attack, unsigned char other);

    XCollisionArea m_astArea[COLLIDE_TYPES][CAMPS][MAX_AREAS];
    uint16_t m_awAreaCount[COLLIDE_TYPES][CAMPS] = {};
};

// An area's extent as the overlap test reads it, worked out once for the
// many bodies one attack is tested against.
struct XCollisionSpan {
    explicit XCollisionSpan(XCollisionArea const& a)
        : m_fX1(a.m_fX1), m_fX2(a.m_fX2), m_fY1(a.m_fY1), m_fY2(a.m_fY2), m_fNear(a.m_fDepth - a.m_fHalfDepth),
          m_fFar(a.m_fDepth + a.m_fHalfDepth) {}
    // The x ranges, tested first, part most pairs.
    bool Meets(XCollisionArea const& b) const {
        return b.m_fX1 <= m_fX2 && b.m_fX2 >= m_fX1 && b.m_fDepth + b.m_fHalfDepth >= m_fNear &&
               b.m_fDepth - b.m_fHalfDepth <= m_fFar && b.m_fY1 <= m_fY2 && b.m_fY2 >= m_fY1;
    }
    float m_fX1, m_fX2, m_fY1, m_fY2, m_fNear, m_fFar;
};

// Whether the depth bands, the x ranges and the y ranges all overlap; touching
// edges count. Inline: the pass runs it up to 2 x 72 x 72 times a tick.
inline bool IsCollide(XCollisionArea const& a, XCollisionArea const& b) { return XCollisionSpan(a).Meets(b); }
// Whether a world point lies in the area, its heights taken above its ground line.
bool TouchCollide(eng::Vec2 const& point, XCollisionArea const& area);
