#include "XMap/XIZMap.h"

#include <cstdio>

#include "XBase/XLittleEndian.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "Role/XRole.h"
#include "Role/XRoleT.h"
#include "XCamera/XCamera.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XStrConvert.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTable.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XInstZonesT.h"
#include "XMap/XMapInfoT.h"
#include "XNumEffect/XComboEffect.h"
#include "XRender/XDirector.h"
#include "platform/Random.h"

namespace {

constexpr uint16_t kNone = 0xFFFF;
constexpr uint8_t kNoAct = 0xFF;
constexpr uint8_t kTypeRole = 1;
constexpr uint8_t kBossKind = 1;  // role kind of a boss row
constexpr uint8_t kTypeBPet = 2;
constexpr uint8_t kTypeBBoss = 11;
constexpr uint8_t kTypeBPickUp = 12;
constexpr uint8_t kActive = 1, kWaiting = 2, kIdle = 3, kBorn = 4;  // TypeC
constexpr uint8_t kEndlessZone = 11;
constexpr uint8_t kRemovable = 7;   // life state
constexpr uint8_t kRemoveDone = 3;  // its removal sub-state
constexpr uint8_t kSlowMotion = 255;
constexpr uint8_t kGuardBoss = 3;   // Guard.xls kind
constexpr uint8_t kGuardBossDeadAct = 10;
constexpr uint32_t kGuardStageWidth = 2000;
constexpr uint32_t kAttackPeriod = 4000;  // ms between damage events
constexpr uint16_t kItemHP = 1000, kItemMP = 1001;
constexpr size_t kLabelChars = 31;
constexpr const char* kLoadMapInfo = "virtual bool XIZMap::LoadMapInfo(char const*)";

// Row sizes of the tables read here.
constexpr int kLevelRow = 42, kDropRow = 15, kItemRow = 22, kGuardRow = 22, kStrongholdRow = 25;

const uint8_t* Row(const XTable& table, uint32_t id, int size) {
    return static_cast<const uint8_t*>(table.GetRowData(id, size));
}

uint32_t Now() { return XSingleton<XDirector>::InstancePtr()->GetGameClock(); }

void Raise(int id, uintptr_t param) { XEventManger::ExecuteEvent(id, param, "", 0); }

bool IsEndRow(const XMapInfoT& row) { return row.m_wRoleID == kNone; }

uint8_t TypeBOfKind(uint8_t kind) {
    switch (kind) {
        case 0: return 9;
        case 1: return kTypeBBoss;
        case 2: return 6;
        case 3: return 7;
        default: return 8;
    }
}

// A value raised by a percent, truncated.
uint32_t Raised(uint32_t value, uint8_t percent) { return uint32_t(double(value) * (1.0 + percent * 0.01)); }

// The pick-up label of an ItemLogic.xls row, "" for none.
void ItemLabel(const uint8_t* item, char (&out)[kLabelChars + 1]) {
    out[0] = 0;
    const uint16_t kind = XLittleEndian::Word(item, 0);
    if (kind != kItemHP && kind != kItemMP) return;
    const char* name = kind == kItemHP ? "HP" : "MP";
    const uint32_t mode = XLittleEndian::Dword(item, 2);
    const uint32_t amount = XLittleEndian::Dword(item, 6);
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
    const uint8_t roll = uint8_t(plat::nextRandom() % 100);
    uint8_t sum = 0;
    for (int entry = 0; entry < 3; ++entry) {
        sum = uint8_t(sum + drop[entry * 5 + 4]);
        if (roll < sum) return entry;
    }
    return 3;
}

void SavePosition(XRole& role, const XMapInfoT& row) {
    role.m_afSavedPos[0] = float(row.m_wX);
    role.m_afSavedPos[1] = float(row.m_wY);
    role.m_afSavedPos[2] = float(row.m_wH);
}

// Roles of the map's list, at most its count.
template <typename Fn>
void ForEachRole(XMapObj* head, uint32_t count, Fn fn) {
    XMapObj* obj = head;
    for (uint32_t i = 0; obj && i < count; ++i) {
        XMapObj* next = obj->m_pLinkNext;
        if (obj->m_byTypeA == kTypeRole)
            if (XRole* role = dynamic_cast<XRole*>(obj)) fn(*role);
        obj = next;
    }
}

}  // namespace

XIZMap::XIZMap() {
    XMemLog::m_dwNew += uint32_t(sizeof(XIZMap) - sizeof(XMap));
    ResetGuard();
}

XIZMap::~XIZMap() {
    try {
        FreeStageTable();
    } catch (...) {
        X_LOG_CATCH();
    }
    XMemLog::m_dwNew -= uint32_t(sizeof(XIZMap) - sizeof(XMap));
}

XIZMap* XIZMap::CreateByID(unsigned short mapId, unsigned short zoneId) {
    try {
        XIZMap* map = new XIZMap;
        map->m_wZoneID = zoneId;  // the load reads it
        return static_cast<XIZMap*>(FinishLoad(map, mapId));
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

int XIZMap::GetType() { return TYPE_IZ; }

void XIZMap::FreeStageTable() {
    if (m_pStageTable) DelXTable(m_pStageTable);
}

const XMapInfoT* XIZMap::StageRow(uint32_t id) const {
    if (!m_pStageTable) return nullptr;
    return static_cast<const XMapInfoT*>(m_pStageTable->GetRowData(id, sizeof(XMapInfoT)));
}

uint32_t XIZMap::StageRows() const { return m_pStageTable ? m_pStageTable->GetMaxRowID() : 0; }

void XIZMap::Reset() {
    try {
        FreeStageTable();
        m_chStage = -1;
        m_byStageNum = 255;
        m_byFightState = FIGHTING;
        m_fStartTick = m_fPassTick = 0;
        m_wIZId = kNone;
        m_byLastStage = 0;
        m_pZoneT = nullptr;
        m_byHasBoss = 0;
        XMap::Reset();
        XSingleton<XComboEffect>::InstancePtr()->Reset();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XIZMap::ResetGuard() {
    try {
        m_byGuardNum = 0;
        m_byGuardLvl = 0;
        for (auto& stage : m_astGuard)
            for (tagGuard& guard : stage) guard = tagGuard{kNone, 0, 0};
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XIZMap::LoadMapInfo(const char* file) {
    try {
        if (file && *file) {
            FreeStageTable();
            m_pStageTable = IsDataTable("XIZMap::LoadMapInfo", file) ? GetXTable() : nullptr;
            if (m_pStageTable && m_pStageTable->LoadTable(file, 0)) {
                ReadStageCounts();
                LoadNextStageRes();
                BeginFirstStage();
                return true;
            }
        }
        Reset();
        m_dwAttackTick = Now() + kAttackPeriod;
    } catch (...) {
        X_LOG_CATCH();
    }
    XDirector::DebugLog("[%s] load[%s] faild!", kLoadMapInfo, file ? file : "");
    return false;
}

void XIZMap::ReadStageCounts() {
    m_chStage = -1;
    m_byStageNum = 0;
    XRole::m_obyIZEnd = 0;
    for (uint32_t id = 0; id < StageRows(); ++id) {
        const XMapInfoT* row = StageRow(id);
        if (!row) continue;
        if (IsEndRow(*row)) ++m_byStageNum;
        if (row->m_byIZKind == kBossKind) m_byHasBoss = 255;
    }
}

void XIZMap::BeginFirstStage() {
    m_chStage = 0;
    XRole::m_obyIZStart = 0;
    m_dwLoadTotal = 0;
    m_wStageTriggerX = 0;
    m_dwRightX = m_dwRightXTarget;
}

bool XIZMap::FetchZone(const char* where) {
    m_wIZId = m_wZoneID;
    if (!m_pZoneT)
        m_pZoneT = static_cast<const XInstZonesT*>(XTableFile::stInstZones.GetRowData(m_wIZId, sizeof(XInstZonesT)));
    if (m_pZoneT) return true;
    XDirector::DebugLog("%s m_wIZId [%d] is not Exit!!!", where, int(m_wIZId));
    return false;
}

void XIZMap::WakeWaiting(bool bornActs) {
    ForEachRole(m_pHead, m_dwCount, [bornActs](XRole& role) {
        if (role.m_byTypeB == kTypeBPet || role.m_byTypeC != kWaiting) return;
        if (bornActs && role.m_byPartnerOnly) {
            role.SetTypeC(kIdle);
        } else if (!bornActs || role.m_byBornAct == kNoAct) {
            role.SetTypeC(kActive);
        } else {
            // Out of sight until now: from its stored position into its born act.
            role.SetTypeC(kBorn);
            role.PlayBornSkill();
        }
    });
}

void XIZMap::LoadNextStageRes() {
    try {
        if (XEditionIs100() && (m_byGuardNum == 1 || m_byGuardNum == 2)) {
            LoadNextStageGuardRes();
            return;
        }
        XRole::m_obyIZStart = 0;
        WakeWaiting(true);
        if (!FetchZone("LoadNextStageRes")) return;
        const int stage = m_chStage;
        for (uint32_t id = 0; id < StageRows(); ++id) {
            const XMapInfoT* row = StageRow(id);
            if (!row) continue;
            if (row->m_cStage == stage && IsEndRow(*row)) OpenStage(*row);
            if (row->m_cStage != stage + 1) continue;
            if (IsEndRow(*row)) break;
            if (!row->m_byPartnerOnly) MakeStageMonster(*row);
        }
        if (stage != 0) return;
        // A first stage that is the last keeps its trigger of 1: the player
        // passes it at once and the monsters start.
        if (!m_byLastStage) m_wStageTriggerX = 0;
        m_dwRightX = m_dwRightXTarget;
        FitScene();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XIZMap::OpenStage(const XMapInfoT& end) {
    if (end.m_wX == m_dwRightXTarget) {
        m_wStageTriggerX = 1;
        m_byLastStage = 255;
    } else {
        m_wStageTriggerX = uint16_t(m_dwRightX);
    }
    m_dwRightXTarget = end.m_wX;
    FitScene();
}

void XIZMap::FitScene() { XCamera::Instance()->SetSceneWH(int(m_dwRightX), int(uint16_t(m_wTopY - m_wBottomY))); }

void XIZMap::MakeStageMonster(const XMapInfoT& row) {
    XRole* monster = CreateIZNpc(m_pZoneT, &row);
    if (!monster) return;
    SavePosition(*monster, row);
    AddMapObj(monster);
    if (row.m_byPartner == 0xFF) return;
    const XMapInfoT* partnerRow = StageRow(row.m_byPartnerRow);
    XRole* partner = partnerRow ? CreateIZNpc(m_pZoneT, partnerRow) : nullptr;
    if (!partner) return;
    SavePosition(*partner, *partnerRow);
    monster->m_pReplaceRole = partner;
    AddMapObj(partner);
}

XRole* XIZMap::CreateIZNpc(const XInstZonesT* zone, const XMapInfoT* row) {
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
        role->m_byFlip = row->m_byFaceRight || GetIZType() == kEndlessZone ? 0 : 1;
        role->SetTypeB(TypeBOfKind(row->m_byIZKind));
        role->m_byPartnerOnly = row->m_byPartnerOnly ? 1 : 0;
        if (m_chStage == -1)
            role->SetTypeC(row->m_byPartnerOnly ? kIdle : row->m_byBornAct == kNoAct ? kActive : kBorn);
        else
            role->SetTypeC(kWaiting);
        InitNpcAttr(role, zone->byHPAdd, zone->byAttAdd, zone->byDefAdd, 0);
        role->m_byBornAct = row->m_byBornAct;
        role->m_byDeadAct = row->m_byKeep1;
        role->m_byReplacePlace = row->m_byPartner;
        role->m_byDieOnTouch = row->m_byKeep2;
        role->m_byStageMark = row->m_byStageBound;
        MakeDrop(*role, *row);
        return role;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XIZMap::MakeDrop(XRole& monster, const XMapInfoT& row) {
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
    if (const uint8_t* item = Row(XTableFile::stItemLogic, pickUp->m_wItemID, kItemRow)) {
        char label[kLabelChars + 1];
        ItemLabel(item, label);
        if (*label) pickUp->SetRoleName(_stXStrCnvMainTh.XGB2312_TO_UTF8(label));
    }
    pickUp->SetTypeA(kTypeRole);
    pickUp->SetTypeB(kTypeBPickUp);
    pickUp->m_byCamp = 1;
    pickUp->SetTypeC(kIdle);
    pickUp->m_byStageMark = 0;
    pickUp->m_dwMaxHP = pickUp->m_dwHP = 1;
    pickUp->SetHeadHpProMaxHP();
    monster.m_pDropRole = pickUp;
    AddRole(pickUp);
}

void XIZMap::InitNpcAttr(XRole* role, unsigned char hpAdd, unsigned char attAdd, unsigned char defAdd,
                         unsigned short statsId) {
    try {
        if (!role || !role->m_pRoleT) return;
        const uint16_t name = role->m_pRoleT->m_wNameID;
        if (XTableFile::stSvrLang.IsRowValid(name))
            role->SetRoleNameByUnicode(XTableFile::stSvrLang.GetString(name, 0));
        else
            XDirector::DebugLog("XIZMap::InitNpcAttr XSvrLangT [%d] is not exit!", int(name));
        const uint32_t levelRow = statsId ? statsId : role->m_pRoleT->m_dwLevelRow;
        const uint8_t* stats = Row(XTableFile::stExpValue, levelRow, kLevelRow);
        if (!stats) return;
        role->m_dwMaxHP = Raised(XLittleEndian::Dword(stats, 0), hpAdd);
        role->m_dwHP = role->m_dwMaxHP;
        role->SetHeadHpProMaxHP();
        role->m_dwMaxMP = role->m_dwMP = XLittleEndian::Dword(stats, 4);
        role->m_dwAttPhy = Raised(XLittleEndian::Dword(stats, 8), attAdd);
        role->m_dwDefPhy = Raised(XLittleEndian::Dword(stats, 12), defAdd);
        role->m_dwAttSkl = Raised(XLittleEndian::Dword(stats, 16), attAdd);
        role->m_dwDefSkl = Raised(XLittleEndian::Dword(stats, 20), defAdd);
        role->m_fCriMul = float(XLittleEndian::Dword(stats, 28) * 0.0001);
        role->m_wCritLvl = XLittleEndian::Word(stats, 24);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XIZMap::SetIZMapBegin() {
    try {
        m_fStartTick = float(Now());
        ForEachRole(m_pHead, m_dwCount, [](XRole& role) {
            if ((role.m_byTypeC == kActive || role.m_byTypeC == kBorn) && role.m_byBornAct != kNoAct)
                role.PlayBornSkill();
        });
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XIZMap::OnFrame() {
    try {
        if (m_byIZMapState == 255) return -1;
        XMap::OnFrame();
        RaiseAttackSum();
        RunFightState();
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

void XIZMap::RaiseAttackSum() {
    const uint32_t now = Now();
    if (now <= m_dwAttackTick) return;
    if (m_dwAttackSum) {
        Raise(EVENTS_ATTACK, m_dwAttackSum);
        m_dwAttackSum = 0;
    }
    m_dwAttackTick = now + kAttackPeriod;
}

void XIZMap::RunFightState() {
    // Compared as the signed and unsigned numbers they are: -1 is no stage
    // count, not the 255 a reset leaves.
    if (m_byFightState == FIGHTING) {
        m_fPassTick = float(Now()) - m_fStartTick;
        NextStage(false);
        if (int(m_chStage) != int(m_byStageNum)) return;
        m_byFightState = CLEARED;
        if (!XMapObj::m_bySlow) XMapObj::m_bySlow = kSlowMotion;
        Raise(IZ_BOSSDEAD, 0);
    } else if (m_byFightState == CLEARED && NextStage(true)) {
        XMapObj::m_bySlow = 0;
        if (int(m_chStage) < int(m_byStageNum)) {
            m_byFightState = FIGHTING;
            return;
        }
        m_byFightState = FINISHED;
        Raise(IZ_LASTSTAGEFINISH, 0);
    }
}

bool XIZMap::IsEnemy(const XRole& role, const XRole& ctrl) const {
    const uint8_t b = role.m_byTypeB;
    const bool kind = (b >= 6 && b <= 11) || ((b == 1 || b == 3) && role.m_byCamp != ctrl.m_byCamp);
    if (!kind || role.m_byTypeC == kWaiting) return false;
    return !((role.m_byTypeC == kActive || role.m_byTypeC == kIdle) && role.m_byStageMark == 0);
}

bool XIZMap::NextStage(bool dying) {
    try {
        if (!dying && m_chStage >= 0 && int(m_byStageNum) <= int(m_chStage)) return false;
        XRole* ctrl = m_pCtrlRole;
        if (!ctrl || !m_pHead) return false;
        bool passed = true;
        ForEachRole(m_pHead, m_dwCount, [&](XRole& role) {
            if (!IsEnemy(role, *ctrl)) return;
            if (XMapObj::m_bySlow) {
                role.m_byDieOnTouch = 0;
                if (role.m_dwHP) role.Dead();
            }
            if (!dying && (role.m_dwHP || role.m_byDieOnTouch)) passed = false;
            if (dying && !(role.m_byLifeState == kRemovable && role.m_byMoveMode == kRemoveDone)) passed = false;
        });
        if (passed && !dying) OnEnterNextStage();
        return passed;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XIZMap::OnEnterNextStage() {
    try {
        if (int(m_chStage) >= int(m_byStageNum) || (!m_pStageTable && !m_byGuardNum)) return false;
        ++m_chStage;
        LoadNextStageRes();
        if (int(m_chStage) < int(m_byStageNum)) {
            Raise(EVENTS_GOGOGO, 1);
            if (!XEditionIs100() && IsHaveBossCurStage()) Raise(EVENTS_GOGOGO, 3);
            if (XEditionIs100()) m_wScrollToX = m_wStageTriggerX;
        } else {
            XRole::m_obyIZEnd = 255;
        }
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XIZMap::OnStageChange() {
    try {
        Raise(IZ_STAGE_CHANGE, uintptr_t(intptr_t(m_chStage)));
        if (m_byLastStage) XRole::m_obyIZStart = 254;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XIZMap::IsHaveBossCurStage() {
    try {
        if (!m_pStageTable) return false;
        const int stage = m_chStage;
        bool havePrev = false, haveEdge = false;
        uint16_t prevEdge = 0, edge = 0;
        for (uint32_t id = 0; id < StageRows(); ++id) {
            const XMapInfoT* row = StageRow(id);
            if (!row) continue;
            const bool end = IsEndRow(*row);
            if (end && stage > 0 && row->m_cStage == stage - 1 && !havePrev) {
                havePrev = true;
                prevEdge = row->m_wX;
            }
            if (end && row->m_cStage == stage && !haveEdge) {
                haveEdge = true;
                edge = row->m_wX;
            }
            if (row->m_cStage == stage && havePrev && row->m_wX < prevEdge) return false;
            if (end || row->m_byIZKind != kBossKind) continue;
            if (row->m_cStage == stage) return true;
            if (row->m_cStage == stage + 1 && haveEdge && row->m_wX <= edge) return true;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XIZMap::GetIZInfo(unsigned char& stages, unsigned char& boss) {
    stages = m_byStageNum;
    boss = m_byHasBoss;
}

int XIZMap::GetIZType() { return m_pZoneT ? m_pZoneT->byKind : -1; }

XRole* XIZMap::GetRoleByID(unsigned short id) {
    try {
        for (XMapObj* obj = m_pHead; obj; obj = obj->m_pLinkNext)
            if (obj->m_byTypeA == kTypeRole)
                if (XRole* role = dynamic_cast<XRole*>(obj); role && role->m_wRoleID == id) return role;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

XRole* XIZMap::GetBoss() { return GetRoleByTypeB(kTypeBBoss); }

uint16_t XIZMap::GetBossId() {
    try {
        for (uint32_t id = 0; id < StageRows(); ++id)
            if (const XMapInfoT* row = StageRow(id); row && row->m_byIZKind == kBossKind) return row->m_wRoleID;
    } catch (...) {
        X_LOG_CATCH();
    }
    return kNone;
}

bool XIZMap::ccTouchBegan(eng::Touch*, eng::Event*) {
    try {
        XMapObj::m_bySlow = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XIZMap::ccTouchMoved(eng::Touch*, eng::Event*) {}

void XIZMap::ccTouchEnded(eng::Touch*, eng::Event*) {}

bool XIZMap::LoadGuardMapInfo() {
    try {
        if (!XEditionIs100()) return false;
        if (m_byGuardNum == 1 || m_byGuardNum == 2) {
            m_chStage = -1;
            m_byStageNum = m_byGuardNum;
            XRole::m_obyIZEnd = 0;
            LoadNextStageGuardRes();
            BeginFirstStage();
            return true;
        }
        Reset();
        ResetGuard();
        m_dwAttackTick = Now() + kAttackPeriod;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XIZMap::LoadNextStageGuardRes() {
    try {
        XRole::m_obyIZStart = 0;
        WakeWaiting(false);
        if (!FetchZone("LoadNextStageGuardRes")) return;
        const int stage = m_chStage;
        if (stage + 1 < m_byGuardNum && stage + 1 < GUARD_STAGES)
            for (const tagGuard& guard : m_astGuard[stage + 1])
                if (XRole* role = MakeGuard(guard, m_chStage)) AddMapObj(role);
        if (stage < 1) {
            m_wStageTriggerX = 0;
            m_dwRightX = m_dwRightXTarget = kGuardStageWidth;
        } else if (stage < m_byGuardNum) {
            m_wStageTriggerX = uint16_t(m_dwRightX);
            m_dwRightXTarget = uint32_t(stage + 1) * kGuardStageWidth;
        }
        FitScene();
    } catch (...) {
        X_LOG_CATCH();
    }
}

XRole* XIZMap::MakeGuard(const tagGuard& guard, int8_t stage) {
    if (guard.m_wRoleID == kNone) return nullptr;
    const uint8_t* row = Row(XTableFile::stGuard, guard.m_wRoleID, kGuardRow);
    if (!row) return nullptr;
    XRole* role = XRole::TakeFromPool();
    if (!role) return nullptr;
    role->SetRoleID(XLittleEndian::Word(row, 1));
    role->m_byLevel = row[6];
    role->m_fX = float(guard.m_wX);
    role->m_fY = float(guard.m_wY);
    role->m_fH = 0;
    role->m_byCamp = 1;
    role->Wait(true);
    role->SetTypeA(kTypeRole);
    role->SetAI(XLittleEndian::Word(row, 4), true);
    role->m_byFlip = GetIZType() == kEndlessZone ? 0 : 1;
    const bool boss = row[3] == kGuardBoss;
    role->SetTypeB(boss ? kTypeBBoss : 9);
    role->SetTypeC(stage == -1 ? kActive : kWaiting);
    const XInstZonesT& zone = *m_pZoneT;
    InitNpcAttr(role, zone.byHPAdd, zone.byAttAdd, zone.byDefAdd, XLittleEndian::Word(row, 6));
    if (!boss) return role;
    if (const uint8_t* hold = Row(XTableFile::stStronghold, m_byGuardLvl, kStrongholdRow)) {
        role->m_dwMaxHP = uint32_t(uint64_t(role->m_dwMaxHP) * XLittleEndian::Word(hold, 23) / 100);
        role->m_dwHP = role->m_dwMaxHP;
    }
    role->m_byDeadAct = kGuardBossDeadAct;
    return role;
}
