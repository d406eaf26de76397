#pragma once
// The stage flow the two dungeon maps share beside their map: the stage table
// and its stages, the monsters made ahead for the next stage and woken when
// it begins, their statistics and drops, the enemies that hold a stage, and
// the fight states up to the finish. A map that fights stages derives from
// XMap first and from this second; its own rules come in through the hooks.
#include <cstdint>

#include "Role/XRole.h"
#include "XMap/XMap.h"

class XTable;
struct XInstZonesT;
struct XMapInfoT;

class XIZStageFlow {
public:
    // Fight states.
    enum : uint8_t { FIGHTING = 0, CLEARED = 1, FINISHED = 2 };
    // TypeC of the roles made here.
    static constexpr uint8_t TYPEC_ACTIVE = 1, TYPEC_WAITING = 2, TYPEC_IDLE = 3, TYPEC_BORN = 4;

    // `map` is the map this flow belongs to; `className` names the map in
    // the name-plate log line.
    XIZStageFlow(XMap& map, const char* className);
    virtual ~XIZStageFlow();
    XIZStageFlow(const XIZStageFlow&) = delete;
    XIZStageFlow& operator=(const XIZStageFlow&) = delete;

    // Wakes the waiting monsters, opens the current stage and makes the next
    // stage's monsters, waiting.
    virtual void LoadNextStageRes();
    // Starts the fight clock and the born acts.
    void SetIZMapBegin();
    bool OnEnterNextStage();
    // Whether the current stage's enemies are down (`dying`: have faded).
    bool NextStage(bool dying);
    // One monster of a row with its drop, not yet on the map; null without
    // zone, row or a free role.
    XRole* CreateIZNpc(const XInstZonesT* zone, const XMapInfoT* row);
    // The name plate and the statistics, raised by the zone's percents.
    void InitNpcAttr(XRole* role, unsigned char hpAdd, unsigned char attAdd, unsigned char defAdd,
                     unsigned short statsId);

    XTable* m_pStageTable = nullptr;
    const XInstZonesT* m_pZoneT = nullptr;
    int8_t m_chStage = -1;
    uint8_t m_byStageNum = 255;
    uint8_t m_byFightState = FIGHTING;
    float m_fStartTick = 0;
    uint16_t m_wIZId = 0xFFFF;
    uint16_t m_wZoneID = 0xFFFF;
    uint8_t m_byLastStage = 0;

protected:
    // A new map of kind M for the Map.xls row that plays zone `zoneId`,
    // touches on; null when it cannot be loaded.
    template <class M>
    static M* CreateForZone(unsigned short mapId, unsigned short zoneId);
    // Roles of the map's list, at most its count; `fn` may take the role out.
    template <typename Fn>
    void ForEachRole(Fn fn) const;
    static uint32_t Now();
    static void Raise(int id, uintptr_t param);

    // The flow's fields as a reset leaves them; the stage table is freed.
    void ResetStages();
    // The stage table of a downloaded name and its first stage; false when
    // the name leaves the data (logged for `where`) or the table cannot be read.
    bool LoadStages(const char* where, const char* file);
    // The fields a stage load leaves at its start.
    void BeginFirstStage();
    // The start of a stage load: the monsters' AI waits, every waiting
    // monster (TypeC 2) comes alive (`bornActs` plays theirs) and the zone row
    // of m_wZoneID is fetched once; false after `where`'s log line without it.
    bool BeginStageLoad(bool bornActs, const char* where);
    // The camera scene as wide as the band's right edge.
    void FitScene();
    // The stage table's row `id`, null when missing.
    const XMapInfoT* StageRow(uint32_t id) const;
    uint32_t StageRows() const;
    // The zone row's kind, -1 without one.
    int ZoneKind() const;
    // One tick of the dungeon map: nothing while XMap::m_byIZMapState is
    // 255, else the map's tick, the kind's own steps and the fight state.
    // Always -1.
    int TickDungeon();
    // A touch start ends the slow motion and is declined.
    static bool EndSlowMotion();
    // The player reached the stage trigger: event 41 with the stage, and on
    // the last stage the monsters start with the player's first command.
    void ChangeStage();

    // --- the rules in which the dungeon kinds differ; the defaults are the
    // instance dungeon's ---
    // What the kind does each tick between the map's tick and the fight state.
    virtual void RunKindTick() = 0;
    virtual uint8_t TypeBOfKind(uint8_t kind) const;
    // A row read while the stages are counted.
    virtual void CountRow(const XMapInfoT& row);
    virtual void OnMissingRow(uint32_t id);
    // The band's right edge and the scene stay as the load set them.
    virtual bool KeepsEdge() const;
    // A monster of this TypeB waits at a portal instead (TypeC 5).
    virtual bool WaitsAtPortal(uint8_t typeB) const;
    // The statistics and whatever else the kind keeps of a new monster.
    virtual void SetUpMonster(XRole& role, const XMapInfoT& row, const XInstZonesT& zone);
    virtual bool LabelsDrops() const;
    virtual bool IsEnemy(const XRole& role, const XRole& ctrl) const;
    // The die-on-contact flag holds a stage and slow motion clears it.
    virtual bool UsesDieOnTouch() const;
    // What a stage that begins tells beside event 29 with 1.
    virtual void AnnounceStage();
    // Fight state 1 is over: the last enemies are gone.
    virtual bool ClearedIsOver();

    XMap& m_oMap;

private:
    void FreeStageTable();
    void WakeWaiting(bool bornActs);
    // Fight states 0 and 1 of one tick.
    void RunFightState();
    void ReadStageCounts();
    void OpenStage(const XMapInfoT& end);
    // The stage's monster of `row` and its partner, on the map.
    void MakeStageMonster(const XMapInfoT& row);
    uint8_t FirstStageTypeC(const XMapInfoT& row, uint8_t typeB) const;
    void MakeDrop(XRole& monster, const XMapInfoT& row);

    const char* m_szClass;
};

template <typename Fn>
void XIZStageFlow::ForEachRole(Fn fn) const {
    XMapObj* obj = m_oMap.m_pHead;
    for (uint32_t i = 0; obj && i < m_oMap.m_dwCount; ++i) {
        XMapObj* next = obj->m_pLinkNext;
        if (obj->m_byTypeA == 1)
            if (XRole* role = dynamic_cast<XRole*>(obj)) fn(*role);
        obj = next;
    }
}

template <class M>
M* XIZStageFlow::CreateForZone(unsigned short mapId, unsigned short zoneId) {
    M* map = new M;
    map->m_wZoneID = zoneId;  // the load reads it
    return static_cast<M*>(XMap::FinishLoad(map, mapId));
}
