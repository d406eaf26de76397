/*
 * Holds one tick's attack and body areas in fixed arrays, one per type and camp, and pairs attacks
 * with the bodies of the opposite camp. Areas enter through CollideReg, CollideRun passes each
 * overlap to OnCollide, and CollideClean empties the arrays for the next tick. An area whose owner
 * goes away is voided in place by nulling its owner, so indices and counts hold still even while a
 * run is under way. A static list of live managers lets ForgetAreasOf reach them all.
 */
#include "XMap/XCollisionManager.h"

#include <algorithm>
#include <utility>

#include "XBase/XCatch.h"
#include "Role/XEffect.h"
#include "Role/XRole.h"
#include "XRender/XDirector.h"

XCollisionManager::XCollisionManager() { LiveLists().push_back(this); }

XCollisionManager::~XCollisionManager() {
    try {
        std::vector<XCollisionManager*>& lists = LiveLists();
        // The constructor put this address in and copying is deleted, so the find has exactly one
        // match to erase.
        lists.erase(std::find(lists.begin(), lists.end(), this));
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XCollisionManager::CollideReg(unsigned char type, unsigned char camp, XCollisionArea const& area) {
    try {
        if (camp >= CAMPS) {
            XDirector::DebugLog("XMap::CollideReg camp %d must be less than %d", camp, CAMPS);
            return false;
        }
        if (type >= COLLIDE_TYPES) {
            XDirector::DebugLog("XMap::CollideReg type %d must be less than %d", type, COLLIDE_TYPES);
            return false;
        }
        uint16_t& count = m_awAreaCount[type][camp];
        if (count >= MAX_AREAS) return false;
        XCollisionArea& stored = m_astArea[type][camp][count++];
        // A copy, so the caller's area may go at once; the owner inside it stays a borrowed
        // pointer.
        stored = area;
        // Meets and TouchCollide count on ordered ranges: 120 to 80 is stored as 80 to 120, since
        // left as it was even a body at 90 to 100 would miss it.
        if (stored.m_fX1 > stored.m_fX2) std::swap(stored.m_fX1, stored.m_fX2);
        if (stored.m_fY1 > stored.m_fY2) std::swap(stored.m_fY1, stored.m_fY2);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XCollisionManager::CollideRun() {
    try {
        for (unsigned char camp = 0; camp < CAMPS; ++camp) {
            // Works only while there are two camps: 0 gives 1 and 1 gives 0.
            const unsigned char other = uint8_t(1 - camp);
            // Read again after every hit: a hit may clean lists up (a role
            // going back to its pool voids its areas, the counts stay).
            const uint16_t& attacks = m_awAreaCount[COLLIDE_ATTACK][camp];
            for (uint16_t i = 0; i < attacks; ++i) RunAttack(m_astArea[COLLIDE_ATTACK][camp][i], other);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XCollisionManager::RunAttack(XCollisionArea const& attack, unsigned char other) {
    const XCollisionSpan span(attack);
    const XCollisionArea* bodies = m_astArea[COLLIDE_BODY][other];
    const uint16_t& count = m_awAreaCount[COLLIDE_BODY][other];
    // Voided bodies are not skipped, so OnCollide has to cope with a null owner.
    for (uint16_t j = 0; j < count; ++j)
        if (span.Meets(bodies[j])) OnCollide(attack, bodies[j]);
}

void XCollisionManager::CollideClean() {
    try {
        for (auto& lists : m_awAreaCount)
            for (uint16_t& count : lists) count = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XCollisionManager::CollideCleanByRole(XRole* role, unsigned char camp, unsigned char type) {
    try {
        if (!role || camp >= CAMPS || type >= COLLIDE_TYPES) return;
        XCollisionArea* areas = m_astArea[type][camp];
        for (uint16_t i = 0; i < m_awAreaCount[type][camp]; ++i) {
            XMapObj* owner = areas[i].m_pOwner;
            if (!owner) continue;
            // The role is found one step behind an attack area, as the owner of the effect that
            // owns it; the cast gives null for any other kind of owner, which leaves that area
            // alone.
            const XEffect* effect = type == COLLIDE_ATTACK ? dynamic_cast<const XEffect*>(owner) : nullptr;
            const bool ours = type == COLLIDE_ATTACK ? effect && effect->m_pOwner == role : owner == role;
            if (ours) areas[i].m_pOwner = nullptr;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

std::vector<XCollisionManager*>& XCollisionManager::LiveLists() {
    // Built on first use, so it is ready even for a manager constructed before main, and it
    // outlives that manager.
    static std::vector<XCollisionManager*> s_apLists;
    return s_apLists;
}

// The pointer is only compared, never followed, so an object may pass itself in while it is being
// taken down.
void XCollisionManager::ForgetAreasOf(const XMapObj* obj) {
    try {
        for (XCollisionManager* lists : LiveLists())
            for (uint8_t type = 0; type < COLLIDE_TYPES; ++type)
                for (uint8_t camp = 0; camp < CAMPS; ++camp)
                    for (uint16_t i = 0; i < lists->m_awAreaCount[type][camp]; ++i) {
                        XCollisionArea& area = lists->m_astArea[type][camp][i];
                        if (area.m_pOwner == obj) area.m_pOwner = nullptr;
                    }
    } catch (...) {
        X_LOG_CATCH();
    }
}

const XCollisionArea* XCollisionManager::GetAreas(unsigned char type, unsigned char camp) const {
    try {
        if (type >= COLLIDE_TYPES || camp >= CAMPS) return nullptr;
        return m_astArea[type][camp];
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

uint16_t XCollisionManager::GetAreaCount(unsigned char type, unsigned char camp) const {
    try {
        if (type >= COLLIDE_TYPES || camp >= CAMPS) return 0;
        return m_awAreaCount[type][camp];
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// The half depth plays no part: with a depth of 300 and heights 0 to 80, a point hits from y 300
// to 380, edges included.
bool TouchCollide(eng::Vec2 const& point, XCollisionArea const& area) {
    return area.m_fX1 <= point.x && point.x <= area.m_fX2 && area.m_fDepth + area.m_fY1 <= point.y &&
           point.y <= area.m_fDepth + area.m_fY2;
}
