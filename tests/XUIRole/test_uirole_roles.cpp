// Which role the view shows and whose it is: made from a role or NPC id, lent
// by a script, deleted, replaced, cleaned up with the view, or gone back to
// its pool under the view; the scale, skill and facing setters; the draw
// through the camera; the argument errors.
#include "UIRoleStage.h"

#include "XCamera/XCamera.h"

namespace xtest {
namespace {

using UIRoleRoles = UIRoleStage;

// The cases run one after another on the same view, so each call after the first also has to
// replace the role already shown. Id 5 appears both as an NPC and as a role: the call, not the id,
// decides the set, kind and starting act.
TEST_F(UIRoleRoles, ARoleOrAnNpcByIdInItsSetKindAndAct) {
    struct Case {
        const char* chunk;
        uint16_t id;
        uint8_t set, kind, act;
    };
    // The numbers are id, act set, kind and act: a role by id gives 4, 1 and 20, an NPC 5, 9 and
    // 0. The last case sets the scale while the NPC is still shown, so the role that follows can
    // only have 2.5 from the view.
    const Case cases[] = {{"v:SetRoleById(1)", 1, 4, 1, 20}, {"v:SetNPCById(5)", 5, 5, 9, 0},
                          {"v:SetScale(2.5) v:SetRoleById(5)", 5, 4, 1, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        RunLua(c.chunk);
        ASSERT_NE(Role(), nullptr);
        EXPECT_EQ(Role()->m_wRoleID, c.id);
        EXPECT_EQ(Role()->m_byActSet, c.set);
        EXPECT_EQ(Role()->GetTypeB(), c.kind);
        EXPECT_EQ(Role()->m_byAct, c.act);
        EXPECT_EQ(Role()->m_fRoleScale, m_pView->m_fScale);
        EXPECT_EQ(m_pView->m_byLent, 0);
    }
    EXPECT_EQ(m_pView->m_fScale, 2.5f);
    // In Lua 0/0 is a NaN, which equals nothing, so both checks for 0.5 would fail had it been
    // stored in the role or in the view.
    RunLua("v:SetScale(0.5) v:SetScale(0/0)");
    EXPECT_EQ(Role()->m_fRoleScale, 0.5f) << "not a number: kept";
    EXPECT_EQ(m_pView->m_fScale, 0.5f);
}

TEST_F(UIRoleRoles, ANewIdReusesTheOwnedRoleAndNoneGivesItBack) {
    // Counted before the view has a role: with N free, an owned role leaves N - 1, and the count
    // must be N again once the role is given back.
    const uint16_t free = FreeRoles();
    // The skill and the walk are switched on first, so that the change of id has something to
    // clear.
    RunLua("v:SetRoleById(1) v:SetIsSkill(true) v:SetMoveInfo(5, 60, 30, 0)");
    EXPECT_EQ(FreeRoles(), free - 1);
    RunLua("v:SetNPCById(5)");
    EXPECT_EQ(FreeRoles(), free - 1) << "the old role went back and one came";
    EXPECT_EQ(m_pView->m_byIsSkill, 0);
    EXPECT_EQ(m_pView->m_byMoving, 0);
    // 0xFFFF stands for no role: an owned role goes back to the pool and the view is left empty.
    RunLua("v:SetRoleById(0xFFFF)");
    EXPECT_EQ(Role(), nullptr);
    EXPECT_EQ(FreeRoles(), free);
}

TEST_F(UIRoleRoles, ALentRoleIsNeverCleanedUpByTheView) {
    XRole* lent = Take();
    lent->SetRoleID(1);
    lent->m_fX = 5;
    lent->m_fY = 6;
    lent->m_fH = 7;
    Give("r", lent);
    // Counted after the lent role was taken, so an equal count at the end means that the view
    // neither gave it back nor took another for itself.
    const uint16_t free = FreeRoles();
    RunLua("v:SetRole(r)");
    EXPECT_EQ(Role(), lent);
    EXPECT_EQ(m_pView->m_byLent, XUIRole::ON);
    // The role came with 5, 6 and 7; being shown by the view puts it back at the origin.
    EXPECT_EQ(lent->m_fX + lent->m_fY + lent->m_fH, 0.0f);
    RunLua("v:DelRole()");
    EXPECT_EQ(Role(), lent) << "a lent role stays shown";
    // The id that gives an owned role back leaves a lent one in place.
    RunLua("v:SetRoleById(0xFFFF)");
    EXPECT_EQ(Role(), lent);
    RunLua("v:SetRoleById(5)");
    EXPECT_EQ(Role(), lent) << "the lent role takes the id";
    EXPECT_EQ(lent->m_wRoleID, 5);
    RunLua("v:Cleanup()");
    // The script has already cleaned the view up; the null pointer keeps the stage's destructor
    // from doing it a second time.
    m_pView = nullptr;
    EXPECT_EQ(FreeRoles(), free) << "the lent role is still handed out";
    EXPECT_EQ(lent->m_wRoleID, 5);
}

TEST_F(UIRoleRoles, ANilRoleClearsTheSkillAndTheWalk) {
    XRole* lent = Take();
    lent->SetRoleID(1);
    Give("r", lent);
    // All in one chunk: both states are on when nil arrives, and nil has to clear them along with
    // the role.
    RunLua("v:SetRole(r) v:SetIsSkill(true) v:SetMoveInfo(5, 60, 30, 0) v:SetRole(nil)");
    EXPECT_EQ(Role(), nullptr);
    EXPECT_EQ(m_pView->m_byIsSkill, 0);
    EXPECT_EQ(m_pView->m_byMoving, 0);
}

// Before, the owned role was forgotten while still handed out.
TEST_F(UIRoleRoles, LendingOverAnOwnedRoleCleansTheOwnedOneUp) {
    // Counted with neither role out. The owned and the lent role together take two, and lending
    // must bring one back, which leaves free - 1.
    const uint16_t free = FreeRoles();
    RunLua("v:SetRoleById(1)");
    XRole* lent = Take();
    Give("r", lent);
    RunLua("v:SetRole(r)");
    EXPECT_EQ(FreeRoles(), free - 1) << "only the lent role is out";
    EXPECT_EQ(Role(), lent);
    // Lending the role already shown must not treat it as an old one to clean up, or the count
    // would rise by one.
    RunLua("v:SetRole(r)");
    EXPECT_EQ(Role(), lent) << "the same role again";
    EXPECT_EQ(FreeRoles(), free - 1);
}

// Before, the view kept showing the pooled object, whoever took it next.
TEST_F(UIRoleRoles, ALentRoleBackInItsPoolIsDroppedByTheView) {
    // A second view shows the same role, so its return to the pool has to reach both views and not
    // just one.
    RunLua("w = XUIRole:ToUIRole(XUIRole:Create()) w:ShowWindow(true)");
    XUIRole* other = View("w");
    XRole* lent = Take();
    lent->SetRoleID(1);
    lent->ChangeAct(20, true, 9);
    Give("r", lent);
    // The script cleans the role up itself, in the middle of a walk and without telling either
    // view.
    RunLua("v:SetRole(r) w:SetRole(r) v:SetMoveInfo(5, 60, 30, 0) r:Cleanup()");
    EXPECT_EQ(Role(), nullptr);
    EXPECT_EQ(other->m_pRole, nullptr);
    EXPECT_EQ(m_pView->m_byLent, 0);
    EXPECT_EQ(m_pView->m_byMoving, 0);
    XRole* next = XRole::TakeFromPool();
    ASSERT_EQ(next, lent) << "the pool hands the same object out again";
    // Six ticks outlast the walk's five frames, so a walk still running would have reached its end
    // and raised the count.
    Tick(6);
    EXPECT_EQ(Ends(), 0);
    EXPECT_EQ(Role(), nullptr);
    next->Cleanup();
    other->Cleanup();
}

TEST_F(UIRoleRoles, SetFlipXFacesTheFlagButRightOnAnEndlessZone) {
    RunLua("v:SetFlipX(true)");  // no role: nothing
    RunLua("v:SetRoleById(1)");
    struct Case {
        int zone;
        const char* flag;
        uint8_t flip;
    };
    // Zones -1 and 3 take the flag as given; on zone 11 the role faces right, flip 0, whichever
    // flag is passed.
    const Case cases[] = {{-1, "true", 1}, {-1, "false", 0}, {3, "true", 1}, {11, "true", 0}, {11, "false", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        m_oMap.m_nZone = c.zone;
        Role()->m_pMap = &m_oMap;
        // 7 is no result of either flag, so a 0 or 1 afterwards shows that the call wrote the
        // facing.
        Role()->m_byFlip = 7;
        RunLua(std::string("v:SetFlipX(") + c.flag + ")");
        EXPECT_EQ(Role()->m_byFlip, c.flip);
    }
    Role()->m_pMap = nullptr;
    RunLua("v:SetIsSkill(true)");
    EXPECT_EQ(m_pView->m_byIsSkill, XUIRole::ON);
    RunLua("v:SetIsSkill(false)");
    EXPECT_EQ(m_pView->m_byIsSkill, 0);
}

// The view's point in the parent's drawing frame reaches the screen where the
// window is, whatever the camera's position.
TEST_F(UIRoleRoles, TheRoleIsDrawnAtTheWindowsPointThroughTheCamera) {
    RunLua("v:SetRoleById(1) v:SetScale(2)");
    XCamera& camera = *XCamera::Instance();
    const float oldX = camera.m_fX, oldY = camera.m_fY;
    camera.m_fX = 300;
    camera.m_fY = 40;
    // Animation 120 is role 1's act 20, by the stage's rule of id * 100 + act.
    RecordingAnimation& stand = m_oAnis[120];
    // The view stands at (20, 30) and the parent's offset is (5, 7), so the draw belongs at (25,
    // 37), with no trace of the camera's 300 and 40.
    m_pView->OnDraw(5, 7, 1.0f, 255);
    // The camera is shared by the whole program and is put back before the first ASSERT, which
    // could leave the test early.
    camera.m_fX = oldX;
    camera.m_fY = oldY;
    ASSERT_EQ(stand.m_aDraws.size(), 1u);
    EXPECT_FLOAT_EQ(stand.m_aDraws[0].x, 25.0f);
    EXPECT_FLOAT_EQ(stand.m_aDraws[0].y, 37.0f);
    EXPECT_FLOAT_EQ(stand.m_aDraws[0].sx, 2.0f);
    RunLua("v:ShowWindow(false)");
    m_pView->OnDraw(5, 7, 1.0f, 255);
    EXPECT_EQ(stand.m_aDraws.size(), 1u) << "a hidden view draws nothing";
}

TEST_F(UIRoleRoles, TheRoleTicksBeforeTheWalk) {
    RunLua("v:SetRoleById(1) v:SetIsSkill(true)");
    Tick();
    EXPECT_EQ(Role()->m_byAct, 0) << "the skill demo turns act 20 into act 0";
}

TEST_F(UIRoleRoles, WrongArgumentsRaiseTheKitsErrors) {
    // The chunks cover a wrong type, a missing argument, one too many, and a table in place of the
    // view.
    const LuaRefusal refusals[] = {
        {"v:SetRole(v)", "error in function 'SetRole'."},
        {"v:SetRole(1)", "error in function 'SetRole'."},
        {"v:SetRoleById()", "error in function 'SetRoleById'."},
        {"v:SetNPCById('a')", "error in function 'SetNPCById'."},
        {"v:DelRole(1)", "error in function 'DelRole'."},
        {"v:SetScale()", "error in function 'SetScale'."},
        {"v:SetIsSkill(1)", "error in function 'SetIsSkill'."},
        {"v:SetMoveInfo(1, 2, 3)", "error in function 'SetMoveInfo'."},
        {"v:RestInfo(0)", "error in function 'RestInfo'."},
        {"v:SetFlipX()", "error in function 'SetFlipX'."},
        {"XUIRole.SetRole({}, nil)", "error in function 'SetRole'."},
    };
    ExpectRefused(refusals, [this](const char* chunk) {
        std::string error = LuaError(chunk);
        // Lua puts the chunk's name and line in front, as in [string "..."]:1: message. The search
        // starts at the closing bracket, so a colon inside the chunk's text is not taken for the
        // end of the prefix; an error without one stays whole.
        const size_t at = error.find("]:");
        if (at != std::string::npos) error = error.substr(error.find(": ", at) + 2);
        return error;
    });
}

}  // namespace
}  // namespace xtest
