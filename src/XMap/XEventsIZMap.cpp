/*
 * Runs an events dungeon on top of the shared stage flow, which calls back into the hooks
 * overridden here. PlaceBand fetches the zone row first, and its kind then decides which extra
 * behaviour a tick has: RunKindTick calls both the endless scroll and the portal timer, and each
 * returns at once in a zone of another kind. SetUpMonster records portals and the guard as they
 * are created; the timer, the death handler and the stage change work from those records. The
 * recorded pointers are borrowed, so ForgetLinksTo must clear them when an object goes.
 */
#include "XMap/XEventsIZMap.h"

#include <algorithm>

#include "Game/XGameStateManger.h"
#include "XBase/XCatch.h"
#include "XBase/XLittleEndian.h"
#include "XBase/XMemLog.h"
#include "XBase/XScreenGlobals.h"
#include "XCamera/XCamera.h"
#include "XEvent/XEventID.h"
#include "XHelper/XTable/XTable.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XInstZonesT.h"
#include "XMap/XMapInfoT.h"
#include "XMap/XMapT.h"
#include "XNumEffect/XComboEffect.h"
#include "XRender/XDirector.h"
#include "XRender/XScrSprite.h"
#include "platform/Random.h"

namespace {

constexpr uint8_t kEndlessZone = 11;
constexpr uint8_t kPortalZone = 13;
constexpr uint8_t kGuardKind = 5, kPortalKind = 6, kAllyKind = 9;  // stage-row role kinds
constexpr uint8_t kTypeBGuard = 13, kTypeBPortal = 14, kTypeBAlly = 16, kTypeBAhead = 17;
constexpr uint8_t kTypeBPickUp = 12;
constexpr uint8_t kPortalWait = 5;  // TypeC of a monster waiting at a portal
constexpr uint8_t kLoadDone = 255;
constexpr uint32_t kEndlessEdge = 240000000;
constexpr uint32_t kPortalPeriod = 10000;  // ms between portal monsters
constexpr uint16_t kNoStatsRow = 801;
constexpr uint32_t kStatsConfig = 20, kSpeedConfig = 42;
constexpr int kConfigRow = 12;
constexpr float kDefaultSpeed = 25.0f;  // px a tick of the endless scroll
constexpr float kViewMargin = 50.0f;
constexpr float kViewPart = 0.2f;       // of the screen's width
constexpr float kGuardStageStep = 1000.0f;
constexpr const char* kLoadMapInfo = "virtual bool XEventsIZMap::LoadMapInfo(char const*)";

const uint8_t* ConfigRow(uint32_t id) {
    return static_cast<const uint8_t*>(XTableFile::stConfig.GetRowData(id, kConfigRow));
}

bool IsPlayer(uint8_t typeB) { return typeB == 1 || typeB == 3; }

// The events map's own screen copy, made on the first frame that captures.
XScrSprite& EventsScreenCopy() {
    // Held by pointer and never deleted, so no destructor runs for it at program exit.
    static XScrSprite* const s_pScreen = new XScrSprite;
    return *s_pScreen;
}

}  // namespace

XEventsIZMap::XEventsIZMap() : XIZStageFlow(*this, "XEventsMap") {
    // Only the bytes beyond XMap are added to the tally, and the destructor takes the same amount
    // off again.
    XMemLog::m_dwNew += uint32_t(sizeof(XEventsIZMap) - sizeof(XMap));
    // The portal slots have no initial values of their own, so they must be filled before anything
    // reads them.
    ResetPortals();
}

XEventsIZMap::~XEventsIZMap() { XMemLog::m_dwNew -= uint32_t(sizeof(XEventsIZMap) - sizeof(XMap)); }

XEventsIZMap* XEventsIZMap::CreateByID(unsigned short mapId, unsigned short zoneId) {
    try {
        return CreateForZone<XEventsIZMap>(mapId, zoneId);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

int XEventsIZMap::GetType() { return TYPE_EVENTS_IZ; }

int XEventsIZMap::GetIZType() { return ZoneKind(); }

bool XEventsIZMap::WrapsDecorations() const { return ZoneKind() == kEndlessZone; }

bool XEventsIZMap::PlaceBand(const XMapT& row) {
    m_wIZId = m_wZoneID;
    // The lookup comes before the band is placed because ZoneKind, asked below, depends on the
    // zone; without a row the map is refused.
    m_pZoneT = static_cast<const XInstZonesT*>(XTableFile::stInstZones.GetRowData(m_wIZId, sizeof(XInstZonesT)));
    if (!m_pZoneT) {
        XDirector::DebugLog("XEventsIZMap::InitByID id [%d] not exit!", int(m_wIZId));
        return false;
    }
    XMap::PlaceBand(row);
    if (ZoneKind() != kEndlessZone) return true;
    // Current and target edge are set alike, so the band has no widening left to do, and the value
    // still fits the int that the camera takes.
    m_dwRightX = m_dwRightXTarget = kEndlessEdge;
    XCamera::Instance()->SetSceneWidth(0, 0, int(kEndlessEdge), row.m_wHeight);
    return true;
}

void XEventsIZMap::ResetPortals() {
    m_dwPortalTick = 0;
    m_byPortalNum = 0;
    for (tagPortal& slot : m_astPortal) slot = tagPortal{nullptr, PORTAL_OFF};
    m_pGuardRole = nullptr;
}

// The portals and the guard go too, but the statistics row read from the config is kept across a
// reset.
void XEventsIZMap::Reset() {
    try {
        ResetStages();
        ResetPortals();
        XMap::Reset();
        XSingleton<XComboEffect>::InstancePtr()->Reset();
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XEventsIZMap::LoadMapInfo(const char* file) {
    try {
        if (LoadStages("XEventsIZMap::LoadMapInfo", file)) {
            // Starting at the present time lets the first monster out on the first later tick once
            // the fight has begun, not a full period after it; 0 would leave the timer off.
            m_dwPortalTick = Now();
            return true;
        }
        Reset();
    } catch (...) {
        X_LOG_CATCH();
    }
    XDirector::DebugLog("[%s] load[%s] faild!", kLoadMapInfo, file ? file : "");
    return false;
}

void XEventsIZMap::OnMissingRow(uint32_t id) { XDirector::DebugLog("LoadNextStageRes ID[%d] is not exit!", int(id)); }

bool XEventsIZMap::KeepsEdge() const { return ZoneKind() == kEndlessZone; }

bool XEventsIZMap::WaitsAtPortal(uint8_t typeB) const {
    return ZoneKind() == kPortalZone && (typeB == 9 || typeB == 10);
}

// Kinds 5 to 9 are settled here and the rest by the shared flow. The numbers do not run in step:
// kind 8 becomes type 17 and kind 9 becomes 16.
uint8_t XEventsIZMap::TypeBOfKind(uint8_t kind) const {
    switch (kind) {
        case kGuardKind: return kTypeBGuard;
        case kPortalKind: return kTypeBPortal;
        case 7: return 15;
        case 8: return kTypeBAhead;
        case kAllyKind: return kTypeBAlly;
        default: return XIZStageFlow::TypeBOfKind(kind);
    }
}

void XEventsIZMap::SetUpMonster(XRole& role, const XMapInfoT& row, const XInstZonesT& zone) {
    InitNpcAttr(&role, zone.byHPAdd, zone.byAttAdd, zone.byDefAdd, StatsRow());
    role.InitRoleHeadHP("BarBg.png", "HPBar.png");
    // The guard and its allies are moved to camp 0, so their areas are tested against those of
    // camp 1.
    if (row.m_byIZKind == kGuardKind || row.m_byIZKind == kAllyKind) role.m_byCamp = 0;
    // One guard is remembered: a later guard row replaces an earlier one.
    if (row.m_byIZKind == kGuardKind) m_pGuardRole = &role;
    if (row.m_byIZKind == kPortalKind) RecordPortal(role);
}

uint16_t XEventsIZMap::StatsRow() {
    if (!m_bStatsRead) {
        const uint8_t* row = ConfigRow(kStatsConfig);
        m_bHasStatsRow = row != nullptr;
        m_dwStatsBase = row ? XLittleEndian::Dword(row, 0) : 0;
        m_dwStatsRange = row ? XLittleEndian::Dword(row, 4) : 0;
        m_bStatsRead = true;
    }
    if (!m_bHasStatsRow) return kNoStatsRow;
    // Wide: a range of 0xFFFFFFFF must not make the divisor 0.
    uint32_t spread = uint32_t(uint64_t(plat::nextRandom()) % (uint64_t(m_dwStatsRange) + 1));
    // Half the draws are shifted down by the range, so the spread runs from minus to plus the
    // range. With base 100, range 5 and a remainder of 2 the row is 102 or 97, and a level 10
    // player makes it 112 or 107. A negative spread wraps around in unsigned arithmetic and comes
    // out right after the addition.
    if (plat::nextRandom() & 1) spread -= m_dwStatsRange;
    uint32_t id = m_dwStatsBase + spread;
    if (XRole* player = LevelRole()) id += player->m_byLevel;
    return uint16_t(id);
}

XRole* XEventsIZMap::LevelRole() {
    if (m_pCtrlRole) return m_pCtrlRole;
    XMap* town = XGameStateManger::GetCurrMap();
    // The town's player is kept in this map's own m_pCtrlRole, so later calls return at once and
    // ScrollEndless sees a controlled role as well.
    if (town && town != this) m_pCtrlRole = town->m_pCtrlRole;
    return m_pCtrlRole;
}

void XEventsIZMap::RecordPortal(XRole& portal) {
    if (m_byPortalNum >= PORTALS) {
        XDirector::DebugLog("[XEventsIZMap::CreateIZNpc] portal [%d] over [%d]!", int(m_byPortalNum) + 1,
                            int(PORTALS));
        return;
    }
    // A portal is filed under the stage after the current one: recorded while m_chStage is 0, it
    // is found by lookups for stage 1. During the first load m_chStage of -1 gives stage 0.
    m_astPortal[m_byPortalNum++] = tagPortal{&portal, uint8_t(m_chStage + 1)};
}

bool XEventsIZMap::LabelsDrops() const { return false; }

// Types 6 to 17 except the pick-up qualify whatever their camp, players only when their camp
// differs from that of ctrl. Roles still waiting are left out, and so are active ones without a
// stage mark.
bool XEventsIZMap::IsEnemy(const XRole& role, const XRole& ctrl) const {
    const uint8_t b = role.m_byTypeB;
    const bool kind = (b >= 6 && b <= 17 && b != kTypeBPickUp) || (IsPlayer(b) && role.m_byCamp != ctrl.m_byCamp);
    if (!kind || role.m_byTypeC == TYPEC_WAITING) return false;
    return !(role.m_byTypeC == TYPEC_ACTIVE && role.m_byStageMark == 0);
}

bool XEventsIZMap::UsesDieOnTouch() const { return false; }

bool XEventsIZMap::ClearedIsOver() {
    if (ZoneKind() == kPortalZone) return XMapObj::m_bySlow == 0;
    return NextStage(true);
}

int XEventsIZMap::OnFrame() { return TickDungeon(); }

void XEventsIZMap::RunKindTick() {
    ScrollEndless();
    RunPortals();
}

void XEventsIZMap::ScrollEndless() {
    if (!m_pCtrlRole || ZoneKind() != kEndlessZone || g_byLoadPerc != kLoadDone || m_byFightState == FINISHED)
        return;
    const uint8_t* config = ConfigRow(kSpeedConfig);
    const float speed = config ? float(XLittleEndian::Dword(config, 8)) : kDefaultSpeed;
    // Compared in 64 bits, so an edge nearer than one screen gives a negative limit instead of
    // wrapping to a huge one.
    const bool scrolls = int64_t(m_nScrollX) < int64_t(m_dwRightX) - SCR_W;
    if (scrolls) m_nScrollX += int32_t(speed);
    ForEachRole([&](XRole& role) {
        // Roles move with the view by the same step, which keeps their place on the screen; once
        // the scroll has stopped they are still held in view.
        if (scrolls) role.m_fX += speed;
        HoldInView(role);
    });
}

// Takes m_nScrollX as the middle of the view. On a screen 1000 wide scrolled to 3000, players are
// kept between 2550 and 2800, most other roles between 3200 and 3450, and type 17 is pushed to at
// least 3450 with no upper limit.
void XEventsIZMap::HoldInView(XRole& role) const {
    const float scroll = float(m_nScrollX);
    const float half = float(SCR_W / 2);
    const float part = kViewPart * float(SCR_W);
    float& x = role.m_fX;
    // Each hold is a floor, then a ceiling that wins over it.
    if (IsPlayer(role.m_byTypeB)) {
        x = std::min(std::max(x, scroll - half + kViewMargin), scroll - part);
    } else if (m_nScrollX > SCR_W / 2) {
        if (role.m_byTypeB == kTypeBAhead)
            x = std::max(x, scroll + half - kViewMargin);
        else
            x = std::min(std::max(x, scroll + part), scroll + half - kViewMargin);
    }
}

void XEventsIZMap::RunPortals() {
    if (!XRole::m_obyIZStart || ZoneKind() != kPortalZone || !m_dwPortalTick) return;
    const uint32_t now = Now();
    if (m_dwPortalTick >= now) return;
    // Counted from now and not from the old due time, so a long pause releases one monster and not
    // one for each period missed.
    m_dwPortalTick = now + kPortalPeriod;
    PortalNpc(0);
}

void XEventsIZMap::PortalNpc(unsigned char flag) {
    try {
        bool out = false;
        ForEachRole([&](XRole& role) {
            if (role.m_byTypeC != kPortalWait) return;
            if (flag) {
                role.SetTypeC(TYPEC_WAITING);
                return;
            }
            unsigned short x = 0, y = 0;
            // The walk over the roles cannot be cut short, so the flag makes the rest of them pass
            // once one monster is out. Without a portal for the stage nobody comes out, and the
            // next period tries again.
            if (out || !GetPortalPosByStage(uint8_t(m_chStage), x, y)) return;
            role.m_fX = float(x);
            role.m_fY = float(y);
            role.m_fH = 0;
            role.SetTypeC(TYPEC_ACTIVE);
            out = true;
        });
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XEventsIZMap::GetPortalPosByStage(unsigned char stage, unsigned short& x, unsigned short& y) {
    try {
        const tagPortal* slots[PORTALS];
        uint32_t count = 0;
        // Only matching slots are gathered, so the draw below is even among the portals of this
        // stage and a lone one needs no random number.
        for (uint8_t i = 0; i < m_byPortalNum && i < PORTALS; ++i)
            if (m_astPortal[i].m_byStage == stage) slots[count++] = &m_astPortal[i];
        if (!count) return false;
        const tagPortal* slot = count == 1 ? slots[0] : slots[uint32_t(plat::nextRandom()) % count];
        // ForgetLinksTo empties the pointer but leaves the stage in the slot, so a match may have
        // no portal behind it.
        if (!slot->m_pPortal) return false;
        x = uint16_t(int64_t(slot->m_pPortal->m_fX));
        y = uint16_t(int64_t(slot->m_pPortal->m_fY));
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Only the stage is overwritten; the slot stays counted in m_byPortalNum and is not handed out
// again before a reset.
void XEventsIZMap::SetPortalStageByRole(XRole* role) {
    try {
        for (tagPortal& slot : m_astPortal)
            if (role && slot.m_pPortal == role) slot.m_byStage = PORTAL_OFF;
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XEventsIZMap::GetPortalEnableNum() {
    try {
        int count = 0;
        for (uint8_t i = 0; i < m_byPortalNum && i < PORTALS; ++i) {
            const tagPortal& slot = m_astPortal[i];
            // A disabled slot drops out through its stage, 255, which lies above the number of
            // stages.
            if (slot.m_pPortal && slot.m_pPortal->m_byTypeC == TYPEC_ACTIVE && slot.m_byStage <= m_byStageNum)
                ++count;
        }
        return count;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XEventsIZMap::OnRoleDead(XRole* role) {
    try {
        if (!role) return;
        if (role->m_byTypeB == kTypeBPortal) {
            // Counted before the slot is disabled, so a dying portal that is still active counts
            // itself. With two active the count is 2 and the monsters stay; with one it is 1 and
            // those waiting are sent back.
            const int left = GetPortalEnableNum();
            SetPortalStageByRole(role);
            if (left < 2) PortalNpc(255);
        } else if (role->m_byTypeB == kTypeBGuard || role->m_byTypeB == kTypeBAlly) {
            Raise(IZ_LASTSTAGEFINISH, 1);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XEventsIZMap::OnStageChange() {
    try {
        ChangeStage();
        XRole* guard = m_pGuardRole;
        if (!guard || guard->m_byTypeB != kTypeBGuard) return;
        // Each stage moves the goal on by 1000: at stage 2 the guard runs to half a screen plus
        // 2000, keeping its height on the map.
        const float x = float(SCR_W / 2) + kGuardStageStep * float(m_chStage);
        guard->MoveTo(uint16_t(int32_t(x)), uint16_t(int32_t(guard->m_fY)), true);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XEventsIZMap::ForgetLinksTo(const XMapObj* obj) {
    try {
        for (tagPortal& slot : m_astPortal)
            if (slot.m_pPortal == obj) slot.m_pPortal = nullptr;
        if (m_pGuardRole == obj) m_pGuardRole = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XEventsIZMap::visit() {
    try {
        VisitWith(EventsScreenCopy, "XEventsIZMap::visit");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XEventsIZMap::ShowBeforeDraw(XMapObj* obj, uint32_t&) { obj->SetEnableSee(255); }

bool XEventsIZMap::ccTouchBegan(eng::Touch*, eng::Event*) { return EndSlowMotion(); }

void XEventsIZMap::ccTouchMoved(eng::Touch*, eng::Event*) {}

void XEventsIZMap::ccTouchEnded(eng::Touch*, eng::Event*) {}
