#include "XMap/XMap.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "Role/XEffect.h"
#include "Role/XRole.h"
#include "XControl/XJoystick.h"
#include "XNumEffect/XComboEffect.h"
#include "XRender/XDirector.h"
#include "platform/Random.h"

uint8_t XMap::m_byIZMapState = 0;
uint16_t XMap::m_wLogicID = 0;
uint8_t XMap::m_byLogicState = 0;

XMap::XMap() { XMemLog::m_dwNew += uint32_t(sizeof(XMap)); }

XMap::~XMap() {
    try {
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

bool XMap::WouldHurtObj(XRole*) { return false; }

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

bool XMap::ccTouchBegan(eng::Touch*, eng::Event*) { return false; }

void XMap::ccTouchMoved(eng::Touch*, eng::Event*) {}

void XMap::ccTouchEnded(eng::Touch*, eng::Event*) {}

bool XMap::LoadMapInfo(const char*) { return false; }

bool XMap::LoadAddMapInfo(const char*, unsigned char) { return false; }

void XMap::ReleaseAddMapInfo() {}

void XMap::RemoveAddNPCByIndex(unsigned char) {}

void XMap::EnableSeeAddNpc(unsigned char) {}

uint8_t XMap::GetAddIndexByRole(XRole*) { return 0xFF; }

XRole* XMap::GetNpc(unsigned char) { return nullptr; }

uint16_t XMap::GetNpcID(unsigned char) { return 0xFFFF; }

void XMap::MoveToNpc(XRole*) {}

void XMap::MoveToNpcId(unsigned short) {}

XRole* XMap::GetRoleByTypeB(unsigned char) { return nullptr; }

int XMap::GetRoleNumByTypeB(unsigned char) { return 0; }
