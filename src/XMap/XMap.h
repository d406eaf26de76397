#pragma once
// The map of a town, and the base of the other maps: the object list with its
// frame, removal and drawing order, the collision lists of the current frame
// with their pass, the target search of the AI and the fields the roles read.
// Loading, decorations, touches and the weather come with the maps' own issue.
#include <cstdint>
#include <vector>

#include "XBase/XLogicObjMgr.h"
#include "XMap/XCollisionArea.h"
#include "Role/XMapObj.h"

class XRole;

class XMap {
public:
    enum : uint8_t { COLLIDE_ATTACK = 0, COLLIDE_BODY = 1, COLLIDE_TYPES = 2, CAMPS = 2 };
    // What GetType tells the roles.
    enum : int { TYPE_TOWN = 0, TYPE_IZ = 1, TYPE_CREATE_ROLE = 2, TYPE_SIMPLE = 3, TYPE_EVENTS_IZ = 4 };
    static constexpr uint32_t MAX_AREAS = 72;  // per list; further areas are dropped

    XMap();
    virtual ~XMap();
    XMap(const XMap&) = delete;
    XMap& operator=(const XMap&) = delete;

    // 0 town, 1 instance dungeon, 2 role selection, 3 map view, 4 events dungeon.
    virtual int GetType();
    // The zone kind of a dungeon map (11 the endless zone); -1 for towns.
    virtual int GetIZType();

    // Appends the object and lets it know; false when it sits in another list.
    virtual bool AddMapObj(XMapObj* obj);
    // Lets the object know and unlinks it; false when it was not in this list.
    virtual bool DelMapObj(XMapObj* obj);
    // The same for roles; false for null.
    virtual bool AddRole(XRole* role);
    virtual bool DelRole(XRole* role);
    // Told by a role's death handling; the town does nothing with it.
    virtual void OnRoleDead(XRole* role);

    // One map frame: every object's OnFrame, the removal of finished objects,
    // the depth order, then the collision pass; 0, or -1 after an exception.
    virtual int OnFrame();
    // Draws every object's shadow, then every object, in list order.
    void DrawMapObj();
    // Puts draw class 1 at the head, 2 at the tail and the others by depth,
    // larger y first.
    void SortMapObj();

    // Registers an area of the current frame (type 0 attack, 1 body) for a
    // camp, with its ranges put in order; false when refused or dropped.
    bool CollideReg(unsigned char type, unsigned char camp, XCollisionArea const& area);
    // Drops every area registered so far, as each map frame starts.
    void ClearAreas();
    // Tests every attack area of one camp against every body area of the other.
    void CollideRun();
    // Whether the depth bands, the x ranges and the y ranges all overlap;
    // touching edges count.
    static bool IsCollide(XCollisionArea const& a, XCollisionArea const& b);
    // Resolves one overlap: the role's OnHurt, then the effect's OnHit when
    // the hit was taken; a combo point for a hit by the controlled role.
    virtual void OnCollide(XCollisionArea const& attack, XCollisionArea const& body);
    // Voids every area of the current frame that `obj` owns, on every map:
    // an object going back to its pool must not be reached by the pass.
    static void ForgetAreasOf(const XMapObj* obj);
    // Voids, in one camp's lists, the attack areas of the role's effects
    // (type 0) or the role's own body areas (type 1).
    void CollideCleanByRole(XRole* role, unsigned char camp, unsigned char type);
    // The areas registered so far in one list, and how many.
    const XCollisionArea* GetAreas(unsigned char type, unsigned char camp) const;
    uint32_t GetAreaCount(unsigned char type, unsigned char camp) const;

    // The AI's target search among the roles of a camp: without `ref` one of
    // the first four candidates at random, with it the nearest one; null when
    // none qualifies.
    XRole* FindCampObj(unsigned char camp, XRole* ref);

    XLogicObjMgr<XMapObj> m_oObjList;

    uint16_t m_wMapID = 0xFFFF;   // the Map.xls row id, 0xFFFF none
    uint16_t m_wLeftX = 0;        // left edge of the walk band
    uint32_t m_dwRightX = 0;      // right edge of the walk band
    XRole* m_pCtrlRole = nullptr;  // the controlled role (the player)
    uint8_t m_byShowMarker = 0;    // the ground marker is drawn at the controlled role's feet
    // Zone switches the dungeon states set from the zone kind.
    uint8_t m_byZoneSwitch1 = 0;   // damage tally: only the controlled role loses HP, kind 11
                                   // is armoured and the player's damage to it is summed
    uint8_t m_byZoneSwitch2 = 0;   // all armour: every role on the map has super armour
    uint8_t m_byZoneSwitch3 = 0;   // show all numbers: other players' damage numbers are shown
    uint32_t m_dwAttackSum = 0;    // the damage summed under the damage tally
    uint8_t m_byBossDead = 0;      // instance map: set once its boss died (roles copy it in)
    float m_fPassTick = 0;         // dungeon maps: ms fought, which stands still at the finish
    uint32_t m_dwComboHits = 0;    // hits by the controlled role's effects, for the combo counter

private:
    bool IsListed(const XMapObj* obj) const;
    // One object's turn in the map frame: its OnFrame, then its removal and
    // clean-up when it is finished and need not stay.
    void RunObj(XMapObj* obj);
    bool MustStay(XMapObj* obj);
    // Where the walk goes on when the object it meant to visit next left the
    // list meanwhile: behind the last visited object still listed.
    XMapObj* ResumeAfter(XMapObj* kept) const;
    // The object as a role the search may find in the camp (no pet, alive or
    // without maximum HP, not passed over), or null; then the further rules
    // of the search by distance.
    static XRole* CampCandidate(XMapObj* obj, unsigned char camp);
    bool IsNearCandidate(XRole* role) const;
    XRole* PickAmongFirst(unsigned char camp);
    XRole* PickNearest(unsigned char camp, XRole* ref);
    void Relink();
    // Every map alive, for ForgetAreasOf.
    static std::vector<XMap*>& LiveMaps();

    // The sort's collections, kept between frames so a frame allocates nothing.
    std::vector<XMapObj*> m_apFirst;
    std::vector<XMapObj*> m_apLast;
    std::vector<XMapObj*> m_apDepth;

    XCollisionArea m_astArea[COLLIDE_TYPES][CAMPS][MAX_AREAS];
    uint32_t m_adwAreaCount[COLLIDE_TYPES][CAMPS] = {};
};
