/*
 * Runs a role from its act table to its removal. The role id selects a table row and the
 * animations of its acts, and entering a map loads the act set that map needs. Commands and the AI
 * only ask for movement or queue a skill; the frame update starts it, handles ended acts by life
 * state, moves the role and registers its body. A hit then sets the reaction, takes HP and may
 * queue the attacker's next act. Death passes through falling, lying and fading to removal or
 * revival. Cleanup drops references and links to the role before the pool reuses it.
 */
#include "Role/XRole.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <tinyxml2.h>

#include "Game/XGameStateManger.h"
#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XFrameInfo.h"
#include "XBase/XLittleEndian.h"
#include "XBase/XCallStamp.h"
#include "XBase/XCatch.h"
#include "XBase/XDebugLog.h"
#include "XBase/XMemLog.h"
#include "XBase/XNumCast.h"
#include "XBase/XScreenGlobals.h"
#include "XCamera/XCamera.h"
#include "XControl/XJoystick.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTableFile.h"
#include "XHelper/XXmlAttr.h"
#include "XMap/XMap.h"
#include "XNumEffect/XNumEffect.h"
#include "XNumEffect/XSupplyNum.h"
#include "XRender/XDirector.h"
#include "XRender/XScrSprite.h"
#include "XRender/XShaderSoul.h"
#include "XRender/XShaderStroke.h"
#include "XRender/XSprite.h"
#include "XSound/XSoundManager.h"
#include "XUI/Control/XHeadEffect.h"
#include "XUI/Control/XProssBar.h"
#include "XUI/Control/XUIRole.h"
#include "platform/Random.h"

// The catch-all report names this source as the pool's does.
#define X_ROLE_CATCH() X_LOG_CATCH_IN(kSource)

// Indexed by the role id, or by the animation set a role row borrows. ReadRoleXml fills it,
// SetRoleID copies the animation ids out of it, and ChainHit reads the follow-up acts from it.
XRole::tagRoleInfo XRole::m_oastRoleInfo[kRoleIDs];
// Maps skill number minus 1 to a skill slot for the controlled role; 0xFF means no slot. Other
// roles do not look here: their skill n is slot n - 1.
uint8_t XRole::m_obySkillUse[kSlots] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// Moves from 0 to 254 at the controlled role's first command other than a wait, and to 255 at the
// first hit on a role that is neither a player nor a pet.
uint8_t XRole::m_obyIZStart = 0;
uint8_t XRole::m_obyIZEnd = 0;
uint8_t XRole::m_obyAIEnabled = 255;
// With the usual 4 a role at alpha 255 is down to 3 after 63 frames and finished on the 64th.
uint8_t XRole::m_byDeadAlphaOffSet = 4;
// One flag for all roles: Revive sets it, and the next player kind to get up uses it for the
// longer blink and clears it.
uint8_t XRole::m_byIsRevive = 0;
eng::Color3B XRole::m_stNoColor{255, 255, 255};
// One sprite serves the shadow of every role, so each draw sets its opacity, position and scale
// again.
eng::Sprite* XRole::m_pShadowSprite = nullptr;
uint32_t XRole::m_dwInitStamp = 0;

namespace {

const char* const kSource = "Role/XRole";
constexpr int kCleanupLine = 3155;
constexpr size_t kPathSize = 512;
constexpr int kRoleRowSize = int(sizeof(XRoleT));
constexpr int kRideRowSize = 11;
constexpr int kRideFromRowSize = 47;
constexpr int kRideSkillRowSize = 20;
constexpr size_t kRideFormAt = 3;        // XRideT: the RideForm id of role id 0 (16-bit each)
constexpr size_t kRideStageAt = 4;       // XRideFromT: show stage 1's town idle animation
constexpr size_t kRideStageSize = 15;    // from one show stage to the next
constexpr size_t kRideSkillIDAt = 45;
constexpr uint8_t kRideRoles = 4;        // role ids with a RideForm column
constexpr uint8_t kRideStages = 3;
constexpr uint8_t kRideGrades = 5;
constexpr uint8_t kRideSlot = 7;
constexpr uint8_t kTownIdle = 20;
constexpr uint8_t kRideIdle = 27;
constexpr uint8_t kRideRun = 28;
constexpr uint8_t kRideSkill = 29;
constexpr uint8_t kNoDir = 9;            // above 8: no event 26
constexpr int kEventAction = 26;
constexpr int kEventMoveEnd = 32;

// Map kinds (XMap::GetType).
constexpr uint8_t kTown = XMap::TYPE_TOWN;
constexpr uint8_t kInstance = XMap::TYPE_IZ;
constexpr uint8_t kEvents = XMap::TYPE_EVENTS_IZ;
constexpr uint8_t kZoneEndless = 11;

// The per-kind rules, one row per role kind; kinds 18 and above have none
// but the name plate.
enum : uint8_t { K_PLAYER = 1, K_DAMAGED = 2, K_HEADBAR = 4, K_NOKNOCK = 8, K_PLATE = 16 };
// Indexes into kNameColors. C_KEEP means the kind has no colour of its own: the Unicode name then
// leaves the plate's colour alone, and the plain one uses magenta.
enum : uint8_t { C_KEEP, C_WHITE, C_GREEN, C_CYAN, C_MAGENTA, C_OLIVE };
struct tagKindRule {
    uint8_t m_byRules;
    uint8_t m_byColor;
};
constexpr uint8_t kKinds = 18;
// The row number is the role kind, so rows cannot be moved or left out. A new kind also needs
// kKinds raised, or KindRule gives it the fallback.
constexpr tagKindRule kKindRules[kKinds] = {
    {K_PLATE, C_KEEP},                           // 0
    {K_PLAYER | K_PLATE, C_WHITE},               // 1 other players
    {K_PLATE, C_KEEP},                           // 2 pet
    {K_PLAYER | K_PLATE, C_GREEN},               // 3 the player
    {K_PLATE, C_CYAN},                           // 4 NPC
    {K_PLATE, C_KEEP},                           // 5 NPC
    {0, C_KEEP},                                 // 6 no hit reaction
    {0, C_KEEP},                                 // 7
    {0, C_KEEP},                                 // 8 trap
    {0, C_MAGENTA},                              // 9
    {0, C_KEEP},                                 // 10
    {0, C_OLIVE},                                // 11 event boss
    {K_PLATE, C_KEEP},                           // 12 pick-up
    {K_DAMAGED | K_HEADBAR | K_NOKNOCK, C_MAGENTA},  // 13
    {K_HEADBAR | K_NOKNOCK, C_OLIVE},            // 14
    {K_NOKNOCK, C_MAGENTA},                      // 15
    {K_DAMAGED | K_HEADBAR | K_NOKNOCK, C_MAGENTA},  // 16
    {K_NOKNOCK, C_OLIVE},                        // 17
};
constexpr eng::Color3B kNameColors[] = {
    {255, 255, 255}, {255, 255, 255}, {0, 255, 0}, {0, 255, 255}, {255, 0, 255}, {170, 187, 0},
};

// What the role asks of its map and of the random source.
uint8_t MapType(XMap& map) { return uint8_t(map.GetType()); }
int ZoneType(XMap& map) { return map.GetIZType(); }
bool BossDead(const XMap& map) { return map.m_byBossDead != 0; }
long Draw() { return plat::nextRandom(); }

tagKindRule KindRule(uint8_t kind) { return kind < kKinds ? kKindRules[kind] : tagKindRule{K_PLATE, C_KEEP}; }


bool IsDungeon(uint8_t kind) { return kind == kInstance || kind == kEvents; }

// a + b held within 0 and `cap`, however large either is.
uint32_t CappedSum(uint32_t a, int64_t b, uint32_t cap) {
    // The sum is made in 64 bits so that it cannot wrap before it is cut: 90 + 30 with a cap of
    // 100 gives 100, and 50 - 80 gives 0.
    const int64_t sum = int64_t(a) + b;
    if (sum < 0) return 0;
    return sum > int64_t(cap) ? cap : uint32_t(sum);
}

// Acts the rules name.
constexpr uint8_t kJumpAct = 3;
constexpr uint8_t kChainLast = 6;       // attack acts 4-6 go on to the next one
constexpr uint8_t kAirAttack = 9;
constexpr uint8_t kFirstSkillAct = 10;
constexpr uint8_t kLastSkillAct = 13;
constexpr uint8_t kHurtAct = 14;        // and 15: the two hurt acts
constexpr uint8_t kDownAct = 16;
constexpr uint8_t kLyingAct = 17;
constexpr uint8_t kGetUpAct = 18;
constexpr uint8_t kDodgeAct = 19;
constexpr uint8_t kNoSkill = 255;
// Life states, and the move modes of a dead role.
constexpr uint8_t kJumping = 3;
constexpr uint8_t kDodging = 4;
constexpr uint8_t kInSkill = 5;
constexpr uint8_t kHitState = 6;
constexpr uint8_t kDeadState = 7;
constexpr uint8_t kFading = 8;
constexpr uint8_t kModeFade = 1;
constexpr uint8_t kModeSoul = 2;
constexpr uint8_t kModeRemovable = 3;
constexpr uint8_t kModeReviving = 4;
constexpr uint8_t kModeRevived = 5;
// Role kinds.
constexpr uint8_t kPetKind = 2;
constexpr uint8_t kPlayerKind = 3;
constexpr uint8_t kNoHitKind = 6;
constexpr uint8_t kTrapKind = 8;
constexpr uint8_t kEventBossKind = 11;
constexpr uint8_t kPickUpKind = 12;
// Events.
constexpr int kEventHPChange = 23;
constexpr int kEventMPChange = 24;
constexpr int kEventSPChange = 55;
// Skill.xls row bytes of a knock-back (signed 16-bit each).
constexpr size_t kRowKnock = 2;         // distance on the ground
constexpr size_t kRowKnockUp = 4;       // knock-up height on the ground
constexpr size_t kRowAirKnock = 6;      // the same when the victim was airborne
constexpr size_t kRowAirKnockUp = 8;

uint64_t Bit(uint8_t act) { return uint64_t(1) << act; }

// Shifting the last bit once more and subtracting the first leaves the bits between them set:
// Range(4, 6) is 128 - 16 = 112, which is bits 4, 5 and 6.
uint64_t Range(uint8_t first, uint8_t last) { return (Bit(last) << 1) - Bit(first); }

// The acts of each act set; set 6 is the events set of other roles (the
// controlled role's zone-11 set is chosen by LoadAction).
uint64_t SetMask(uint8_t set, uint8_t kind) {
    switch (set) {
        case 1: return Bit(2) | Bit(kTownIdle) | (kind == 4 ? Bit(10) : 0);
        case 2:
        case 6: return Range(0, 19) | Range(22, 25);
        case 3: return Bit(0) | Range(4, 6);
        case 4: return Bit(kTownIdle);
        case 5: return Bit(0);
        // Set 0 ends here as well: with an empty mask LoadAction drops the old references and
        // takes no new ones.
        default: return 0;
    }
}

// What the controlled role plays on an endless zone instead of `act`.
uint8_t EndlessAct(uint8_t act) {
    // Several acts share one replacement, for example 5 and 7 both become 33 and skill act 11
    // becomes 34. ChangeAct therefore tests for the current act again after the change.
    if (act == 0 || act == 18) return 31;
    if (act == 1 || act == 2) return 32;
    if (act >= 4 && act <= 7) return 33;
    if (act >= 10 && act <= 13) return 34;
    if (act >= 14 && act <= 16) return 35;
    if (act == 17) return 36;
    return act;
}

// The marker effects a role references on a map: 2601 everywhere (and 2606 in
// edition 100), 2602 and 2603 (2605 and 2607) on dungeons.
uint8_t MarkerEffects(bool dungeon, uint16_t (&ids)[4]) {
    // The count is 1 to 4; a dungeon in edition 100 fills all four places of the array, so another
    // marker needs a larger array in the caller and in m_apMarkRef.
    uint8_t n = 0;
    ids[n++] = 2601;
    if (XEditionIs100()) ids[n++] = 2606;
    if (dungeon) {
        ids[n++] = XEditionIs100() ? 2605 : 2602;
        ids[n++] = XEditionIs100() ? 2607 : 2603;
    }
    return n;
}

void ClearRoleInfo() {
    for (XRole::tagRoleInfo& info : XRole::m_oastRoleInfo) {
        info.m_pRoleT = nullptr;
        // Acts the XML does not mention keep the animation id kNone, which makes ChangeAct refuse
        // them.
        for (XRole::tagRoleAct& act : info.m_astAct) act = XRole::tagRoleAct{XRole::kNone, {0, 0, 0, 0}, 0, 0xFF, 0xFF};
    }
}

// The act table is the system's own memory from start to exit.
struct XRoleInfoCount {
    XRoleInfoCount() {
        ClearRoleInfo();
        XMemLog::m_dwNew += uint32_t(sizeof XRole::m_oastRoleInfo);
    }
    ~XRoleInfoCount() { XMemLog::m_dwNew -= uint32_t(sizeof XRole::m_oastRoleInfo); }
} s_oRoleInfoCount;

// One "Act" element of role `id`; false (logged) stops the scan.
bool ReadAct(const tinyxml2::XMLElement& e, const char* name, int id, XRole::tagRoleInfo& info) {
    int64_t act = 0;
    if (!XXmlAttr::Int(e, "id", act)) {
        XDebugLog::Log("[ERROR]XRole::Initialize check file %s 'id' %d act failed!", name, id);
        return false;
    }
    // Tested before the cast to an index: an act number from the file may be negative or too large
    // for the table.
    if (act < 0 || act >= XRole::kActs) {
        XDebugLog::Log("[ERROR]XRole::Initialize check file %s 'id' %d act %d failed!", name, id, int(act));
        return false;
    }
    XXmlAttr::ReadInto(e, "aniId", info.m_astAct[act].m_wAniID);
    XXmlAttr::ReadInto(e, "hitnext", info.m_astAct[act].m_byHitNext);
    return true;
}

// One "Role" element; false (logged) stops the scan.
bool ReadRole(const tinyxml2::XMLElement& e, const char* name) {
    int64_t id = 0;
    if (!XXmlAttr::Int(e, "id", id)) {
        XDebugLog::Log("[ERROR]XRole::Initialize check file %s 'id' failed!", name);
        return false;
    }
    if (id < 0 || id >= XRole::kRoleIDs) {
        XDebugLog::Log("[ERROR]XRole::Initialize check file %s 'id' %d failed!", name, int(id));
        return false;
    }
    XRole::tagRoleInfo& info = XRole::m_oastRoleInfo[id];
    // The act table holds a pointer to the row of the role table, not a copy, and a missing row
    // ends the whole scan. Roles read earlier keep their data, later ones stay cleared.
    info.m_pRoleT = static_cast<const XRoleT*>(XTableFile::stTblRole.GetRowData(unsigned(id), kRoleRowSize));
    if (!info.m_pRoleT) {
        XDebugLog::Log("[ERROR]XRole::Initialize check file %s 'id' %d table failed!", name, int(id));
        return false;
    }
    for (const tinyxml2::XMLElement* act = e.FirstChildElement("Act"); act; act = act->NextSiblingElement())
        if (!ReadAct(*act, name, int(id), info)) return false;
    return true;
}

}  // namespace

XRole::XRole() {
    m_byTypeA = 1;
    Reset();
    XMemLog::m_dwNew += uint32_t(sizeof(XRole));
}

XRole::~XRole() { XMemLog::m_dwNew -= uint32_t(sizeof(XRole)); }

// Returns 1 whatever happens. A failed load is only logged, but the skill assignments are already
// back at 0xFF by then.
int XRole::Initialize() {
    try {
        XCallStamp::Mark(m_dwInitStamp);
        std::memset(m_obySkillUse, 0xFF, sizeof m_obySkillUse);
        char path[kPathSize];
        tinyxml2::XMLDocument doc;
        if (!XTableFile::LoadFolderXml(doc, "Role.xml", path, sizeof path)) {
            XDebugLog::Log("[ERROR]XRole::Initialize load file %s failed!", path);
            return 1;
        }
        ReadRoleXml(doc, path);
    } catch (...) {
        X_ROLE_CATCH();
    }
    return 1;
}

void XRole::ReadRoleXml(const tinyxml2::XMLDocument& doc, const char* name) {
    try {
        const tinyxml2::XMLElement* root = doc.RootElement();
        if (!root) {
            XDebugLog::Log("[ERROR]XRole::Initialize load file %s with step[%d]!", name, 0);
            return;
        }
        // After the root test, so that a document without a root leaves the existing act tables
        // untouched.
        ClearRoleInfo();
        for (const tinyxml2::XMLElement* e = root->FirstChildElement("Role"); e; e = e->NextSiblingElement())
            if (!ReadRole(*e, name)) return;
    } catch (...) {
        X_ROLE_CATCH();
    }
}

bool XRole::IsPlayerKind(uint8_t kind) { return KindRule(kind).m_byRules & K_PLAYER; }
bool XRole::HasDamagedLooks(uint8_t kind) { return KindRule(kind).m_byRules & K_DAMAGED; }
bool XRole::HasHeadHpBar(uint8_t kind) { return KindRule(kind).m_byRules & K_HEADBAR; }
bool XRole::NeverKnockedBack(uint8_t kind) { return KindRule(kind).m_byRules & K_NOKNOCK; }
bool XRole::DrawsNamePlate(uint8_t kind) { return KindRule(kind).m_byRules & K_PLATE; }

// Asks the map and not XJoystick::m_opCtrlRole, so a role without a map is never the controlled
// one here.
bool XRole::IsCtrlRole() const { return m_pMap && m_pMap->m_pCtrlRole == this; }

bool XRole::IsOnEndlessZone() const { return m_pMap && ZoneType(*m_pMap) == kZoneEndless; }

const uint8_t* XRole::ConfigRow(uint32_t id) {
    return static_cast<const uint8_t*>(XTableFile::stConfig.GetRowData(id, kConfigRowSize));
}

const uint8_t* XRole::DeathKnockRow() {
    return static_cast<const uint8_t*>(XTableFile::stTblSkill.GetRowData(kDeathKnockRow, XEffect::kSkillRowSize));
}

// ---- reset -----------------------------------------------------------------

void XRole::Reset() {
    try {
        ResetActs();
        m_wRoleID = kNone;
        m_pRoleT = nullptr;
        m_fRoleScale = 1.0f;
        m_byMapKind = 0;
        m_byDungeonMark = 0;
        std::memset(m_szName, 0, sizeof m_szName);
        m_pHeadEffect = nullptr;
        m_wPlateHeight = 0;
        m_pHeadHpBar = nullptr;
        m_byLifeState = 0;
        m_byMoveMode = 0;
        m_stLastCmd = XRoleCmd{};
        m_byHasLastCmd = 0;
        m_byPendingSkill = m_bySkillAfterRun = m_byHitNextAct = 255;
        m_byAirAttack = 0;
        m_stKnock = tagKnock{};
        m_byTint = m_byShake = m_byBlink = m_byStroke = m_bySkipSearch = 0;
        m_byAlpha = 255;
        m_byTypeA = 1;
        m_byTypeB = 0;
        m_byTypeC = 1;
        m_byStageMark = 1;
        m_byDrawClass = 0;
        m_byFlip = 0;
        m_byFlags = 0;
        ResetLinks();
        ResetAI();
        RecvCmd(XRoleCmd{XRoleCmd::WAIT, 0, 0, 0});
        ResetAttributes();
        for (tagAfterImage& img : m_astAfterImg) img.m_byAct = kNoAct;
        m_byAfterImgHead = m_byAfterImgCount = 0;
        m_byEnableSee = 255;
        m_wRideID = m_wRideSkillID = kNone;
        m_byRideLevel = m_byRideGrade = m_byRideShowStage = m_byRideMaxStage = m_byRideSkillFrames = 0;
        m_wSP = m_wMaxSP = 0;
        m_byReviveCount = 0;
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::ResetActs() {
    // References are forgotten here, not dropped. Release has to have run LoadAction(0) before a
    // used role comes this way, or its animations stay loaded.
    for (XAnimation& ani : m_astAct) ani.Clear();
    m_byAct = kNoAct;
    m_byActSet = 0;
    m_qwActRefs = 0;
}

void XRole::ResetLinks() {
    m_byBornAct = m_byDeadAct = kNoAct;
    m_pReplaceRole = nullptr;
    m_byReplacePlace = 255;
    m_afSavedPos[0] = m_afSavedPos[1] = m_afSavedPos[2] = 0;
    m_byDieOnTouch = 0;
    m_wItemID = kNone;
    m_byPartnerOnly = 0;
    m_pDropRole = nullptr;
    m_pDeathShowRole = nullptr;
    m_wMarkerID = m_wFootMarkerID = kNone;
    m_pRoleEffect = m_pEquipEffect = nullptr;
    m_wRoleEffectID = m_wEquipEffectID = kNone;
    m_apElf[0] = m_apElf[1] = nullptr;
    m_pAITarget = nullptr;
    m_byPAIStep = m_byPAIFlee = 0;
    // Only cleared: TakeEffectRefs(false) is what gives the marker references back, and OnRelease
    // deletes the two marker effects.
    for (XDrawAnimation*& ani : m_apMarkRef) ani = nullptr;
}

void XRole::ResetAttributes() {
    m_byLevel = 1;
    m_dwHP = m_dwMaxHP = m_dwMP = m_dwMaxMP = 0;
    m_dwAttPhy = m_dwDefPhy = m_dwAttSkl = m_dwDefSkl = 0;
    m_fCriMul = 0;
    m_wCritLvl = 0;
    // In percent: 100 is normal speed, see MoveSpeed.
    m_wSpdScale = 100;
    m_byElemType = 0;
    std::memset(m_awElemVal, 0, sizeof m_awElemVal);
    m_wReMp = 0;
    m_fNextReMp = 0;
    m_dwFightNum = 0;
    for (tagSkill& skill : m_astSkill) skill = tagSkill{1, 0, 0, 0, 0};
}

// ---- types and flags -------------------------------------------------------

void XRole::SetTypeA(unsigned char type) { m_byTypeA = type; }
void XRole::SetTypeB(unsigned char type) { m_byTypeB = type; }
void XRole::SetTypeC(unsigned char type) { m_byTypeC = type; }
unsigned char XRole::GetTypeA() { return m_byTypeA; }
unsigned char XRole::GetTypeB() { return m_byTypeB; }
unsigned char XRole::GetTypeC() { return m_byTypeC; }

void XRole::OnLevelUp() { m_byFlags |= FLAG_LEVELUP; }
void XRole::OnRevive() { m_byFlags |= FLAG_REVIVE; }

void XRole::SetEnableSee(unsigned char see) {
    try {
        m_byEnableSee = see;
        // Only a change is passed on, so companions that name each other end.
        for (XRole* elf : m_apElf)
            if (elf && elf->m_byEnableSee != see) elf->SetEnableSee(see);
    } catch (...) {
        X_ROLE_CATCH();
    }
}
unsigned char XRole::GetEnableSee() { return m_byEnableSee; }

// Decides more than its looks: in these acts velocity does not move the role on the ground, its
// facing is kept, and a queued skill waits for the end unless it may break in.
bool XRole::SkillAct() {
    const uint8_t act = m_byAct;
    if ((act >= 4 && act <= 13) || (act >= 22 && act <= 25)) return true;
    return XEditionIs100() && (act == 33 || act == 34 || (act == kRideSkill && IsRiding()));
}

// ---- role id and act sets --------------------------------------------------

void XRole::SetRoleID(unsigned short id) {
    try {
        m_wRoleID = id;
        m_pRoleT = static_cast<const XRoleT*>(XTableFile::stTblRole.GetRowData(id, kRoleRowSize));
        // The id is already stored at this point. A role without a row then does nothing in
        // OnFrame, and NeedRemove asks the map to take it out.
        if (!m_pRoleT) return;
        m_fRoleScale = float(m_pRoleT->m_byScale) * 0.01f;
        // A role can borrow the animations of another id: a row naming set 12 makes role 40 use
        // the acts of role 12 but keep its own values. Without a set it uses its own id.
        const unsigned set = m_pRoleT->m_wAniSet == kNone ? id : m_pRoleT->m_wAniSet;
        if (set >= kRoleIDs) {
            XDebugLog::Log("[XRole::SetRoleID] XRole.xls id[%d] used valAniId[%d] is invalid!", id, set);
            return;
        }
        const tagRoleInfo& info = m_oastRoleInfo[set];
        for (uint8_t act = 0; act < kActs; ++act) {
            // A loaded act moves its reference to the new animation.
            m_astAct[act].ChangeID(info.m_astAct[act].m_wAniID);
            if (XDrawAnimation* drawn = XDrawAnimation::Find(m_astAct[act].m_wAniID)) drawn->setChildrenScaleY(1.0f);
        }
        for (uint8_t slot = 0; slot < 4; ++slot) {
            const uint16_t ani = m_astAct[10 + slot].m_wAniID;
            // Slots 0 to 3 belong to acts 10 to 13, and their cool-down comes from the animation.
            // The other slots keep theirs, as does one whose act has no animation.
            if (ani != kNone) m_astSkill[slot].m_wCD = XDrawAnimation::m_oawCD[ani];
        }
    } catch (...) {
        X_ROLE_CATCH();
    }
}

bool XRole::LoadAction(unsigned char set) {
    try {
        if (set >= kSets) return false;
        // Set 0 lets go even of a role whose id went since its set was loaded.
        if (set && (m_wRoleID == kNone || !m_pRoleT)) return false;
        // Loading the current set again takes no second reference. Since entering a map of the
        // same kind changes nothing here, m_byActSet must match what m_qwActRefs holds.
        if (set == m_byActSet) return true;
        uint64_t acts = SetMask(set, m_byTypeB);
        // Works only with m_pMap and the map's controlled role already set, as both questions go
        // through the map.
        if (set == 6 && IsCtrlRole() && IsOnEndlessZone()) acts = Range(31, 36);
        const uint64_t old = m_qwActRefs;
        // New references are taken before the old ones are dropped, so an animation used by both
        // sets does not fall to zero in between and get unloaded only to be loaded again.
        for (uint8_t act = 0; act < kActs; ++act)
            if (acts & Bit(act)) m_astAct[act].AddRef();
        for (uint8_t act = 0; act < kActs; ++act)
            if (old & Bit(act)) m_astAct[act].DelRef();
        // The mask records exactly which acts are referenced. DropRideActs and SetActAni keep it
        // up to date too, so the next change of set drops each reference once.
        m_qwActRefs = acts;
        m_byActSet = set;
        // Last, because the acts of a ride belong to no set mask: the loop above has just dropped
        // them, and a mounted role needs them taken again for the new map.
        LoadRideAction(set);
        return true;
    } catch (...) {
        X_ROLE_CATCH();
    }
    return false;
}

uint16_t XRole::GetActFrameNum(unsigned char act) {
    try {
        // kNoAct stands for the current act. The result is 0 when there is none or its animation
        // is not found, and Slide relies on that to avoid dividing.
        if (act == kNoAct) act = m_byAct;
        if (act >= kActs) return 0;
        const XDrawAnimation* drawn = XDrawAnimation::Find(m_astAct[act].m_wAniID);
        return drawn ? drawn->m_wFrameCount : 0;
    } catch (...) {
        X_ROLE_CATCH();
    }
    return 0;
}

const char* XRole::GetRoleTableName() {
    try {
        if (!m_pRoleT) return nullptr;
        return XTableFile::stSvrLang.GetString(m_pRoleT->m_wNameID, 0);
    } catch (...) {
        X_ROLE_CATCH();
    }
    return nullptr;
}

// ---- acts ------------------------------------------------------------------

uint8_t XRole::RemapAct(uint8_t act) const {
    // The endless zone's change comes first, and only for the controlled role. The damaged looks
    // below then apply to idle and movement of the kinds that have them.
    if (IsCtrlRole() && IsOnEndlessZone()) act = EndlessAct(act);
    if (!HasDamagedLooks(m_byTypeB)) return act;
    const bool idle = act == 0;
    const bool moving = act == 1 || act == 2;
    if (!idle && !moving) return act;
    // The factors lie just above one and two thirds, so the exact third is included. With 3000 max
    // HP, 1000 or less gives acts 16 and 17, and 2000 or less gives 14 and 15.
    if (m_dwHP <= uint32_t(float(m_dwMaxHP) * 0.33334f)) return idle ? 16 : 17;
    if (m_dwHP <= uint32_t(float(m_dwMaxHP) * 0.66667f)) return idle ? 14 : 15;
    return act;
}

bool XRole::ChangeAct(unsigned char act, bool force, unsigned char dir) {
    try {
        // This first test looks at the act asked for. An act without an animation is refused even
        // when forced, so callers that depend on the change check the result.
        if ((!force && act == m_byAct) || act >= kActs || m_astAct[act].m_wAniID == kNone) return false;
        if (XEditionIs100() && act == kRideSkill && !IsRiding()) return false;
        act = RemapAct(act);
        // The remapping can lead back to the running act: a badly damaged role standing in act 16
        // and asked for act 0 simply goes on instead of starting over.
        if (!force && act == m_byAct) return false;
        StartAct(act, force);
        // Only attacks and skills give a number up to 8, with 0 for the normal attack; the other
        // callers pass 9 and raise no event.
        if (dir <= 8 && XJoystick::m_opCtrlRole == this && m_byMapKind == kInstance)
            XEventManger::ExecuteEvent(kEventAction, dir, "", 0);
        // A new act starts the outline's pulse from its beginning.
        m_byStroke = 0;
        return true;
    } catch (...) {
        X_ROLE_CATCH();
    }
    return false;
}

void XRole::StartAct(uint8_t act, bool force) {
    // The act being left loses its play state, so it begins afresh next time. A forced restart of
    // the same act clears that act's own state just below.
    if (m_byAct < kActs && m_byAct != act) m_astAct[m_byAct].ClearPlay();
    m_byAct = act;
    if (force) m_astAct[act].ClearPlay();
    m_astAct[act].StartAtFirst();
}

// ---- maps ------------------------------------------------------------------

void XRole::OnEnterMap(XMap* map) {
    try {
        // Must come first: choosing the act set for an events map asks IsCtrlRole and
        // IsOnEndlessZone, and both need m_pMap.
        XMapObj::OnEnterMap(map);
        if (!map) return;
        m_byMapKind = MapType(*map);
        switch (m_byMapKind) {
            case XMap::TYPE_TOWN: LoadAction(1); break;
            case XMap::TYPE_IZ:
                // Remembers that the boss was dead before this role came in; DieOfHurt then starts
                // no slow motion for it.
                m_byDungeonMark = BossDead(*map) ? 1 : 0;
                LoadAction(2);
                break;
            case XMap::TYPE_CREATE_ROLE: LoadAction(3); break;
            case XMap::TYPE_EVENTS_IZ: LoadAction(6); break;
            default: break;
        }
        m_byAlpha = 255;
        // The command clears the movement mode but cannot end a jump, dodge or skill carried over
        // from the last map. The forced Wait after it can.
        RecvCmd(XRoleCmd{XRoleCmd::WAIT, 0, 0, 0});
        Wait(true);
        TakeEffectRefs(true);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::OnLeaveMap(XMap* map) {
    try {
        XMapObj::OnLeaveMap(map);
        TakeEffectRefs(false);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

// The marker animations: taken on entering, and exactly those dropped on
// leaving (the table may have filled in between).
void XRole::TakeEffectRefs(bool take) {
    if (!take) {
        for (XDrawAnimation*& ani : m_apMarkRef) {
            if (ani) ani->DelRef();
            ani = nullptr;
        }
        return;
    }
    uint16_t ids[4];
    // Uses the map kind stored on entering, so OnEnterMap sets it before calling this.
    const uint8_t n = MarkerEffects(m_byMapKind == kInstance || m_byMapKind == kEvents, ids);
    for (uint8_t i = 0; i < n; ++i) {
        const XEffect::tagEffInfo* info = XEffect::GetEffInfo(ids[i]);
        XDrawAnimation* ani = info ? XDrawAnimation::Find(info->m_wAniID) : nullptr;
        // A place that is already filled is skipped, so entering twice without leaving takes only
        // one reference.
        if (ani && !m_apMarkRef[i]) {
            ani->AddRef();
            m_apMarkRef[i] = ani;
        }
    }
}

// ---- name plate and head bar -----------------------------------------------

void XRole::SetRoleNameByUnicode(const char* text, size_t bytes) {
    try {
        if (!text) return;
        uint8_t n = 0;
        // Stops at a zero unit, at the end of the bytes, or one place short of the array so that
        // the terminator fits. Five bytes give two units; the odd byte is ignored.
        for (; n + 1 < kNameUnits && size_t(n + 1) * 2 <= bytes; ++n) {
            uint16_t unit = 0;
            // Copied bytewise because the text may not be aligned for 16-bit reads.
            std::memcpy(&unit, text + 2 * n, sizeof unit);
            if (!unit) break;
            m_szName[n] = unit;
        }
        // An empty name changes nothing: neither the stored name nor the plate is touched.
        if (!n) return;
        m_szName[n] = 0;
        const uint8_t code = KindRule(m_byTypeB).m_byColor;
        ShowNamePlate(m_szName, code == C_KEEP ? nullptr : &kNameColors[code]);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::SetRoleName(const char* text) {
    try {
        if (!text || !*text) return;
        const uint8_t code = KindRule(m_byTypeB).m_byColor;
        // The plate is made and coloured first, then the text goes to it directly. The stored
        // m_szName is not changed by this form of the name.
        ShowNamePlate(nullptr, &kNameColors[code == C_KEEP ? uint8_t(C_MAGENTA) : code]);
        if (m_pHeadEffect) m_pHeadEffect->setRoleName(text);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::ShowNamePlate(const uint16_t* name, const eng::Color3B* color) {
    // The plate is made on first use and kept until OnRelease. A null name or colour means that
    // part stays as it is.
    if (!m_pHeadEffect) {
        m_pHeadEffect = static_cast<XHeadEffect*>(XHeadEffect::Create());
        if (!m_pHeadEffect) return;
        m_pHeadEffect->ShowWindow(true);
    }
    m_pHeadEffect->SetSize(200, 100);
    if (color) m_pHeadEffect->setNameColor(color->r, color->g, color->b);
    if (m_pRoleT) m_wPlateHeight = m_pRoleT->m_sPlateH;
    if (name) m_pHeadEffect->SetRoleNameByUnicode(reinterpret_cast<const char*>(name));
}

void XRole::InitRoleHeadHP(const char* frame, const char* bar) {
    try {
        if (!XEditionIs100() || !HasHeadHpBar(m_byTypeB)) return;
        // A second call reuses the bar but adds another layer with AddBar, and its limits are set
        // again from the current HP values.
        if (!m_pHeadHpBar) {
            m_pHeadHpBar = static_cast<XProssBar*>(XProssBar::Create());
            if (!m_pHeadHpBar) return;
            m_pHeadHpBar->ShowWindow(true);
        }
        m_pHeadHpBar->SetSize(200, 19);
        m_pHeadHpBar->SetStyle(XProssBar::STYLE_LEFT);
        m_pHeadHpBar->SetDynEnabled(XProssBar::DYN_TRAIL);
        m_pHeadHpBar->InitPross(1, m_dwMaxHP);
        if (frame && *frame) m_pHeadHpBar->SetSprByFrameName(frame);
        m_pHeadHpBar->AddBar(bar);
        m_pHeadHpBar->CalPross(m_dwHP);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::SetHeadHpProMaxHP() {
    try {
        if (!m_pHeadHpBar) return;
        uint8_t count = m_pHeadHpBar->m_byBarCount;
        if (count > XProssBar::kMaxBars) count = XProssBar::kMaxBars;
        if (!count) count = 1;  // no bars counts as one
        // Each bar stands for an equal share of the maximum: 1000 HP on 3 bars is 333 a bar. Both
        // the maximum and the share are raised to at least 1, so that no later division meets
        // zero.
        m_pHeadHpBar->m_dwPerValue = (m_dwMaxHP ? m_dwMaxHP : 1) / count;
        if (!m_pHeadHpBar->m_dwPerValue) m_pHeadHpBar->m_dwPerValue = 1;
        m_pHeadHpBar->CalPross(m_dwMaxHP);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::UpdateHeadHpPro() {
    try {
        if (m_pHeadHpBar) m_pHeadHpBar->CalPross(m_dwHP);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

bool XRole::GetIsShowHeadHpPro() { return m_pHeadHpBar && m_pHeadHpBar->IsShown(); }

// ---- rides -----------------------------------------------------------------

void XRole::EquipRide(unsigned short ride, unsigned char level, unsigned char grade, unsigned char maxStage,
                      unsigned char stage) {
    try {
        if (!XEditionIs100() || !m_pMap || m_byMapKind != kTown) return;
        // The same ride at the same level is no change. A maximum stage of 0, or a shown stage
        // above the maximum, is refused here because the ride tables have no entry for it.
        if ((ride == m_wRideID && level == m_byRideLevel) || !maxStage || maxStage < stage) return;
        if (IsRiding() && m_byRideMaxStage == maxStage) return;
        // Before the ride fields change, so that the old ride's animations lose their references
        // under the ids they were taken on.
        DropRideActs();
        m_wRideID = ride;
        m_byRideLevel = level;
        m_byRideGrade = grade;
        m_byRideMaxStage = maxStage;
        m_byRideShowStage = stage;
        LoadCityRideAction();
        // Brings a standing role to its ride idle act at once; a role in a jump, dodge or skill
        // keeps its act until that ends.
        Wait(false);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::ChangeRideForm(unsigned char stage) {
    try {
        if (!XEditionIs100() || !m_pMap || m_byMapKind != kTown || !IsRiding()) return;
        m_byRideShowStage = stage;
        LoadCityRideAction();
        Wait(false);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::TakeOffRide() {
    try {
        if (!XEditionIs100() || !m_pMap || m_byMapKind != kTown || !IsRiding()) return;
        DropRideActs();
        // Cleared before Wait, which picks the idle act by IsRiding and so returns to the act on
        // foot.
        m_wRideID = m_wRideSkillID = kNone;
        m_byRideLevel = m_byRideGrade = m_byRideShowStage = m_byRideMaxStage = m_byRideSkillFrames = 0;
        Wait(false);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::LoadRideAction(unsigned char set) {
    try {
        if (!XEditionIs100() || !IsRiding()) return;
        // The town needs the idle and run acts of the ride, the dungeon sets its skill act and the
        // skill slot that goes with it.
        if (set == 1) LoadCityRideAction();
        if (set == 2 || set == 6) LoadIZRideAction();
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::DropRideActs() {
    for (uint8_t act : {kRideIdle, kRideRun}) {
        // The reference is dropped while the act still has its id; Clear after it would lose the
        // id.
        if (m_qwActRefs & Bit(act)) m_astAct[act].DelRef();
        m_qwActRefs &= ~Bit(act);
        m_astAct[act].Clear();
    }
}

// Act `act` shows `id` and is referenced once by this role.
void XRole::SetActAni(uint8_t act, uint16_t id) {
    // An act already referenced moves its reference to the new id inside ChangeID, so only a first
    // use takes one here.
    m_astAct[act].ChangeID(id);
    if (m_qwActRefs & Bit(act)) return;
    m_astAct[act].AddRef();
    m_qwActRefs |= Bit(act);
}

const uint8_t* XRole::RideFromRow() {
    const uint8_t* ride = static_cast<const uint8_t*>(XTableFile::stRide.GetRowData(m_wRideID, kRideRowSize));
    if (!ride || m_wRoleID >= kRideRoles) {
        XDebugLog::Log("[XRole::LoadRideAction] XRideT GetRowData[%d] Failed!", m_wRideID);
        return nullptr;
    }
    // The ride row lists one form per role id, two bytes each from byte 3, so role 2 reads byte 7.
    // Ids of 4 and above have no column and were refused above.
    const uint16_t form = XLittleEndian::Word(ride, kRideFormAt + 2 * m_wRoleID);
    const uint8_t* from = static_cast<const uint8_t*>(XTableFile::stRideForm.GetRowData(form, kRideFromRowSize));
    if (!from || !m_byRideShowStage || m_byRideShowStage > kRideStages) {
        XDebugLog::Log("[XRole::LoadRideAction] XRideFromT GetRowData[%d] Failed!", form);
        return nullptr;
    }
    // Returns a pointer into the form row, at the part for the shown stage: stage 1 begins at byte
    // 4, stage 3 at 4 + 15 x 2 = 34. Stage 0 and stages above 3 were refused, so the step back in
    // LoadIZRideAction is exact.
    return from + kRideStageAt + kRideStageSize * (m_byRideShowStage - 1);
}

void XRole::LoadCityRideAction() {
    if (m_byRideShowStage > m_byRideMaxStage) {
        XDebugLog::Log("LoadCityRideAction ERROR m_byRideShowStage = [%d]", m_byRideShowStage);
        return;
    }
    const uint8_t* stage = RideFromRow();
    if (!stage) return;
    SetActAni(kRideIdle, XLittleEndian::Word(stage, 0));
    SetActAni(kRideRun, XLittleEndian::Word(stage, 2));
}

void XRole::LoadIZRideAction() {
    if (m_byRideShowStage > m_byRideMaxStage) {
        XDebugLog::Log("LoadIZRideAction ERROR m_byRideShowStage = %d", m_byRideShowStage);
        return;
    }
    const uint8_t* stage = RideFromRow();
    if (!stage) return;
    SetActAni(kRideSkill, XLittleEndian::Word(stage, 4));
    m_byRideSkillFrames = stage[6];
    // Undoes the offset RideFromRow added, because the skill id belongs to the whole form and not
    // to one stage.
    const uint8_t* ride = stage - kRideStageAt - kRideStageSize * (m_byRideShowStage - 1);
    m_wRideSkillID = XLittleEndian::Word(ride, kRideSkillIDAt);
    // Makes skill number 8 usable: entry 7 of the assignments points at slot 7, which gets level 1
    // and no cool-down. SkillSlot would refuse it without the entry or the level.
    m_obySkillUse[kRideSlot] = kRideSlot;
    m_astSkill[kRideSlot].m_byLevel = 1;
    m_astSkill[kRideSlot].m_byCooling = 0;
    m_astSkill[kRideSlot].m_wCD = 0;
}

bool XRole::GetRideParam(unsigned short& a, unsigned short& b) {
    try {
        const uint8_t* row =
            static_cast<const uint8_t*>(XTableFile::stRideSkill.GetRowData(m_wRideSkillID, kRideSkillRowSize));
        if (!row || !m_byRideGrade || m_byRideGrade > kRideGrades) {
            XDebugLog::Log("[XRole::GetRideParam] XRideSkillT GetRowData[%d] Failed!", m_wRideSkillID);
            return false;
        }
        // Each grade has a pair of 16-bit values, so grade 3 reads bytes 8 and 10. Grades 0 and
        // above 5 have no pair.
        const size_t at = 4 * size_t(m_byRideGrade - 1);
        a = XLittleEndian::Word(row, at);
        b = XLittleEndian::Word(row, at + 2);
        return true;
    } catch (...) {
        X_ROLE_CATCH();
    }
    return false;
}

// ---- pool and links --------------------------------------------------------

bool XRole::OnCreate() {
    try {
        Reset();
        return true;
    } catch (...) {
        X_ROLE_CATCH();
    }
    return false;
}

void XRole::OnRelease() {
    try {
        // The role owns its two marker effects, the plate and the bar, and gives each of them
        // back. The companions are roles of their own and are only forgotten.
        if (m_pRoleEffect) m_pRoleEffect->DelGameEffect();
        if (m_pEquipEffect) m_pEquipEffect->DelGameEffect();
        m_pRoleEffect = m_pEquipEffect = nullptr;
        if (m_pHeadEffect) m_pHeadEffect->Cleanup();
        m_pHeadEffect = nullptr;
        if (m_pHeadHpBar) m_pHeadHpBar->Cleanup();
        m_pHeadHpBar = nullptr;
        m_apElf[0] = m_apElf[1] = nullptr;
        ClearLinksTo();
    } catch (...) {
        X_ROLE_CATCH();
    }
}

// Nothing may reach a role back in its pool: the controlled role, the other
// roles' targets, pet slots, replacements and shown-at-death roles, the
// owner of its free effects and the UI views showing it.
void XRole::ClearLinksTo() {
    if (XJoystick::m_opCtrlRole == this) XJoystick::m_opCtrlRole = nullptr;
    m_pAITarget = m_pReplaceRole = m_pDeathShowRole = m_pDropRole = nullptr;
    // Walks the roles in use, because links are kept on one side only and this role does not know
    // who points at it.
    XMemPool<XRole>::ForEachInUse([this](XRole* role) {
        if (role->m_pDropRole == this) role->m_pDropRole = nullptr;
        if (role->m_pAITarget == this) role->m_pAITarget = nullptr;
        for (XRole*& elf : role->m_apElf)
            if (elf == this) elf = nullptr;
        if (role->m_pReplaceRole == this) role->m_pReplaceRole = nullptr;
        if (role->m_pDeathShowRole == this) role->m_pDeathShowRole = nullptr;
    });
    XMemPool<XEffect>::ForEachInUse([this](XEffect* effect) {
        // A free effect plays on without its owner: it no longer reports hits, and OnHurt ignores
        // an effect that has none.
        if (effect->m_pOwner == this) effect->m_pOwner = nullptr;
    });
    XMemPool<XSupplyNum>::ForEachInUse([this](XSupplyNum* number) {
        if (number->m_pRole == this) number->m_pRole = nullptr;
    });
    XUIRole::ForgetRole(this);
    // Events carry the role's address as their argument, so those naming this role go before the
    // address is used again.
    XEventManger::DelEventsOf(uintptr_t(this));
}

void XRole::Release() {
    try {
        // Effects first, while the owner's list and map are still valid, then every act reference
        // through set 0.
        CleanEffect();
        LoadAction(0);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::CleanEffect() {
    try {
        // Cleanup normally takes a bound effect out of this list, which moves the head on. One
        // already back in its pool returns at once without doing so, and the test below keeps the
        // loop from running for ever.
        while (XEffect* effect = m_lstEffect.m_pHead) {
            effect->Cleanup();
            if (m_lstEffect.m_pHead == effect) m_lstEffect.DelObj(effect);  // one that would not leave
        }
    } catch (...) {
        X_ROLE_CATCH();
    }
}

XEffect* XRole::SpawnEffect(uint16_t id, uint8_t slot, XRole* at) {
    try {
        XEffect* effect = XEffect::TakeFromPool();
        if (!effect) return nullptr;
        // Stored before the effect is bound: SetSkillID leaves the slot alone, and BaseDamage
        // reads it when the effect strikes.
        effect->m_bySkillSlot = slot;
        if (at ? effect->SetDeriveSkillID(id, this, at) : effect->SetSkillID(id, this)) {
            m_lstEffect.AddObj(effect);
            return effect;
        }
        // A free effect needs the map. Without one, or when the map refuses, it goes back to the
        // pool and the caller gets null, which DeriveEffect uses to try again later.
        if (m_pMap && m_pMap->AddMapObj(effect)) return effect;
        effect->Cleanup();
    } catch (...) {
        X_ROLE_CATCH();
    }
    return nullptr;
}

void XRole::SetRoleEffect(unsigned short id) { SpawnEffect(id, 255); }

void XRole::Cleanup() {
    try {
        if (m_pMemPoolData && !m_byInUse) return;  // already back in its pool
        // Release needs the role's lists and acts whole, so it runs before the links are cut. The
        // pool comes last, since OnRelease still works on this object and the next hand-out may
        // follow at once.
        Release();
        XMap::ForgetAreasOf(this);
        XMap::ForgetObj(this);
        if (m_pLinkOwner) m_pLinkOwner->XLM_DelLinkItem(this);
        if (m_pMap && m_pMap->m_pCtrlRole == this) m_pMap->m_pCtrlRole = nullptr;
        m_pMap = nullptr;
        if (!m_pMemPoolData) return;
        XRole* self = this;
        ReleaseToPool(self, kSource, kCleanupLine);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::OnException(const char* file, int line, const char* text) {
    try {
        XDebugLog::Log("[XRole::OnException]\n%s(%d) : %s", file, line, text);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

// ---- frame -------------------------------------------------------------------

namespace {

constexpr uint8_t kFaded = 4;         // the kind a faded-out role becomes
constexpr uint8_t kFadeStep = 8;
// The largest alpha that still takes a step is 246, and 246 + 8 = 254 fits a byte; from 247 on the
// fade-in is finished.
constexpr uint8_t kFadeInDone = 247;
constexpr uint8_t kQuietOffset = 2;   // the fade-out offset that raises no event
constexpr int kEventDisappear = 31;
constexpr int kEventRevive = 35;
constexpr int kEventCutIn = 56;
constexpr uint32_t kGetUpRow = 13;    // Config.xls: byte 4 the get-up blink
constexpr size_t kGetUpAt = 4;
constexpr uint32_t kRegenRow = 34;    // Config.xls, edition 100: period and gain
constexpr uint32_t kRegenMs = 1000;
constexpr uint32_t kRegenBase = 3;
// Skill.xls row bytes of a knock-back.
constexpr size_t kKnockMode = 10;
constexpr size_t kKnockFrames = 11;
constexpr float kKnockGround = 0.01f;
constexpr uint8_t kUIAttackFrame = 30;
constexpr uint8_t kUIRestart = 31;

// The status sparkles in their priority: the flag, the effect, edition 100's
// two (0xFFFF none) and the tint.
struct tagSparkle {
    uint8_t m_byFlag;
    uint16_t m_wID;
    uint16_t m_awID100[2];
    eng::Color3B m_stTint;
};
// The order is the priority, as Sparkle serves one flag a frame. HP and MP share their effect and
// differ only in the tint.
constexpr tagSparkle kSparkles[] = {
    {XRole::FLAG_LEVELUP, 2601, {2601, 2606}, {255, 255, 255}},
    {XRole::FLAG_REVIVE, 2602, {2605, 2607}, {255, 255, 255}},
    {XRole::FLAG_HP, 2603, {2608, XRole::kNone}, {128, 255, 0}},
    {XRole::FLAG_MP, 2603, {2608, XRole::kNone}, {55, 202, 232}},
};

}  // namespace

int XRole::OnFrame() {
    try {
        // A role without a table row does nothing, so the code below may read m_pRoleT without
        // testing it.
        if (m_wRoleID == kNone || !m_pRoleT) return 0;
        // Before the test for hidden roles and before the animation advances, so the follow-up act
        // already plays in this frame.
        RunHitChain();
        if (m_byTypeC >= 2 && m_byTypeC <= 5 && m_byTypeB != kPetKind) return 0;  // hidden, and not a pet
        UpdateSkillCD();
        RegenerateMP();
        if (m_byBlink) --m_byBlink;
        // Read before the animation advances, so a hold that ends in this tick still counts as
        // held for the rest of the frame.
        const bool holding = ActHold() != 0;
        const bool skipped = !AnimateThisTick();
        // A dead role's act stands still: its lying and soul looks were put to their last frame
        // when the fade began.
        if (m_byLifeState != kDeadState && !skipped && m_byAct < kActs) m_astAct[m_byAct].OnFrame();
        // A role that is disappearing only fades; it neither moves, thinks nor registers a body
        // any more.
        if (m_byLifeState == kFading) {
            FadeOut();
            return 0;
        }
        StepShake();
        // Hit-stop freezes AI, state changes and movement, while the bound effects, markers and
        // after-images below go on.
        if (!holding) FrameUnheld();
        RunBoundEffects();
        if (m_byAct < kActs) RunActFrame(holding, skipped);
        FadeAfterImages();
        StepMarkers();
        return 1;
    } catch (...) {
        X_ROLE_CATCH();
    }
    return 0;
}

uint16_t XRole::ActHold() const { return m_byAct < kActs ? m_astAct[m_byAct].m_wHold : 0; }

bool XRole::ActDone() const {
    // An act whose animation cannot be found counts as done. Otherwise the states that wait for an
    // act's end would wait for ever.
    return m_byAct >= kActs || !XDrawAnimation::Find(m_astAct[m_byAct].m_wAniID) || !ActPlaying();
}

// Filters a stored pointer: a pooled role that is no longer in use counts as no role at all.
XRole* XRole::Linked(XRole* role) { return role && (!role->m_pMemPoolData || role->m_byInUse) ? role : nullptr; }

void XRole::StopMotion() {
    m_byMoving = 0;
    m_fVX = m_fVY = m_fVH = 0;
    m_fAX = m_fAY = m_fAH = 0;
}

// A hit asked for the owner's follow-up act: its attacks so far end with it.
void XRole::RunHitChain() {
    // Set by ChainHit when one of this role's effects struck; 255 means nothing to do.
    if (m_byHitNextAct >= kActs) return;
    if (m_pMap) m_pMap->CollideCleanByRole(this, m_byCamp, XMap::COLLIDE_ATTACK);
    CleanEffect();
    m_fVX = m_fVY = m_fVH = 0;
    // Forced, so that the follow-up starts even in the middle of the current act. The old areas
    // and effects are gone by then and cannot strike during the new act.
    ChangeAct(m_byHitNextAct, true, kNoDir);
    m_byHitNextAct = 255;
}

void XRole::RegenerateMP() {
    if (!IsDungeon(m_byMapKind) || m_dwMP >= m_dwMaxMP) return;
    const uint32_t now = XSingleton<XDirector>::InstancePtr()->GetGameClock();
    // Gains come when the game clock passes the stored time, not by frame count. The first check
    // in a dungeon usually passes at once, because the time starts at 0.
    if (now < XNumCast<uint32_t>(m_fNextReMp)) return;
    uint64_t period = kRegenMs;
    uint64_t gain = kRegenBase + uint64_t(m_wReMp);
    if (XEditionIs100()) {
        const uint8_t* row = ConfigRow(kRegenRow);
        if (!row) return;
        // Edition 100 takes both period and gain from the table, and without the row nothing is
        // regained. The others gain 3 plus m_wReMp each second.
        period = XLittleEndian::Dword(row, 0);
        gain = XLittleEndian::Dword(row, 4);
    }
    m_fNextReMp = float(double(now) + double(period));
    m_dwMP = CappedSum(m_dwMP, int64_t(gain), m_dwMaxMP);
    XEventManger::ExecuteEvent(kEventMPChange, 0, "", 0);
}

// After Disappear: out by the offset a frame, then removable as a faded NPC.
void XRole::FadeOut() {
    if (m_byAlpha >= m_byDeadAlphaOffSet) {
        m_byAlpha = uint8_t(m_byAlpha - m_byDeadAlphaOffSet);
        return;
    }
    m_byAlpha = 0;
    m_byLifeState = kDeadState;
    // Dead and removable together is the pair NeedRemove looks for, so the map takes the role out
    // after this frame.
    m_byMoveMode = kModeRemovable;
    m_byTypeB = kFaded;
    m_byTypeC = 1;
    if (m_byDeadAlphaOffSet != kQuietOffset) XEventManger::ExecuteEvent(kEventDisappear, 0, "", 0);
}

// 4, -3, 2, -1, 0.
void XRole::StepShake() {
    // Both tests use the value read here, so only one of them acts in a frame although the first
    // changes m_byShake.
    const int shake = int8_t(m_byShake);
    if (shake > 0) m_byShake = uint8_t(-(shake - 1));
    if (shake < 0) m_byShake = uint8_t(-(shake + 1));
}

void XRole::FrameUnheld() {
    // Standing still ends any knock-back and speed left over from the act before.
    if (m_byAct == 0) {
        m_stKnock = tagKnock{};
        StopMotion();
    }
    // The AI thinks before the life state is handled, so a skill it queues can start in this same
    // frame.
    UpdateAI(this);
    PAI_Update();
    bool started = false;
    if (m_byLifeState < kHitState)
        started = FrameAlive();
    else
        FrameDown();
    // Any role above the ground without a vertical acceleration gets gravity, whether it jumped,
    // was struck or was placed there. StepHeight clears it on landing.
    if (IsZero(m_fAH) && m_fH > 0) m_fAH = m_ofGravity;
    // Velocity does not move a role while it attacks, but in the air.
    m_fScaleX = m_fScaleY = !SkillAct() || m_byAct == kAirAttack ? 1.0f : m_ofMovScale;
    RunMove(TickTime());
    // After the movement, so a flying act corrects the height that gravity has just lowered.
    Fly();
    Face(started);
}

bool XRole::FrameAlive() {
    // A queued skill is tried before the end of an act is handled. That lets the attack chain pass
    // from act 4 to 5 without an idle frame between them.
    if (m_byPendingSkill != kNoSkill) {
        const uint8_t act = m_byAct, state = m_byLifeState;
        StartPendingSkill();
        // True only when a skill act began in this frame; Face then lets the role turn once
        // although it is in a skill act.
        return m_byLifeState == kInSkill && (m_byAct != act || state != kInSkill);
    }
    const bool ended = ActDone();
    if (ended && SkillAct()) EndSkillAct();
    if (ended && m_byLifeState == kDodging) {
        m_byMoveMode = 0;
        Wait(true);
    }
    // Wait does nothing in the air: the jump ends as the role lands, not as
    // it leaves the ground.
    if (m_byLifeState == kJumping && !(IsZero(m_fH) && m_fVH > 0)) {
        m_byMoveMode = 0;
        Wait(true);
    }
    // Walking or running without any velocity left means the move is over, as after MoveTo has
    // arrived.
    if ((m_byLifeState == 1 || m_byLifeState == 2) && IsZero(m_fVX) && IsZero(m_fVY)) {
        m_byMoveMode = 0;
        Wait(false);
    }
    return false;
}

void XRole::EndSkillAct() {
    m_bySkipSearch = 0;
    // PlayDeathAct puts a dead role into the skill state when its death act is a skill act, so the
    // end of that act arrives here and not in FrameDown.
    if (IsDead() && HasDeathAct()) {  // its death act played out
        if (HasReplacement()) PutReplacement(false);
        m_byLifeState = kDeadState;
        m_byMoveMode = kModeRemovable;
        return;
    }
    m_byMoveMode = 0;
    Wait(true);
    Resend();
}

// The command held before the skill goes on; the stored copy is marked so
// that the same command from the controls is not dropped as a repeat.
void XRole::Resend() {
    // Only a role that Wait has brought back to standing takes its movement up again. The
    // auto-battle gives its own commands and is left alone.
    if (m_byLifeState || !m_byHasLastCmd || m_byPAIStep) return;
    const XRoleCmd cmd = m_stLastCmd;
    if (cmd.type == XRoleCmd::WAIT || cmd.type == XRoleCmd::SKILL) return;
    RecvCmd(cmd);
    // SendCmd compares only MOVE commands with the stored one, so the copy becomes a MOVE with
    // flag 2, which differs from a command whose flag is 0 or 1.
    m_stLastCmd.type = XRoleCmd::MOVE;
    m_stLastCmd.flag = 2;
}

void XRole::FrameDown() {
    // Life states 6 and 7 come here. Each act on the way, from falling through lying to getting
    // up, has its own end.
    switch (m_byAct) {
        case kDownAct: FallDown(); return;
        case kLyingAct:
            if (ActDone()) LieEnded();
            return;
        case kGetUpAct:
            if (ActDone()) GotUp();
            return;
        default:
            if (ActDone()) OtherActEnded();
            return;
    }
}

void XRole::FallDown() {
    // The fall is over only when both the height and the vertical speed are zero; until then the
    // down act goes on.
    if (!IsZero(m_fH) || !IsZero(m_fVH)) return;
    StopMotion();
    // The order decides how a role dies: a living one only lies down, then a death act goes before
    // a replacement, and a role with neither lies down and fades.
    if (!IsDead()) {
        ChangeAct(kLyingAct, true, kNoDir);
    } else if (HasDeathAct()) {
        PlayDeathAct();
    } else if (HasReplacement()) {
        PutReplacement(true);
        m_byLifeState = kDeadState;
        m_byMoveMode = kModeRemovable;
    } else {
        ChangeAct(kLyingAct, true, kNoDir);
    }
}

// A death act without an animation could never play: the role dies as one
// without, rather than lying on for good.
bool XRole::HasDeathAct() const { return m_byDeadAct < kActs && m_astAct[m_byDeadAct].m_wAniID != kNone; }

void XRole::PlayDeathAct() {
    // A death act outside the skill acts leaves the life state as it is. FrameDown then watches
    // its end, and OtherActEnded makes the role removable.
    if (!ChangeAct(m_byDeadAct, false, kNoDir) || !SkillAct()) return;
    m_byLifeState = kInSkill;
    m_byPendingSkill = kNoSkill;
}

void XRole::LieEnded() {
    if (!IsDead()) {
        ChangeAct(kGetUpAct, true, kNoDir);
        return;
    }
    // First time here after death: the fade begins. Later frames find the dead state and go by the
    // movement mode, which for a dead role says what its fade is doing.
    if (m_byLifeState != kDeadState) {
        BeginDeadFade();
        return;
    }
    switch (m_byMoveMode) {
        case kModeFade:
        case kModeSoul: FadeDead(); return;
        case kModeReviving: FadeInRevive(); return;
        case kModeRevived: Revived(); return;
        default: return;
    }
}

void XRole::BeginDeadFade() {
    m_byLifeState = kDeadState;
    m_byMoveMode = kModeFade;
    m_byAlpha = 255;
    m_astAct[kLyingAct].ToEndFrame(true);
    // The draw gives 0 to 99, so a rate of 100 always raises a soul and a rate of 0 never does.
    if (Draw() % 100 < m_pRoleT->m_bySoulRate) {
        m_byMoveMode = kModeSoul;
        m_astAct[kHurtAct].ToEndFrame(true);  // the soul's look
    }
    ShowDeathRole();
}

void XRole::ShowDeathRole() {
    XRole* role = Linked(m_pDeathShowRole);
    // The linked role may have returned to its pool since it was set, hence the test before it is
    // moved here and made visible.
    if (!role) return;
    role->m_fX = m_fX;
    role->m_fY = m_fY;
    role->m_fH = 0;
    role->m_byTypeC = 1;
    if (XEditionIs100()) role->ChangeAct(kFirstSkillAct, true, kNoDir);
}

void XRole::FadeDead() {
    // From 255 in steps of 8 the body reaches 7 after 31 frames and is gone on the 32nd. Only then
    // is it revived or made removable.
    if (m_byAlpha >= kFadeStep) {
        m_byAlpha = uint8_t(m_byAlpha - kFadeStep);
        return;
    }
    m_byAlpha = 0;
    if (m_byReviveCount)
        ReviveFromCount();
    else
        m_byMoveMode = kModeRemovable;
}

void XRole::ReviveFromCount() {
    --m_byReviveCount;
    m_byAlpha = 255;
    m_byMoveMode = 0;  // the fading mode is no movement for Wait to resume
    Wait(true);
    // Set directly as well, because Wait leaves the state alone when the role is off the ground or
    // has a skill waiting after its run.
    m_byLifeState = 0;
    FillHPMP();
    // After the HP are full. It only queues the skill, which FrameAlive starts in a later frame.
    PlayBornSkill();
    m_pAITarget = nullptr;
}

void XRole::FadeInRevive() {
    // From 0 the alpha climbs to 248 in 31 frames, and the 32nd sets it to 255 and ends the fade.
    if (m_byAlpha < kFadeInDone) {
        m_byAlpha = uint8_t(m_byAlpha + kFadeStep);
        return;
    }
    m_byAlpha = 255;
    m_byMoveMode = kModeRevived;
    if (!IsCtrlRole()) return;
    OnRevive();
    XEventManger::ExecuteEvent(kEventRevive, uintptr_t(this), "XRole", 0);
}

void XRole::Revived() {
    m_byAlpha = 255;
    // Back to the hit state, so that FrameDown follows the get-up act and GotUp gives the blink
    // that makes a player untouchable.
    m_byLifeState = kHitState;
    m_byMoveMode = 0;
    FillHPMP();
    ChangeAct(kGetUpAct, true, kNoDir);
    if (!IsCtrlRole()) return;
    XEventManger::ExecuteEvent(kEventHPChange, uintptr_t(this), "XRole", 0);
    XEventManger::ExecuteEvent(kEventMPChange, 0, "", 0);
}

void XRole::FillHPMP() {
    m_dwHP = m_dwMaxHP;
    m_dwMP = m_dwMaxMP;
}

// Players are untouchable for a while after getting up, twice as long after
// a revival.
void XRole::GotUp() {
    if (IsPlayerKind(m_byTypeB)) {
        const uint8_t* row = ConfigRow(kGetUpRow);
        unsigned frames = row ? row[kGetUpAt] : 0;
        // Doubled for a revival and then cut to a byte: 150 frames become 300 and are stored as
        // 255.
        if (m_byIsRevive) frames *= 2;
        m_byIsRevive = 0;
        if (row) m_byBlink = uint8_t(std::min(frames, 255u));
    }
    // The role has to be standing before the AI decides on a get-up skill.
    Wait(true);
    AIGetUp();
}

void XRole::OtherActEnded() {
    if (IsDead() && HasDeathAct()) {
        // A role that died in another act, such as a hurt act, starts its death act here; once
        // that act itself has ended, the role is removable.
        if (m_byAct != m_byDeadAct) {
            PlayDeathAct();
            return;
        }
        m_byLifeState = kDeadState;
        m_byMoveMode = kModeRemovable;
        return;
    }
    if (m_byAct < kActs && m_astAct[m_byAct].m_byHurtBreak) return;  // super armour keeps its act
    Wait(true);
}

bool XRole::HasReplacement() const { return Linked(m_pReplaceRole) && m_byReplacePlace != 255; }

void XRole::PutReplacement(bool own) {
    // Callers test HasReplacement first, so the role is known to be there.
    XRole* role = Linked(m_pReplaceRole);
    const float* at = m_afSavedPos;
    const float here[3] = {m_fX, m_fY, m_fH};
    // Place 0 puts the replacement where this role stands. Otherwise it goes to a saved point: its
    // own when called from FallDown, this role's when called from EndSkillAct.
    if (!m_byReplacePlace)
        at = here;
    else if (own)
        at = role->m_afSavedPos;
    role->m_fX = at[0];
    role->m_fY = at[1];
    role->m_fH = at[2];
    role->m_byTypeC = 1;
    // A replacement with a born act starts with that skill, one without simply stands.
    if (role->m_byBornAct == kNoAct)
        role->Wait(true);
    else
        role->ChangeActEx(role->m_byBornAct);
}

// An act that flies rises by its speed a frame up to its height.
void XRole::Fly() {
    if (m_byAct >= kActs || m_astAct[m_byAct].m_wFrame == XAnimation::kNone) return;
    const XDrawAnimation* drawn = XDrawAnimation::Find(m_astAct[m_byAct].m_wAniID);
    // A fly height of 0 marks an act that does not fly. A role already at that height or above is
    // left to gravity.
    if (!drawn || !drawn->m_wFlyH || m_fH >= float(drawn->m_wFlyH)) return;
    m_fVH = m_fAH = 0;
    // With speed 30 and enough height, a role at 0 goes to 30. Gravity takes 1600 x 0.03 x 0.03 =
    // 1.44 in the next normal step, and it rises again to 58.56.
    m_fH = std::min(m_fH + float(drawn->m_wFlySpd), float(drawn->m_wFlyH));
}

void XRole::Face(bool started) {
    // No sideways speed keeps the old facing. A skill act keeps it too, except in the frame it
    // starts, so that an attack can be aimed by the direction held.
    if (IsZero(m_fVX) || (SkillAct() && !started)) return;
    if (m_fVX > 0)
        m_byFlip = 0;
    else if (!IsOnEndlessZone())  // the endless zone is played facing right
        m_byFlip = 1;
}

void XRole::RunBoundEffects() {
    // The next link is read after the effect's frame and before its removal, because both can
    // change it: a frame may append effects, and removal takes this one out of the chain.
    for (XEffect* effect = m_lstEffect.m_pHead; effect;) {
        effect->OnFrame();
        XEffect* next = effect->m_pNext;  // after its frame, which may have added more
        if (effect->NeedRemove()) {
            m_lstEffect.DelObj(effect);
            effect->Cleanup();
        }
        effect = next;
    }
    if (m_pHeadEffect) m_pHeadEffect->OnFrame();
    if (GetIsShowHeadHpPro()) m_pHeadHpBar->OnFrame();
    if (m_byTint) --m_byTint;
}

// Sparkles, the frame's data and knock-back, and the body of the current act.
void XRole::RunActFrame(bool holding, bool skipped) {
    Sparkle();
    XAnimation& ani = m_astAct[m_byAct];
    const XFrameInfo* frame = ani.m_pFrameInfo;
    if (!holding) {
        // Cleared only when the role is not held, so data that arrives during hit-stop waits and
        // acts when the hold is over.
        ani.m_pFrameInfo = nullptr;  // each frame's data acts once
        if (frame) ApplyFrame(*frame);
        // Follows the frame's own move and runs on ticks without new frame data as well, since the
        // knock-back counts its own frames.
        if (m_stKnock.m_pRow) RunKnock(skipped);
    }
    // Held or not, a role whose frame data stands here can be struck; hit-stop does not take its
    // body away.
    if (frame) RegisterBody(*frame);
}

void XRole::Sparkle() {
    for (const tagSparkle& sparkle : kSparkles) {
        if (!(m_byFlags & sparkle.m_byFlag)) continue;
        // Only the flag being served is cleared. Others that are set wait for the next frames.
        m_byFlags = uint8_t(m_byFlags & ~sparkle.m_byFlag);
        const uint16_t ids[2] = {sparkle.m_wID, kNone};
        for (uint16_t id : XEditionIs100() ? sparkle.m_awID100 : ids) {
            if (id == kNone) continue;
            if (XEffect* effect = SpawnEffect(id, 255)) effect->m_stColor = sparkle.m_stTint;
        }
        return;  // one a frame
    }
}

void XRole::ApplyFrame(const XFrameInfo& frame) {
    // A frame with its own displacement replaces the movement by velocity: target and speed are
    // dropped, and the shift turns with the facing.
    if (frame.m_sMovX) {
        m_byMoving = 0;
        m_fVX = m_fVY = m_fAX = m_fAY = 0;
        m_fX += float(m_byFlip ? -frame.m_sMovX : frame.m_sMovX);
    }
    m_fVH += float(frame.m_sSpdH);
    // Found once for all effects of the frame, since it depends only on the act.
    const uint8_t slot = FrameEffectSlot();
    for (uint16_t id : frame.m_awEffID)
        if (id != XFrameInfo::kNone) SpawnEffect(id, slot);
    if (frame.m_wSoundID != XFrameInfo::kNone) XSoundManager::PlaySoundByID(frame.m_wSoundID);
    if (frame.m_wCameraID != XFrameInfo::kNone) XCamera::Instance()->Effect(frame.m_wCameraID);
    if (frame.m_byCutIn && IsCtrlRole()) XEventManger::ExecuteEvent(kEventCutIn, m_wRoleID, "", 0);
    // The value is the lifetime in ticks, from which RecordAfterImage derives the fade step.
    if (frame.m_byStay) RecordAfterImage(frame.m_byStay, AFTERIMG_PLAIN, 255);
}

// The skill slot whose damage the act's effects deal; 255 the normal attack.
uint8_t XRole::FrameEffectSlot() {
    if (m_byAct >= kFirstSkillAct && m_byAct <= kLastSkillAct) return uint8_t(m_byAct - kFirstSkillAct);
    if (m_byAct == kRideSkill && XEditionIs100() && IsRiding()) return kRideSlot;
    return 255;
}

void XRole::RunKnock(bool skipped) {
    const uint8_t* row = m_stKnock.m_pRow;
    const bool air = m_stKnock.m_byAir != 0;
    const int up = XLittleEndian::Short(row, air ? kRowAirKnockUp : kRowKnockUp);
    const int distance = XLittleEndian::Short(row, air ? kRowAirKnock : kRowKnock);
    // Mode 0 pushes along the effect's facing, else away from the hit side.
    const bool left = (row[kKnockMode] ? m_stKnock.m_bySide : m_stKnock.m_byFacing) != 0;
    const float dir = left ? -1.0f : 1.0f;
    // A row with a height throws the role up. Without one it slides, but only on the ground and
    // only while a hurt act plays.
    if (up)
        KnockUp(dir, distance, up, skipped);
    else if (!air && (m_byAct == kHurtAct || m_byAct == kHurtAct + 1))
        Slide(dir, distance);
}

// The distance spread over the hurt act's frames; an act without frames
// slides nowhere.
void XRole::Slide(float dir, int distance) {
    const uint16_t frames = GetActFrameNum(kNoAct);
    // Also catches an act with 0 frames before the division below.
    if (m_stKnock.m_wFrame >= frames) {
        m_stKnock = tagKnock{};
        return;
    }
    ++m_stKnock.m_wFrame;
    // Whole pixels a frame: 100 over 8 frames moves 12 each time and 96 in all, and a distance
    // smaller than the frame count moves nothing.
    m_fX += dir * float(distance / int(frames));
}

// A parabola of height `up` over the row's duration; a frame that slow
// motion skips, or a duration too short for a half, leaves it to gravity.
void XRole::KnockUp(float dir, int distance, int up, bool skipped) {
    const int frames = m_stKnock.m_pRow[kKnockFrames];
    const int half = frames / 2;
    // Half is at least 1 after this test, so neither the square below nor the division by the
    // frame count can meet zero.
    if (skipped || !half) {
        m_stKnock = tagKnock{};
        return;
    }
    ++m_stKnock.m_wFrame;
    const float t = float(half);
    const float a = 2.0f * float(up) / (t * t);
    // The step gets smaller each frame and then turns negative. For 20 frames and height 100 the
    // half is 10 and a is 2: the first frame adds 20 - 2 - 1 = 17, the second 15, and the tenth
    // takes 1 away.
    m_fH += a * t - float(m_stKnock.m_wFrame) * a - a / 2.0f;
    m_fX += dir * float(distance / frames);
    // Touching the ground ends the knock-back, not the frame count, so a role thrown up from a
    // height goes on falling until it lands.
    if (m_fH > kKnockGround) return;
    m_fH = 0;
    m_stKnock = tagKnock{};
}

void XRole::RegisterBody(const XFrameInfo& frame) {
    // A pet can be struck only in a dungeon.
    if (!m_pMap || (m_byTypeB == kPetKind && !IsDungeon(m_byMapKind))) return;
    // A frame with no rectangle at all has no body, and so nothing can strike the role during it.
    if (!frame.m_sRcX && !frame.m_sRcY && !frame.m_sRcW && !frame.m_sRcH && !frame.m_byRcTh) return;
    const float side = m_byFlip ? -1.0f : 1.0f;
    XCollisionArea area;
    // Mirrored rectangles run to the left: at x 100 and scale 1, offset -20 and width 40 give
    // edges 80 and 120, or 120 and 80 when flipped.
    area.m_fX1 = m_fX + side * float(frame.m_sRcX) * m_fRoleScale;
    area.m_fX2 = area.m_fX1 + side * float(frame.m_sRcW) * m_fRoleScale;
    area.m_fY1 = m_fH + float(frame.m_sRcY) * m_fRoleScale;
    area.m_fY2 = area.m_fY1 + float(frame.m_sRcH) * m_fRoleScale;
    area.m_fDepth = m_fY;
    area.m_fHalfDepth = float(frame.m_byRcTh) * m_fRoleScale;
    area.m_pOwner = this;
    area.m_wOwnerType = m_byTypeA;
    m_pMap->CollideReg(XMap::COLLIDE_BODY, m_byCamp, area);
}

void XRole::StepMarkers() {
    if (m_pRoleEffect) m_pRoleEffect->m_stAni.Step();
    if (m_pEquipEffect) m_pEquipEffect->m_stAni.Step();
}

bool XRole::NeedRemove() {
    try {
        if (m_wRoleID == kNone || !m_pRoleT) return true;
        // The controlled role stays on the map even when its death is over, because it can still
        // be revived.
        return !IsCtrlRole() && m_byLifeState == 7 && m_byMoveMode == 3;
    } catch (...) {
        X_ROLE_CATCH();
    }
    return false;
}

// ---- drawing -----------------------------------------------------------------

namespace {

const eng::BlendFunc kBlendNormal{770, 771};
const eng::BlendFunc kBlendAdditive{770, 1};
const eng::Color3B kWhite{255, 255, 255};
// The two acts the soul is drawn with. BeginDeadFade and Revive put them to their last frame
// beforehand.
constexpr uint8_t kSoulAct = 14;
constexpr uint8_t kReviveAct = 15;
constexpr float kPulseStep = 0.005f;
constexpr float kPulseTop = 0.2f;

// The drawing code's shaders, made on first use: one soul shader for the
// after-images, one for the rising soul, and the outline.
XShaderSoul& AfterImageSoul() {
    static XShaderSoul s_oSoul;
    return s_oSoul;
}
XShaderSoul& RisingSoul() {
    static XShaderSoul s_oSoul;
    return s_oSoul;
}
XShaderStroke& Stroke() {
    static XShaderStroke s_oStroke;
    return s_oStroke;
}

bool OnDungeon(uint8_t mapKind) { return mapKind == kInstance || mapKind == kEvents; }

}  // namespace

void XRole::ScreenPoint(float& x, float& y) { XCamera::Instance()->GetRenderPos(x, y, 0, 0, 1000); }

bool XRole::Drawable() const {
    if (!m_byEnableSee || m_wRoleID == kNone || !m_pRoleT || m_byAct >= kActs) return false;
    // Appearance states 2 to 5 hide a role, but not a pet; OnFrame makes the same exception.
    return !(m_byTypeC >= 2 && m_byTypeC <= 5 && m_byTypeB != kPetKind);
}

void XRole::OnDraw() {
    try {
        if (!Drawable()) return;
        // The effects behind the role are drawn first, then the body, its after-images and soul,
        // the plate and bar, and last the effects in front. The order of calls is the order on the
        // screen.
        DrawBoundEffects(true);
        float x = m_fX, y = m_fY + m_fH;
        ScreenPoint(x, y);
        // The shake moves only the picture. The position used for hits and movement stays still.
        x += float(int8_t(m_byShake));
        if (!m_byTint) m_stTintColor = kWhite;
        DrawAct(x, y);
        const bool slow = m_bySlow != 0;
        // Slow motion leaves out the after-images, the soul and the name plate.
        if (!slow) {
            RG_OnDraw();
            if (!XScrSprite::m_byShaderType) OnDrawSoul();
        }
        if (m_pEquipEffect && !(IsCtrlRole() && m_byLifeState == kDeadState))
            m_pEquipEffect->OnGameEffectDraw(x, y, 1.0f, 255);
        if (!slow) DrawPlate(x, y);
        DrawHeadHPPro(x, y);
        DrawBoundEffects(false);
        // Over other roles the marker hangs at plate height; the controlled role's is drawn at its
        // feet by OnDrawShadow.
        if (m_pRoleEffect && m_pMap && !IsCtrlRole())
            m_pRoleEffect->OnGameEffectDraw(x, y + float(m_pRoleT->m_sPlateH), 1.0f, 255);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::DrawBoundEffects(bool behind) {
    for (XEffect* effect = m_lstEffect.m_pHead; effect; effect = effect->m_pNext) {
        // Bind modes 2, 3 and 255 lie behind the role, all others in front. The two calls in
        // OnDraw cover each effect once.
        const bool back = effect->m_byBind == 2 || effect->m_byBind == 3 || effect->m_byBind == 255;
        if (back == behind) effect->OnDraw();
    }
}

void XRole::DrawAct(float x, float y) {
    XAnimation& ani = m_astAct[m_byAct];
    XGLProgram* program = StrokeProgram();
    // Roles without hit reaction flash white between tint frames.
    const bool white = m_byTypeB == kNoHitKind && !(m_byTint & 3);
    ani.OnDrawEx(x, y, m_fRoleScale, m_fRoleScale, white ? kWhite : m_stTintColor, ActAlpha(), kBlendNormal,
                 m_byFlip != 0, program);
}

// Apart from edition 100 and pets the tests are those of IsArmoured, so the outline shows the
// player which roles a hit will not interrupt. The two should be changed together.
bool XRole::HasOutline() {
    if (XEditionIs100() || m_byTypeB == kPetKind) return false;
    if (m_astAct[m_byAct].m_byHurtBreak) return true;
    return m_pMap && (m_pMap->m_byZoneSwitch2 || (m_pMap->m_byZoneSwitch1 && m_byTypeB == kEventBossKind));
}

XGLProgram* XRole::StrokeProgram() {
    static float s_fPulse = kPulseStep;
    if (!HasOutline()) {
        m_byStroke = 0;
        return nullptr;
    }
    s_fPulse += kPulseStep;
    // The pulse climbs from 0.005 to 0.2 and starts over. It is one static value, so roles
    // outlined at the same time share it.
    if (s_fPulse > kPulseTop || !m_byStroke) s_fPulse = kPulseStep;  // a new outline starts its pulse
    m_byStroke = 1;
    XShaderStroke& stroke = Stroke();
    const XAnimation& ani = m_astAct[m_byAct];
    stroke.m_fTexWidth = float(ani.m_wFrameW);
    stroke.m_fTexHeight = float(ani.m_wFrameH);
    stroke.m_fAlpha = s_fPulse;
    stroke.m_fHurt = m_byTint ? 1.0f : 0.0f;
    return stroke.m_pProgram;
}

// The controlled role stays opaque but for its blink; others fade, and
// blink at half their fade.
uint8_t XRole::ActAlpha() const {
    const bool blinkOff = (m_byBlink & 1) != 0;
    if (IsCtrlRole()) return blinkOff ? 127 : 255;
    return blinkOff ? uint8_t(m_byAlpha / 2) : m_byAlpha;
}

void XRole::DrawPlate(float x, float y) {
    if (!m_pHeadEffect || !DrawsNamePlate(m_byTypeB)) return;
    // Centred on the role; the height follows the role's scale, as the sprite does.
    m_pHeadEffect->OnDraw(x - m_pHeadEffect->m_fW / 2, y + float(m_wPlateHeight) * m_fRoleScale, 1.0f, 255);
}

void XRole::DrawHeadHPPro(float x, float y) {
    try {
        if (!XEditionIs100() || !HasHeadHpBar(m_byTypeB) || !GetIsShowHeadHpPro()) return;
        m_pHeadHpBar->OnDraw(x - m_pHeadHpBar->m_fW / 2, float(m_wPlateHeight) * m_fRoleScale + y - m_pHeadHpBar->m_fH,
                             1.0f, 255);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::RG_OnDraw() {
    try {
        if (!m_byAfterImgCount) return;
        m_byFlags &= uint8_t(~FLAG_AFTERIMG);
        XShaderSoul& soul = AfterImageSoul();
        const uint8_t count = m_byAfterImgCount < kAfterImages ? m_byAfterImgCount : kAfterImages;
        for (uint8_t i = 0; i < count; ++i) {
            // The live entries are the newest `count`, ending at the head.
            tagAfterImage& img = m_astAfterImg[(m_byAfterImgHead + kAfterImages - i) % kAfterImages];
            if (img.m_byAct >= kActs || img.m_byAlpha == 255) continue;  // free, or fresh
            XAnimation& ani = m_astAct[img.m_byAct];
            // The shader takes the alpha from 0 to 1: a stored 159 becomes about 0.62.
            soul.m_fAlpha = float(img.m_byAlpha) / 255.0f;
            soul.m_fTexWidth = float(ani.m_wFrameW);
            soul.m_fTexHeight = float(ani.m_wFrameH);
            ani.m_wOnceFrame = img.m_wFrame;
            soul.m_fHurt = img.m_byKind == AFTERIMG_HURT ? 1.0f : img.m_byKind == AFTERIMG_HALF ? 0.5f : 0.0f;
            if (img.m_byKind == AFTERIMG_HALF) m_byFlags |= FLAG_AFTERIMG;
            float x = img.m_fX, y = img.m_fY + img.m_fH;
            ScreenPoint(x, y);
            ani.OnDrawEx(x, y, m_fRoleScale, m_fRoleScale, kWhite, img.m_byAlpha, kBlendAdditive, img.m_byFlip != 0,
                         soul.m_pProgram);
        }
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::RecordAfterImage(uint8_t life, uint8_t kind, uint8_t alpha) {
    try {
        if (m_byAct >= kActs) return;
        // After all images are gone the ring starts again at entry 0; otherwise the next entry is
        // taken, and when the ring is full that overwrites the oldest.
        m_byAfterImgHead = m_byAfterImgCount ? uint8_t((m_byAfterImgHead + 1) % kAfterImages) : 0;
        if (m_byAfterImgCount < kAfterImages) ++m_byAfterImgCount;
        tagAfterImage& img = m_astAfterImg[m_byAfterImgHead];
        const XAnimation& ani = m_astAct[m_byAct];
        img.m_fX = m_fX;
        img.m_fY = m_fY;
        img.m_fH = m_fH;
        img.m_byAct = m_byAct;
        img.m_wFrame = ani.m_wFrame == XAnimation::kNone ? 0 : ani.m_wFrame;
        img.m_byAlpha = alpha;
        // Alpha 159 over a life of 30 fades by 5 a tick. The step is raised to at least 1, because
        // an image that does not fade would never free its entry; a life of 0 ends at the first
        // fade.
        const uint8_t step = life ? uint8_t(alpha / life) : alpha;
        img.m_byStep = step ? step : 1;
        img.m_byFlip = m_byFlip;
        img.m_byKind = kind;
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::FadeAfterImages() {
    if (!m_byAfterImgCount) return;
    bool live = false;
    for (tagAfterImage& img : m_astAfterImg) {
        if (img.m_byAct >= kActs) continue;
        if (img.m_byAlpha > img.m_byStep) {
            img.m_byAlpha = uint8_t(img.m_byAlpha - img.m_byStep);
            live = true;
        } else {
            img.m_byAct = kNoAct;
        }
    }
    // The count is not lowered image by image: it stays until the last one has gone, and the
    // drawing skips the free entries.
    if (!live) m_byAfterImgCount = 0;
}

void XRole::OnDrawSoul() {
    try {
        if (!OnDungeon(m_byMapKind) || m_byLifeState != kDeadState) return;
        if (m_byMoveMode != kModeSoul && m_byMoveMode != kModeReviving) return;
        // Grows from 0 to 255 as the body fades and drives the height and both scales, so the same
        // code lowers the soul again when a revival raises the alpha.
        const float t = float(255 - m_byAlpha);
        XShaderSoul& soul = RisingSoul();
        // The soul stays at full strength until the body is about half gone and then fades twice
        // as fast: a body alpha of 64 gives 128.
        const bool strong = m_byAlpha >= 128;
        soul.m_fAlpha = strong ? 1.0f : float(2 * m_byAlpha) / 255.0f;
        const uint8_t alpha = strong ? 255 : uint8_t(2 * m_byAlpha);
        // The soul rises and stretches as the body fades, and sinks back on revival.
        float x = m_fX, y = m_fY + m_fH + t;
        ScreenPoint(x, y);
        const float stretch = t * 0.004f;
        XAnimation& ani = m_astAct[m_byMoveMode == kModeReviving ? kReviveAct : kSoulAct];
        // At the end of the fade t is 255: the width scale is 1.055 and the height scale 1.02
        // squared plus 1, about 2.04.
        ani.OnDrawEx(x, y, t * 0.001f + 0.8f, stretch * stretch + 1.0f, kWhite, alpha, kBlendAdditive, m_byFlip != 0,
                     soul.m_pProgram);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::OnDrawShadow() {
    try {
        if (!Drawable() || m_byTypeB == kTrapKind || !m_pRoleT->m_wShadow) return;
        const int reach = SCR_H / 2 + SCR_H / 4;  // the height at which the shadow is gone
        // The shadow shrinks and pales with the height. With SCR_H 640 the reach is 480, so a role
        // 240 up has a shadow at half size and strength.
        const float k = 1.0f - m_fH / float(reach);
        if (k < 0.001f) return;
        const bool ctrl = IsCtrlRole();
        float x = m_fX, y = m_fY;
        ScreenPoint(x, y);
        if (m_pShadowSprite) {
            // The controlled role's shadow ignores its alpha, in line with ActAlpha keeping its
            // body opaque.
            m_pShadowSprite->setOpacity(XNumCast<uint8_t>(ctrl ? k * 255.0f : float(m_byAlpha) * k));
            m_pShadowSprite->setPosition(x, y);
            // The row gives the size in thousandths, so 800 is 0.8 before height and role scale
            // are applied.
            m_pShadowSprite->setScale(float(m_pRoleT->m_wShadow) * 0.001f * k * m_fRoleScale);
            m_pShadowSprite->visit();
        }
        if (!ctrl || !m_pRoleEffect) return;
        // m_pMap can be read here because IsCtrlRole was true, which needs a map.
        if (XEditionIs100() ? m_byMapKind == kTown : m_pMap->m_byShowMarker != 0)
            m_pRoleEffect->OnGameEffectDraw(x, y, 1.0f, 255);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

bool XRole::InitializeShodow(const char* frameName) {
    try {
        // Further calls keep the first sprite, whatever name they pass.
        if (m_pShadowSprite) return true;
        if (!frameName || !*frameName) return false;
        XSprite* sprite = XSprite::createWithSpriteFrameName(frameName);
        if (!sprite) {
            XDebugLog::Log("[%s][%d]create faild!", "static bool XRole::InitializeShodow(char const*)", 0);
            return false;
        }
        sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        m_pShadowSprite = sprite;
        return true;
    } catch (...) {
        X_ROLE_CATCH();
    }
    return false;
}

// Pointer and id are taken by reference so that both fields of the role are reset together; a
// pointer left behind would name a pooled effect.
void XRole::DelMarker(XEffect*& marker, uint16_t& id) {
    if (marker) marker->DelGameEffect();
    marker = nullptr;
    id = kNone;
}

// CreateGameEffect makes nothing for 0xFFFF.
void XRole::SetEffectId(unsigned short id) {
    try {
        DelRoleEffect();
        m_pRoleEffect = XEffect::CreateGameEffect(0, 0, id);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::DelRoleEffect() {
    try {
        DelMarker(m_pRoleEffect, m_wRoleEffectID);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::SetEquipEffectId(unsigned short id) {
    try {
        DelRoleEquipEffect();
        m_pEquipEffect = XEffect::CreateGameEffect(0, 0, id);
        m_wEquipEffectID = id;
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::DelRoleEquipEffect() {
    try {
        DelMarker(m_pEquipEffect, m_wEquipEffectID);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::SendCmd(XRoleCmd const& cmd) {
    try {
        if (m_byPAIStep) return;  // the auto-battle drives the role itself
        // A held direction sends the same MOVE again and again, and repeating it would only
        // restart what is running. Other commands are passed on each time.
        if (cmd.type == XRoleCmd::MOVE && m_byHasLastCmd && std::memcmp(&cmd, &m_stLastCmd, sizeof cmd) == 0) return;
        RecvCmd(cmd);
        // Kept so that EndSkillAct can take the movement up again after a skill, through Resend.
        m_stLastCmd = cmd;
        m_byHasLastCmd = 1;
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::RecvCmd(XRoleCmd const& cmd) {
    try {
        switch (cmd.type) {
            case XRoleCmd::WAIT:
                m_byMoveMode = 0;
                Wait(false);
                break;
            // Directions come in thousandths, so 707 is 0.707 of the speed. MOVETO below carries
            // whole map coordinates instead.
            case XRoleCmd::MOVE: Move(float(cmd.a) * 0.001f, float(cmd.b) * 0.001f, cmd.flag != 0); break;
            case XRoleCmd::MOVETO: MoveTo(uint16_t(cmd.a), uint16_t(cmd.b), cmd.flag != 0); break;
            case XRoleCmd::JUMP: Jump(); break;
            case XRoleCmd::DODGE: Dodge(); break;
            case XRoleCmd::SKILL: UseSkill(cmd.flag); break;
            default: return;
        }
        // Waits end here, as do all commands to other roles: what follows concerns only the
        // player's own input.
        if (cmd.type == XRoleCmd::WAIT || !IsCtrlRole()) return;
        if (!m_obyIZStart) m_obyIZStart = 254;  // the player has begun: the stage may start
        XEventManger::ExecuteEvent(kEventMoveEnd, 0, "", 0);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

namespace {

constexpr uint8_t kEndlessAttack = 33;
constexpr uint8_t kRideSkillNum = 8;
constexpr int kSklLvlRowSize = 74;
constexpr size_t kSklCostAt = 20;     // slot 0's MP cost; each slot 16 bytes on
constexpr size_t kSklCostStep = 16;
constexpr uint8_t kCostSlots = 4;
constexpr int kEventMPShort = 25;
constexpr int kEventGoGoGo = 29;
constexpr uint8_t kGoGoGoKind = 11;

// Whether tick `a` lies before `b` on the 32-bit clock, which wraps after 49
// days of play: a cool-down is far shorter than half the circle.
bool TickBefore(uint32_t a, uint32_t b) { return int32_t(a - b) < 0; }

}  // namespace

// Compare with ActDone, which also takes a missing animation for an ended act.
bool XRole::ActPlaying() const {
    if (m_byAct >= kActs) return false;
    const uint8_t end = m_astAct[m_byAct].m_byEndState;
    return end != XAnimation::kEnded && end != XAnimation::kStopped;
}

uint8_t XRole::IdleAct() const { return m_byMapKind == kTown ? (IsRiding() ? kRideIdle : kTownIdle) : 0; }

void XRole::Wait(bool force) {
    try {
        // Unforced, a jump, dodge or skill goes on in any case, and the later states go on while
        // their act is playing. Force skips this test but not the next.
        if (!force && m_byLifeState >= 3 && (m_byLifeState <= 5 || ActPlaying())) return;
        // Even a forced wait does nothing in the air. The caller has to ask again after landing,
        // as FrameAlive does for a jump.
        if (!IsZero(m_fH)) return;
        m_stKnock.m_pRow = nullptr;
        // State 2 is a move to a point: it has arrived, so its mode ends. A free move, by
        // contrast, is taken up again as long as its mode is set.
        if (m_byLifeState == 2) {
            m_byMoveMode = 0;
        } else if (m_byMoveMode) {
            PlayMoveAct(m_byMoveMode == 2);  // the held movement goes on
            m_byLifeState = 1;
            return;
        }
        if (m_bySkillAfterRun != kNoSkill) {
            // Only queues the skill and leaves the state as it is; FrameAlive finds it in the next
            // frame and starts it.
            UseSkill(m_bySkillAfterRun);
            m_bySkillAfterRun = kNoSkill;
            return;
        }
        m_byMoving = 0;
        m_fVX = m_fVY = m_fAX = m_fAY = 0;
        m_byLifeState = 0;
        ChangeAct(IdleAct(), false, kNoDir);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::ForceWait() {
    try {
        m_byMoveMode = 0;
        Wait(true);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

bool XRole::TakeMoveMode(bool run) {
    // A dodge cannot be steered. Jumps and skills pass, and ShowMove then keeps their act while
    // the velocity changes.
    if (m_wRoleID == kNone || !m_pRoleT || m_byLifeState == 4) return false;
    m_byMoveMode = run ? 2 : 1;
    return m_byLifeState < 6;
}

float XRole::MoveSpeed(bool run) const {
    // A speed of 200 at a scale of 150 percent gives 300 pixels a second.
    return float(run ? m_pRoleT->m_wRunSpd : m_pRoleT->m_wWalkSpd) * float(m_wSpdScale) * 0.01f;
}

// Jumping and skill acts keep their act and state under a new velocity.
void XRole::ShowMove(bool run, uint8_t state) {
    if (m_byLifeState == 3 || m_byLifeState == 5) return;
    PlayMoveAct(run);
    m_byLifeState = state;
}

void XRole::PlayMoveAct(bool run) {
    if (run)
        ChangeActEx_Run(false);
    else
        ChangeAct(1, false, kNoDir);
}

void XRole::ChangeActEx_Run(bool force) {
    try {
        ChangeAct(m_byMapKind == kTown && IsRiding() ? kRideRun : 2, force, kNoDir);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::MoveTo(unsigned short x, unsigned short y, bool run) {
    try {
        if (!TakeMoveMode(run)) return;
        // Named with its class, because this class's own MoveTo hides the one that sets up the
        // straight move.
        XMoveObj::MoveTo(float(x), float(y), MoveSpeed(run));
        // State 2 marks a move with a target; Move uses 1. Wait tells the two apart to know
        // whether the movement has ended.
        ShowMove(run, 2);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::Move(float dx, float dy, bool run) {
    try {
        if (!TakeMoveMode(run)) return;
        const float speed = MoveSpeed(run);
        // Drops an earlier target, which would otherwise stop the new movement as soon as its
        // coordinate was crossed.
        m_byMoving = 0;
        m_fVX = dx * speed;
        m_fVY = dy * speed;
        ShowMove(run, 1);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::Jump() {
    try {
        // States 0, 1, 2 and 4 may jump, so a jump can cut a dodge short but not a skill or
        // another jump.
        if (m_wRoleID == kNone || !m_pRoleT || m_byLifeState > 4 || m_byLifeState == 3) return;
        ChangeAct(kJumpAct, true, kNoDir);
        m_fVH = float(m_pRoleT->m_wJumpSpd);
        m_byLifeState = 3;
        // Allows one air attack for this jump.
        m_byAirAttack = 0;
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::Dodge() {
    try {
        // Allowed from standing, moving and jumping. While its act 19 plays, OnHurt turns blows
        // away.
        if (m_wRoleID == kNone || !m_pRoleT || m_byLifeState > 3) return;
        ChangeAct(19, true, kNoDir);
        m_byLifeState = 4;
    } catch (...) {
        X_ROLE_CATCH();
    }
}

// Only notes the number: 0 is the normal attack, 1 to 4 the skills, 8 the ride's skill and 255
// none. A later call replaces an earlier one that has not started.
void XRole::UseSkill(unsigned char n) { m_byPendingSkill = n; }

void XRole::UseSklAfterRunTo(unsigned short x, unsigned short y, unsigned char n) {
    try {
        // Set before the move: even when the role already stands at the point, the next Wait finds
        // the skill and queues it.
        m_bySkillAfterRun = n;
        MoveTo(x, y, true);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

// ---- the pending skill -------------------------------------------------------

void XRole::StartPendingSkill() {
    try {
        const uint8_t n = m_byPendingSkill;
        if (n == kNoSkill || m_byLifeState > 5 || ActHold()) return;  // hit-stop: it waits
        const bool breaks = SkillBreaks(n);
        if (SkillAct() && ActPlaying() && !breaks) return;  // it waits for the act to end
        // Cleared before the start, so a skill that is refused, for instance for its cool-down, is
        // dropped and not tried again each frame.
        m_byPendingSkill = kNoSkill;
        if (n == 0) {
            StartAttack();
        } else {
            StartSkill(n, breaks);
        }
    } catch (...) {
        X_ROLE_CATCH();
    }
}

bool XRole::SkillBreaks(uint8_t n) const {
    if (n > 4 && !(n == kRideSkillNum && XEditionIs100() && IsRiding())) return false;
    // The running act itself says whether it may be broken into at this moment.
    return m_byAct < kActs && m_astAct[m_byAct].m_byBreak;
}

// The normal attack's chain; the air attack once a jump.
void XRole::StartAttack() {
    const uint8_t act = m_byAct;
    bool started = false;
    if (act == kJumpAct || act == kAirAttack) {
        // Back on the ground the chain begins with act 4. In the air the attack is allowed once,
        // until Jump clears the mark.
        if (IsZero(m_fH)) {
            started = ChangeAct(4, true, kNoDir);
        } else if (!m_byAirAttack) {
            started = ChangeAct(kAirAttack, true, kNoDir);
            if (started) m_byAirAttack = 1;
        }
    } else if (act != kEndlessAttack) {
        // Acts 4, 5 and 6 lead to the next one, so the chain runs 4, 5, 6, 7; after 7 or from any
        // other act it begins at 4. While act 33 is current no further attack starts.
        started = ChangeAct(act >= 4 && act <= kChainLast ? uint8_t(act + 1) : 4, true, 0);
    }
    if (!started || !SkillAct()) return;
    m_byMoving = 0;
    m_byLifeState = 5;
}

void XRole::StartSkill(uint8_t n, bool breaks) {
    // Leaves the numbers 1 to 4 and 8, and none of them can start from a jump.
    if (m_byAct == kJumpAct || n > kRideSkillNum || (n > 4 && n < kRideSkillNum)) return;
    if (n == kRideSkillNum && !(XEditionIs100() && IsRiding())) return;
    const uint8_t slot = SkillSlot(n, breaks);
    if (slot == kNoSkill) return;
    const bool started =
        n == kRideSkillNum ? ChangeAct(kRideSkill, true, n) : ChangeAct(uint8_t(kFirstSkillAct + slot), true, n);
    if (!started) return;
    // Charged only after the act has really begun, so a refused change costs neither MP nor
    // cool-down.
    if (IsCtrlRole()) ChargeSkill(n, slot);
    if (!SkillAct()) return;
    m_byMoving = 0;
    m_byLifeState = 5;
}

uint8_t XRole::SkillSlot(uint8_t n, bool breaks) const {
    // Other roles have no assignments and are not checked for level or cool-down; their AI decides
    // when they use a skill.
    if (!IsCtrlRole()) return uint8_t(n - 1);
    const uint8_t slot = m_obySkillUse[n - 1];
    if (slot >= kSlots) return kNoSkill;  // no slot (0xFF) or a bad one
    const tagSkill& skill = m_astSkill[slot];
    if (!skill.m_byLevel || skill.m_byCooling == 255) return kNoSkill;
    // In a dungeon the controlled role starts a skill from the idle acts 0 and 31, or out of an
    // act that may be broken into.
    if (IsDungeon(m_byMapKind) && m_byAct != 0 && m_byAct != 31 && !breaks) return kNoSkill;
    return slot;
}

// The controlled role's cool-down and cost; too little MP still lets the skill play.
void XRole::ChargeSkill(uint8_t n, uint8_t slot) {
    tagSkill& skill = m_astSkill[slot];
    skill.m_dwCDEnd = SkillTicks() + skill.m_wCD;  // wraps with the ticks
    skill.m_byCooling = 255;
    if (n == kRideSkillNum)
        SpendRideSkillSP(slot, true);
    else
        SpendSkillMP(slot, true);
}

// Milliseconds of the logic clock cut to 32 bits; compare them with TickBefore and not with <,
// because they wrap.
uint32_t XRole::SkillTicks() { return uint32_t(XSingleton<XDirector>::InstancePtr()->GetLogicMicros() / 1000u); }

void XRole::UpdateSkillCD() {
    try {
        const uint32_t now = SkillTicks();
        for (tagSkill& skill : m_astSkill)
            if (skill.m_byCooling == 255 && TickBefore(skill.m_dwCDEnd, now)) skill.m_byCooling = 0;
    } catch (...) {
        X_ROLE_CATCH();
    }
}

// With spend false it only asks: the MP stay, and too little of them raises the event that tells
// the player. With spend true it pays if it can and keeps quiet otherwise.
bool XRole::SpendSkillMP(unsigned char slot, bool spend) {
    try {
        if (slot >= kSlots || !m_pRoleT) return false;
        // The cost is the current level's row; level 0 asks for the row before the base.
        const uint64_t id = uint64_t(m_pRoleT->m_dwSklLvlBase) + m_astSkill[slot].m_byLevel;
        if (!id) return false;
        const uint8_t* row = static_cast<const uint8_t*>(XTableFile::stTblSklLvl.GetRowData(id - 1, kSklLvlRowSize));
        if (!row) return false;
        // Each slot's cost lies 16 bytes after the one before, so slot 2 reads byte 52. Slots from
        // 4 on have no cost in the row and count as 0.
        const uint32_t cost = slot < kCostSlots ? XLittleEndian::Dword(row, kSklCostAt + kSklCostStep * slot) : 0;
        if (m_dwMP >= cost) {
            if (!spend) return true;
            m_dwMP -= cost;
            XEventManger::ExecuteEvent(kEventMPChange, 0, "", 0);
            return true;
        }
        if (!spend) XEventManger::ExecuteEvent(kEventMPShort, 0, "", 0);
    } catch (...) {
        X_ROLE_CATCH();
    }
    return false;
}

bool XRole::SpendRideSkillSP(unsigned char slot, bool spend) {
    try {
        if (slot != kRideSlot || !IsRiding()) return false;
        if (!spend) return true;
        // The ride's skill uses up all SP at once, whatever the amount.
        m_wSP = 0;
        XEventManger::ExecuteEvent(kEventSPChange, uintptr_t(this), "XRole", 0);
        return true;
    } catch (...) {
        X_ROLE_CATCH();
    }
    return false;
}

// ---- death, revival and disappearance ----------------------------------------

void XRole::Dead() {
    try {
        // A role without HP is dead already, and the map is not told twice.
        if (!m_dwHP) return;
        // The hit state leads the role through the usual fall: FrameDown takes over from the down
        // act and ends in the death act, the replacement or the fade.
        m_byLifeState = 6;
        m_byMoveMode = 0;
        m_dwHP = 0;
        ChangeAct(16, true, kNoDir);
        OnDead();
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::StopAtLastFrame(uint8_t act) { m_astAct[act].ToEndFrame(true); }

void XRole::Revive() {
    try {
        if (m_dwHP) return;
        m_byLifeState = 7;
        // HP stay 0 while the role fades in. LieEnded therefore still sees a dead role and goes by
        // this mode; Revived fills the HP at the end.
        m_byMoveMode = 4;
        m_byAct = 17;  // no act change: the frame update fades it in
        StopAtLastFrame(17);
        // The look OnDrawSoul uses for the soul sinking back.
        StopAtLastFrame(15);
        m_byIsRevive = 255;
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::Disappear() {
    try {
        // OnFrame only fades the role from now on, and FadeOut turns the state into dead and
        // removable.
        m_byLifeState = 8;
        m_byMoveMode = 0;
        m_byAlpha = 255;
        if (!m_pRoleT) {
            XDebugLog::Log("【XRole::Disappear】 m_pRoleT is NULL");
            return;
        }
        const char* name = GetRoleTableName();
        XDebugLog::Log("【XRole::Disappear】 %s", name ? name : "");
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::PlayBornSkill() {
    try {
        // Without a born act the role also stays where it is.
        if (m_byBornAct == kNoAct) return;
        if (m_byTypeC == 4) {  // waiting out of sight: back to where it was set
            m_fX = m_afSavedPos[0];
            m_fY = m_afSavedPos[1];
            m_fH = m_afSavedPos[2];
            m_byTypeC = 1;
        }
        ChangeActEx(m_byBornAct);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

void XRole::ChangeActEx(unsigned char act) {
    try {
        if (act < kFirstSkillAct || act > kFirstSkillAct + 3) return;
        // Acts 10 to 13 become skill numbers 1 to 4 and are queued like any other skill, so the
        // act does not change within this call.
        UseSkill(uint8_t(act - 9));
        if (XEditionIs100() && m_byTypeB == kGoGoGoKind) XEventManger::ExecuteEvent(kEventGoGoGo, 3, "", 0);
        m_bySkipSearch = 255;  // the frame update clears it when the skill act ends
    } catch (...) {
        X_ROLE_CATCH();
    }
}

float XRole::GetIZFinishTick() {
    try {
        // 0 stands for no time, off a map or outside a dungeon.
        if (m_pMap && IsDungeon(m_byMapKind)) return m_pMap->m_fPassTick;
    } catch (...) {
        X_ROLE_CATCH();
    }
    return 0;
}

// ---- combat ------------------------------------------------------------------

namespace {

// Skill.xls row bytes the hits read.
constexpr size_t kRowAttackHold = 0;
constexpr size_t kRowVictimHold = 1;
constexpr size_t kRowTintBlue = 12;
constexpr size_t kRowTintGreen = 13;
constexpr size_t kRowTintRed = 14;
constexpr size_t kRowHitEffect = 16;
constexpr size_t kRowHitSound = 27;
constexpr size_t kRowHitSound2 = 29;
constexpr size_t kRowDerive = 31;
// ItemLogic.xls rows.
constexpr int kItemRowSize = 22;
constexpr size_t kItemAmount = 2;        // the amount, or the mode with values
constexpr size_t kItemValue = 6;         // the first of four values
constexpr uint16_t kItemHP = 1000;
constexpr uint16_t kItemMP = 1001;
// Config.xls row 33: edition-100 SP gains.
constexpr uint32_t kSPRow = 33;
constexpr size_t kSPPerKill = 4;
constexpr size_t kSPPerHurt = 8;

constexpr uint8_t kSlowKind = 17;
constexpr uint8_t kHurtTint = 10;        // frames of the hurt tint
constexpr uint8_t kShake = 4;
constexpr uint8_t kAfterImgLife = 30;
constexpr uint8_t kAfterImgAlpha = 159;
constexpr float kOffGround = 1.0f;       // above it a role is airborne
constexpr float kNumberRise = 100.0f;
constexpr int kEventIZDead = 3;

// A role row's sound id counts as set unless 0 or 0xFFFF.
bool SoundSet(uint16_t id) { return id && id != XRole::kNone; }

bool IsPlayerVictim(uint8_t kind) { return kind == kPlayerKind || kind == 1; }

// floor(a / b) for b > 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((b - 1 - a) / b); }

}  // namespace

const uint8_t* XRole::SkillRowOf(const XEffect* effect) {
    const XEffect::tagEffInfo* info = effect ? XEffect::GetEffInfo(effect->m_wEffectID) : nullptr;
    return info ? info->m_pSkillRow : nullptr;
}

bool XRole::OnHurt(XEffect* effect, bool side) {
    try {
        // Even a blow that is turned away below ends a move to a point.
        StopTargetMove();
        // A role already falling or lying dead takes no more hits. One in a death act that counts
        // as a skill is in another state and passes.
        if (!m_dwHP && (m_byLifeState == kHitState || m_byLifeState == kDeadState)) return false;
        WakeDungeonAI();
        XRole* owner = effect ? effect->m_pOwner : nullptr;
        if (!owner) return false;  // an ownerless effect hurts no one
        // Traps and pick-ups come before the blink and dodge test, so a role that is untouchable
        // for a moment can still collect an item.
        if (TouchTrap(*owner) || TouchPickUp(*owner)) return true;
        if (m_byBlink || (m_byAct == kDodgeAct && owner->m_byTypeB != kTrapKind)) return false;
        const uint8_t* row = SkillRowOf(effect);
        if (!row) return false;
        // The reaction is set up before the damage, because a deadly hit then replaces the
        // ordinary fall with the death knock-back.
        const bool armoured = HurtReaction(*effect, row, side);
        const tagHurt hurt = HurtDamage(*effect, *owner);
        ShowHurtNumber(*owner, hurt);
        // A pet shows the hit but loses no HP.
        const bool dead = m_byTypeB != kPetKind && TakeDamage(*owner, hurt, side);
        // Armour keeps the act running through a hit, but not through the hit that kills.
        HurtStop(row, !armoured || dead);
        ChainHit(*owner);
        return true;
    } catch (...) {
        X_ROLE_CATCH();
    }
    return false;
}

void XRole::StopTargetMove() {
    // Free movement has no target and is not stopped here; HurtStop ends it when the hit takes
    // effect.
    if (!m_byMoving) return;
    m_byMoving = 0;
    m_fToX = m_fToY = 0;
    m_fVX = m_fVY = m_fAX = m_fAY = 0;
}

void XRole::WakeDungeonAI() {
    if (m_obyIZStart == 255 || IsPlayerKind(m_byTypeB) || m_byTypeB == kPetKind) return;
    XDebugLog::Log("【XRole::OnHurt】 激活怪物AI");
    m_obyIZStart = 255;
}

bool XRole::TouchTrap(XRole& trap) {
    // Traps concern players and kind 13. For other victims the trap's effect goes on as an
    // ordinary hit.
    if (trap.m_byTypeB != kTrapKind || !(IsPlayerVictim(m_byTypeB) || m_byTypeB == 13)) return false;
    if (trap.m_byDieOnTouch && trap.m_dwHP) trap.Dead();
    return true;
}

bool XRole::TouchPickUp(XRole& item) {
    if (item.m_byTypeB != kPickUpKind || m_byTypeB != kPlayerKind) return false;
    const uint16_t id = item.m_wItemID;
    item.m_wItemID = kNone;  // it applies once
    const uint8_t* row =
        id == kNone ? nullptr : static_cast<const uint8_t*>(XTableFile::stItemLogic.GetRowData(id, kItemRowSize));
    const uint16_t kind = row ? XLittleEndian::Word(row, 0) : 0;
    if (kind == kItemHP || kind == kItemMP) ApplyItem(row, kind == kItemMP);
    // Taken out of its map before it goes back to the pool. This happens for an unknown or spent
    // item as well, so nothing is left lying there.
    if (item.m_pMap) item.m_pMap->DelRole(&item);
    item.Cleanup();
    return true;
}

void XRole::ApplyItem(const uint8_t* row, bool mp) {
    const uint32_t limit = mp ? m_dwMaxMP : m_dwMaxHP;
    const uint32_t mode = XLittleEndian::Dword(row, kItemAmount);
    const uint32_t value = XLittleEndian::Dword(row, kItemValue);
    bool values = false;
    // Looks at the four values at bytes 6, 10, 14 and 18. If all are 0 the number at byte 2 is the
    // amount itself, otherwise it is the mode.
    for (size_t at = kItemValue; at < size_t(kItemRowSize); at += 4) values = values || XLittleEndian::Dword(row, at);
    uint32_t amount = 0;
    if (!values)
        amount = mode;
    else if (mode == 0)
        amount = value;
    else if (mode == 1)
        amount = XNumCast<uint32_t>(float(limit) * float(value) / 100.0f);
    uint32_t& points = mp ? m_dwMP : m_dwHP;
    points = CappedSum(points, amount, limit);
    XEventManger::ExecuteEvent(mp ? kEventMPChange : kEventHPChange, uintptr_t(this), "XRole", 0);
    AddNumber(XSupplyNum::Create(XNumCast<int>(amount), this, mp ? XSupplyNum::KIND_MP : XSupplyNum::KIND_HP));
    m_byFlags |= mp ? FLAG_MP : FLAG_HP;
}

bool XRole::HurtReaction(const XEffect& effect, const uint8_t* row, bool side) {
    m_stKnock = tagKnock{};
    m_stKnock.m_byFacing = effect.m_byFlip;
    // The hit also cancels a skill that was queued but had not begun.
    m_byPendingSkill = 255;
    // A second hit before the shake has moved on starts it to the other side, so it stays visible.
    m_byShake = m_byShake == kShake ? uint8_t(-kShake) : kShake;
    m_stTintColor = eng::Color3B{row[kRowTintRed], row[kRowTintGreen], row[kRowTintBlue]};
    m_byTint = kHurtTint;
    if (IsArmoured()) {
        // One half-strength image at a time: the drawing marks the one it shows.
        if (!(m_byFlags & FLAG_AFTERIMG)) RecordAfterImage(kAfterImgLife, AFTERIMG_HALF, kAfterImgAlpha);
        return true;
    }
    m_byMoveMode = 0;
    const bool marked = IsPlayerKind(m_byTypeB) || m_byTypeB == kEventBossKind;
    // One image at the start of a series of hits: a role already in the hit state gets no more.
    if (marked && m_byLifeState != kHitState) RecordAfterImage(kAfterImgLife, AFTERIMG_HURT, kAfterImgAlpha);
    PlayHurtAct(row, side);
    return false;
}

bool XRole::IsArmoured() const {
    // Three sources: the running act, a map switch that armours every role, and one that armours
    // only the event boss.
    if (m_byAct < kActs && m_astAct[m_byAct].m_byHurtBreak) return true;
    if (!m_pMap) return false;
    return m_pMap->m_byZoneSwitch2 || (m_byTypeB == kEventBossKind && m_pMap->m_byZoneSwitch1);
}

void XRole::PlayHurtAct(const uint8_t* row, bool side) {
    // A role in the air falls whatever the row says, and then uses the row's values for airborne
    // victims.
    if (XLittleEndian::Short(row, kRowKnockUp) || m_fH > kOffGround) {
        ChangeAct(kDownAct, true, kNoDir);
        SetKnock(row, side, m_fH > kOffGround);
        return;
    }
    if (XLittleEndian::Short(row, kRowKnock)) SetKnock(row, side, false);
    uint8_t act = kHurtAct;
    // The two hurt acts take turns, because asking for the running act again would change nothing
    // and the hit would not show. From any other act the draw decides.
    if (m_byAct == kHurtAct)
        act = kHurtAct + 1;
    else if (m_byAct != kHurtAct + 1 && Draw() % 2 == 0)
        act = kHurtAct + 1;
    ChangeAct(act, false, kNoDir);
}

void XRole::SetKnock(const uint8_t* row, bool side, bool air) {
    m_stKnock.m_pRow = row;
    m_stKnock.m_bySide = side ? 1 : 0;
    m_stKnock.m_byAir = air ? 1 : 0;
    // The facing is left out here: HurtReaction has already stored the effect's.
    m_stKnock.m_wFrame = 0;
}

XRole::tagHurt XRole::HurtDamage(const XEffect& effect, XRole& owner) {
    tagHurt hurt{BaseDamage(effect, owner), false};
    if (XEditionIs100()) {
        hurt.m_bCrit = Crit100(owner, hurt.m_fDamage);
        // Edition 100 spreads the damage after the critical factor. Otherwise the spread is part
        // of the base damage, and the element comes last.
        hurt.m_fDamage = Spread100(hurt.m_fDamage);
    } else {
        hurt.m_bCrit = CritNormal(owner, hurt.m_fDamage);
        hurt.m_fDamage = ElementDamage(owner, hurt.m_fDamage);
    }
    // Not a number counts as nothing, and so takes the minimum too.
    if (!(hurt.m_fDamage >= 1.0f)) hurt.m_fDamage = float(1 + Draw() % 10);
    return hurt;
}

float XRole::BaseDamage(const XEffect& effect, XRole& owner) {
    const uint8_t slot = effect.m_bySkillSlot;
    if (slot == kNoSkill) return XEditionIs100() ? float(owner.m_dwAttPhy) : Spread(owner.m_dwAttPhy, m_dwDefPhy);
    // An unlearned or invalid slot deals 0, which HurtDamage then raises to its minimum.
    if (slot >= kSlots || !owner.m_astSkill[slot].m_byLevel) return 0;
    if (slot == kRideSlot && XEditionIs100() && owner.IsRiding() && owner.m_byRideSkillFrames) return RideDamage(owner);
    return SkillDamage(slot, owner);
}

float XRole::RideDamage(XRole& owner) {
    unsigned short a = 0, b = 0;
    owner.GetRideParam(a, b);
    const int64_t n = owner.m_byRideLevel + 1;  // n x n x b passes 31 bits at high levels
    // For grade 1 the second part is 0: level 9 with b 100 gives 10 x 10 x 100 x 0.001, ten times
    // the skill attack.
    const float mul = float(n * n * b) * 0.001f +
                      float((int(owner.m_byRideGrade) - 1) * a) * 0.0001f / float(owner.m_byRideSkillFrames);
    XDebugLog::Log("【XRole::OnHurt】坐骑攻击倍数 : %f", double(mul));
    return float(owner.m_dwAttSkl) * mul;
}

float XRole::SkillDamage(uint8_t slot, XRole& owner) {
    const XRoleT* roleRow = owner.m_pRoleT;
    const float percent = roleRow && slot < kCostSlots ? float(roleRow->m_awSkillDmg[slot]) * 0.01f : 1.0f;
    float mul = 1.0f;
    int32_t flat = 0;
    // Only players and pets have level rows; a monster's skill uses the percentage of its role row
    // alone.
    const bool levelled = IsPlayerKind(owner.m_byTypeB) || owner.m_byTypeB == kPetKind;
    if (roleRow && levelled && slot < kCostSlots) {
        // The level's own row: base + level, where the cost takes the row before.
        const uint64_t id = uint64_t(roleRow->m_dwSklLvlBase) + owner.m_astSkill[slot].m_byLevel;
        const uint8_t* row = id > UINT32_MAX ? nullptr
                                             : static_cast<const uint8_t*>(XTableFile::stTblSklLvl.GetRowData(
                                                   uint32_t(id), kSklLvlRowSize));
        if (row) {
            const size_t at = 10 + kSklCostStep * slot;
            // Each slot's part holds a factor in ten-thousandths and, 6 bytes on, a signed flat
            // bonus. With skill attack 1000, percentage 100, factor 20000 and bonus 50 the result
            // is 2050.
            mul = float(XLittleEndian::Dword(row, at)) * 0.0001f;
            flat = int32_t(XLittleEndian::Dword(row, at + 6));
        }
    }
    const uint32_t s = XNumCast<uint32_t>(float(owner.m_dwAttSkl) * (percent * mul) + float(flat));
    return XEditionIs100() ? float(s) : Spread(s, m_dwDefSkl);
}

float XRole::Spread(uint32_t attack, uint32_t defence) {
    // Also keeps the difference above 0, which the subtraction and the modulo below need.
    if (defence >= attack) return 0;
    const uint64_t d = attack - defence;  // 64 bits: 900 d overflows 32 for large d
    // Between 90 and just under 110 percent of the difference: 100 gives 90.0 to 109.999.
    return float(900 * d + uint64_t(Draw()) % (200 * d)) * 0.001f;
}

bool XRole::CritNormal(XRole& owner, float& damage) {
    const int diff = int(owner.m_wCritLvl) - int(m_wCritLvl);
    // In ten-thousandths: equal levels give about 1500, and each level of lead adds 50. A lag of
    // 40 gives about -500, and no critical hit.
    int chance = XNumCast<int>((float(diff) * 0.005f + 0.15f) * 10000.0f);
    if (chance <= 0) return false;
    // A player victim's chance is kept between 1 and 30 percent. For other victims the level
    // decides only whether a critical hit is possible; the chance is then 10 percent.
    if (IsPlayerVictim(m_byTypeB))
        chance = chance < 100 ? 100 : chance > 3000 ? 3000 : chance;
    else
        chance = 1000;
    if (Draw() % 10000 >= chance) return false;
    damage *= owner.m_fCriMul;
    return true;
}

bool XRole::Crit100(XRole& owner, float& damage) {
    int chance = 1000;
    if (IsPlayerVictim(m_byTypeB)) {
        const int levels = int(owner.m_byLevel) + int(m_byLevel);
        // Levels summing to 0 give no critical hit.
        chance = levels ? XNumCast<int>(float(owner.m_wCritLvl / levels) * 0.1f * 10000.0f) : 0;
        if (chance > 0) chance = chance < 100 ? 100 : chance > 5000 ? 5000 : chance;
    }
    if (!chance || Draw() % 10000 >= chance) return false;
    damage *= 1.5f;
    return true;
}

float XRole::Spread100(float damage) {
    const uint64_t d = XNumCast<uint32_t>(damage);
    if (!d) return damage;
    // Between 95 and just under 105 percent in whole points: 1000 becomes 950 to 1049. Damage
    // below 1 was returned above, since the modulo would meet zero.
    return float((950 * d + uint64_t(Draw()) % (100 * d)) / 1000);
}

float XRole::ElementDamage(XRole& owner, float damage) const {
    const uint8_t e = owner.m_byElemType;
    if (e < 1 || e > 4) return damage;
    // Entries 1 to 4 are the attack values of the elements, 5 to 8 the matching resistances. An
    // attacker without an element leaves the damage as it is.
    const int diff = int(owner.m_awElemVal[e]) - int(m_awElemVal[e + 4]);
    int adjusted = FloorDiv(diff, 2);
    // Beyond 50 points the gain is halved without a jump: 50 gives 25 both ways, 40 gives 20 and
    // 100 gives 37, so 137 percent. The negative side does the same, rounded down.
    if (diff > 50) adjusted = FloorDiv(diff + 50, 4);
    if (diff < -50) adjusted = FloorDiv(diff - 50, 4);
    return float(adjusted + 100) * damage * 0.01f;
}

void XRole::ShowHurtNumber(XRole& owner, const tagHurt& hurt) {
    if (!m_pMap) return;
    const bool hidden = IsPlayerKind(owner.m_byTypeB) && !owner.IsCtrlRole() && !m_pMap->m_byZoneSwitch3;
    // Pets always show 1. Hits by other players are hidden unless the map's third switch allows
    // them; a value of 0 shows no number.
    const int value = m_byTypeB == kPetKind ? 1 : hidden ? 0 : XNumCast<int>(hurt.m_fDamage);
    if (!value) return;
    const float h = m_fY + m_fH + kNumberRise;
    if (hurt.m_bCrit && owner.IsCtrlRole())
        AddNumber(XNumEffect::CreateCrit(-value, m_fX, h, &owner == this));
    else if (IsCtrlRole())
        AddNumber(XNumEffect::CreateSelf(-value, m_fX, h));
    else
        AddNumber(XNumEffect::Create(-value, m_fX, h));
}

void XRole::AddNumber(XMapObj* number) {
    if (!number) return;
    // A number that cannot join the map has no other holder, so it goes back to its pool here.
    if (!m_pMap || !m_pMap->AddMapObj(number)) number->Cleanup();
}

bool XRole::TakeDamage(XRole& owner, const tagHurt& hurt, bool side) {
    // On a damage-tally map only the controlled role loses HP.
    const bool tally = m_pMap && m_pMap->m_byZoneSwitch1;
    const bool loses = !tally || IsCtrlRole();
    bool dead = false;
    if (float(m_dwHP) > hurt.m_fDamage) {
        // The cap is the present HP, so the result can only go down; the branch has already made
        // sure that something remains.
        if (loses) m_dwHP = CappedSum(m_dwHP, -int64_t(XNumCast<uint32_t>(hurt.m_fDamage)), m_dwHP);
        PlayHurtSound();
    } else if (m_dwMaxHP) {
        DieOfHurt(owner, side, loses);
        dead = true;
    }
    if (loses) AfterHPLoss();
    if (XEditionIs100()) GainSP(kSPPerHurt);
    // The tally adds the full damage dealt to the boss, although its HP stay as they were, and
    // stops at the largest 32-bit value.
    if (tally && m_byTypeB == kEventBossKind && owner.IsCtrlRole())
        m_pMap->m_dwAttackSum = CappedSum(m_pMap->m_dwAttackSum, XNumCast<uint32_t>(hurt.m_fDamage), UINT32_MAX);
    return dead;
}

void XRole::PlayHurtSound() {
    if (!m_pRoleT) return;
    uint16_t sounds[3];  // the row is packed: copied, never pointed into
    std::memcpy(sounds, m_pRoleT->m_awHurtSnd, sizeof sounds);
    uint16_t id = sounds[0];
    if (SoundSet(sounds[1]) && SoundSet(sounds[2]) && Draw() % 2) id = sounds[1];
    if (SoundSet(id)) XSoundManager::PlaySoundByID(id);
}

void XRole::DieOfHurt(XRole& owner, bool side, bool loses) {
    // On a tally map the others keep their HP and the map is not told of a death, but they still
    // fall down.
    if (loses) {
        m_dwHP = 0;
        OnDead();
    }
    // A role the hit has already thrown down keeps that hit's knock-back. Otherwise a fixed skill
    // row supplies one for the death.
    if (m_byAct != kDownAct) {
        ChangeAct(kDownAct, true, kNoDir);
        SetKnock(DeathKnockRow(), side, m_fH > kOffGround);
    }
    // Starts slow motion at its full count, unless the boss was already dead when this role
    // entered.
    if ((m_byTypeB == kSlowKind || m_byTypeB == kEventBossKind) && !m_byDungeonMark) m_bySlow = 255;
    if (IsCtrlRole()) {
        XJoystick::m_byKeyCache = 255;
        XEventManger::ExecuteEvent(kEventIZDead, 0, "", 0);
    }
    if (m_pRoleT && Draw() % 100 <= m_pRoleT->m_byDeadSndRate) XSoundManager::PlaySoundByID(m_pRoleT->m_wDeadSnd);
    if (XEditionIs100()) owner.GainSP(kSPPerKill);
}

void XRole::AfterHPLoss() {
    // Kinds with damaged looks show the loss on themselves and on their head bar; all others
    // report it through the event.
    if (HasDamagedLooks(m_byTypeB)) {
        ShowDamagedLooks();
        UpdateHeadHpPro();
    } else {
        XEventManger::ExecuteEvent(kEventHPChange, uintptr_t(this), "XRole", 0);
    }
}

// RemapAct chooses by the same thresholds, but only when an act starts. This changes the look of a
// role that is already standing or moving.
void XRole::ShowDamagedLooks() {
    const bool idle = m_byAct == 0, moving = m_byAct == 1 || m_byAct == 2;
    if (m_dwHP <= uint32_t(float(m_dwMaxHP) * 0.33334f)) {
        // Takes the step from the second look to the third as well: 14 becomes 16 and 15 becomes
        // 17.
        if (idle || m_byAct == kHurtAct) ChangeAct(16, false, kNoDir);
        if (moving || m_byAct == kHurtAct + 1) ChangeAct(17, false, kNoDir);
    } else if (m_dwHP <= uint32_t(float(m_dwMaxHP) * 0.66667f)) {
        if (idle) ChangeAct(kHurtAct, false, kNoDir);
        if (moving) ChangeAct(kHurtAct + 1, false, kNoDir);
    }
}

void XRole::GainSP(size_t at) {
    // SP belong to the controlled role on its ride; calls for any other role end here, so callers
    // need not test it.
    if (!IsCtrlRole() || !IsRiding() || m_wSP > m_wMaxSP) return;
    const uint8_t* row = ConfigRow(kSPRow);
    if (!row) return;
    m_wSP = uint16_t(CappedSum(m_wSP, XLittleEndian::Short(row, at), m_wMaxSP));
    XEventManger::ExecuteEvent(kEventSPChange, uintptr_t(this), "XRole", 0);
}

void XRole::HurtStop(const uint8_t* row, bool stopped) {
    if (stopped) StopMotion();
    if (m_byTypeB != kNoHitKind) {
        // A hold still running is not restarted, so quick hits cannot freeze a role for good.
        if (m_byAct < kActs && !m_astAct[m_byAct].m_wHold) m_astAct[m_byAct].m_wHold = row[kRowVictimHold];
        const uint16_t effect = XLittleEndian::Word(row, kRowHitEffect);
        if (effect != kNone) SetRoleEffect(effect);
    }
    // After TakeDamage, so that the knock-back of a deadly hit is dropped for these kinds too.
    if (m_byTypeB == kNoHitKind || NeverKnockedBack(m_byTypeB)) m_stKnock.m_pRow = nullptr;
    if (stopped) {
        m_byLifeState = kHitState;
        m_byMoveMode = 0;
    }
    const uint8_t* knock = m_stKnock.m_pRow;
    // Lifts the role just off the ground. In the next frame FallDown runs before the knock-back,
    // and at height 0 it would take the fall for finished.
    if (knock && XLittleEndian::Short(knock, m_stKnock.m_byAir ? kRowAirKnockUp : kRowKnockUp)) m_fH += kOffGround;
}

void XRole::ChainHit(XRole& owner) const {
    if (!m_pMap || owner.m_byAct >= kActs || owner.m_wRoleID >= kRoleIDs) return;
    const uint8_t next = m_oastRoleInfo[owner.m_wRoleID].m_astAct[owner.m_byAct].m_byHitNext;
    // Only noted on the attacker; its own RunHitChain starts the act in its next frame.
    if (next < kActs) owner.m_byHitNextAct = next;
}

void XRole::OnHit(XEffect* effect, XRole* target) {
    try {
        const uint8_t* row = SkillRowOf(effect);
        // A trap, a pick-up or a kind 6 target ends the consequences for the attacker here: no
        // hold and no derived effect.
        if (!row || !HitSound(row, target)) return;
        XAnimation* act = m_byAct < kActs ? &m_astAct[m_byAct] : nullptr;
        // Effects with a bind mode other than 0 stop the attacker along with the victim. One
        // flying free in the world does not.
        if (effect->m_byBind && act && !act->m_wHold) act->m_wHold = row[kRowAttackHold];
        DeriveEffect(*effect, row, target);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

bool XRole::HitSound(const uint8_t* row, const XRole* target) {
    if (!target) return true;
    if (target->m_byTypeB == kPickUpKind || target->m_byTypeB == kTrapKind) return false;
    // The second sound is only drawn for, never played.
    if (XLittleEndian::Word(row, kRowHitSound2) != kNone) Draw();
    const uint16_t sound = XLittleEndian::Word(row, kRowHitSound);
    if (sound != kNone) XSoundManager::PlaySoundByID(sound);
    return target->m_byTypeB != kNoHitKind;
}

void XRole::DeriveEffect(XEffect& effect, const uint8_t* row, XRole* target) {
    const uint16_t id = XLittleEndian::Word(row, kRowDerive);
    if (id == kNone || effect.m_byDerived) return;
    // Marked before the spawn and unmarked if nothing came of it: an effect derives once, however
    // many roles it strikes, but a failed attempt may be repeated at a later hit.
    effect.m_byDerived = 255;
    if (!SpawnEffect(id, effect.m_bySkillSlot, target)) effect.m_byDerived = 0;
}

void XRole::OnDead() {
    try {
        // The map does its own bookkeeping for a death; a role off any map dies without notice.
        if (m_pMap) m_pMap->OnRoleDead(this);
    } catch (...) {
        X_ROLE_CATCH();
    }
}

// The window demo: idle for 30 frames, then the attack chain up to act 6.
void XRole::OnUIRoleFrame(bool demo) {
    try {
        // Nothing moves until loading has reached 100 percent.
        if (m_wRoleID == kNone || !m_pRoleT || m_byAct >= kActs || g_byLoadPerc <= 99) return;
        if (demo && m_byAct == kTownIdle) {
            // The demo starts from act 0, as only that act is counted; the town's idle act would
            // not lead to an attack.
            ChangeAct(0, false, kNoDir);
            m_byUIFrame = 0;
        }
        if (!m_byAct) {
            ++m_byUIFrame;
            if (m_byUIFrame == kUIAttackFrame) UseSkill(0);
            if (m_byUIFrame > kUIRestart) m_byUIFrame = 0;
        }
        // Queues the next attack as soon as one has begun: 4 leads to 5 and 5 to 6, where the
        // chain ends and the role returns to standing.
        if (m_byPendingSkill == kNoSkill && SkillAct() && m_byAct < kChainLast) UseSkill(0);
        OnFrame();
    } catch (...) {
        X_ROLE_CATCH();
    }
}
void XRole::OnUIRoleDraw(float x, float y, float, unsigned char) {
    try {
        if (m_wRoleID == kNone || !m_pRoleT || m_byAct >= kActs) return;
        // The window's point becomes the role's own position, so a role shown in a window should
        // not stand on a map at the same time. The scale and alpha arguments are not used.
        m_fX = x;
        m_fY = y;
        m_fH = 0;
        OnDraw();
    } catch (...) {
        X_ROLE_CATCH();
    }
}
