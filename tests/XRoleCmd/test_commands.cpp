// Commands by life state, waits and the held movement, and the filtering and
// reporting of commands sent by the controls.
#include "CmdStage.h"

namespace {

// Sends commands to a role placed in a chosen act and life state, and compares its act, state,
// velocity and move mode afterwards. RecvCmd obeys a command according to the state, SendCmd
// filters what the controls send, and Wait or ForceWait brings the role back to idle or to a
// movement still held. The move mode is what links them: a command can record it while the role
// cannot move, and a later Wait acts on it.
class RoleCommands : public xtest::CmdStage {};

// The act each life state is placed in.
constexpr uint8_t kStateAct[9] = {0, 1, 1, 3, 19, 10, 14, 16, 0};
const uint8_t kKnockRow[33] = {};  // any Skill.xls row: only its presence counts

TEST_F(RoleCommands, EachCommandIsObeyedOrRefusedByTheLifeState) {
    const char* const names[4] = {"walk", "run to", "jump", "dodge"};
    // The second field chooses walking (0) or running (1). A MOVE direction comes in thousandths,
    // so 1000 is a full 1.0 and gives the walking speed 100; MOVETO takes a point, and running
    // there along x gives 200.
    const XRoleCmd cmds[4] = {{XRoleCmd::MOVE, 0, 1000, 0}, {XRoleCmd::MOVETO, 1, 300, 0}, {XRoleCmd::JUMP, 0, 0, 0},
                              {XRoleCmd::DODGE, 0, 0, 0}};
    // "act state vx vh mode" after each command, by the life state before it.
    const char* const looks[9][4] = {
        {"1 1 100 0 1", "2 2 200 0 2", "3 3 0 500 0", "19 4 0 0 0"},    // idle
        {"1 1 100 0 1", "2 2 200 0 2", "3 3 0 500 0", "19 4 0 0 0"},    // moving
        {"1 1 100 0 1", "2 2 200 0 2", "3 3 0 500 0", "19 4 0 0 0"},    // moving to a point
        {"3 3 100 0 1", "3 3 200 0 2", "3 3 0 0 0", "19 4 0 0 0"},      // jumping
        {"19 4 0 0 0", "19 4 0 0 0", "3 3 0 500 0", "19 4 0 0 0"},      // dodging
        {"10 5 100 0 1", "10 5 200 0 2", "10 5 0 0 0", "10 5 0 0 0"},   // skill act
        {"14 6 0 0 1", "14 6 0 0 2", "14 6 0 0 0", "14 6 0 0 0"},       // hit
        {"16 7 0 0 1", "16 7 0 0 2", "16 7 0 0 0", "16 7 0 0 0"},       // dead
        {"0 8 0 0 1", "0 8 0 0 2", "0 8 0 0 0", "0 8 0 0 0"},           // fading out
    };
    for (uint8_t state = 0; state < 9; ++state) {
        for (int cmd = 0; cmd < 4; ++cmd) {
            SCOPED_TRACE(std::string(names[cmd]) + " in state " + std::to_string(state));
            // Cleared before each command, so that a velocity or mode left by the previous one
            // cannot pass for this one's result.
            m_rRole.m_fVX = m_rRole.m_fVH = 0;
            m_rRole.m_byMoveMode = 0;
            Place(kStateAct[state], state);
            m_rRole.RecvCmd(cmds[cmd]);
            EXPECT_EQ(Look(), looks[state][cmd]);
        }
    }
}

TEST_F(RoleCommands, ARoleWithoutRowObeysNoMovement) {
    // This role never got an id, so it has no row to take its speeds from; a refused command must
    // leave even its act unset.
    XRole& bare = m_aoRoles[1];
    for (const XRoleCmd& cmd : {XRoleCmd{XRoleCmd::MOVE, 1, 1000, 0}, XRoleCmd{XRoleCmd::MOVETO, 0, 50, 50},
                                XRoleCmd{XRoleCmd::JUMP, 0, 0, 0}, XRoleCmd{XRoleCmd::DODGE, 0, 0, 0}}) {
        bare.RecvCmd(cmd);
        EXPECT_EQ(bare.m_byLifeState, 0);
        EXPECT_EQ(bare.m_byMoveMode, 0);
        EXPECT_EQ(bare.m_byAct, XRole::kNoAct);
    }
}

TEST_F(RoleCommands, MovementTakesTheSpeedScaleAndMoveToHeadsForItsPoint) {
    // The scale is in percent: half of the running speed 200 is 100, and the direction makes it 60
    // and -80.
    m_rRole.m_wSpdScale = 50;
    m_rRole.Move(0.6f, -0.8f, true);
    EXPECT_FLOAT_EQ(m_rRole.m_fVX, 60.0f);
    EXPECT_FLOAT_EQ(m_rRole.m_fVY, -80.0f);
    EXPECT_EQ(m_rRole.m_byMoving, 0);
    // Read as a signed 16-bit number, 65535 would be -1 and the role would head up instead of
    // down.
    m_rRole.MoveTo(0, 65535, false);  // read as unsigned: far down
    EXPECT_EQ(m_rRole.m_byMoving, 1);
    EXPECT_FLOAT_EQ(m_rRole.m_fToY, 65535.0f);
    EXPECT_GT(m_rRole.m_fVY, 0.0f);
    EXPECT_EQ(m_rRole.m_byLifeState, 2);
}

TEST_F(RoleCommands, WaitIsRefusedInActionsUntilTheirActEndsAndAlwaysInTheAir) {
    struct Case {
        uint8_t state;
        bool ended;
        bool force;
        float height;
        bool idles;
    };
    // States 3 to 5 refuse a plain wait even when their act has ended, and a hit accepts it once
    // its act is over. Force overrides the state, as in state 5, but not the height: at 10 above
    // the ground even a forced wait is refused.
    const Case cases[] = {
        {3, true, false, 0, false}, {4, true, false, 0, false}, {5, true, false, 0, false},
        {6, false, false, 0, false}, {7, false, false, 0, false}, {6, true, false, 0, true},
        {8, true, false, 0, true},  {5, false, true, 0, true},   {1, true, true, 10, false},
        {1, true, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + (c.force ? " forced" : "") + (c.ended ? " ended" : ""));
        Place(kStateAct[c.state], c.state);
        if (c.ended) EndAct();
        m_rRole.m_fH = c.height;
        // A velocity and a knock row are planted because a wait that succeeds must clear both.
        m_rRole.m_fVX = 5;
        m_rRole.m_stKnock.m_pRow = kKnockRow;
        m_rRole.Wait(c.force);
        EXPECT_EQ(m_rRole.m_byLifeState == 0 && m_rRole.m_byAct == 0, c.idles);
        EXPECT_EQ(m_rRole.m_fVX == 0 && !m_rRole.m_stKnock.m_pRow, c.idles);
    }
}

TEST_F(RoleCommands, WaitResumesTheHeldMovementAndUsesTheSkillQueuedForTheRunsEnd) {
    // Running sets the move mode to 2, which survives the hit placed next; that is why the wait
    // afterwards runs on instead of idling.
    m_rRole.Move(1, 0, true);
    Place(14, 6);
    EndAct();
    m_rRole.Wait(false);  // the end of a hit: running on
    EXPECT_EQ(m_rRole.m_byAct, 2);
    EXPECT_EQ(m_rRole.m_byLifeState, 1);
    m_rRole.m_byMoveMode = 1;
    // Even a forced wait resumes the held movement; only ForceWait, further down, drops it.
    m_rRole.Wait(true);
    EXPECT_EQ(m_rRole.m_byAct, 1);

    // The skill number is only stored while the role runs. The wait on arrival turns it into the
    // pending skill, sets the store back to 255 and clears the mode, so the next wait finds
    // nothing held and idles.
    m_rRole.UseSklAfterRunTo(400, 20, 3);
    EXPECT_EQ(m_rRole.m_byLifeState, 2);
    EXPECT_EQ(m_rRole.m_byMoveMode, 2);
    m_rRole.Wait(false);  // arrived
    EXPECT_EQ(m_rRole.m_byPendingSkill, 3);
    EXPECT_EQ(m_rRole.m_bySkillAfterRun, 255);
    EXPECT_EQ(m_rRole.m_byMoveMode, 0);
    m_rRole.Wait(false);
    EXPECT_EQ(m_rRole.m_byLifeState, 0);

    m_rRole.Move(1, 0, false);
    m_rRole.ForceWait();
    EXPECT_EQ(m_rRole.m_byAct, 0);
    EXPECT_EQ(m_rRole.m_byMoveMode, 0);
}

TEST_F(RoleCommands, TheIdleActIsTheMapKinds) {
    struct Case {
        int type;
        bool riding;
        uint8_t idle;
        uint8_t run;
    };
    for (const Case& c : {Case{XMap::TYPE_IZ, false, 0, 2}, Case{XMap::TYPE_TOWN, false, 20, 2},
                          Case{XMap::TYPE_TOWN, true, 27, 28}, Case{XMap::TYPE_IZ, true, 0, 2}}) {
        SCOPED_TRACE(std::to_string(c.type) + (c.riding ? " riding" : ""));
        OnMap(c.type);
        // Only the id is set and no ride is loaded, which is enough to choose the acts. Riding
        // changes them in town alone: idle 27 and run 28 instead of 20 and 2.
        m_rRole.m_wRideID = c.riding ? 1 : XRole::kNone;
        m_rRole.Move(1, 0, true);
        EXPECT_EQ(m_rRole.m_byAct, c.run);
        m_rRole.ForceWait();
        EXPECT_EQ(m_rRole.m_byAct, c.idle);
    }
    m_rRole.m_wRideID = XRole::kNone;
}

TEST_F(RoleCommands, SentMovesRepeatedAreDroppedUntilAnotherCommandAndTheAutoBattleTakesNone) {
    const XRoleCmd walk{XRoleCmd::MOVE, 0, 1000, 0};
    m_rRole.SendCmd(walk);
    // Zeroed by hand so that a dropped command can be told from an obeyed one, which would set 100
    // again.
    m_rRole.m_fVX = 0;
    m_rRole.SendCmd(walk);
    EXPECT_EQ(m_rRole.m_fVX, 0.0f) << "the same move again";
    m_rRole.SendCmd(XRoleCmd{XRoleCmd::MOVE, 0, 0, 1000});
    EXPECT_EQ(m_rRole.m_fVY, 100.0f);
    // The wait makes the controls forget the last move, so the same walk is accepted afterwards.
    m_rRole.SendCmd(XRoleCmd{XRoleCmd::WAIT, 0, 0, 0});
    m_rRole.SendCmd(walk);
    EXPECT_EQ(m_rRole.m_fVX, 100.0f);
    m_rRole.ForceWait();
    // While this step is not 0 the automatic battle owns the role, and the jump sent by the
    // controls is ignored.
    m_rRole.m_byPAIStep = 1;
    m_rRole.SendCmd(XRoleCmd{XRoleCmd::JUMP, 0, 0, 0});
    EXPECT_EQ(m_rRole.m_byLifeState, 0);
    m_rRole.m_byPAIStep = 0;
    m_rRole.SendCmd(XRoleCmd{9, 0, 0, 0});
    EXPECT_EQ(m_rRole.m_byLifeState, 0);
}

TEST_F(RoleCommands, TheControlledRolesNonWaitCommandsStartTheStageAndRaiseEvent32) {
    Listen(32);
    m_rRole.RecvCmd(XRoleCmd{XRoleCmd::JUMP, 0, 0, 0});
    EXPECT_EQ(Events(), "") << "not the controlled role";
    EXPECT_EQ(XRole::m_obyIZStart, 0);
    Control();
    m_rRole.RecvCmd(XRoleCmd{XRoleCmd::WAIT, 0, 0, 0});
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(XRole::m_obyIZStart, 0);
    m_rRole.RecvCmd(XRoleCmd{XRoleCmd::SKILL, 0, 0, 0});
    EXPECT_EQ(XRole::m_obyIZStart, 254);
    // A start value of 255 must not be set back to 254 by a later command.
    XRole::m_obyIZStart = 255;
    m_rRole.RecvCmd(XRoleCmd{XRoleCmd::DODGE, 0, 0, 0});
    EXPECT_EQ(XRole::m_obyIZStart, 255);
    // Type 7 is no known command and raises nothing, so the two events come from the skill and the
    // dodge.
    m_rRole.RecvCmd(XRoleCmd{7, 0, 0, 0});
    EXPECT_EQ(Events(), "32:0 32:0");
}

}  // namespace
