#pragma once
// The instance-dungeon map: fought stage by stage from left to right. The
// stage table lists every stage's monsters and where it ends; the next
// stage's monsters are made ahead and wait hidden, the right edge grows to the
// new stage's end once the current stage's enemies are down, and after the
// last stage the game slows down until the last enemies have faded. Edition
// 100 adds guard stages whose guards the scripts hand over.
#include <cstdint>

#include "XMap/XIZStageFlow.h"

class XIZMap : public XMap, public XIZStageFlow {
public:
    static constexpr uint8_t GUARD_STAGES = 2;
    static constexpr uint8_t GUARDS = 6;  // per guard stage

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

    // Edition 100 with pending guards loads the next guard stage instead.
    void LoadNextStageRes() override;
    bool IsHaveBossCurStage();
    XRole* GetRoleByID(unsigned short id);
    XRole* GetBoss();
    // The role id of the stage table's first boss row, 0xFFFF none.
    uint16_t GetBossId();
    void LoadNextStageGuardRes();
    void ResetGuard();

    uint8_t m_byHasBoss = 0;
    uint8_t m_byGuardLvl = 0;
    tagGuard m_astGuard[GUARD_STAGES][GUARDS];

protected:
    // The periodic damage event.
    void RunKindTick() override;
    void CountRow(const XMapInfoT& row) override;
    // 29 with 3 for a boss stage; edition 100 scrolls the left edge up instead.
    void AnnounceStage() override;

private:
    XRole* MakeGuard(const tagGuard& guard, int8_t stage);
};
