#pragma once
// The instance-dungeon map: fought stage by stage from left to right. The
// stage table lists every stage's monsters and where it ends; the next
// stage's monsters are made ahead and wait hidden, the right edge grows to the
// new stage's end once the current stage's enemies are down, and after the
// last stage the game slows down until the last enemies have faded. Edition
// 100 adds guard stages whose guards the scripts hand over.
#include <cstdint>

#include "XMap/XMap.h"

struct XInstZonesT;

class XIZMap : public XMap {
public:
    static constexpr uint8_t GUARD_STAGES = 2;
    static constexpr uint8_t GUARDS = 6;  // per guard stage
    // Fight states.
    enum : uint8_t { FIGHTING = 0, CLEARED = 1, FINISHED = 2 };

    struct tagGuard {
        uint16_t m_wRoleID;  // 0xFFFF none
        uint16_t m_wX;
        uint16_t m_wY;
    };

    XIZMap();
    ~XIZMap() override;

    // A new dungeon of the Map.xls row that plays zone `zoneId`, touches on;
    // null when the row or its decorations cannot be had.
    static XIZMap* CreateByID(unsigned short mapId, unsigned short zoneId);

    int GetType() override;
    // One tick: the map's, the periodic damage event, then the fight state.
    // Always -1.
    int OnFrame() override;
    void GetIZInfo(unsigned char& stages, unsigned char& boss) override;
    void Reset() override;
    // The stage table and its first stage; false, logged, when it cannot be had.
    bool LoadMapInfo(const char* file) override;
    bool LoadGuardMapInfo() override;
    void OnStageChange() override;
    // The zone row's kind, -1 without one.
    int GetIZType() override;
    // A touch ends the slow motion and is declined.
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Wakes the waiting monsters, opens the current stage and makes the next
    // stage's monsters, waiting.
    void LoadNextStageRes();
    // Starts the fight clock and the born acts.
    void SetIZMapBegin();
    bool OnEnterNextStage();
    // Whether the current stage's enemies are down (`dying`: have faded).
    bool NextStage(bool dying);
    bool IsHaveBossCurStage();
    // One monster of a row with its drop, not yet on the map; null without
    // zone, row or a free role.
    XRole* CreateIZNpc(const XInstZonesT* zone, const XMapInfoT* row);
    // The name plate and the statistics, raised by the zone's percents.
    void InitNpcAttr(XRole* role, unsigned char hpAdd, unsigned char attAdd, unsigned char defAdd,
                     unsigned short statsId);
    XRole* GetRoleByID(unsigned short id);
    XRole* GetBoss();
    // The role id of the stage table's first boss row, 0xFFFF none.
    uint16_t GetBossId();
    void LoadNextStageGuardRes();
    void ResetGuard();

    XTable* m_pStageTable = nullptr;
    const XInstZonesT* m_pZoneT = nullptr;
    int8_t m_chStage = -1;
    uint8_t m_byStageNum = 255;
    uint8_t m_byFightState = FIGHTING;
    float m_fStartTick = 0;
    uint16_t m_wIZId = 0xFFFF;
    uint16_t m_wZoneID = 0xFFFF;
    uint8_t m_byLastStage = 0;
    uint8_t m_byHasBoss = 0;
    uint8_t m_byGuardLvl = 0;
    tagGuard m_astGuard[GUARD_STAGES][GUARDS];

private:
    void FreeStageTable();
    // The stage table's row `id`, null when missing.
    const XMapInfoT* StageRow(uint32_t id) const;
    uint32_t StageRows() const;
    // The zone row of m_wZoneID, fetched once; false after `where`'s log line.
    bool FetchZone(const char* where);
    // Every waiting monster (TypeC 2) comes alive; `bornActs` plays theirs.
    void WakeWaiting(bool bornActs);
    void OpenStage(const XMapInfoT& end);
    // The stage's monster of `row` and its partner, on the map.
    void MakeStageMonster(const XMapInfoT& row);
    // The camera scene as wide as the band's right edge.
    void FitScene();
    void ReadStageCounts();
    // The fields a stage load leaves at its start.
    void BeginFirstStage();
    bool IsEnemy(const XRole& role, const XRole& ctrl) const;
    void MakeDrop(XRole& monster, const XMapInfoT& row);
    XRole* MakeGuard(const tagGuard& guard, int8_t stage);
    void RunFightState();
    void RaiseAttackSum();
};
