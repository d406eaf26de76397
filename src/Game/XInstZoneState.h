#pragma once
// The game state of the instance dungeon (state 3). Least form: the state machine's own issue builds
// its behaviour; until then it is ready at once and takes no touch.
#include <cstdint>

#include "Game/XGameSateBase.h"

class XIZMap;
class XRole;

class XInstZoneState : public XGameSateBase {
public:
    int OnInit() override;
    int OnFrame() override;
    void OnDraw() override;
    void OnRealse() override;
    void OnReLoad() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;

    uint16_t m_wIZID = 0xFFFF;  // the zone row to play, set by the scripts
    XIZMap* m_pMap = nullptr;   // made by the first OnInit or GetIZMap, kept between visits
    float m_fSaveX = 600.0f;    // where the player stood in town
    float m_fSaveY = 120.0f;
    float m_fSaveH = 100.0f;
    XRole* m_pSaveHero = nullptr;  // the town's player while an avatar plays
    XRole* m_pAvatar = nullptr;    // plays the dungeon in the player's place
};
