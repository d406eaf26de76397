#pragma once
// The game state of role selection and its role-creation map (state 1). Least form: the state machine's own issue builds
// its behaviour; until then it is ready at once and takes no touch.
#include "Game/XGameSateBase.h"

class XCreateRoleMap;

class XSelRoleState : public XGameSateBase {
public:
    int OnInit() override;
    int OnFrame() override;
    void OnDraw() override;
    void OnRealse() override;
    void OnReLoad() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;

    XCreateRoleMap* m_pMap = nullptr;  // made by the first OnInit, kept across visits and reloads
};
