// The view's walk of its own position: steps per tick, the cut at the target,
// the delay's idling, the facing, event 200 heard by the view's id, and a
// hidden view standing still.
#include "UIRoleStage.h"

namespace xtest {
namespace {

// Each walk starts with an owned role of id 1 and the view at (20, 30), where the stage put it.
class UIRoleWalk : public UIRoleStage {
protected:
    UIRoleWalk() { RunLua("v:SetRoleById(1)"); }
};

// From x = 20 to 320 in 30 frames is 10 pixels a tick: 29 ticks reach 310 with the role still
// running, and the 30th arrives, stands the role and sends the event.
TEST_F(UIRoleWalk, ThirtyTicksOfTenPixelsThenTheEnd) {
    ASSERT_NE(Role(), nullptr);
    RunLua("v:SetMoveInfo(30, 320, 30, 0)");
    EXPECT_EQ(Role()->m_byAct, XUIRole::ACT_RUN);
    for (int tick = 1; tick < 30; ++tick) {
        Tick();
        ASSERT_FLOAT_EQ(m_pView->m_fX, 20.0f + 10.0f * tick) << tick;
        ASSERT_EQ(Ends(), 0) << tick;
        ASSERT_EQ(Role()->m_byAct, XUIRole::ACT_RUN) << tick;
    }
    Tick();
    EXPECT_EQ(m_pView->m_fX, 320.0f);
    EXPECT_EQ(m_pView->m_fY, 30.0f);
    EXPECT_EQ(Ends(), 1);
    EXPECT_EQ(Role()->m_byAct, XUIRole::ACT_STAND);
    EXPECT_EQ(m_pView->m_byMoving, 0);
    Tick(5);
    EXPECT_EQ(Ends(), 1) << "the walk is over";
    EXPECT_EQ(m_pView->m_fX, 320.0f);
}

TEST_F(UIRoleWalk, AStepPastTheTargetStopsOnItInEitherDirection) {
    struct Case {
        int frames;
        float x, y;
        int ticks;  // to the end
    };
    // Ten pixels in 3 frames give steps of 3.33, whose float sum need not hit the target, yet the
    // end must equal it exactly. The other cases go left by 25 a tick and straight down the y axis
    // by 50.
    const Case cases[] = {{3, 30, 31, 3}, {3, 10, 29, 3}, {4, -80, 30, 4}, {2, 20, -70, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        RunLua("ends = 0 v:SetPosition(20, 30)");
        m_pView->SetMoveInfo(c.frames, c.x, c.y, 0);
        // One tick short of the end there must be no event yet, which rules out an early arrival.
        Tick(c.ticks - 1);
        EXPECT_EQ(Ends(), 0);
        Tick();
        EXPECT_EQ(Ends(), 1);
        EXPECT_EQ(m_pView->m_fX, c.x);
        EXPECT_EQ(m_pView->m_fY, c.y);
    }
}

// The role's own tick comes first: the skill demo would turn the arrival's
// standing act into act 0 if it came after the walk.
TEST_F(UIRoleWalk, TheArrivalStandsAfterTheRolesTick) {
    RunLua("v:SetIsSkill(true) v:SetMoveInfo(2, 40, 30, 0)");
    Tick(2);
    EXPECT_EQ(Ends(), 1);
    EXPECT_EQ(Role()->m_byAct, XUIRole::ACT_STAND);
    // With the walk over, nothing sets the standing act again, so the skill demo's change to act 0
    // now shows.
    Tick();
    EXPECT_EQ(Role()->m_byAct, 0);
}

// A view from the pool again hears nothing meant for the one cleaned up.
TEST_F(UIRoleWalk, TheCleanUpDropsTheViewsHandlers) {
    XUIRole* old = m_pView;
    // The stage's handler was registered for the first view and nothing registers one for the new
    // view, so its arrival must leave the count at 0.
    RunLua("v:Cleanup() v = XUIRole:ToUIRole(XUIRole:Create()) v:ShowWindow(true) v:SetPosition(20, 30) "
           "v:SetRoleById(1) v:SetMoveInfo(1, 30, 30, 0)");
    // The stage's pointer must follow the new v, as its destructor cleans up the view it points
    // to.
    m_pView = View("v");
    ASSERT_EQ(m_pView, old) << "the pool hands the same view out again";
    Tick();
    EXPECT_EQ(m_pView->m_fX, 30.0f);
    EXPECT_EQ(Ends(), 0);
}

// The walk is given 30 frames but has no way to go, so it ends on the first tick instead of
// waiting them out.
TEST_F(UIRoleWalk, NoDistanceEndsOnTheNextTick) {
    RunLua("v:SetMoveInfo(30, 20, 30, 0)");
    Tick();
    EXPECT_EQ(Ends(), 1);
    EXPECT_EQ(Role()->m_byAct, XUIRole::ACT_STAND);
}

TEST_F(UIRoleWalk, ADelayIdlesItsTicksThenRuns) {
    // Delay 15, then 100 pixels in 10 frames: ticks 1 to 14 stand, tick 15 only changes to the
    // run, and ticks 16 to 25 move 10 pixels each.
    RunLua("v:SetMoveInfo(10, 120, 30, 15)");
    EXPECT_EQ(Role()->m_byAct, XUIRole::ACT_STAND);
    for (int tick = 1; tick < 15; ++tick) {
        Tick();
        ASSERT_EQ(Role()->m_byAct, XUIRole::ACT_STAND) << tick;
        ASSERT_EQ(m_pView->m_fX, 20.0f) << tick;
    }
    Tick();
    EXPECT_EQ(Role()->m_byAct, XUIRole::ACT_RUN) << "the 15th tick ends the delay";
    EXPECT_EQ(m_pView->m_fX, 20.0f);
    Tick(9);
    EXPECT_EQ(Ends(), 0);
    Tick();
    EXPECT_EQ(Ends(), 1);
    EXPECT_EQ(m_pView->m_fX, 120.0f);
}

TEST_F(UIRoleWalk, TheRoleFacesItsWayButOnAnEndlessZone) {
    struct Case {
        int zone;
        float x;
        uint8_t before, after;
    };
    // From x = 20 a target to the left gives flip 1 and one to the right 0; a target at the same x
    // keeps the facing. Zone 11 gives 0 either way.
    const Case cases[] = {{-1, 0, 0, 1}, {-1, 50, 1, 0}, {-1, 20, 1, 1}, {-1, 20, 0, 0}, {11, 0, 1, 0}, {11, 50, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        m_oMap.m_nZone = c.zone;
        Role()->m_pMap = &m_oMap;
        Role()->m_byFlip = c.before;
        // No tick runs between the cases, so the view stays at x = 20 and each case starts from
        // there.
        m_pView->SetMoveInfo(5, c.x, 30, 0);
        EXPECT_EQ(Role()->m_byFlip, c.after);
    }
    Role()->m_pMap = nullptr;
}

TEST_F(UIRoleWalk, NoWalkWithoutARoleFramesOrANumber) {
    // In Lua 0/0 is a NaN and 1/0 infinity. The chunk with DelRole comes last because it leaves
    // the view without a role.
    const char* chunks[] = {"v:SetMoveInfo(0, 100, 30, 0)", "v:SetMoveInfo(-4, 100, 30, 0)",
                            "v:SetMoveInfo(5, 0/0, 30, 0)",  "v:SetMoveInfo(5, 10, 1/0, 0)",
                            "v:DelRole() v:SetMoveInfo(5, 100, 30, 0)"};
    for (const char* chunk : chunks) {
        SCOPED_TRACE(chunk);
        RunLua(chunk);
        EXPECT_EQ(m_pView->m_byMoving, 0);
        Tick(6);
        EXPECT_EQ(m_pView->m_fX, 20.0f);
        EXPECT_EQ(Ends(), 0);
    }
}

TEST_F(UIRoleWalk, ANegativeDelayIsNone) {
    // The role runs at once and the two frames are enough, just as with a delay of 0.
    RunLua("v:SetMoveInfo(2, 40, 30, -3)");
    EXPECT_EQ(Role()->m_byAct, XUIRole::ACT_RUN);
    Tick(2);
    EXPECT_EQ(Ends(), 1);
}

TEST_F(UIRoleWalk, AHiddenViewNeitherWalksNorEnds) {
    RunLua("v:SetMoveInfo(2, 40, 30, 0) v:ShowWindow(false)");
    // Ten ticks would finish a walk of two frames several times over; none of them counts while
    // the view is hidden, so both frames are still to come when it is shown again.
    Tick(10);
    EXPECT_EQ(m_pView->m_fX, 20.0f);
    EXPECT_EQ(Ends(), 0);
    RunLua("v:ShowWindow(true)");
    Tick(2);
    EXPECT_EQ(Ends(), 1);
}

TEST_F(UIRoleWalk, RestInfoStopsTheWalk) {
    RunLua("v:SetMoveInfo(10, 120, 30, 0)");
    Tick(3);
    RunLua("v:RestInfo()");
    // Three steps of 10 have brought the view to 50. Twenty more ticks outlast the seven frames
    // left, so neither a move nor a late event can go unseen.
    Tick(20);
    EXPECT_EQ(m_pView->m_fX, 50.0f);
    EXPECT_EQ(Ends(), 0);
    EXPECT_EQ(m_pView->m_fSpeedX, 0.0f);
}

}  // namespace
}  // namespace xtest
