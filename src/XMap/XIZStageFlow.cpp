/*
 * Takes a dungeon from its stage table to the finish event. LoadStages counts the stages and makes
 * the monsters of stage 0; every later stage is made one ahead and waits until LoadNextStageRes
 * wakes it. Each tick, TickDungeon runs the map, the kind's own step and the fight state, which
 * asks NextStage whether an enemy still holds the stage. When none does, OnEnterNextStage raises
 * m_chStage and loads again, until m_chStage equals m_byStageNum. SetIZMapBegin has to run before
 * the fight time means anything, since it sets the start tick. Edge, trigger and role list belong
 * to the map, and the start, end and slow-motion flags are statics shared with the roles.
 */
#include "XMap/XIZStageFlow.h"

#include <cstdio>

#include "XBase/XCatch.h"
#include "XBase/XLittleEndian.h"
#include "Role/XRoleT.h"
#include "XCamera/XCamera.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XStrConvert.h"
#include "XHelper/XTable/XTable.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XInstZonesT.h"
#include "XMap/XMapInfoT.h"
#include "XRender/XDirector.h"
#include "platform/Random.h"

namespace {

// The "none" of the 16-bit ids: as a role id it marks a stage's end row, as a drop id it means no
// drop.
constexpr uint16_t kNone = 0xFFFF;
constexpr uint8_t kNoAct = 0xFF;
constexpr uint8_t kTypeRole = 1;
constexpr uint8_t kTypeBPet = 2;
constexpr uint8_t kTypeBPickUp = 12;
constexpr uint8_t kPortalWait = 5;  // TypeC of a monster waiting at a portal
constexpr uint8_t kEndlessZone = 11;
constexpr uint8_t kRemovable = 7;   // life state
constexpr uint8_t kRemoveDone = 3;  // its removal sub-state
constexpr uint8_t kSlowMotion = 255;
constexpr uint16_t kItemHP = 1000, kItemMP = 1001;
constexpr size_t kLabelChars = 31;

// Row sizes of the tables read here.
constexpr int kLevelRow = 42, kDropRow = 15, kItemRow = 22;

const uint8_t* Row(const XTable& table, uint32_t id, int size) {
    return static_cast<const uint8_t*>(table.GetRowData(id, size));
}

// Such a row carries no monster. It closes its stage, and its m_wX is where the stage's right edge
// lies.
bool IsEndRow(const XMapInfoT& row) { return row.m_wRoleID == kNone; }

// A value raised by a percent, truncated.
uint32_t Raised(uint32_t value, uint8_t percent) { return uint32_t(double(value) * (1.0 + percent * 0.01)); }

// The pick-up label of an ItemLogic.xls row, "" for none.
void ItemLabel(const uint8_t* item, char (&out)[kLabelChars + 1]) {
    // Set first, so an item of another kind or a mode above 1 with an amount leaves an empty
    // label.
    out[0] = 0;
    const uint16_t kind = XLittleEndian::Word(item, 0);
    if (kind != kItemHP && kind != kItemMP) return;
    const char* name = kind == kItemHP ? "HP" : "MP";
    const uint32_t mode = XLittleEndian::Dword(item, 2);
    const uint32_t amount = XLittleEndian::Dword(item, 6);
    // With the four numbers from offset 6 on all zero, the number at offset 2 is itself the value.
    // So 50 and zeros give "HP 50"; mode 0 with amount 200 gives "HP +200" or "MP 200"; mode 1
    // with amount 30 gives "HP 30%".
    const bool onlyMode =
        !amount && !XLittleEndian::Dword(item, 10) && !XLittleEndian::Dword(item, 14) && !XLittleEndian::Dword(item, 18);
    const unsigned value = unsigned(onlyMode ? mode : amount);
    if (onlyMode || (mode == 0 && kind == kItemMP))
        std::snprintf(out, sizeof out, "%s %u", name, value);
    else if (mode == 0)
        std::snprintf(out, sizeof out, "%s +%u", name, value);
    else if (mode == 1)
        std::snprintf(out, sizeof out, "%s %u%%", name, value);
}

// The entry of a drop row the roll takes: 0-2, or 3 for none.
int DropEntry(const uint8_t* drop) {
    // An entry is five bytes: item id, role id, chance. The chances are summed up: 30, 20 and 10
    // give entry 0 for rolls 0-29, 1 for 30-49, 2 for 50-59 and none for 60-99. The sum is a byte,
    // so the three must stay within 255 together.
    const uint8_t roll = uint8_t(plat::nextRandom() % 100);
    uint8_t sum = 0;
    for (int entry = 0; entry < 3; ++entry) {
        sum = uint8_t(sum + drop[entry * 5 + 4]);
        if (roll < sum) return entry;
    }
    return 3;
}

void SavePosition(XRole& role, const XMapInfoT& row) {
    // The height is kept here although CreateIZNpc puts the role itself at height 0.
    role.m_afSavedPos[0] = float(row.m_wX);
    role.m_afSavedPos[1] = float(row.m_wY);
    role.m_afSavedPos[2] = float(row.m_wH);
}

}  // namespace

XIZStageFlow::XIZStageFlow(XMap& map, const char* className) : m_oMap(map), m_szClass(className) {}

XIZStageFlow::~XIZStageFlow() {
    // A destructor must not let an exception out, or the program ends.
    try {
        FreeStageTable();
    } catch (...) {
        X_LOG_CATCH();
    }
}

uint32_t XIZStageFlow::Now() { return XSingleton<XDirector>::InstancePtr()->GetGameClock(); }

void XIZStageFlow::Raise(int id, uintptr_t param) { XEventManger::ExecuteEvent(id, param, "", 0); }

void XIZStageFlow::FreeStageTable() {
    if (m_pStageTable) DelXTable(m_pStageTable);
}

const XMapInfoT* XIZStageFlow::StageRow(uint32_t id) const {
    if (!m_pStageTable) return nullptr;
    return static_cast<const XMapInfoT*>(m_pStageTable->GetRowData(id, sizeof(XMapInfoT)));
}

// One past the highest id the loops here ask for; ids without a row are skipped. Without a table
// it is 0, so a stage load still wakes monsters but makes none.
uint32_t XIZStageFlow::StageRows() const { return m_pStageTable ? m_pStageTable->GetMaxRowID() : 0; }

int XIZStageFlow::ZoneKind() const { return m_pZoneT ? m_pZoneT->byKind : -1; }

void XIZStageFlow::ResetStages() {
    FreeStageTable();
    m_chStage = -1;
    m_byStageNum = 255;
    m_byFightState = FIGHTING;
    m_fStartTick = m_oMap.m_fPassTick = 0;
    m_wIZId = kNone;
    m_byLastStage = 0;
    // BeginStageLoad fetches the zone row only while this is null, so a reset map that gets
    // another m_wZoneID would otherwise keep the old zone. m_wZoneID itself is left alone.
    m_pZoneT = nullptr;
}

bool XIZStageFlow::LoadStages(const char* where, const char* file) {
    // Refused before the old table is freed, so a missing name leaves the present stages as they
    // are.
    if (!file || !*file) return false;
    FreeStageTable();
    m_pStageTable = XMap::IsDataTable(where, file) ? GetXTable() : nullptr;
    if (!m_pStageTable || !m_pStageTable->LoadTable(file, 0)) return false;
    // The order matters. Counting leaves m_chStage at -1, so the load makes the monsters of stage
    // 0 and CreateIZNpc gives them a live TypeC instead of waiting; only then does BeginFirstStage
    // move to stage 0.
    ReadStageCounts();
    LoadNextStageRes();
    BeginFirstStage();
    return true;
}

void XIZStageFlow::ReadStageCounts() {
    m_chStage = -1;
    m_byStageNum = 0;
    XRole::m_obyIZEnd = 0;
    for (uint32_t id = 0; id < StageRows(); ++id) {
        const XMapInfoT* row = StageRow(id);
        if (!row) continue;
        // Stages are counted by their end rows: three of them give 3, the stages are 0 to 2, and
        // m_chStage at 3 means all are beaten.
        if (IsEndRow(*row)) ++m_byStageNum;
        CountRow(*row);
    }
}

void XIZStageFlow::BeginFirstStage() {
    m_chStage = 0;
    XRole::m_obyIZStart = 0;
    m_oMap.m_dwLoadTotal = 0;
    m_oMap.m_wStageTriggerX = 0;
    if (!KeepsEdge()) m_oMap.m_dwRightX = m_oMap.m_dwRightXTarget;
}

bool XIZStageFlow::BeginStageLoad(bool bornActs, const char* where) {
    XRole::m_obyIZStart = 0;
    // Before any new monster is made, or those of the next stage would be woken in the same load.
    // It also comes before the zone check, so a missing zone row does not leave the current stage
    // asleep.
    WakeWaiting(bornActs);
    m_wIZId = m_wZoneID;
    if (!m_pZoneT)
        m_pZoneT = static_cast<const XInstZonesT*>(XTableFile::stInstZones.GetRowData(m_wIZId, sizeof(XInstZonesT)));
    if (m_pZoneT) return true;
    XDirector::DebugLog("%s m_wIZId [%d] is not Exit!!!", where, int(m_wIZId));
    return false;
}

void XIZStageFlow::WakeWaiting(bool bornActs) {
    ForEachRole([this, bornActs](XRole& role) {
        // Tested before TypeC, so these roles go to the portal state at every stage load, not just
        // when they were waiting.
        if (WaitsAtPortal(role.m_byTypeB)) {
            role.SetTypeC(kPortalWait);
            return;
        }
        if (role.m_byTypeB == kTypeBPet || role.m_byTypeC != TYPEC_WAITING) return;
        if (bornActs && role.m_byPartnerOnly) {
            role.SetTypeC(TYPEC_IDLE);
        } else if (!bornActs || role.m_byBornAct == kNoAct) {
            role.SetTypeC(TYPEC_ACTIVE);
        } else {
            // Out of sight until now: from its stored position into its born act.
            role.SetTypeC(TYPEC_BORN);
            role.PlayBornSkill();
        }
    });
}

void XIZStageFlow::LoadNextStageRes() {
    try {
        if (!BeginStageLoad(true, "LoadNextStageRes")) return;
        const int stage = m_chStage;
        for (uint32_t id = 0; id < StageRows(); ++id) {
            const XMapInfoT* row = StageRow(id);
            if (!row) {
                OnMissingRow(id);
                continue;
            }
            // The scan relies on the table's order: the current stage's end row must come before
            // the next stage's end row, where the loop stops. For stage 1 it opens at the end row
            // of 1, makes the monsters of 2 and breaks at the end row of 2.
            if (row->m_cStage == stage && IsEndRow(*row)) OpenStage(*row);
            if (row->m_cStage != stage + 1) continue;
            if (IsEndRow(*row)) break;
            // Partner-only rows are passed over because MakeStageMonster makes them along with the
            // monster that names them.
            if (!row->m_byPartnerOnly) MakeStageMonster(*row);
        }
        // Later stages only get a new target and trigger from OpenStage; m_dwRightX is left alone.
        // The steps below, which move the edge at once, are for stage 0.
        if (stage != 0) {
            // The endless view never opens an edge: the monsters start at once.
            if (KeepsEdge()) XRole::m_obyIZStart = 255;
            return;
        }
        if (KeepsEdge()) return;
        // A first stage that is the last keeps its trigger of 1: the player
        // passes it at once and the monsters start.
        if (!m_byLastStage) m_oMap.m_wStageTriggerX = 0;
        m_oMap.m_dwRightX = m_oMap.m_dwRightXTarget;
        FitScene();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XIZStageFlow::OpenStage(const XMapInfoT& end) {
    // Compared before the target is overwritten. A stage that ends where the target already lies
    // adds no ground and counts as the last. Otherwise the trigger is the old edge: with the edge
    // at 960 and an end at 1920, the trigger is 960 and the target becomes 1920.
    if (end.m_wX == m_oMap.m_dwRightXTarget) {
        m_oMap.m_wStageTriggerX = 1;
        m_byLastStage = 255;
    } else {
        m_oMap.m_wStageTriggerX = uint16_t(m_oMap.m_dwRightX);
    }
    if (KeepsEdge()) return;
    m_oMap.m_dwRightXTarget = end.m_wX;
    FitScene();
}

void XIZStageFlow::FitScene() {
    // The width is the edge as it stands, not its target, so whoever moves m_dwRightX must fit the
    // scene again.
    XCamera::Instance()->SetSceneWH(int(m_oMap.m_dwRightX), int(uint16_t(m_oMap.m_wTopY - m_oMap.m_wBottomY)));
}

void XIZStageFlow::MakeStageMonster(const XMapInfoT& row) {
    XRole* monster = CreateIZNpc(m_pZoneT, &row);
    if (!monster) return;
    SavePosition(*monster, row);
    m_oMap.AddMapObj(monster);
    // 0xFF means no partner. Otherwise m_byPartnerRow is the partner's row id in the same table. A
    // partner's own partner is not followed, and a monster whose partner cannot be made stays on
    // the map without one.
    if (row.m_byPartner == 0xFF) return;
    const XMapInfoT* partnerRow = StageRow(row.m_byPartnerRow);
    XRole* partner = partnerRow ? CreateIZNpc(m_pZoneT, partnerRow) : nullptr;
    if (!partner) return;
    SavePosition(*partner, *partnerRow);
    monster->m_pReplaceRole = partner;
    m_oMap.AddMapObj(partner);
}

uint8_t XIZStageFlow::FirstStageTypeC(const XMapInfoT& row, uint8_t typeB) const {
    if (WaitsAtPortal(typeB)) return kPortalWait;
    if (row.m_byPartnerOnly) return TYPEC_IDLE;
    // Monsters of the first stage never pass through WakeWaiting, so the same choice is made here.
    // The born act is only marked; SetIZMapBegin plays it.
    return row.m_byBornAct == kNoAct ? TYPEC_ACTIVE : TYPEC_BORN;
}

XRole* XIZStageFlow::CreateIZNpc(const XInstZonesT* zone, const XMapInfoT* row) {
    try {
        if (!zone || !row) return nullptr;
        XRole* role = XRole::TakeFromPool();
        if (!role) return nullptr;
        role->SetRoleID(row->m_wRoleID);
        role->m_byLevel = row->m_byLevel;
        role->m_fX = float(row->m_wX);
        role->m_fY = float(row->m_wY);
        role->m_fH = 0;
        role->m_byCamp = 1;
        role->Wait(true);
        role->SetTypeA(kTypeRole);
        role->SetAI(row->m_wAIID, true);
        // The condition covers both tests: 0 when the row faces right or the zone is of kind 11,
        // else 1.
        role->m_byFlip = row->m_byFaceRight || m_oMap.GetIZType() == kEndlessZone ? 0 : 1;
        const uint8_t typeB = TypeBOfKind(row->m_byIZKind);
        role->SetTypeB(typeB);
        role->m_byPartnerOnly = row->m_byPartnerOnly ? 1 : 0;
        // m_chStage is -1 during the first load of a table; monsters made at any later stage wait
        // for their turn.
        role->SetTypeC(m_chStage == -1 ? FirstStageTypeC(*row, typeB) : TYPEC_WAITING);
        SetUpMonster(*role, *row, *zone);
        role->m_byBornAct = row->m_byBornAct;
        role->m_byDeadAct = row->m_byKeep1;
        role->m_byReplacePlace = row->m_byPartner;
        role->m_byDieOnTouch = row->m_byKeep2;
        role->m_byStageMark = row->m_byStageBound;
        // The drop is settled when the monster is made, not when it dies, and its pick-up joins
        // the map before the monster does.
        MakeDrop(*role, *row);
        return role;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XIZStageFlow::MakeDrop(XRole& monster, const XMapInfoT& row) {
    // The first of two rolls, in percent: 30 passes for rolls 0-29, 0 never and 100 always.
    // DropEntry then rolls again for the item.
    if (row.m_wDropID == kNone || uint8_t(plat::nextRandom() % 100) >= row.m_wDropOrLogic) return;
    const uint8_t* drop = Row(XTableFile::stDrop, row.m_wDropID, kDropRow);
    if (!drop) return;
    XRole* pickUp = XRole::TakeFromPool();
    if (!pickUp) return;
    const int entry = DropEntry(drop);
    if (entry > 2) {
        // The chances leave the roll without an item: no pick-up at all.
        pickUp->Cleanup();
        return;
    }
    pickUp->SetRoleID(XLittleEndian::Word(drop, entry * 5 + 2));
    pickUp->m_wItemID = XLittleEndian::Word(drop, entry * 5);
    const uint8_t* item = LabelsDrops() ? Row(XTableFile::stItemLogic, pickUp->m_wItemID, kItemRow) : nullptr;
    if (item) {
        char label[kLabelChars + 1];
        ItemLabel(item, label);
        if (*label) pickUp->SetRoleName(_stXStrCnvMainTh.XGB2312_TO_UTF8(label));
    }
    pickUp->SetTypeA(kTypeRole);
    // This TypeB lies outside the range IsEnemy counts by default, so a pick-up left lying does
    // not hold the stage.
    pickUp->SetTypeB(kTypeBPickUp);
    pickUp->m_byCamp = 1;
    pickUp->SetTypeC(TYPEC_IDLE);
    pickUp->m_byStageMark = 0;
    pickUp->m_dwMaxHP = pickUp->m_dwHP = 1;
    pickUp->SetHeadHpProMaxHP();
    monster.m_pDropRole = pickUp;
    m_oMap.AddRole(pickUp);
}

void XIZStageFlow::InitNpcAttr(XRole* role, unsigned char hpAdd, unsigned char attAdd, unsigned char defAdd,
                               unsigned short statsId) {
    try {
        if (!role || !role->m_pRoleT) return;
        const uint16_t name = role->m_pRoleT->m_wNameID;
        // A missing name is only logged; the statistics below are still set.
        if (XTableFile::stSvrLang.IsRowValid(name))
            role->SetRoleNameByUnicode(XTableFile::stSvrLang.GetString(name, 0));
        else
            XDirector::DebugLog("%s::InitNpcAttr XSvrLangT [%d] is not exit!", m_szClass, int(name));
        // A statsId other than 0 overrides the role's own level row.
        const uint32_t levelRow = statsId ? statsId : role->m_pRoleT->m_dwLevelRow;
        const uint8_t* stats = Row(XTableFile::stExpValue, levelRow, kLevelRow);
        if (!stats) return;
        // The percents come on top of the table: 1000 with 25 gives 1250. Attack and defence are
        // raised likewise, MP and the critical values are not.
        role->m_dwMaxHP = Raised(XLittleEndian::Dword(stats, 0), hpAdd);
        role->m_dwHP = role->m_dwMaxHP;
        role->SetHeadHpProMaxHP();
        role->m_dwMaxMP = role->m_dwMP = XLittleEndian::Dword(stats, 4);
        role->m_dwAttPhy = Raised(XLittleEndian::Dword(stats, 8), attAdd);
        role->m_dwDefPhy = Raised(XLittleEndian::Dword(stats, 12), defAdd);
        role->m_dwAttSkl = Raised(XLittleEndian::Dword(stats, 16), attAdd);
        role->m_dwDefSkl = Raised(XLittleEndian::Dword(stats, 20), defAdd);
        // Stored in ten-thousandths: 15000 becomes 1.5.
        role->m_fCriMul = float(XLittleEndian::Dword(stats, 28) * 0.0001);
        role->m_wCritLvl = XLittleEndian::Word(stats, 24);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XIZStageFlow::SetIZMapBegin() {
    try {
        m_fStartTick = float(Now());
        ForEachRole([](XRole& role) {
            // Reaches the first stage's monsters, which were created live. Those of later stages
            // are still waiting and get their act from WakeWaiting.
            if ((role.m_byTypeC == TYPEC_ACTIVE || role.m_byTypeC == TYPEC_BORN) && role.m_byBornAct != kNoAct)
                role.PlayBornSkill();
        });
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XIZStageFlow::TickDungeon() {
    try {
        if (XMap::m_byIZMapState == 255) return -1;
        // Named with its class on purpose: a virtual call would land in the derived map's own
        // OnFrame. The kind's step follows, so the fight state already sees what it did this tick.
        m_oMap.XMap::OnFrame();
        RunKindTick();
        RunFightState();
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

bool XIZStageFlow::EndSlowMotion() {
    try {
        // Slow motion is set only on entering CLEARED, so a touch ends it for good; NextStage then
        // also stops killing the enemies that are left.
        XMapObj::m_bySlow = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XIZStageFlow::RunFightState() {
    // Compared as the signed and unsigned numbers they are: -1 is no stage
    // count, not the 255 a reset leaves.
    if (m_byFightState == FIGHTING) {
        // Updated only while fighting, so it keeps the length of the fight once the last stage is
        // cleared.
        m_oMap.m_fPassTick = float(Now()) - m_fStartTick;
        // May raise m_chStage by one, which is why the count is compared after it. With 3 stages,
        // the tick that moves 2 to 3 also starts the slow motion.
        NextStage(false);
        if (int(m_chStage) != int(m_byStageNum)) return;
        m_byFightState = CLEARED;
        if (!XMapObj::m_bySlow) XMapObj::m_bySlow = kSlowMotion;
        Raise(IZ_BOSSDEAD, 0);
    } else if (m_byFightState == CLEARED && ClearedIsOver()) {
        XMapObj::m_bySlow = 0;
        // If stages are still to come by now, the fight goes on instead of finishing.
        if (int(m_chStage) < int(m_byStageNum)) {
            m_byFightState = FIGHTING;
            return;
        }
        // No branch handles this state, so the finish event is raised once.
        m_byFightState = FINISHED;
        Raise(IZ_LASTSTAGEFINISH, 0);
    }
}

bool XIZStageFlow::NextStage(bool dying) {
    try {
        if (!dying && m_chStage >= 0 && int(m_byStageNum) <= int(m_chStage)) return false;
        XRole* ctrl = m_oMap.m_pCtrlRole;
        // Without a player or with an empty list nothing is passed; a list that merely holds no
        // enemies does pass.
        if (!ctrl || !m_oMap.m_pHead) return false;
        const bool touchFlag = UsesDieOnTouch();
        bool passed = true;
        ForEachRole([&](XRole& role) {
            if (!IsEnemy(role, *ctrl)) return;
            // Slow motion finishes off whoever is still alive, and clears the touch flag first
            // because that flag would hold the stage even at 0 HP.
            if (XMapObj::m_bySlow) {
                if (touchFlag) role.m_byDieOnTouch = 0;
                if (role.m_dwHP) role.Dead();
            }
            if (!dying && (role.m_dwHP || (touchFlag && role.m_byDieOnTouch))) passed = false;
            if (dying && !(role.m_byLifeState == kRemovable && role.m_byMoveMode == kRemoveDone)) passed = false;
        });
        // Only after the walk, because entering a stage adds roles to the list being walked. The
        // result is still true when OnEnterNextStage declines.
        if (passed && !dying) OnEnterNextStage();
        return passed;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XIZStageFlow::OnEnterNextStage() {
    try {
        if (int(m_chStage) >= int(m_byStageNum) || (!m_pStageTable && !m_oMap.m_byGuardNum)) return false;
        // Raised before the load, which takes m_chStage as the stage to open: going from 0 to 1
        // wakes the monsters of 1, opens its end and makes those of 2.
        ++m_chStage;
        LoadNextStageRes();
        if (int(m_chStage) < int(m_byStageNum)) {
            Raise(EVENTS_GOGOGO, 1);
            AnnounceStage();
        } else {
            XRole::m_obyIZEnd = 255;
        }
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XIZStageFlow::ChangeStage() {
    // Widened through the signed type, so a stage of -1 arrives as -1 and not as 255.
    Raise(IZ_STAGE_CHANGE, uintptr_t(intptr_t(m_chStage)));
    if (m_byLastStage) XRole::m_obyIZStart = 254;
}

uint8_t XIZStageFlow::TypeBOfKind(uint8_t kind) const {
    switch (kind) {
        // All five results lie within the 6 to 11 that IsEnemy counts. An override that leaves
        // this range needs a matching IsEnemy, or its monsters will not hold a stage.
        case 0: return 9;
        case 1: return 11;
        case 2: return 6;
        case 3: return 7;
        default: return 8;
    }
}

void XIZStageFlow::CountRow(const XMapInfoT&) {}

void XIZStageFlow::OnMissingRow(uint32_t) {}

bool XIZStageFlow::KeepsEdge() const { return false; }

bool XIZStageFlow::WaitsAtPortal(uint8_t) const { return false; }

void XIZStageFlow::SetUpMonster(XRole& role, const XMapInfoT&, const XInstZonesT& zone) {
    InitNpcAttr(&role, zone.byHPAdd, zone.byAttAdd, zone.byDefAdd, 0);
}

bool XIZStageFlow::LabelsDrops() const { return true; }

bool XIZStageFlow::IsEnemy(const XRole& role, const XRole& ctrl) const {
    const uint8_t b = role.m_byTypeB;
    const bool kind = (b >= 6 && b <= 11) || ((b == 1 || b == 3) && role.m_byCamp != ctrl.m_byCamp);
    // The next stage's monsters are already in the list; counting them would keep the current
    // stage from ever ending.
    if (!kind || role.m_byTypeC == TYPEC_WAITING) return false;
    // An active or idle enemy holds the stage only with its mark set. One in its born act or
    // waiting at a portal holds it regardless.
    return !((role.m_byTypeC == TYPEC_ACTIVE || role.m_byTypeC == TYPEC_IDLE) && role.m_byStageMark == 0);
}

bool XIZStageFlow::UsesDieOnTouch() const { return true; }

void XIZStageFlow::AnnounceStage() {}

bool XIZStageFlow::ClearedIsOver() { return NextStage(true); }
