#include "XMap/XMap.h"

#include <utility>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "Role/XRole.h"
#include "XRender/XDirector.h"

XMap::XMap() { XMemLog::m_dwNew += uint32_t(sizeof(XMap)); }

XMap::~XMap() {
    try {
        // The objects stay where their owners keep them; only the links go.
        while (m_oObjList.m_pHead) m_oObjList.XLM_DelLinkItem(m_oObjList.m_pHead);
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
        if (type >= COLLIDE_TYPES) {
            XDirector::DebugLog("XMap::CollideReg type %d must be less than %d", type, COLLIDE_TYPES);
            return false;
        }
        if (camp >= CAMPS) {
            XDirector::DebugLog("XMap::CollideReg camp %d must be less than %d", camp, CAMPS);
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

int XMap::OnFrame() { return 0; }

void XMap::DrawMapObj() {}

void XMap::SortMapObj() {}

void XMap::CollideRun() {}

void XMap::OnCollide(XCollisionArea const&, XCollisionArea const&) {}

void XMap::CollideCleanByRole(XRole*, unsigned char, unsigned char) {}

XRole* XMap::FindCampObj(unsigned char, XRole*) { return nullptr; }

bool XMap::IsListed(XMapObj* obj) const {
    return obj && obj->m_pLinkOwner == &m_oObjList;
}

void XMap::RemoveFinished(XMapObj*) {}
