#pragma once
// The events-dungeon map: stages fought as in the instance dungeon, with
// monster statistics that follow the player's level and three zone kinds of
// its own: the endless zone, whose view scrolls on by itself and drags every
// role along; the portal zone, whose monsters come out of portals every 10 s
// until the portals are down; and zones with a role to protect, whose death
// ends the dungeon.
#include <cstdint>

#include "XMap/XIZStageFlow.h"

class XEventsIZMap : public XMap, public XIZStageFlow {
public:
    static constexpr uint8_t PORTALS = 6;
    static constexpr uint8_t PORTAL_OFF = 0xFF;  // the stage of a disabled portal slot

    struct tagPortal {
        XRole* m_pPortal;
        uint8_t m_byStage;
    };

    XEventsIZMap();
    ~XEventsIZMap() override;

    // A new dungeon of the Map.xls row that plays zone `zoneId`, touches on;
    // null when the row, the zone or the decorations cannot be had.
    static XEventsIZMap* CreateByID(unsigned short mapId, unsigned short zoneId);

    int GetType() override;
    // One tick: the map's, the endless scroll, the portals, the fight state.
    // Always -1.
    int OnFrame() override;
    // XMap's drawing, with every object shown on every draw.
    void visit() override;
    // A portal down disables its slot, the last one sends the waiting
    // monsters back; the role to protect down ends the dungeon (event 4 with 1).
    void OnRoleDead(XRole* role) override;
    void Reset() override;
    // The stage table and its first stage; false, logged, when it cannot be had.
    bool LoadMapInfo(const char* file) override;
    // Event 41, then the role to protect runs on to the new stage.
    void OnStageChange() override;
    // The zone row's kind, -1 without one.
    int GetIZType() override;
    // A touch ends the slow motion and is declined.
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void ForgetLinksTo(const XMapObj* obj) override;
    bool WrapsDecorations() const override;

    // Where a portal of the stage stands; false without one. Among several
    // the portal is drawn at random.
    bool GetPortalPosByStage(unsigned char stage, unsigned short& x, unsigned short& y);
    // Disables the portal slot of the role.
    void SetPortalStageByRole(XRole* role);
    // Portals still in play: shown and of a stage of the dungeon.
    int GetPortalEnableNum();
    // 0: the first monster waiting at a portal of the current stage comes
    // out of it; otherwise every waiting monster goes back to hiding.
    void PortalNpc(unsigned char flag);

    uint32_t m_dwPortalTick = 0;
    uint8_t m_byPortalNum = 0;
    tagPortal m_astPortal[PORTALS];
    XRole* m_pGuardRole = nullptr;

protected:
    // The zone row must exist; an endless zone's band and scene reach 240,000,000.
    bool PlaceBand(const XMapT& row) override;
    void ShowBeforeDraw(XMapObj* obj, uint32_t& players) override;

    // The endless scroll and the portal timer.
    void RunKindTick() override;
    uint8_t TypeBOfKind(uint8_t kind) const override;
    void OnMissingRow(uint32_t id) override;
    bool KeepsEdge() const override;
    bool WaitsAtPortal(uint8_t typeB) const override;
    // Statistics by the player's level, the head HP bar, and the portal or
    // the role to protect kept.
    void SetUpMonster(XRole& role, const XMapInfoT& row, const XInstZonesT& zone) override;
    bool LabelsDrops() const override;
    bool IsEnemy(const XRole& role, const XRole& ctrl) const override;
    bool UsesDieOnTouch() const override;
    // A portal zone waits only for the slow motion to end.
    bool ClearedIsOver() override;

private:
    // The statistics row of a new monster: Config.xls row 20 spread at
    // random, plus the player's level.
    uint16_t StatsRow();
    // The player whose level the statistics follow, taken from the town when
    // this map has none yet; null without either.
    XRole* LevelRole();
    void RecordPortal(XRole& portal);
    void ResetPortals();
    void ScrollEndless();
    // A role dragged along by the scroll is held inside its part of the view.
    void HoldInView(XRole& role) const;
    void RunPortals();

    // Config.xls row 20, read with the first monster and kept.
    bool m_bStatsRead = false;
    bool m_bHasStatsRow = false;
    uint32_t m_dwStatsBase = 0;
    uint32_t m_dwStatsRange = 0;
};
