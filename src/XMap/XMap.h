#pragma once
// The layer that shows the world, and the town map: the decoration layers read
// from the map's tables, the map objects (roles, effects, numbers) in depth
// order, the NPCs, the collision lists of the current tick, the controlled role
// and the walk band roles may stand in. The dungeon, role-creation and panel
// maps derive from it.
#include <cstdint>

#include "XBase/XCatch.h"
#include "XBase/XLogicObjMgr.h"
#include "XMap/XCollisionManager.h"
#include "XMap/XMapSpriteObj.h"
#include "XRender/XLayer.h"
#include "Role/XMapObj.h"

class XEffect;
class XRole;
class XScrSprite;
class XTable;
struct XMapT;
struct XMapInfoT;

class XMap : public XLayer, public XLogicObjMgr<XMapObj>, public XCollisionManager {
public:
    // What GetType tells the roles and the scripts.
    enum : int { TYPE_TOWN = 0, TYPE_IZ = 1, TYPE_CREATE_ROLE = 2, TYPE_SIMPLE = 3, TYPE_EVENTS_IZ = 4 };
    static constexpr uint8_t LAYERS = 8;             // decoration layers
    static constexpr uint16_t LAYER_ENTRIES = 256;   // entries per decoration layer
    static constexpr uint8_t NPC_SLOTS = 20;
    static constexpr uint8_t ADD_NPC_ROWS = 8;       // rows of an extra-NPC table
    static constexpr uint16_t SORT_SLOTS = 1024;     // objects of one draw class the sort orders

    XMap();
    ~XMap() override;

    // A new map loaded from its Map.xls row, with touches on; null when the
    // row or its decoration table cannot be had.
    static XMap* CreateByID(unsigned short mapId);
    // The same for a map of kind M.
    template <class M>
    static M* CreateLoaded(unsigned short mapId);
    // Loads a map just made with plain new and switches its touches on; the
    // map is released and null is given when the load fails.
    static XMap* FinishLoad(XMap* map, unsigned short mapId);
    // Whether a table named by downloaded map data stays inside the data's
    // root; logged for `where` when it does not.
    static bool IsDataTable(const char* where, const char* file);

    // --- the map's own operations, in their slot order ---
    // 0 town, 1 instance dungeon, 2 role selection, 3 panel view, 4 events dungeon.
    virtual int GetType();
    // Empties the collision lists and takes out every object but the
    // controlled role and its pets; the camera then follows that role at once.
    virtual void ClearMapObj();
    // Appends the object and lets it know; false when it sits in another list.
    virtual bool AddMapObj(XMapObj* obj);
    // Lets the object know and unlinks it; false when it was not in this list.
    virtual bool DelMapObj(XMapObj* obj);
    // The same for roles; false for null.
    virtual bool AddRole(XRole* role);
    virtual bool DelRole(XRole* role);
    // Told by a role's death handling; the town does nothing with it.
    virtual void OnRoleDead(XRole* role);
    // Resolves one overlap: the role's OnHurt, then the effect's OnHit when
    // the hit was taken; a combo hit for an effect of the controlled role.
    void OnCollide(XCollisionArea const& attack, XCollisionArea const& body) override;
    // A dungeon's stage count and boss flag; a town leaves both unchanged.
    virtual void GetIZInfo(unsigned char& stages, unsigned char& boss);
    // Loads the map's row, walk band, decorations and NPCs; false when the row
    // or the decoration table cannot be had.
    virtual bool InitByID(unsigned short mapId);
    // Forgets the loaded map; keeps the controlled role, the objects, the
    // marker and the zone switches.
    virtual void Reset();
    // Loads the town NPCs of the map's NPC table.
    virtual bool LoadMapInfo(const char* file);
    virtual bool LoadGuardMapInfo();
    // The controlled role reached the stage trigger; a town does nothing.
    virtual void OnStageChange();
    // The zone kind of a dungeon map (11 the endless zone); -1 for towns.
    virtual int GetIZType();

    // --- the engine layer's entries ---
    // One map tick; 0, or -1 after an exception.
    int OnFrame() override;
    // Draws the decorations, the objects in list order, the marker, the
    // weather and the combo counter, through the screen effect when it is on.
    void visit() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Takes every object out and cleans it up and forgets the controlled role
    // and the NPCs, for a reload of the game.
    void ClearAllMapobj();
    // The controlled role, for the map and for the stick.
    void SetControl(XRole* role);
    // A weather type drawn from the row's three chances; 0 when they do not
    // add up to 100.
    uint8_t GetWeatherID();
    // Puts draw class 1 at the head, 2 at the tail and the others by depth,
    // larger y first.
    void SortMapObj();
    // The load percentage the states show, smoothed by halves.
    uint8_t GetLoadPerc();

    // Extra NPCs of a table picked by the scripts, mask bit 0x80 >> row.
    bool LoadAddMapInfo(const char* file, unsigned char mask);
    void ReleaseAddMapInfo();
    void RemoveAddNPCByIndex(unsigned char mask);
    void EnableSeeAddNpc(unsigned char see);
    // Index of the role among the extra NPCs, 0xFF when it is none of them.
    uint8_t GetAddIndexByRole(XRole* role);
    XRole* GetNpc(unsigned char index);
    uint16_t GetNpcID(unsigned char index);
    // Sends the controlled role running to the NPC.
    void MoveToNpc(XRole* npc);
    void MoveToNpcId(unsigned short roleId);
    XRole* GetRoleByTypeB(unsigned char typeB);
    int GetRoleNumByTypeB(unsigned char typeB);

    // The AI's target search among the roles of a camp: without `ref` one of
    // the first four candidates at random, with it the nearest one; null when
    // none qualifies.
    XRole* FindCampObj(unsigned char camp, XRole* ref);
    // Whether an effect or a skill of another camp faces the role near its depth.
    bool WouldHurtObj(XRole* role);

    // Drops every link of every live map to `obj` (controlled and touched
    // role, NPC entries, marker): an object going back to its pool must not
    // be reached through a map.
    static void ForgetObj(const XMapObj* obj);
    // The links a kind of map keeps beside these, dropped for ForgetObj.
    virtual void ForgetLinksTo(const XMapObj* obj);

    // An endless view: every decoration texture is laid three times and
    // jumps ahead once it has left the view.
    virtual bool WrapsDecorations() const;

    static uint8_t m_byIZMapState;  // 0 normal, 238 no map draws, 255 a dungeon tick does nothing
    static uint16_t m_wLogicID;     // story progress that hides town NPCs
    static uint8_t m_byLogicState;

    uint16_t m_wLeftX = 0;          // left edge of the walk band
    uint32_t m_dwRightX = 0;        // right edge of the walk band, the camera scene's width
    uint16_t m_wTopY = 0;
    uint16_t m_wBottomY = 0;
    uint32_t m_dwRightXTarget = 0;  // what m_dwRightX grows to, 8 px a drawn frame
    int32_t m_nScrollX = 0;         // endless zone: the auto-scroll position
    uint16_t m_wMusicID = 0xFFFF;
    uint16_t m_anSpriteNum[LAYERS] = {};
    XMapSpriteObj m_astSprObj[LAYERS][LAYER_ENTRIES];
    uint16_t m_wMapID = 0xFFFF;     // the Map.xls row id, 0xFFFF none
    const XMapT* m_pMapT = nullptr;
    XRole* m_pCtrlRole = nullptr;   // the controlled role (the player)
    XRole* m_pTouchRole = nullptr;  // the NPC touched or run to
    uint8_t m_byTouchEnable = 255;
    uint8_t m_byMoveState = 0;      // 0 idle, 3 running to the NPC, 4 a ground touch taken
    uint8_t m_byTouchAll = 0;       // any visible role counts as an NPC for touches
    uint8_t m_byShowMarker = 0;     // the ground marker is shown (255)
    XEffect* m_pMarkerEff = nullptr;
    uint8_t m_byNpcNum = 0;
    uint8_t m_byAddNpcNum = 0;      // the last entries in use are extra NPCs
    XRole* m_apNpc[NPC_SLOTS] = {};
    uint8_t m_byTouchTaken = 0;     // the map took the last touch start
    uint32_t m_dwLoadBase = 0;
    uint32_t m_dwLoadTotal = 0;
    float m_fLoadPerc = 0;
    uint32_t m_dwAttackTick = 0;    // next tick of the periodic damage event
    uint16_t m_wStageTriggerX = 0;  // x the controlled role must reach, 0 none
    uint16_t m_wScrollToX = 0;      // x the left edge scrolls to, 0 none
    uint8_t m_byPlayerCount = 0;    // other players counted by the last tick
    uint8_t m_byDrawPlayerNum = 50; // most other players drawn in a town
    // Zone switches the dungeon states set from the zone kind.
    uint8_t m_byZoneSwitch1 = 0;    // damage tally: only the controlled role loses HP, kind 11
                                    // is armoured and the player's damage to it is summed
    uint8_t m_byZoneSwitch2 = 0;    // all armour: every role on the map has super armour
    uint8_t m_byZoneSwitch3 = 0;    // show all numbers: other players' damage numbers are shown
    uint32_t m_dwAttackSum = 0;     // the damage summed under the damage tally
    uint8_t m_byGuardNum = 0;       // guard stages pending
    uint8_t m_byBossDead = 0;       // instance map: set once its boss died (roles copy it in)
    float m_fPassTick = 0;          // dungeon maps: ms fought, which stands still at the finish

protected:
    // The walk band and the camera scene of the map's row, the zone switches
    // cleared; false when the map cannot be loaded on it.
    virtual bool PlaceBand(const XMapT& row);
    // What the first object pass of a drawing does to an object's visibility;
    // a town shows its NPCs again and at most m_byDrawPlayerNum other players.
    virtual void ShowBeforeDraw(XMapObj* obj, uint32_t& players);
    // visit's drawing, through the kind's own screen copy; `where` names the
    // map's drawing in the log.
    void VisitWith(XScrSprite& (*screenCopy)(), const char* where);

private:
    bool IsListed(const XMapObj* obj) const;
    // One object's turn in the map tick: its OnFrame, then its removal and
    // clean-up when it is finished and need not stay.
    void RunObj(XMapObj* obj);
    bool MustStay(XMapObj* obj);
    // Where the walk goes on when the object it meant to visit next left the
    // list meanwhile: behind the last visited object still listed.
    XMapObj* ResumeAfter(XMapObj* kept) const;
    // Edition 100: the left edge, the camera and its scene scroll right
    // towards m_wScrollToX, 7 px a tick.
    void ScrollLeftEdge();
    // Keeps a role of no exemption inside the walk band.
    void ClampToBand(XRole* role);
    bool HeldAtRightEdge(const XRole* role) const;
    void ClampLeft(XRole* role, float& x, float low);
    // The camera follows the controlled role; the stage trigger and the
    // monsters' start.
    void FollowCtrlRole();
    void RunDecorations();
    void RunWeather();
    // The controlled role standing idle: arrival at the NPC run to and the
    // ground marker hidden; else a shown marker animates.
    void RunArrival();
    // After a stage change: 8 px more of the band a drawn frame.
    void GrowRightEdge();
    // Everything but the combo counter, into the screen copy when there is one.
    void DrawMap(XScrSprite* screen, const char* where);
    // The entries in use of a layer, cut to its size with a log of `where`.
    uint16_t LayerCount(uint8_t layer, const char* where);
    void DrawLayer(uint8_t layer, const char* where);
    // What goes between the decorations of layer 5 and those of layer 6: the
    // light flash, the rain splashes, the shadows, the marker, the objects.
    void DrawOverLayer5();
    void DrawLightFlash();
    // The first object pass: visibility on a town map, then every shadow.
    void DrawShadows();
    void DrawObjects();
    // The object as a role the search may find in the camp (no pet, alive or
    // without maximum HP, not passed over), or null; then the further rules
    // of the search by distance.
    static XRole* CampCandidate(XMapObj* obj, unsigned char camp);
    bool IsNearCandidate(XRole* role) const;
    XRole* PickAmongFirst(unsigned char camp);
    XRole* PickNearest(unsigned char camp, XRole* ref);
    // One sort's objects by draw class, in the sort's fixed arrays.
    struct XSortBins;
    // False, and the list is left as it is, when it ends early or a class
    // holds more than SORT_SLOTS objects.
    bool CollectSortBins(XSortBins& bins) const;
    void Relink(const XSortBins& bins);
    // WouldHurtObj's rules: an effect, or a role in a skill act; near the
    // role in depth and facing it.
    static bool IsThreat(XMapObj* obj);
    static bool Faces(XMapObj const& obj, XRole const& role);

    // Touches and NPCs. The first role whose body area of camp 0, then camp
    // 1, holds the world point and may be tapped: a visible NPC (any visible
    // role with `anyRole`), and `wanted` itself when it is given.
    XRole* RoleAtPoint(float x, float y, XRole const* wanted, bool anyRole) const;
    bool InWalkBand(float x, float y) const;
    // The touch's point in the world.
    static void TouchToWorld(eng::Touch* touch, float& x, float& y);
    // The controlled role runs to the NPC.
    void RunToNpc(XRole const* npc);
    // Row `row` of an NPC table as entry `entry`, of TypeB `typeB`; the role,
    // or null when the row is missing or the pool is empty.
    XRole* LoadNpcRow(XTable const& table, const char* file, uint32_t row, uint8_t entry, uint8_t typeB, bool loadAI);
    static void ShowTownNpcLooks(XRole* role, XMapInfoT const& row);
    // Loads an NPC table of at most `most` rows; false, logged when too long.
    static bool OpenNpcTable(XTable& table, const char* file, uint32_t most, uint32_t& rows);
    bool LoadTownNpcs(const char* file);
    bool LoadAddNpcs(const char* file, unsigned char mask);
    // The first entry of the extra NPCs.
    uint8_t FirstAddNpc() const { return uint8_t(m_byNpcNum - m_byAddNpcNum); }
};

template <class M>
M* XMap::CreateLoaded(unsigned short mapId) {
    try {
        return static_cast<M*>(FinishLoad(new M, mapId));
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}
