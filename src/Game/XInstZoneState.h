#pragma once
// The game state of the instance dungeon (state 3). Beside what it shares with
// the events dungeon it sets the zone kind's switches, draws no UI during the
// finish's slow motion, makes its map early for the scripts' guard table, and
// on leaving forgets the avatar and resets the guard stages.
#include "Game/XIZStateBase.h"
#include "XMap/XIZMap.h"

class XInstZoneState : public XIZStateBase<XIZMap> {
public:
    // The map; without one an empty map object of the state's zone, not yet
    // loaded, which the first OnInit then loads. Null, logged, on failure.
    XIZMap* GetIZMap();

protected:
    void EnterHero(XRole& hero) override;
    bool ControlsAfterPlacing() const override;
    XRole* CompanionSource(XRole& hero) override;
    void SetZoneSwitches(uint8_t kind) override;
    bool DrawsUI() const override;
    void BeforeHandBack() override;
    void AfterReset() override;
};
