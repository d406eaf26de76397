// Walking by tapping in a town: the map takes touches from the engine's touch
// dispatcher, sends the controlled role running to a ground point or to an
// NPC, and refuses what is not its own.
#include <gtest/gtest.h>

#include <functional>

#include "TownStage.h"
#include "engine/base/Touch.h"
#include "engine/base/TouchDelegate.h"

namespace {

using xtest::TownStage;

// Takes every touch that reaches it, behind the map.
class Behind : public eng::TouchDelegate {
public:
    bool ccTouchBegan(eng::Touch*, eng::Event*) override {
        ++m_nBegan;
        return true;
    }
    void ccTouchMoved(eng::Touch*, eng::Event*) override {}
    void ccTouchEnded(eng::Touch*, eng::Event*) override {}
    void ccTouchCancelled(eng::Touch*, eng::Event*) override {}
    // Counts the touches that got past the map, which is how a test learns that the map refused
    // one.
    int m_nBegan = 0;
};

// The guard stands at world (900, 200). With the camera at 300 a screen x gains 300 and y stays as
// it is, so a tap at (600, 250) lands at world (900, 250).
class TownTouch : public TownStage {
protected:
    TownTouch() {
        XCamera::Instance()->m_fX = 300;  // screen x 0 is world x 300
        m_pNpc = LoadGuard(900, 200);
    }
    // Loads a one-row NPC table and returns entry 0, or null after recording the failure. It uses
    // EXPECT because gtest's ASSERT forms cannot stand in a function that returns a value, hence
    // the null check before Body.
    XRole* LoadGuard(long x, long y) {
        EXPECT_TRUE(m_oMap.LoadMapInfo(NpcTable("Table/npc_touch.xls", {{0, {kGuardRole, 0xFFFF, x, y, 1, 0}}})
                                           .c_str()));
        XRole* npc = m_oMap.GetNpc(0);
        EXPECT_NE(npc, nullptr);
        if (npc) Body(npc);
        return npc;
    }
    bool Running() const { return m_pPlayer->m_byLifeState == 2; }

    XRole* m_pNpc = nullptr;
};

TEST_F(TownTouch, AGroundTapRunsThereAndShowsTheMarker) {
    Tap(200, 150);  // world (500, 150)
    ASSERT_TRUE(Running());
    EXPECT_FLOAT_EQ(m_pPlayer->m_fToX, 500);
    EXPECT_FLOAT_EQ(m_pPlayer->m_fToY, 150);
    EXPECT_EQ(m_pPlayer->m_byMoveMode, 2) << "it runs";
    EXPECT_FLOAT_EQ(m_oMarker.m_fX, 500);
    EXPECT_FLOAT_EQ(m_oMarker.m_fY, 150);
    // Byte flags such as this one are 255 for on and 0 for off, so a comparison with 1 would fail.
    EXPECT_EQ(m_oMap.m_byShowMarker, 255);
    // A run to the ground leaves this at 0; a run to an NPC sets it to 3.
    EXPECT_EQ(m_oMap.m_byMoveState, 0);
    EXPECT_EQ(m_oMap.m_byTouchTaken, 0);
    EXPECT_EQ(Events(), "");
}

TEST_F(TownTouch, ATapOnAnNpcRunsToItRaisesTheStopEventAndHidesTheMarker) {
    // Set beforehand, so that the 0 checked below shows the tap cleared it.
    m_oMap.m_byShowMarker = 255;
    Down(600, 250);  // world (900, 250): inside the guard's body
    EXPECT_EQ(m_oMap.m_pTouchRole, m_pNpc);
    EXPECT_EQ(m_oMap.m_byTouchTaken, 255);
    EXPECT_FALSE(Running()) << "nothing moves before the finger lifts";
    // Lifts at world (910, 240), a little away from where it went down. The run still goes to the
    // guard's own position (900, 200), not to the finger's.
    Up(610, 240);
    ASSERT_TRUE(Running());
    EXPECT_FLOAT_EQ(m_pPlayer->m_fToX, 900);
    EXPECT_FLOAT_EQ(m_pPlayer->m_fToY, 200);
    EXPECT_EQ(m_oMap.m_byMoveState, 3);
    EXPECT_EQ(m_oMap.m_byShowMarker, 0);
    EXPECT_EQ(Events(), "34:0");
}

// A finger stays down for a few frames: the map's ticks in between, with the
// player standing idle, leave the touch to be judged when it lifts.
class TownHeldTouch : public TownTouch {
protected:
    // Down and up use the same screen point, so only the ticks between them could change the
    // outcome.
    void HoldOverTicks(float x, float y) {
        m_pPlayer->m_byAct = 0;  // standing
        Down(x, y);
        m_oMap.OnFrame();
        m_oMap.OnFrame();
        // The guard's frame registers its body each tick, and the camera stays
        // where this stage put it rather than on the player.
        Body(m_pNpc);
        XCamera::Instance()->m_fX = 300;
        Up(x, y);
    }
};

TEST_F(TownHeldTouch, AnNpcTapRunsToTheNpc) {
    HoldOverTicks(600, 250);
    ASSERT_TRUE(Running());
    EXPECT_EQ(m_oMap.m_byMoveState, 3);
    EXPECT_FLOAT_EQ(m_pPlayer->m_fToX, 900);
}

TEST_F(TownHeldTouch, AGroundTapRunsThere) {
    HoldOverTicks(200, 150);
    ASSERT_TRUE(Running());
    EXPECT_FLOAT_EQ(m_pPlayer->m_fToX, 500);
}

TEST_F(TownTouch, AHiddenNpcIsTappedThroughToTheGround) {
    // The same point as the NPC tap above. The target y tells the two apart: 250 is the tapped
    // ground, 200 would be the guard.
    m_pNpc->SetEnableSee(0);
    Tap(600, 250);
    EXPECT_EQ(m_oMap.m_pTouchRole, nullptr);
    ASSERT_TRUE(Running());
    EXPECT_FLOAT_EQ(m_pPlayer->m_fToX, 900);
    EXPECT_FLOAT_EQ(m_pPlayer->m_fToY, 250);
    EXPECT_EQ(m_oMap.m_byShowMarker, 255);
    EXPECT_EQ(Events(), "");
}

// Both ends of the touch count: it begins on the guard and lifts on open ground, so neither kind
// of run starts. A set m_pTouchRole therefore does not mean that the player is on the way to it.
TEST_F(TownTouch, ATapFromAnNpcToTheGroundMovesNothing) {
    Down(600, 250);
    Up(200, 150);
    EXPECT_FALSE(Running());
    EXPECT_EQ(m_oMap.m_byShowMarker, 0);
    EXPECT_EQ(m_oMap.m_byMoveState, 0);
    EXPECT_EQ(m_oMap.m_pTouchRole, m_pNpc) << "still named, without effect";
    EXPECT_EQ(Events(), "");
}

TEST_F(TownTouch, AGroundTapThatEndsOutsideTheBandMovesNothing) {
    Down(200, 150);
    // The start at (500, 150) is accepted, so it is the lift that gets refused here.
    Up(200, 350);  // world y 350, above the band's top
    EXPECT_FALSE(Running());
    EXPECT_EQ(m_oMap.m_byShowMarker, 0);
    EXPECT_EQ(m_oMap.m_byMoveState, 0);
}

TEST_F(TownTouch, TouchesTheMapMayNotTakeGoOnToTheReceiversBehindIt) {
    Behind behind;
    Touches().addTargetedDelegate(&behind, 100, true);
    struct Case {
        const char* why;
        float x, y;
        std::function<void()> set;
    };
    const auto none = [] {};
    const Case cases[] = {
        {"left of the band", -260, 200, none},  // world x 40
        {"right of the band", 1701, 200, none},  // world x 2001
        {"below the band", 200, 99, none},
        {"above the band", 200, 301, none},
        {"the UI waits", 200, 150, [] { XUIManger::m_byWaiting = 255; }},
        {"a guide is open", 200, 150, [] { XUIManger::m_pGuildWnd = reinterpret_cast<XBaseWindow*>(1); }},
        {"the UI took it", 200, 150, [] { XUIManger::m_byTouchBegin = 255; }},
        {"town touch off", 200, 150, [this] { m_oMap.m_byTouchEnable = 0; }},
        {"not a town", 200, 150, [this] { m_oMap.m_nType = XMap::TYPE_IZ; }},
        {"no controlled role", 200, 150, [this] { m_oMap.SetControl(nullptr); }},
    };
    // Each case spoils one condition, and the resets at the end of the loop restore them all.
    // Without these a later case could pass because of an earlier one's setting.
    for (const Case& c : cases) {
        c.set();
        const int before = behind.m_nBegan;
        Tap(c.x, c.y);
        EXPECT_EQ(behind.m_nBegan, before + 1) << c.why;
        EXPECT_EQ(m_oMap.m_byTouchTaken, 0) << c.why;
        EXPECT_FALSE(Running()) << c.why;
        XUIManger::m_byWaiting = XUIManger::m_byTouchBegin = 0;
        XUIManger::m_pGuildWnd = nullptr;
        m_oMap.m_byTouchEnable = 255;
        m_oMap.m_nType = XMap::TYPE_TOWN;
        m_oMap.SetControl(m_pPlayer);
    }
    // The band's edges belong to it.
    Tap(-250, 100);  // world (50, 100)
    // The ten refused cases brought the count to 10. It stays there because the map kept this tap
    // for itself.
    EXPECT_EQ(behind.m_nBegan, 10);
    EXPECT_TRUE(Running());
    // The delegate is a local object, so it has to leave the dispatcher before it goes out of
    // scope.
    Touches().removeDelegate(&behind);
}

TEST_F(TownTouch, WithTouchAllAnyVisibleRoleIsTakenButOnlyAnNpcIsRunTo) {
    XRole* monster = Take();
    monster->m_byCamp = 1;
    monster->SetTypeB(9);
    monster->m_fX = 500;
    monster->m_fY = 200;
    m_oMap.AddRole(monster);
    Body(monster);
    // World (500, 250), on the monster's body just as (900, 250) is on the guard's.
    Tap(200, 250);
    EXPECT_EQ(m_oMap.m_pTouchRole, nullptr);
    EXPECT_TRUE(Running()) << "without touch-all the monster is ground";

    // Ends the run that the first tap started; otherwise the check for no running after the next
    // tap would fail.
    m_pPlayer->ForceWait();
    m_oMap.m_byTouchAll = 255;
    Tap(200, 250);
    EXPECT_EQ(m_oMap.m_pTouchRole, monster);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Events(), "");
    Tap(600, 250);
    EXPECT_EQ(m_oMap.m_pTouchRole, m_pNpc);
    EXPECT_TRUE(Running());
    EXPECT_EQ(Events(), "34:0");
}

TEST_F(TownTouch, MovingToAnNpcWhileRunningToOneRaisesTheStopEventFirst) {
    XRole* other = Take();
    // The same role id as the first guard, so the lookup by id further down has two entries to
    // choose from.
    other->SetRoleID(kGuardRole);
    other->SetTypeB(5);
    other->m_fX = 1200;
    other->m_fY = 150;
    m_oMap.m_apNpc[1] = other;
    m_oMap.m_byNpcNum = 2;

    m_oMap.MoveToNpc(m_pNpc);
    // A direct call from move state 0 raises no event, unlike a tap on an NPC. The second call
    // finds state 3 and does raise it.
    EXPECT_EQ(Events(), "") << "not running to one yet";
    EXPECT_EQ(m_oMap.m_byMoveState, 3);
    EXPECT_FLOAT_EQ(m_pPlayer->m_fToX, 900);
    m_oMap.MoveToNpc(other);
    EXPECT_EQ(Events(), "34:0");
    EXPECT_EQ(m_oMap.m_pTouchRole, other);
    EXPECT_FLOAT_EQ(m_pPlayer->m_fToX, 1200);
    EXPECT_FLOAT_EQ(m_pPlayer->m_fToY, 150);

    // By role id: the first NPC entry with it.
    m_oMap.m_byMoveState = 0;
    m_oMap.MoveToNpcId(kGuardRole);
    EXPECT_EQ(m_oMap.m_pTouchRole, m_pNpc);
    // Back to 0, so that a lookup which wrongly started a run would show up as 3.
    m_oMap.m_byMoveState = 0;
    for (unsigned short id : {uint16_t(0xFFFF), uint16_t(kPlayerRole)}) m_oMap.MoveToNpcId(id);
    EXPECT_EQ(m_oMap.m_pTouchRole, m_pNpc);
    EXPECT_EQ(m_oMap.m_byMoveState, 0) << "an id no NPC has";
    // A null NPC, and then a map without a controlled role, must both leave m_pTouchRole on the
    // first guard.
    m_oMap.MoveToNpc(nullptr);
    m_oMap.SetControl(nullptr);
    m_oMap.MoveToNpc(other);
    EXPECT_EQ(m_oMap.m_pTouchRole, m_pNpc);
    // The test put this role into the table by hand, so it takes it out again before the stage is
    // torn down.
    m_oMap.m_apNpc[1] = nullptr;
}

}  // namespace
