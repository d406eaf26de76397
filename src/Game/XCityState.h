#pragma once
// The game state of the town (state 2): loads the town the scripts chose,
// takes the player and its two companions back from a dungeon, sets the
// weather, raises the town-entry event once loaded and reports the player's
// position every 2,000 ms while online.
#include <cstdint>

#include "Game/XGameSateBase.h"

class XMap;
class XRole;

class XCityState : public XGameSateBase {
public:
    // Loads the town of m_wMapID (made on the first entry) and shows the
    // loading window; 0 for no map id or a town that cannot be had.
    int OnInit() override;
    // Returns 2.
    int OnFrame() override;
    void OnDraw() override;
    void OnRealse() override;
    // The town map is destroyed.
    void OnReLoad() override;
    // Once loaded: the UI, then in edition 100 the stick, then the map.
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // What the scripts reach through the state.
    static XCityState* ToCityState(XGameSateBase* state);
    XMap* GetMap();
    void SetMapId(uint16_t id);
    uint16_t GetMapId();

    float m_fLastX = 0.0f;  // the controlled role at the last position report
    float m_fLastY = 0.0f;
    uint16_t m_wMapID = 0xFFFF;  // the town to load, set by the scripts
    XMap* m_pMap = nullptr;      // made by the first OnInit, kept between visits
    uint8_t m_byLastPerc = 255;  // the loading percentage this state showed last

    static uint8_t m_byCityEnter;      // event 6 was raised on this entry
    static uint32_t m_dwLastPosCheck;  // game clock of the last position check

private:
    // The player and its companions come back from the dungeon state that
    // was current, to where they stood before entering it.
    void TakeBackFromDungeon();
    void TakeBackRole(XMap& from, XRole& role, float x, float y, float h);
    void TakeBackCompanion(XMap& from, XRole* pet, float x, float y, float h);
    // Event 6 on the first tick that sees the map loaded.
    void EnterOnce();
    // Event 1 when the player moved since the last report, at most every
    // 2,000 ms and only online.
    void ReportPosition();
};
