#pragma once
// What the two dungeon states share: the zone to play and its map, the
// player taken over from the town (or an avatar in its place), the loading
// and the start of the dungeon, the replay of a cached gesture key and the
// hand-back on leaving. Map is XIZMap or XEventsIZMap; each state gives only
// the steps in which it differs.
#include <cstdint>

#include "Game/XGameSateBase.h"

class XJoystick;
class XMap;
class XRole;
struct XInstZonesT;

template <class Map>
class XIZStateBase : public XGameSateBase {
public:
    int OnInit() override;
    int OnFrame() override;
    void OnDraw() override;
    void OnRealse() override;
    // The map is destroyed; the saved hero and the avatar are forgotten with it.
    void OnReLoad() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // The scripts' accessors.
    Map* GetMap();
    void SetIZId(unsigned short id);
    unsigned short GetIZId();
    XRole* GetPlayerAvatar();
    // Edition 100 only: the avatar becomes `role` (null clears it).
    void SetPlayerAvatar(XRole* role);

    uint16_t m_wIZID = 0xFFFF;  // the zone row to play, set by the scripts
    Map* m_pMap = nullptr;      // kept between visits, destroyed by OnReLoad
    float m_fSaveX = 600.0f;    // where the player stood in town
    float m_fSaveY = 120.0f;
    float m_fSaveH = 100.0f;
    XRole* m_pSaveHero = nullptr;  // the town's player while an avatar plays
    XRole* m_pAvatar = nullptr;    // plays the dungeon in the player's place

protected:
    // The hero joins the dungeon map: waits, is steered, releases its
    // effects, is refilled and added, each state in its own order.
    virtual void EnterHero(XRole& hero) = 0;
    // The hero becomes the map's controlled role after it was placed.
    virtual bool ControlsAfterPlacing() const = 0;
    // The role whose companions follow the hero in.
    virtual XRole* CompanionSource(XRole& hero) = 0;
    // The zone kind's switches of the combat rules.
    virtual void SetZoneSwitches(uint8_t kind) = 0;
    // Whether the UI is drawn over the loaded map.
    virtual bool DrawsUI() const = 0;
    // What leaving does before the hand-back and after the reset.
    virtual void BeforeHandBack() = 0;
    virtual void AfterReset() = 0;

    // The steps of EnterHero that both states take.
    static void Refill(XRole& role);
    static void Steer(XRole& role);

private:
    // The town's player (or the avatar) and its companions onto the dungeon map.
    void TakePlayer(const XInstZonesT& zone);
    void TakeCompanion(XRole& pet, XMap* town, float x, float y);
    // The saved hero becomes the map's controlled role again, its companions its own.
    void HandBack();
    // The dungeon starts once loaded; the first stage loads the tick after 100.
    void RunLoad();
    // A touch moved or ended, once loaded: the UI, the stick, the gesture
    // pad and the map, each in turn.
    using UiTouch = void (*)(eng::Touch*, eng::Event*);
    using PadTouch = void (XJoystick::*)(eng::Touch*, eng::Event*);
    using MapTouch = void (XMap::*)(eng::Touch*, eng::Event*);
    void PassTouch(UiTouch ui, PadTouch pad, MapTouch map, eng::Touch* touch, eng::Event* event);
    // `pet` follows `master`, and as a pet fills its slot of the master.
    static void Attach(XRole& pet, XRole& master);

    uint8_t m_byLastPerc = 255;  // the loading window's last shown percentage
};
