#include "XMap/XMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "Role/XEffect.h"
#include "Role/XRole.h"
#include "XCamera/XCamera.h"
#include "XControl/XJoystick.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XPackFile.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTable.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XMapInfoT.h"
#include "XNumEffect/XComboEffect.h"
#include "XRender/XDirector.h"
#include "XUI/Control/XHeadEffect.h"
#include "XUI/XUIManger.h"
#include "engine/base/Touch.h"
#include "platform/Random.h"

uint8_t XMap::m_byIZMapState = 0;
uint16_t XMap::m_wLogicID = 0;
uint8_t XMap::m_byLogicState = 0;

namespace {

// Every map alive, for the links that must go when an object goes back to its pool.
std::vector<XMap*>& LiveMaps() {
    static std::vector<XMap*> s_apMaps;
    return s_apMaps;
}

}  // namespace

XMap::XMap() {
    XMemLog::m_dwNew += uint32_t(sizeof(XMap));
    LiveMaps().push_back(this);
}

XMap::~XMap() {
    try {
        std::vector<XMap*>& maps = LiveMaps();
        maps.erase(std::find(maps.begin(), maps.end(), this));
        // The objects stay where their owners keep them; only the links go.
        while (m_pHead) XLM_DelLinkItem(m_pHead);
    } catch (...) {
        X_LOG_CATCH();
    }
    XMemLog::m_dwNew -= uint32_t(sizeof(XMap));
}

XMap* XMap::CreateByID(unsigned short) { return nullptr; }

void XMap::ClearMapObj() {}

void XMap::GetIZInfo(unsigned char&, unsigned char&) {}

bool XMap::InitByID(unsigned short) { return false; }

void XMap::Reset() {}

bool XMap::LoadGuardMapInfo() { return false; }

void XMap::OnStageChange() {}

void XMap::ClearAllMapobj() {}

void XMap::SetControl(XRole* role) {
    m_pCtrlRole = role;
    XJoystick::m_opCtrlRole = role;
}

uint8_t XMap::GetWeatherID() { return 0; }

void XMap::ForgetObj(const XMapObj* obj) {
    try {
        if (!obj) return;
        for (XMap* map : LiveMaps()) {
            if (map->m_pCtrlRole == obj) map->m_pCtrlRole = nullptr;
            if (map->m_pTouchRole == obj) map->m_pTouchRole = nullptr;
            for (XRole*& npc : map->m_apNpc)
                if (npc == obj) npc = nullptr;
            if (map->m_pMarkerEff == obj) {
                map->m_pMarkerEff = nullptr;
                map->m_byShowMarker = 0;
            }
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XMap::AddMapObj(XMapObj* obj) {
    try {
        if (!obj || obj->m_pLinkOwner || !XLM_AddLinkItem(obj)) return false;
        obj->OnEnterMap(this);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

namespace {

constexpr uint8_t kTypeRole = 1;
constexpr uint8_t kTypeEffect = 2;
constexpr uint32_t kPickAmong = 4;          // the search without reference picks among the first four
constexpr float kFarthest = 1000000000.0f;  // the nearest search's starting distance
constexpr uint16_t kAllKindsMap = 501;      // the map whose traps, pick-ups and guards are targets
constexpr uint8_t kLifeDead = 6;            // life states from here on are dead or removable
constexpr float kThreatDepth = 50.0f;       // how near in y an attack must be to be a danger

float Centre(XCollisionArea const& area) { return area.m_fX1 + (area.m_fX2 - area.m_fX1) * 0.5f; }

// The owners of an overlap by their kind; the body's owner wins a tie.
void TakeOwner(XCollisionArea const& area, XRole*& role, XEffect*& effect) {
    if (!area.m_pOwner) return;
    if (area.m_wOwnerType == kTypeRole) role = dynamic_cast<XRole*>(area.m_pOwner);
    if (area.m_wOwnerType == kTypeEffect) effect = dynamic_cast<XEffect*>(area.m_pOwner);
}

bool IsKindOf(uint8_t kind, std::initializer_list<uint8_t> kinds) {
    for (uint8_t k : kinds)
        if (k == kind) return true;
    return false;
}

}  // namespace

int XMap::GetType() { return TYPE_TOWN; }

int XMap::GetIZType() { return -1; }

bool XMap::DelMapObj(XMapObj* obj) {
    try {
        if (!IsListed(obj)) return false;
        obj->OnLeaveMap(this);
        return XLM_DelLinkItem(obj);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XMap::AddRole(XRole* role) {
    try {
        return role && AddMapObj(role);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XMap::DelRole(XRole* role) {
    try {
        return role && DelMapObj(role);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XMap::OnRoleDead(XRole*) {}

int XMap::OnFrame() {
    try {
        if (XMapObj::m_bySlow) --XMapObj::m_bySlow;
        CollideClean();
        XMapObj* kept = nullptr;
        XMapObj* obj = m_pHead;
        while (obj) {
            XMapObj* next = obj->m_pLinkNext;
            RunObj(obj);
            if (IsListed(obj)) kept = obj;
            // An object's turn may take others out of the list (a role's
            // clean-up takes its effects): go on from what is still listed.
            obj = !next || IsListed(next) ? next : ResumeAfter(kept);
        }
        SortMapObj();
        CollideRun();
        return 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

void XMap::RunObj(XMapObj* obj) {
    obj->OnFrame();
    if (!IsListed(obj) || !obj->NeedRemove() || MustStay(obj)) return;
    DelMapObj(obj);
    obj->Cleanup();
}

bool XMap::MustStay(XMapObj* obj) {
    if (!m_byZoneSwitch2) return obj == m_pCtrlRole;
    return obj->m_byTypeA == kTypeRole && IsKindOf(obj->m_byTypeB, {1, 2, 3});
}

XMapObj* XMap::ResumeAfter(XMapObj* kept) const {
    if (!kept) return m_pHead;
    return IsListed(kept) ? kept->m_pLinkNext : nullptr;
}

void XMap::DrawMapObj() {
    try {
        for (XMapObj* obj = m_pHead; obj; obj = obj->m_pLinkNext) obj->OnDrawShadow();
        for (XMapObj* obj = m_pHead; obj; obj = obj->m_pLinkNext) obj->OnDraw();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::SortMapObj() {
    try {
        if (m_dwCount < 2) return;
        m_apFirst.clear();
        m_apLast.clear();
        m_apDepth.clear();
        for (XMapObj* obj = m_pHead; obj; obj = obj->m_pLinkNext) {
            if (obj->m_byDrawClass == 1)
                m_apFirst.push_back(obj);
            else if (obj->m_byDrawClass == 2)
                m_apLast.push_back(obj);
            else
                m_apDepth.push_back(obj);
        }
        // Stable insertion: larger y first, equal y in list order; the list
        // stays nearly sorted from frame to frame.
        for (size_t i = 1; i < m_apDepth.size(); ++i) {
            XMapObj* obj = m_apDepth[i];
            size_t j = i;
            for (; j > 0 && m_apDepth[j - 1]->m_fY < obj->m_fY; --j) m_apDepth[j] = m_apDepth[j - 1];
            m_apDepth[j] = obj;
        }
        Relink();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::visit() { DrawMapObj(); }

uint8_t XMap::GetLoadPerc() { return 0; }

void XMap::Relink() {
    while (m_pHead) XLM_DelLinkItem(m_pHead);
    for (XMapObj* obj : m_apDepth) XLM_AddLinkItem(obj);
    // Each first object goes to the head in turn, so they end up reversed.
    for (XMapObj* obj : m_apFirst) XLM_AddHeadItem(obj);
    for (XMapObj* obj : m_apLast) XLM_AddLinkItem(obj);
}

void XMap::OnCollide(XCollisionArea const& attack, XCollisionArea const& body) {
    try {
        XRole* role = nullptr;
        XEffect* effect = nullptr;
        TakeOwner(attack, role, effect);
        TakeOwner(body, role, effect);
        if (!role || !effect) return;
        const float attackCentre = Centre(attack);
        const float bodyCentre = Centre(body);
        const bool side = attackCentre == bodyCentre ? (plat::nextRandom() & 1) != 0 : attackCentre > bodyCentre;
        const bool hit = role->OnHurt(effect, side);
        // The hit may have sent either back to its pool (a pick-up taken).
        if (!attack.m_pOwner || !body.m_pOwner) return;
        if (effect->m_pOwner && effect->m_pOwner == XJoystick::m_opCtrlRole) XSingleton<XComboEffect>::InstancePtr()->CalLJNum();
        if (hit) effect->OnHit(role);
    } catch (...) {
        X_LOG_CATCH();
    }
}

XRole* XMap::FindCampObj(unsigned char camp, XRole* ref) {
    try {
        if (camp >= CAMPS) return nullptr;
        return ref ? PickNearest(camp, ref) : PickAmongFirst(camp);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

bool XMap::WouldHurtObj(XRole* role) {
    try {
        if (!role) return false;
        XMapObj* obj = m_pHead;
        for (uint32_t n = 0; obj && n < m_dwCount; ++n, obj = obj->m_pLinkNext)
            if (obj->m_byCamp != role->m_byCamp && IsThreat(obj) && Faces(*obj, *role)) return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XMap::IsThreat(XMapObj* obj) {
    if (obj->m_byTypeA == kTypeEffect) return dynamic_cast<XEffect*>(obj) != nullptr;
    if (obj->m_byTypeA != kTypeRole) return false;
    XRole* role = dynamic_cast<XRole*>(obj);
    return role && role->SkillAct();
}

bool XMap::Faces(XMapObj const& obj, XRole const& role) {
    if (std::fabs(obj.m_fY - role.m_fY) >= kThreatDepth) return false;
    return obj.m_byFlip ? role.m_fX < obj.m_fX : role.m_fX > obj.m_fX;
}

XRole* XMap::CampCandidate(XMapObj* obj, unsigned char camp) {
    if (obj->m_byTypeA != kTypeRole || obj->m_byTypeB == 2 || obj->m_byCamp != camp) return nullptr;
    XRole* role = dynamic_cast<XRole*>(obj);
    if (!role || role->m_bySkipSearch || (role->m_dwHP == 0 && role->m_dwMaxHP != 0)) return nullptr;
    return role;
}

bool XMap::IsNearCandidate(XRole* role) const {
    if (role->m_byLifeState >= kLifeDead || IsKindOf(role->m_byTypeC, {2, 3, 4})) return false;
    if (m_wMapID != kAllKindsMap && IsKindOf(role->m_byTypeB, {6, 7, 8, 12})) return false;
    return role->m_fX >= float(m_wLeftX) && role->m_fX <= float(m_dwRightX);
}

XRole* XMap::PickAmongFirst(unsigned char camp) {
    XRole* found[kPickAmong] = {};
    uint32_t count = 0;
    for (XMapObj* obj = m_pHead; obj && count < kPickAmong; obj = obj->m_pLinkNext) {
        if (XRole* role = CampCandidate(obj, camp)) found[count++] = role;
    }
    if (count < 2) return found[0];
    return found[uint32_t(plat::nextRandom()) % count];
}

XRole* XMap::PickNearest(unsigned char camp, XRole* ref) {
    XRole* best = nullptr;
    float bestDistance = kFarthest;
    for (XMapObj* obj = m_pHead; obj; obj = obj->m_pLinkNext) {
        XRole* role = CampCandidate(obj, camp);
        if (!role || !IsNearCandidate(role)) continue;
        const float dx = role->m_fX - ref->m_fX;
        const float dy = role->m_fY - ref->m_fY;
        const float distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            best = role;
            bestDistance = distance;
        }
    }
    return best;
}

bool XMap::IsListed(const XMapObj* obj) const { return obj && obj->m_pLinkOwner == static_cast<const XLinkManager<XMapObj>*>(this); }

namespace {

constexpr uint8_t kTownNpc = 4;    // TypeB of the NPCs of the map's own table
constexpr uint8_t kAddNpc = 5;     // TypeB of the extra NPCs the scripts add
constexpr uint8_t kMoveToNpc = 3;  // m_byMoveState: running to m_pTouchRole
constexpr uint8_t kGroundTouch = 4;
constexpr uint16_t kTitledRole = 355;
constexpr int kEndlessZone = 11;
constexpr const char* kLoadMapInfo = "virtual bool XMap::LoadMapInfo(char const*)";
constexpr const char* kLoadAddMapInfo = "bool XMap::LoadAddMapInfo(char const*, unsigned char)";

bool IsNpcKind(uint8_t typeB) { return typeB == kTownNpc || typeB == kAddNpc; }

// Table names come with the downloaded map data: they stay below the roots.
bool IsLocalName(const char* file) { return file && *file && XPackFile::StaysInDataDir(file, std::strlen(file)); }

// A world coordinate as the unsigned 16-bit point of a move command.
unsigned short ToWord(float value) {
    if (!(value > 0)) return 0;
    return value >= 65535.0f ? 0xFFFF : static_cast<unsigned short>(value);
}

uint8_t MaskBit(uint32_t row) { return row < 8 ? uint8_t(0x80u >> row) : 0; }

void StopTouchEvent() { XEventManger::ExecuteEvent(CITY_TOUCH_STOP, 0, "", 0); }

}  // namespace

bool XMap::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    try {
        if (XUIManger::m_byWaiting || XUIManger::m_pGuildWnd || XUIManger::m_byTouchBegin) return false;
        if (!m_byTouchEnable || GetType() != TYPE_TOWN || !m_pCtrlRole || !touch) return false;
        m_byMoveState = 0;
        m_pTouchRole = nullptr;
        float x = 0, y = 0;
        TouchToWorld(touch, x, y);
        if (XRole* npc = RoleAtPoint(x, y, nullptr, m_byTouchAll != 0)) {
            m_pTouchRole = npc;
        } else if (InWalkBand(x, y)) {
            m_byMoveState = kGroundTouch;
        } else {
            return false;
        }
        m_byTouchTaken = 255;
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XMap::ccTouchMoved(eng::Touch*, eng::Event*) {}

void XMap::ccTouchEnded(eng::Touch* touch, eng::Event*) {
    try {
        if (GetType() != TYPE_TOWN || !m_byTouchTaken) return;
        m_byTouchTaken = 0;
        if (!m_pCtrlRole || !touch) return;
        float x = 0, y = 0;
        TouchToWorld(touch, x, y);
        if (m_pTouchRole && RoleAtPoint(x, y, m_pTouchRole, false)) {
            RunToNpc(m_pTouchRole);
            m_byMoveState = kMoveToNpc;
            m_byShowMarker = 0;
            StopTouchEvent();
            return;
        }
        if (m_byMoveState != kGroundTouch) return;
        m_byMoveState = 0;
        if (!InWalkBand(x, y)) return;
        m_pCtrlRole->MoveTo(ToWord(x), ToWord(y), true);
        if (m_pMarkerEff) {
            m_pMarkerEff->m_fX = x;
            m_pMarkerEff->m_fY = y;
        }
        m_byShowMarker = 255;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::TouchToWorld(eng::Touch* touch, float& x, float& y) {
    const eng::Vec2 point = touch->getLocation();
    x = point.x;
    y = point.y;
    XCamera::Instance()->PosRenderToScenen(x, y);
}

XRole* XMap::RoleAtPoint(float x, float y, XRole const* wanted, bool anyRole) const {
    const eng::Vec2 point(x, y);
    for (unsigned char camp = 0; camp < CAMPS; ++camp) {
        const XCollisionArea* areas = GetAreas(COLLIDE_BODY, camp);
        for (uint16_t i = 0; i < GetAreaCount(COLLIDE_BODY, camp); ++i) {
            XCollisionArea const& area = areas[i];
            if (!area.m_pOwner || area.m_wOwnerType != kTypeRole || !TouchCollide(point, area)) continue;
            XRole* role = dynamic_cast<XRole*>(area.m_pOwner);
            if (!role || !role->GetEnableSee() || (wanted && role != wanted)) continue;
            if (IsNpcKind(role->m_byTypeB) || anyRole) return role;
        }
    }
    return nullptr;
}

bool XMap::InWalkBand(float x, float y) const {
    return float(m_wLeftX) <= x && x <= float(m_dwRightX) && float(m_wBottomY) <= y && y <= float(m_wTopY);
}

void XMap::RunToNpc(XRole const* npc) { m_pCtrlRole->MoveTo(ToWord(npc->m_fX), ToWord(npc->m_fY), true); }

bool XMap::LoadMapInfo(const char* file) {
    try {
        if (LoadTownNpcs(file)) return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    XDirector::DebugLog("[%s] load[%s] faild!", kLoadMapInfo, file ? file : "");
    return false;
}

bool XMap::OpenNpcTable(XTable& table, const char* file, uint32_t most, uint32_t& rows) {
    if (!IsLocalName(file) || !table.LoadTable(file, 0)) return false;
    // Counted whole: a table of 260 rows is too long, not one of 4.
    rows = table.GetMaxRowID();
    if (rows <= most) return true;
    XDirector::DebugLog("NPC Num is over!");
    return false;
}

bool XMap::LoadTownNpcs(const char* file) {
    if (!file || !*file) return false;
    m_wStageTriggerX = 0;
    XTable table;
    uint32_t rows = 0;
    if (!OpenNpcTable(table, file, NPC_SLOTS, rows)) return false;
    m_byNpcNum = uint8_t(rows);
    for (uint32_t i = 0; i < rows; ++i) {
        XRole* role = LoadNpcRow(table, file, i, uint8_t(i), kTownNpc, true);
        if (!role) continue;
        const XMapInfoT& row = *static_cast<const XMapInfoT*>(table.GetRowData(i, sizeof(XMapInfoT)));
        ShowTownNpcLooks(role, row);
        const uint16_t logic = row.m_wDropOrLogic;
        const bool shown = logic == 0 || logic < m_wLogicID || (logic == m_wLogicID && m_byLogicState != 0);
        role->SetEnableSee(shown ? 255 : 0);
    }
    XRole::m_obyIZStart = 255;
    m_dwLoadTotal = 0;
    return true;
}

XRole* XMap::LoadNpcRow(XTable const& table, const char* file, uint32_t row, uint8_t entry, uint8_t typeB,
                        bool loadAI) {
    const auto* info = static_cast<const XMapInfoT*>(table.GetRowData(row, sizeof(XMapInfoT)));
    if (!info) {
        XDirector::DebugLog("table [%s] ID[%d] is not exit!", file, int(row));
        return nullptr;
    }
    XRole* role = XRole::TakeFromPool();
    if (!role) return nullptr;
    role->SetRoleID(info->m_wRoleID);
    m_apNpc[entry] = role;
    role->m_fX = float(info->m_wX);
    role->m_fY = float(info->m_wY);
    role->m_fH = 0;
    role->m_byCamp = 0;
    role->SetTypeB(typeB);
    role->SetTypeC(1);
    role->Wait(true);
    AddMapObj(role);
    role->LoadAction(1);
    role->SetAI(info->m_wAIID, loadAI);
    role->m_byLevel = info->m_byLevel;
    return role;
}

void XMap::ShowTownNpcLooks(XRole* role, XMapInfoT const& row) {
    if (role->m_pRoleT) {
        const uint16_t name = role->m_pRoleT->m_wNameID;
        if (XTableFile::stSvrLang.IsRowValid(name))
            role->SetRoleNameByUnicode(XTableFile::stSvrLang.GetString(name, 0));
        else
            XDirector::DebugLog("XIZMap::InitNpcAttr XSvrLangT [%d] is not exit!", int(name));
    }
    if (XEditionIs100() || row.m_wRoleID != kTitledRole || !role->m_pHeadEffect) return;
    role->m_pHeadEffect->setTitle(g_wChannelNum == EDITION_KO ? "Image_ko/Title/douzun_3.png"
                                                              : "Image/Title/douzun_3.png");
}

bool XMap::LoadAddMapInfo(const char* file, unsigned char mask) {
    try {
        if (LoadAddNpcs(file, mask)) return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    XDirector::DebugLog("[%s] load[%s] faild!", kLoadAddMapInfo, file ? file : "");
    return false;
}

bool XMap::LoadAddNpcs(const char* file, unsigned char mask) {
    XTable table;
    uint32_t rows = 0;
    if (!OpenNpcTable(table, file, ADD_NPC_ROWS, rows)) return false;
    // Rows past the last entry are refused; the town's own NPCs come first.
    const uint32_t fit = std::min<uint32_t>(rows, uint32_t(NPC_SLOTS - std::min(m_byNpcNum, NPC_SLOTS)));
    for (uint32_t i = fit; i < rows; ++i) XDirector::DebugLog("table [%s] ID[%d] has no NPC entry left!", file, int(i));
    for (uint32_t i = 0; i < fit; ++i) {
        const uint8_t entry = uint8_t(m_byNpcNum + i);
        ++m_byAddNpcNum;
        if (!(mask & MaskBit(i))) {
            m_apNpc[entry] = nullptr;
            continue;
        }
        if (XRole* role = LoadNpcRow(table, file, i, entry, kAddNpc, false))
            role->m_byFlip = GetIZType() == kEndlessZone ? 0 : 1;
    }
    m_byNpcNum = uint8_t(m_byNpcNum + fit);
    return true;
}

void XMap::ReleaseAddMapInfo() {
    try {
        if (!m_byAddNpcNum) return;
        const uint8_t first = FirstAddNpc();
        // The last entry leaves first.
        for (uint8_t entry = m_byNpcNum; entry-- > first;) {
            if (m_apNpc[entry]) m_apNpc[entry]->Disappear();
            m_apNpc[entry] = nullptr;
        }
        m_byNpcNum = first;
        m_byAddNpcNum = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::RemoveAddNPCByIndex(unsigned char mask) {
    try {
        const uint8_t first = FirstAddNpc();
        for (uint8_t i = 0; i < m_byAddNpcNum; ++i) {
            XRole*& npc = m_apNpc[first + i];
            if ((mask & MaskBit(i)) || !npc) continue;
            npc->Disappear();
            npc = nullptr;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::EnableSeeAddNpc(unsigned char see) {
    try {
        for (uint8_t entry = FirstAddNpc(); entry < m_byNpcNum; ++entry)
            if (m_apNpc[entry]) m_apNpc[entry]->SetEnableSee(see);
    } catch (...) {
        X_LOG_CATCH();
    }
}

uint8_t XMap::GetAddIndexByRole(XRole* role) {
    try {
        if (!role) return 0xFF;
        const uint8_t first = FirstAddNpc();
        for (uint8_t i = 0; i < m_byAddNpcNum; ++i)
            if (m_apNpc[first + i] == role) return i;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0xFF;
}

XRole* XMap::GetNpc(unsigned char index) { return index < NPC_SLOTS ? m_apNpc[index] : nullptr; }

uint16_t XMap::GetNpcID(unsigned char index) {
    XRole* npc = GetNpc(index);
    return npc ? npc->m_wRoleID : 0xFFFF;
}

void XMap::MoveToNpc(XRole* npc) {
    try {
        if (!npc || !m_pCtrlRole) return;
        if (m_byMoveState == kMoveToNpc) StopTouchEvent();
        m_pTouchRole = npc;
        RunToNpc(npc);
        m_byMoveState = kMoveToNpc;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::MoveToNpcId(unsigned short roleId) {
    try {
        if (roleId == 0xFFFF || !m_pCtrlRole) return;
        for (uint8_t i = 0; i < m_byNpcNum && i < NPC_SLOTS; ++i) {
            XRole* npc = m_apNpc[i];
            if (!npc || npc->m_wRoleID != roleId || !IsNpcKind(npc->m_byTypeB)) continue;
            MoveToNpc(npc);
            return;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

XRole* XMap::GetRoleByTypeB(unsigned char typeB) {
    try {
        for (XMapObj* obj = m_pHead; obj; obj = obj->m_pLinkNext)
            if (obj->m_byTypeA == kTypeRole && obj->m_byTypeB == typeB)
                if (XRole* role = dynamic_cast<XRole*>(obj)) return role;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

int XMap::GetRoleNumByTypeB(unsigned char typeB) {
    try {
        int count = 0;
        for (XMapObj* obj = m_pHead; obj; obj = obj->m_pLinkNext)
            if (obj->m_byTypeA == kTypeRole && obj->m_byTypeB == typeB && dynamic_cast<XRole*>(obj)) ++count;
        return count;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}
