#pragma once
// The game state of role selection (state 1): the role-creation map with its
// four display roles, the shared loading window while the map loads, and
// event 51 once the screen is ready for the scripts' selection UI.
#include <cstdint>

#include "Game/XGameSateBase.h"

class XCreateRoleMap;
class XMap;
class XRole;

class XSelRoleState : public XGameSateBase {
public:
    // Resets the map (made on the first entry) with display roles 0-3 and
    // shows the loading window; 0 when the map cannot be made.
    int OnInit() override;
    int OnFrame() override;
    void OnDraw() override;
    void OnRealse() override;
    // The map survives a reload.
    void OnReLoad() override;
    // Only once the map has loaded, and then the UI alone.
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // What the scripts reach through the state.
    static XSelRoleState* ToSelRoleState(XGameSateBase* state);
    XMap* GetMap();
    // Display role i of the map, null for i of 4 or more or without a map.
    XRole* GetRoleByID(uint8_t index);
    void AddRole(XRole* role);

    XCreateRoleMap* m_pMap = nullptr;  // made by the first OnInit, kept across visits and reloads
    uint8_t m_byLastPerc = 255;        // the loading percentage this state showed last

private:
    // The UI's layers with the map over them; in edition 100 the map goes
    // right under layer 2's top window.
    void DrawLoaded();
};
