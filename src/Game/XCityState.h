#pragma once
// The game state of the town (state 2). Least form: the state machine's own issue builds
// its behaviour; until then it is ready at once and takes no touch.
#include <cstdint>

#include "Game/XGameSateBase.h"

class XMap;

class XCityState : public XGameSateBase {
public:
    int OnInit() override;
    int OnFrame() override;
    void OnDraw() override;
    void OnRealse() override;
    void OnReLoad() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;

    float m_fLastX = 0.0f;  // the controlled role at the last position report
    float m_fLastY = 0.0f;
    uint16_t m_wMapID = 0xFFFF;  // the town to load, set by the scripts
    XMap* m_pMap = nullptr;      // made by the first OnInit, kept between visits
};
