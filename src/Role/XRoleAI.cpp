// The roles nobody steers: the think states of monsters and pets, and the
// player's auto-battle. Both steer the role only through its commands.
#include <algorithm>
#include <cmath>

#include "Game/XGameStateManger.h"
#include "Role/XRole.h"
#include "XBase/XCatch.h"
#include "XBase/XDebugLog.h"
#include "XBase/XNumCast.h"
#include "XBase/XScreenGlobals.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XMap.h"
#include "platform/Random.h"

// Drives a role through two decision loops that share its target, its act and its walk state. In
// the first, the AILogic_ handlers return numbers that match slots of the table ResetAI fills:
// waiting finds a target, then come walking up, attacking, sitting out the act and perhaps
// fleeing, while pets go to a follow handler instead. In the second, PAI_Update runs readiness,
// preparation, approach and strike in that order, and an early stage can end the tick. Both loops
// drop a target that has gone back to its pool before using it, because later steps dereference
// the pointer unchecked.
#define X_AI_CATCH() X_LOG_CATCH_IN("Role/XRoleAI")

namespace {

constexpr uint8_t kFailed = 255;  // a handler's result after an exception
constexpr uint16_t kIgnoredAI = 65500;
constexpr uint8_t kPetKind = 2;
constexpr uint8_t kSkillKind = 4;   // thinks at 0 HP, casts skill 1 by chance
constexpr uint8_t kWalkAct = 1;
constexpr uint8_t kRunAct = 2;
constexpr uint8_t kTownIdle = 20;
constexpr uint8_t kHurtAct = 14;
constexpr uint8_t kLastHurtAct = 15;
constexpr uint8_t kZoneFirstAct = 31;
constexpr uint8_t kDeadLife = 6;
constexpr uint8_t kLastAliveLife = 5;
constexpr uint8_t kLastMoveLife = 2;
constexpr uint8_t kFullIZStart = 255;
// Marks a start made by the auto-battle. It differs from kFullIZStart, so AICommon still holds
// back roles whose m_byTypeB is not 1.
constexpr uint8_t kFirstIZStart = 254;
constexpr uint8_t kPAIFleeing = 255;
// The last auto-battle step. Steps 1 to 3 go to PAI_Attack, this one goes to PAI_Skill, which sets
// the step back to 1.
constexpr uint8_t kSkillStep = 4;
constexpr uint8_t kDirs = 4;
constexpr uint8_t kLastSlot = 7;
constexpr int kEventPetSkill = 58;  // ON_PETAI_OTHER
constexpr int kChanceScale = 10000;
constexpr int kFleeLeftGap = 110;
constexpr int kFleeRightGap = 60;
constexpr int kFleeEdgeGap = 10;
constexpr float kPetGap = 60.0f;
constexpr float kPetStep = 0.2f;

long Draw() { return plat::nextRandom(); }

// A random number below n; 0 when there is no range to draw from.
long DrawBelow(long n) { return n > 0 ? Draw() % n : 0; }

uint16_t Point(double value) { return XNumCast<uint16_t>(value); }

// A point's coordinate in a signed 16-bit command field, bit for bit, so the
// receiver reads the unsigned value back.
int16_t CmdField(uint16_t value) { return XNumCast<int16_t, uint16_t>(value); }

bool TurnsNever(uint8_t kind) { return kind == 15 || kind == 17; }

bool IsWalking(uint8_t act) { return act == kWalkAct || act == kRunAct; }

bool IsDungeonKind(uint8_t kind) { return kind == XMap::TYPE_IZ || kind == XMap::TYPE_EVENTS_IZ; }

// Camp 0 opposes camp 1, and any nonzero camp opposes camp 0.
uint8_t OtherCamp(uint8_t camp) { return camp ? 0 : 1; }

}  // namespace

// ---- AI ----------------------------------------------------------------------

void XRole::ResetAI() {
    try {
        m_pAIData = nullptr;
        m_byThinkCD = m_byAIState = m_byHPRatio = m_byLastHPRatio = m_byPetSklCD = 0;
        m_pAITarget = nullptr;
        m_byFleeCnt = 0;
        m_wAIID = kNone;
        m_fPetFramePer = 1.0f;
        // The handlers return these indexes as bare numbers, so reordering the table means
        // changing their return values and the start state in SetAI. kFailed lies outside the
        // table.
        m_astHandler[0] = &XRole::AILogic_Wait;
        m_astHandler[1] = &XRole::AILogic_MoveTo;
        m_astHandler[2] = &XRole::AILogic_Attack;
        m_astHandler[3] = &XRole::AILogic_Skill;
        m_astHandler[4] = &XRole::AILogic_Flee;
        m_astHandler[5] = &XRole::AILogic_Follow;
        m_astHandler[6] = &XRole::AILogic_AIFollow;
        m_astHandler[7] = nullptr;
    } catch (...) {
        X_AI_CATCH();
    }
}

void XRole::SetAI(unsigned short id, bool load) {
    try {
        // Either id leaves the role's current id and AI row as they are.
        if (id == kIgnoredAI || id == kNone) return;
        m_wAIID = id;
        // Without load only the id is stored, and m_pAIData keeps its former value. While that is
        // null, AICommon turns the role away.
        if (!load) return;
        m_pAIData = static_cast<const XAIT*>(XTableFile::stTblAI.GetRowData(id, int(sizeof(XAIT))));
        if (!m_pAIData) {
            XDebugLog::Log("[ERROR]XRole::SetAI %d is not exist!", id);
            return;
        }
        // Pets begin in a follow state rather than in waiting, the same choice AILogic_Wait makes
        // for them.
        if (m_byTypeB == kPetKind) m_byAIState = XEditionIs100() ? 6 : 5;
    } catch (...) {
        X_AI_CATCH();
    }
}

void XRole::AIGetUp() {
    try {
        if (!m_pAIData || !m_pAIData->m_byGetUpRate) return;
        // The rate is a percentage: at 30, draws 0 to 29 cast and 30 to 99 do not.
        if (uint8_t(Draw() % 100) >= m_pAIData->m_byGetUpRate) return;
        SendSkill(m_pAIData->m_byGetUpSkill);
    } catch (...) {
        X_AI_CATCH();
    }
}

// One nonzero speed is enough. A role without a template counts as unable to move.
bool XRole::CanMove() const {
    return m_pRoleT && !(IsZero(float(m_pRoleT->m_wWalkSpd)) && IsZero(float(m_pRoleT->m_wRunSpd)));
}

// The flip is 0 when the point lies to the right and 1 otherwise. A point exactly at the role's x
// also gives 1, so the follow handlers call this only when there is a gap.
void XRole::FacePoint(float x) { m_byFlip = TurnsNever(m_byTypeB) || m_fX < x ? 0 : 1; }

// Tests a box, not a circle, with its edges included. The caller must have checked both the target
// and m_pRoleT.
bool XRole::TargetInRange() const {
    return std::fabs(m_pAITarget->m_fX - m_fX) <= float(m_pRoleT->m_wAttRangeX) &&
           std::fabs(m_pAITarget->m_fY - m_fY) <= float(m_pRoleT->m_wAttRangeY);
}

// A coordinate above 32767 travels as a negative number: 40000 is sent as -25536 and becomes 40000
// again when read as unsigned.
void XRole::SendWalk(double x, double y) {
    SendCmd(XRoleCmd{XRoleCmd::MOVETO, 0, CmdField(Point(x)), CmdField(Point(y))});
}

void XRole::SendSkill(uint8_t n) { SendCmd(XRoleCmd{XRoleCmd::SKILL, n, 0, 0}); }

// A walk that has stopped ends in waiting.
void XRole::StopWalk(bool force) {
    m_byMoving = 0;
    m_byMoveMode = 0;
    Wait(force);
}

// A target back in its pool is no target, whoever holds it.
void XRole::DropGoneTarget() { m_pAITarget = Linked(m_pAITarget); }

// The gate in front of the fighting handlers. It also tidies up as it goes, so a false result may
// still have stopped a walk, cleared the target or reset the state. True means the life state is
// at most kLastMoveLife and an AI row and template are present, but not that there is a target.
bool XRole::AICommon() {
    try {
        // Has to come first, since the HP test further down reads through the pointer.
        DropGoneTarget();
        if (m_wRoleID == kNone || !m_pRoleT || !m_pAIData) return false;
        if (!m_dwHP && m_byTypeB != kSkillKind) return false;
        if (!m_obyAIEnabled) {
            m_byMoveMode = 0;
            Wait(false);
            m_byAIState = 0;
            return false;
        }
        if (m_byTypeB != 1 && m_obyIZStart != kFullIZStart) return false;
        if (m_dwMaxHP) m_byHPRatio = XNumCast<uint8_t, uint32_t>(float(m_dwHP) / float(m_dwMaxHP));
        // The act can still say walking after the movement has ended. Such a role is put back to
        // waiting, because AILogic_Flee goes on only from a standing act.
        if (IsWalking(m_byAct) && ((IsZero(m_fVX) && IsZero(m_fVY)) || !m_byMoving)) StopWalk(false);
        if (m_byLifeState <= kLastMoveLife) return true;
        // Life states between kLastMoveLife and kDeadLife keep a living target, so the role can
        // resume with it. kDeadLife gives up target and state.
        if (m_byLifeState == kDeadLife) {
            m_pAITarget = nullptr;
            m_byAIState = 0;
        } else if (m_pAITarget && !m_pAITarget->m_dwHP) {
            m_pAITarget = nullptr;
        }
    } catch (...) {
        X_AI_CATCH();
    }
    return false;
}

uint8_t XRole::AILogic_Wait() {
    try {
        if (!AICommon() || !m_pMap) return 0;
        if (m_byTypeB == kPetKind) return XEditionIs100() ? 6 : 5;
        if (m_byTypeB == kSkillKind) {
            // Rates are parts of 10000, so 2500 casts about one time in four. The next state is 3
            // whether or not it cast.
            if (uint16_t(Draw() % kChanceScale) < m_pAIData->m_awSkillRate[0]) SendSkill(1);
            return 3;
        }
        if (m_byHPRatio != m_byLastHPRatio) {
            const uint8_t now = m_byHPRatio, last = m_byLastHPRatio;
            // Stored before the tests, so each threshold fires only on the reading that crosses it
            // downwards. A drop past both at once casts skill A only, and B is not made up for
            // later. After ResetAI the last ratio is 0, so the first reading cannot cross
            // anything.
            m_byLastHPRatio = m_byHPRatio;
            if (now <= m_pAIData->m_byHPA && m_pAIData->m_byHPA < last) {
                SendSkill(m_pAIData->m_bySkillA);
                return 3;
            }
            if (now <= m_pAIData->m_byHPB && m_pAIData->m_byHPB < last) {
                SendSkill(m_pAIData->m_bySkillB);
                return 3;
            }
        }
        m_pAITarget = m_pMap->FindCampObj(OtherCamp(m_byCamp), nullptr);
        return m_pAITarget ? 1 : 0;
    } catch (...) {
        X_AI_CATCH();
    }
    return kFailed;
}

uint8_t XRole::AILogic_MoveTo() {
    try {
        if (!AICommon() || !m_pMap || !m_pAITarget || !m_pRoleT) return 0;
        if (!CanMove()) return 2;
        const float dy = std::fabs(m_pAITarget->m_fY - m_fY);
        // Scatters the goal by -19 to 20 across and -9 to 10 down, so roles chasing one target do
        // not all head for the same point.
        const long jx = 20 - Draw() % 40;
        const long jy = 10 - Draw() % 20;
        // With m_byVertical set, a role too far off in y closes that gap first and keeps its own
        // x, apart from the scatter.
        const bool vertical = m_pAIData->m_byVertical && dy > float(m_pRoleT->m_wAttRangeY) && dy > 10.0f;
        const double x = double(Point(vertical ? m_fX : m_pAITarget->m_fX)) + double(jx);
        const double y = double(Point(m_pAITarget->m_fY)) + double(jy);
        SendWalk(x, y);
        return 2;
    } catch (...) {
        X_AI_CATCH();
    }
    return kFailed;
}

uint8_t XRole::AILogic_Attack() {
    try {
        if (!AICommon()) return 2;
        if (!m_pAITarget || !m_pRoleT) return 0;
        // A role that cannot move goes to state 4 instead of walking up. With no flee count left,
        // AILogic_Flee sends it straight back here, so it keeps checking until the target comes
        // into range.
        if (!TargetInRange()) return CanMove() ? 1 : 4;
        SendCmd(XRoleCmd{XRoleCmd::WAIT, 0, 0, 0});
        if (CanMove()) FacePoint(m_pAITarget->m_fX);
        const uint16_t r = uint16_t(Draw() % kChanceScale);
        uint32_t sum = 0;
        uint8_t skill = 0;
        for (uint8_t n = 0; n < 4 && !skill; ++n) {
            // The rates share one draw by running sum. With rates 2000, 1000, 0 and 500, a draw of
            // 2500 passes 2000 but lies below 3000 and picks skill 2, while 3500 or more leaves
            // skill 0.
            sum += m_pAIData->m_awSkillRate[n];
            if (r < sum) skill = uint8_t(n + 1);
        }
        SendSkill(skill);
        return 3;
    } catch (...) {
        X_AI_CATCH();
    }
    return kFailed;
}

uint8_t XRole::AILogic_Skill() {
    try {
        if (!AICommon()) return 3;
        // Stays in this state while the current act has an animation that has not ended. The bound
        // on m_byAct guards the array access.
        if (m_byAct < kActs && m_astAct[m_byAct].m_wAniID != XAnimation::kNone && m_astAct[m_byAct].m_byEndState == 0)
            return 3;
        if (m_byTypeB == kSkillKind) return 0;
        if (!m_pAIData->m_wFlee) return 2;
        // The count holds the walks still to come after the one sent here: 0 means no flight,
        // while 2 gives three walks in all.
        m_byFleeCnt = uint8_t(Draw() % 3);
        if (!m_byFleeCnt) return 2;
        AIFlee();
        return 4;
    } catch (...) {
        X_AI_CATCH();
    }
    return kFailed;
}

uint8_t XRole::AILogic_Flee() {
    try {
        if (!AICommon()) return 4;
        // Tested before the act, so once the count is used up the role returns to attacking
        // without waiting for its last walk to finish.
        if (!m_byFleeCnt || !m_pAIData->m_wFlee) return 2;
        if (m_byAct != 0 && m_byAct != kTownIdle) return 4;
        if (!m_pAITarget || !m_pMap) return 0;
        --m_byFleeCnt;
        AIFlee();
        return 4;
    } catch (...) {
        X_AI_CATCH();
    }
    return kFailed;
}

// The goal is 60 to the right of the target when m_byTypeC is 1, else 60 to its left, and 1
// further along y. The caller must have a target.
void XRole::FollowGoal(float& x, float& y) const {
    x = m_pAITarget->m_fX + (m_byTypeC == 1 ? kPetGap : -kPetGap);
    y = m_pAITarget->m_fY + 1.0f;
}

uint8_t XRole::AILogic_Follow() {
    try {
        DropGoneTarget();
        if (!m_pAITarget) return 5;
        m_byThinkCD = 0;
        float gx = 0, gy = 0;
        FollowGoal(gx, gy);
        const float step = gx - m_fX;
        // Writes the position directly, covering a fifth of the remaining gap per call: a gap of
        // 100 shrinks to 80, then to 64. The role thus slows as it nears the goal and does not
        // overshoot, so facing gx afterwards still gives the right side.
        m_fX += step * kPetStep;
        m_fY += (gy - m_fY) * kPetStep;
        if (!IsZero(step)) FacePoint(gx);
        return 5;
    } catch (...) {
        X_AI_CATCH();
    }
    return kFailed;
}

// Off towns the countdown's end casts; in a town it wraps round to 255.
bool XRole::PetCasts() {
    // A think value of 0 turns casting off. The caller has already checked m_pAIData and m_pMap.
    if (!m_pAIData->m_byThink) return false;
    if (m_byPetSklCD) {
        --m_byPetSklCD;
        return false;
    }
    if (m_pMap->GetType() == XMap::TYPE_TOWN) {
        --m_byPetSklCD;
        return false;
    }
    // Reloads the countdown before casting. A think value of 20 at a frame factor of 1.5 gives 30,
    // so 30 calls count down and the next one casts.
    m_byPetSklCD = XNumCast<uint8_t, uint32_t>(double(m_pAIData->m_byThink) * double(m_fPetFramePer));
    SendSkill(1);
    XEventManger::ExecuteEvent(kEventPetSkill, m_byTypeC, "", 0);
    return true;
}

uint8_t XRole::AILogic_AIFollow() {
    try {
        if (!XEditionIs100()) return 5;
        DropGoneTarget();
        if (!m_pAITarget || !m_pAIData || !m_pMap) return 6;
        // A call that casts does not also move the pet.
        if (PetCasts()) return 6;
        m_byThinkCD = 0;
        float gx = 0, gy = 0;
        FollowGoal(gx, gy);
        const float step = gx - m_fX;
        // Takes the same fifth of the gap as AILogic_Follow, but through MoveTo and in whole
        // coordinates.
        MoveTo(Point(m_fX + step * kPetStep), Point(m_fY + (gy - m_fY) * kPetStep), true);
        if (!IsZero(step)) FacePoint(gx);
        return 6;
    } catch (...) {
        X_AI_CATCH();
    }
    return kFailed;
}

void XRole::AIFlee() {
    try {
        if (!m_pAIData || !m_pAITarget || !m_pMap || !CanMove()) return;
        const long d = DrawBelow(SCR_W / 2);
        // Runs away from the target by less than half a screen. A role at exactly the target's x
        // goes right.
        double x = m_fX < m_pAITarget->m_fX ? double(m_fX) - double(d) : double(m_fX) + double(d);
        x = std::max(x, double(m_pMap->m_wLeftX) + kFleeLeftGap);
        // Signed: a band narrower than the gap puts the point at 0, not past a wrapped edge.
        x = std::min(x, double(int64_t(m_pMap->m_dwRightX) - kFleeRightGap));
        const int low = std::min(m_pMap->m_wTopY, m_pMap->m_wBottomY);
        const int high = std::max(m_pMap->m_wTopY, m_pMap->m_wBottomY);
        double y = m_fY;
        // Equal edges leave no range, and the remainder below would divide by zero, so the role
        // keeps its y.
        if (low != high) {
            y = double(Draw() % (high - low));
            y = std::min(std::max(y, double(low + kFleeEdgeGap)), double(high - kFleeEdgeGap));
        }
        SendWalk(x, y);
    } catch (...) {
        X_AI_CATCH();
    }
}

// ---- auto-battle -------------------------------------------------------------

XRole* XRole::PAI_FindEnemy() {
    try {
        return m_pMap ? m_pMap->FindCampObj(OtherCamp(m_byCamp), this) : nullptr;
    } catch (...) {
        X_AI_CATCH();
    }
    return nullptr;
}

void XRole::PAI_Flee() {
    try {
        if (!m_pMap) return;
        const int mid = (int(m_pMap->m_wTopY) + int(m_pMap->m_wBottomY)) / 2;
        // With top 300 and bottom 500 the middle is 400: from y 350 the goal is 290, from 450 it
        // is 510. The goal lies 10 beyond the edge.
        const int y = m_fY <= float(mid) ? int(m_pMap->m_wTopY) - kFleeEdgeGap : int(m_pMap->m_wBottomY) + kFleeEdgeGap;
        MoveTo(Point(m_fX), Point(y), true);
    } catch (...) {
        X_AI_CATCH();
    }
}

// True means danger, even when the role stays put because a skill act is running or its skill step
// is due. While m_byPAIFlee is set it reports false, so one flight is not restarted every tick.
bool XRole::PAI_FleeForEff() {
    try {
        if (m_byPAIFlee || !m_pMap || !m_pMap->WouldHurtObj(this)) return false;
        m_byPendingSkill = 255;
        if (SkillAct() || m_byPAIStep == kSkillStep) return true;
        PAI_Flee();
        m_byPAIFlee = kPAIFleeing;
        // The target may be null from here on, so PAI_Approach must leave on a true result before
        // it reads the target.
        m_pAITarget = nullptr;
        m_byPAIStep = uint8_t(std::min(m_byPAIStep + 1, int(kSkillStep)));
        return true;
    } catch (...) {
        X_AI_CATCH();
    }
    return false;
}

bool XRole::PAI_Ready() const {
    return g_byLoadPerc == 255 && m_wRoleID != kNone && m_pRoleT && (m_dwHP || !m_dwMaxHP) && m_byTypeB >= 1 &&
           m_byTypeB <= 3 && m_byPAIStep;
}

// The steps before a target is fought; false when the tick ends there.
bool XRole::PAI_Prepare() {
    if (m_byLifeState > kLastAliveLife) {
        if (m_byAct < kHurtAct) StopWalk(true);
        m_pAITarget = nullptr;
        m_byPAIFlee = 0;
        return false;
    }
    if (!m_pMap) return false;
    if (m_pAITarget && m_fToX > float(m_pMap->m_dwRightX)) {
        if (m_byAct != 0) StopWalk(true);
        return false;
    }
    if (!IsZero(m_fH)) return false;
    // Only the map's controlled role may open the start, and only while the value is still 0.
    if (!m_obyIZStart && m_pMap->m_pCtrlRole == this) m_obyIZStart = kFirstIZStart;
    if (m_pAITarget) return true;
    m_pAITarget = PAI_FindEnemy();
    // A target found now is acted on from the next tick.
    if (m_pAITarget || m_byAct != 0) return false;
    // Nobody to fight: before m_obyIZEnd is set the role walks half a screen to the right, and
    // afterwards it makes a single PAI_Flee move, with the flag preventing repeats.
    if (!m_obyIZEnd) {
        MoveTo(Point(double(m_fX) + double(SCR_W / 2)), Point(m_fY), true);
    } else if (!m_byPAIFlee) {
        PAI_Flee();
        m_byPAIFlee = kPAIFleeing;
    }
    return false;
}

// Dodging, the band's edges and the walk up; false when the tick ends there.
bool XRole::PAI_Approach() {
    const bool danger = PAI_FleeForEff();
    if (IsWalking(m_byAct) && ((IsZero(m_fVX) && IsZero(m_fVY)) || !m_byMoving)) StopWalk(false);
    if (danger) {
        if (m_byAct == 0) PAI_Flee();
        return false;
    }
    if (m_pAITarget->m_fX < float(m_pMap->m_wLeftX)) {
        m_pAITarget = nullptr;
        return false;
    }
    // A target past the right edge is kept, unlike one past the left. The role moves meanwhile
    // only if it stands idle and the edge has reached m_dwRightXTarget.
    if (m_pAITarget->m_fX > float(m_pMap->m_dwRightX)) {
        if (m_byAct == 0 && m_pMap->m_dwRightX == m_pMap->m_dwRightXTarget) PAI_Flee();
        return false;
    }
    if (m_byAct == 0) {
        // Standing idle again ends a flight, which frees PAI_FleeForEff to report danger once
        // more.
        m_byPAIFlee = 0;
        MoveTo(Point(TurnsNever(m_byTypeB) ? m_fX : m_pAITarget->m_fX), Point(m_pAITarget->m_fY), true);
    }
    // A flight still under way must not be cut short by the range check below.
    if (m_byPAIFlee) return false;
    if (IsWalking(m_byAct)) {
        if (!TargetInRange()) return false;
        m_byMoveMode = 0;
        Wait(false);
        FacePoint(m_pAITarget->m_fX);
    }
    return true;
}

void XRole::PAI_Attack() {
    // 255 means no skill is pending. Until then a new attack would get in the way of the queued
    // one.
    if (m_byPendingSkill != 255) return;
    // A low act starts a normal attack. Later ticks wait for that act to end, then raise the step
    // and return to waiting, so finished acts lead from step 1 up to the skill step.
    if (m_byAct <= 5) {
        FacePoint(m_pAITarget->m_fX);
        UseSkill(0);
        return;
    }
    if (m_byAct < kActs && m_astAct[m_byAct].m_byEndState == 0) return;
    ++m_byPAIStep;
    m_byMoveMode = 0;
    Wait(true);
}

bool XRole::ActMayBeLeft() const {
    if (!IsDungeonKind(m_byMapKind)) return true;
    return m_byAct == 0 || m_byAct == kZoneFirstAct || (m_byAct < kActs && m_astAct[m_byAct].m_byBreak);
}

// The first ready skill of the four directions from a random one, else the
// normal attack.
void XRole::PAI_Skill() {
    FacePoint(m_pAITarget->m_fX);
    const long start = Draw() % kDirs;
    const bool leaves = ActMayBeLeft();
    uint8_t skill = 0;
    for (long i = 0; i < kDirs && !skill && leaves; ++i) {
        // Wraps round the four directions: a start of 2 tries 2, 3, 0, 1. When the current act may
        // not be left, none is tried and skill stays 0.
        const long dir = (start + i) % kDirs;
        const uint8_t slot = m_obySkillUse[dir];
        // The slot is bounded before it indexes m_astSkill, so a larger value counts as an empty
        // direction. UseSkill gets the direction plus 1, not the slot.
        if (slot <= kLastSlot && m_astSkill[slot].m_byLevel && !m_astSkill[slot].m_byCooling) skill = uint8_t(dir + 1);
    }
    UseSkill(skill);
    m_byPAIStep = 1;
}

void XRole::PAI_Strike() {
    // A target in acts 14 or 15 can still be hit, but a later act or 0 HP ends the fight. A
    // running skill act is left to finish first. PAI_Approach has made sure the target is not
    // null.
    if (!SkillAct() && (!m_pAITarget->m_dwHP || m_pAITarget->m_byAct > kLastHurtAct)) {
        m_pAITarget = nullptr;
        m_byPAIStep = 1;
        m_byMoveMode = 0;
        Wait(false);
        return;
    }
    if (m_byPAIStep >= 1 && m_byPAIStep < kSkillStep)
        PAI_Attack();
    else if (m_byPAIStep == kSkillStep)
        PAI_Skill();
}

void XRole::PAI_Update() {
    try {
        DropGoneTarget();
        // The order matters: PAI_Prepare relies on the role being ready, PAI_Approach on the map
        // and target that PAI_Prepare confirmed, and PAI_Strike on the target still being held.
        if (!PAI_Ready() || !PAI_Prepare() || !PAI_Approach()) return;
        PAI_Strike();
    } catch (...) {
        X_AI_CATCH();
    }
}
