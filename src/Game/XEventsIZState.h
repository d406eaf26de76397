#pragma once
// The game state of the events dungeon (state 4): the hero is steered and
// controlled before it joins the map and waits last, its own companions follow
// it in, the zone kind sets no switch and the UI is always drawn.
#include "Game/XIZStateBase.h"
#include "XMap/XEventsIZMap.h"

class XEventsIZState : public XIZStateBase<XEventsIZMap> {
protected:
    void EnterHero(XRole& hero) override;
    bool ControlsAfterPlacing() const override;
    XRole* CompanionSource(XRole& hero) override;
    void SetZoneSwitches(uint8_t kind) override;
    bool DrawsUI() const override;
    void BeforeHandBack() override;
    void AfterReset() override;
};
