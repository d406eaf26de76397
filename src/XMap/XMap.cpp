#include "XMap/XMap.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "Role/XEffect.h"
#include "Role/XRole.h"
#include "XRender/XDirector.h"
#include "platform/Random.h"

XMap::XMap() {
    XMemLog::m_dwNew += uint32_t(sizeof(XMap));
    LiveMaps().push_back(this);
}

XMap::~XMap() {
    try {
        // The objects stay where their owners keep them; only the links go.
        while (m_oObjList.m_pHead) m_oObjList.XLM_DelLinkItem(m_oObjList.m_pHead);
        std::vector<XMap*>& maps = LiveMaps();
        maps.erase(std::find(maps.begin(), maps.end(), this));
    } catch (...) {
        X_LOG_CATCH();
    }
    XMemLog::m_dwNew -= uint32_t(sizeof(XMap));
}

bool XMap::AddMapObj(XMapObj* obj) {
    try {
        if (!obj || obj->m_pLinkOwner || !m_oObjList.XLM_AddLinkItem(obj)) return false;
        obj->OnEnterMap(this);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XMap::CollideReg(unsigned char type, unsigned char camp, XCollisionArea const& area) {
    try {
        if (camp >= CAMPS) {
            XDirector::DebugLog("XMap::CollideReg camp %d must be less than %d", camp, CAMPS);
            return false;
        }
        if (type >= COLLIDE_TYPES) {
            XDirector::DebugLog("XMap::CollideReg type %d must be less than %d", type, COLLIDE_TYPES);
            return false;
        }
        uint32_t& count = m_adwAreaCount[type][camp];
        if (count >= MAX_AREAS) return false;
        XCollisionArea& stored = m_astArea[type][camp][count++];
        stored = area;
        if (stored.m_fX1 > stored.m_fX2) std::swap(stored.m_fX1, stored.m_fX2);
        if (stored.m_fY1 > stored.m_fY2) std::swap(stored.m_fY1, stored.m_fY2);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XMap::ClearAreas() {
    try {
        for (auto& lists : m_adwAreaCount)
            for (uint32_t& count : lists) count = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

const XCollisionArea* XMap::GetAreas(unsigned char type, unsigned char camp) const {
    try {
        if (type >= COLLIDE_TYPES || camp >= CAMPS) return nullptr;
        return m_astArea[type][camp];
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

uint32_t XMap::GetAreaCount(unsigned char type, unsigned char camp) const {
    try {
        if (type >= COLLIDE_TYPES || camp >= CAMPS) return 0;
        return m_adwAreaCount[type][camp];
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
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
        return m_oObjList.XLM_DelLinkItem(obj);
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
        ClearAreas();
        XMapObj* kept = nullptr;
        XMapObj* obj = m_oObjList.m_pHead;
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
    if (!kept) return m_oObjList.m_pHead;
    return IsListed(kept) ? kept->m_pLinkNext : nullptr;
}

void XMap::DrawMapObj() {
    try {
        for (XMapObj* obj = m_oObjList.m_pHead; obj; obj = obj->m_pLinkNext) obj->OnDrawShadow();
        for (XMapObj* obj = m_oObjList.m_pHead; obj; obj = obj->m_pLinkNext) obj->OnDraw();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::SortMapObj() {
    try {
        if (m_oObjList.m_dwCount < 2) return;
        m_apFirst.clear();
        m_apLast.clear();
        m_apDepth.clear();
        for (XMapObj* obj = m_oObjList.m_pHead; obj; obj = obj->m_pLinkNext) {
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

void XMap::Relink() {
    while (m_oObjList.m_pHead) m_oObjList.XLM_DelLinkItem(m_oObjList.m_pHead);
    for (XMapObj* obj : m_apDepth) m_oObjList.XLM_AddLinkItem(obj);
    // Each first object goes to the head in turn, so they end up reversed.
    for (XMapObj* obj : m_apFirst) m_oObjList.XLM_AddHeadItem(obj);
    for (XMapObj* obj : m_apLast) m_oObjList.XLM_AddLinkItem(obj);
}

void XMap::CollideRun() {
    try {
        for (unsigned char camp = 0; camp < CAMPS; ++camp) {
            const unsigned char other = uint8_t(1 - camp);
            const uint32_t& attacks = m_adwAreaCount[COLLIDE_ATTACK][camp];
            const uint32_t& bodies = m_adwAreaCount[COLLIDE_BODY][other];
            for (uint32_t i = 0; i < attacks; ++i)
                for (uint32_t j = 0; j < bodies; ++j) {
                    XCollisionArea const& attack = m_astArea[COLLIDE_ATTACK][camp][i];
                    XCollisionArea const& body = m_astArea[COLLIDE_BODY][other][j];
                    if (IsCollide(attack, body)) OnCollide(attack, body);
                }
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XMap::IsCollide(XCollisionArea const& a, XCollisionArea const& b) {
    try {
        return b.m_fDepth + b.m_fHalfDepth >= a.m_fDepth - a.m_fHalfDepth &&
               b.m_fDepth - b.m_fHalfDepth <= a.m_fDepth + a.m_fHalfDepth && b.m_fX1 <= a.m_fX2 &&
               b.m_fX2 >= a.m_fX1 && b.m_fY1 <= a.m_fY2 && b.m_fY2 >= a.m_fY1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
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
        if (effect->m_pOwner && effect->m_pOwner == m_pCtrlRole) ++m_dwComboHits;
        if (hit) effect->OnHit(role);
    } catch (...) {
        X_LOG_CATCH();
    }
}

std::vector<XMap*>& XMap::LiveMaps() {
    static std::vector<XMap*> s_apMaps;
    return s_apMaps;
}

void XMap::ForgetAreasOf(const XMapObj* obj) {
    try {
        for (XMap* map : LiveMaps())
            for (uint8_t type = 0; type < COLLIDE_TYPES; ++type)
                for (uint8_t camp = 0; camp < CAMPS; ++camp)
                    for (uint32_t i = 0; i < map->m_adwAreaCount[type][camp]; ++i)
                        if (map->m_astArea[type][camp][i].m_pOwner == obj) map->m_astArea[type][camp][i].m_pOwner = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::CollideCleanByRole(XRole* role, unsigned char camp, unsigned char type) {
    try {
        if (!role || camp >= CAMPS || type >= COLLIDE_TYPES) return;
        XCollisionArea* areas = m_astArea[type][camp];
        for (uint32_t i = 0; i < m_adwAreaCount[type][camp]; ++i) {
            XMapObj* owner = areas[i].m_pOwner;
            if (!owner) continue;
            const XEffect* effect = type == COLLIDE_ATTACK ? dynamic_cast<const XEffect*>(owner) : nullptr;
            const bool ours = type == COLLIDE_ATTACK ? effect && effect->m_pOwner == role : owner == role;
            if (ours) areas[i].m_pOwner = nullptr;
        }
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
    for (XMapObj* obj = m_oObjList.m_pHead; obj && count < kPickAmong; obj = obj->m_pLinkNext) {
        if (XRole* role = CampCandidate(obj, camp)) found[count++] = role;
    }
    if (count < 2) return found[0];
    return found[uint32_t(plat::nextRandom()) % count];
}

XRole* XMap::PickNearest(unsigned char camp, XRole* ref) {
    XRole* best = nullptr;
    float bestDistance = kFarthest;
    for (XMapObj* obj = m_oObjList.m_pHead; obj; obj = obj->m_pLinkNext) {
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

bool XMap::IsListed(const XMapObj* obj) const { return obj && obj->m_pLinkOwner == &m_oObjList; }
