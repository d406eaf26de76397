/*
 * Runs an instance dungeon whose stages come from one of two sources. Normally the shared stage
 * flow reads them from the stage table; in edition 100 with one or two guard stages they are built
 * from m_astGuard instead, and LoadNextStageRes makes that choice at each load. OnFrame hands the
 * tick to the shared flow, while RunKindTick gathers damage into one event per period. The boss
 * queries split in the same way: some read the table, others search the live object list.
 */
#include "XMap/XIZMap.h"

#include "XBase/XLittleEndian.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "Role/XRole.h"
#include "Role/XRoleT.h"
#include "XCamera/XCamera.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTable.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XInstZonesT.h"
#include "XMap/XMapInfoT.h"
#include "XNumEffect/XComboEffect.h"
#include "XRender/XDirector.h"

namespace {

// Marks an empty guard slot, the end row of a stage in the table, and the answer when there is no
// boss.
constexpr uint16_t kNone = 0xFFFF;
constexpr uint8_t kTypeRole = 1;
constexpr uint8_t kBossKind = 1;  // role kind of a boss row
constexpr uint8_t kTypeBBoss = 11;
constexpr uint8_t kEndlessZone = 11;
constexpr uint8_t kGuardBoss = 3;   // Guard.xls kind
constexpr uint8_t kGuardBossDeadAct = 10;
constexpr uint32_t kGuardStageWidth = 2000;
constexpr uint32_t kAttackPeriod = 4000;  // ms between damage events
constexpr const char* kLoadMapInfo = "virtual bool XIZMap::LoadMapInfo(char const*)";

// Row sizes of the tables read here.
constexpr int kGuardRow = 22, kStrongholdRow = 25;

const uint8_t* Row(const XTable& table, uint32_t id, int size) {
    return static_cast<const uint8_t*>(table.GetRowData(id, size));
}

bool IsEndRow(const XMapInfoT& row) { return row.m_wRoleID == kNone; }

}  // namespace

XIZMap::XIZMap() : XIZStageFlow(*this, "XIZMap") {
    XMemLog::m_dwNew += uint32_t(sizeof(XIZMap) - sizeof(XMap));
    ResetGuard();
}

XIZMap::~XIZMap() {
    XMemLog::m_dwNew -= uint32_t(sizeof(XIZMap) - sizeof(XMap));
}

XIZMap* XIZMap::CreateByID(unsigned short mapId, unsigned short zoneId) {
    try {
        return CreateForZone<XIZMap>(mapId, zoneId);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

int XIZMap::GetType() { return TYPE_IZ; }

void XIZMap::Reset() {
    try {
        ResetStages();
        m_byHasBoss = 0;
        XMap::Reset();
        XSingleton<XComboEffect>::InstancePtr()->Reset();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Reset does not call this, so the guard line-up survives a plain reset of the map.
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
        if (LoadStages("XIZMap::LoadMapInfo", file)) return true;
        Reset();
        m_dwAttackTick = Now() + kAttackPeriod;
    } catch (...) {
        X_LOG_CATCH();
    }
    XDirector::DebugLog("[%s] load[%s] faild!", kLoadMapInfo, file ? file : "");
    return false;
}

void XIZMap::LoadNextStageRes() {
    try {
        if (XEditionIs100() && (m_byGuardNum == 1 || m_byGuardNum == 2))
            LoadNextStageGuardRes();
        else
            XIZStageFlow::LoadNextStageRes();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XIZMap::CountRow(const XMapInfoT& row) {
    // Set by a single boss row and never lowered by later ones; only Reset puts it back to 0.
    if (row.m_byIZKind == kBossKind) m_byHasBoss = 255;
}

int XIZMap::OnFrame() { return TickDungeon(); }

// Damage is reported as a sum: with the tick due at 10000, the first call after it raises one
// event and sets the next due time 4000 later. A period without damage raises nothing but still
// restarts the wait.
void XIZMap::RunKindTick() {
    const uint32_t now = Now();
    if (now <= m_dwAttackTick) return;
    if (m_dwAttackSum) {
        Raise(EVENTS_ATTACK, m_dwAttackSum);
        m_dwAttackSum = 0;
    }
    m_dwAttackTick = now + kAttackPeriod;
}

void XIZMap::AnnounceStage() {
    if (!XEditionIs100() && IsHaveBossCurStage()) Raise(EVENTS_GOGOGO, 3);
    if (XEditionIs100()) m_wScrollToX = m_wStageTriggerX;
}

void XIZMap::OnStageChange() {
    try {
        ChangeStage();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Walks the rows in table order and answers at the first row that settles it, so the end rows must
// come before the rows compared with them. Say stage 0 ends at 1000 and stage 1 at 2000. Asked in
// stage 1, a boss row of that stage at 1500 gives true, and so does a boss of stage 2 at 1900, as
// it stands within the present edge; one at 2100 does not.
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
            // Tested ahead of the boss check: a row of this stage placed before the previous edge
            // ends the search with false, even if that row is a boss.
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

int XIZMap::GetIZType() { return ZoneKind(); }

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

// Reads the stage table and not the object list, so the id is known before the boss has been
// created; with several boss rows the first one counts.
uint16_t XIZMap::GetBossId() {
    try {
        for (uint32_t id = 0; id < StageRows(); ++id)
            if (const XMapInfoT* row = StageRow(id); row && row->m_byIZKind == kBossKind) return row->m_wRoleID;
    } catch (...) {
        X_LOG_CATCH();
    }
    return kNone;
}

bool XIZMap::ccTouchBegan(eng::Touch*, eng::Event*) { return EndSlowMotion(); }

void XIZMap::ccTouchMoved(eng::Touch*, eng::Event*) {}

void XIZMap::ccTouchEnded(eng::Touch*, eng::Event*) {}

bool XIZMap::LoadGuardMapInfo() {
    try {
        if (!XEditionIs100()) return false;
        if (m_byGuardNum == 1 || m_byGuardNum == 2) {
            // Must be set before the load, which fills the stage after the current one: -1 makes
            // it create stage 0, and MakeGuard takes -1 as the sign to make those guards active at
            // once.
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
        if (!BeginStageLoad(false, "LoadNextStageGuardRes")) return;
        const int stage = m_chStage;
        // Guards are created one stage ahead and wait there. Both limits are needed, the number of
        // stages in use and the size of the array.
        if (stage + 1 < m_byGuardNum && stage + 1 < GUARD_STAGES)
            for (const tagGuard& guard : m_astGuard[stage + 1])
                if (XRole* role = MakeGuard(guard, m_chStage)) AddMapObj(role);
        if (stage < 1) {
            m_wStageTriggerX = 0;
            m_dwRightX = m_dwRightXTarget = kGuardStageWidth;
        } else if (stage < m_byGuardNum) {
            // The old right edge becomes the trigger and only the target moves. With two guard
            // stages, stage 1 has its trigger at 2000 and its target edge at 4000, while
            // m_dwRightX itself is left as it was.
            m_wStageTriggerX = uint16_t(m_dwRightX);
            m_dwRightXTarget = uint32_t(stage + 1) * kGuardStageWidth;
        }
        FitScene();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The slot and its table row are checked before the pool is asked, so a guard that cannot be built
// takes no role out of it. The zone row must be loaded by then, as its bonuses are read without a
// test.
XRole* XIZMap::MakeGuard(const tagGuard& guard, int8_t stage) {
    if (guard.m_wRoleID == kNone) return nullptr;
    const uint8_t* row = Row(XTableFile::stGuard, guard.m_wRoleID, kGuardRow);
    if (!row) return nullptr;
    XRole* role = XRole::TakeFromPool();
    if (!role) return nullptr;
    // The id in the slot only selects the guard row; the role's real id is read from that row.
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
    role->SetTypeC(stage == -1 ? TYPEC_ACTIVE : TYPEC_WAITING);
    const XInstZonesT& zone = *m_pZoneT;
    InitNpcAttr(role, zone.byHPAdd, zone.byAttAdd, zone.byDefAdd, XLittleEndian::Word(row, 6));
    if (!boss) return role;
    if (const uint8_t* hold = Row(XTableFile::stStronghold, m_byGuardLvl, kStrongholdRow)) {
        // The word is a percentage, multiplied in 64 bits so that a large HP does not overflow:
        // 5000 at 150 gives 7500. Current HP follows the new maximum, so the boss starts at full
        // health; without a row it keeps the HP it had.
        role->m_dwMaxHP = uint32_t(uint64_t(role->m_dwMaxHP) * XLittleEndian::Word(hold, 23) / 100);
        role->m_dwHP = role->m_dwMaxHP;
    }
    role->m_byDeadAct = kGuardBossDeadAct;
    return role;
}
