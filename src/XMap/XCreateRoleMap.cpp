#include "XMap/XCreateRoleMap.h"

#include "XBase/XCatch.h"
#include "XRender/XLoader/XResLoader.h"
#include "Role/XRole.h"

namespace {

constexpr uint8_t kTypeRole = 1;

// Players and pets stay on the map when they are finished.
bool IsPlayerOrPet(const XMapObj* obj) {
    return obj->m_byTypeA == kTypeRole && obj->m_byTypeB >= 1 && obj->m_byTypeB <= 3;
}

}  // namespace

XCreateRoleMap* XCreateRoleMap::CreateByID() {
    try {
        XCreateRoleMap* map = new XCreateRoleMap();
        map->Reset();
        map->setTouchEnabled(true);
        return map;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

int XCreateRoleMap::GetType() { return TYPE_CREATE_ROLE; }

void XCreateRoleMap::ClearMapObj() {
    try {
        for (XRole*& role : m_apShowRole) {
            if (role) role->Cleanup();
            role = nullptr;
        }
        for (XMapObj* obj = m_pHead; obj; obj = m_pHead) {
            DelMapObj(obj);
            // One that would not leave must not hold up the clearing.
            if (Holds(obj)) XLM_DelLinkItem(obj);
            obj->Cleanup();
        }
        m_byShowRoleNum = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XCreateRoleMap::AddRole(XRole* role) {
    try {
        if (!role || m_byShowRoleNum >= SHOW_ROLES) return false;
        m_apShowRole[m_byShowRoleNum++] = role;
        role->OnEnterMap(this);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// The role cleaned up is the last one added, whichever role was named: the
// selection screen always removes its roles from the last one back.
bool XCreateRoleMap::DelRole(XRole* role) {
    try {
        if (!role) return false;
        if (m_byShowRoleNum) {
            XRole*& last = m_apShowRole[--m_byShowRoleNum];
            if (last) last->Cleanup();
            last = nullptr;
        }
        role->OnLeaveMap(this);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XCreateRoleMap::Reset() {
    try {
        m_byShowRoleNum = 0;
        for (XRole*& role : m_apShowRole) role = nullptr;
        XMap::Reset();
        m_dwLoadTotal = 0;
        m_byZoneSwitch1 = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XCreateRoleMap::ForgetLinksTo(const XMapObj* obj) {
    try {
        for (XRole*& role : m_apShowRole)
            if (role == obj) role = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XCreateRoleMap::OnFrame() {
    try {
        if (!m_dwLoadTotal) m_dwLoadTotal = XResLoader::_dwTotal;
        XMapObj* obj = m_pHead;
        while (obj) {
            XMapObj* next = obj->m_pLinkNext;
            const bool kept = RunObj(obj);
            // A turn may take the next object out too: go on behind this one
            // while it is listed, else the walk ends with this tick.
            if (next && !Holds(next)) next = kept ? obj->m_pLinkNext : nullptr;
            obj = next;
        }
        return 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

bool XCreateRoleMap::RunObj(XMapObj* obj) {
    obj->OnFrame();
    if (!Holds(obj)) return false;
    if (!obj->NeedRemove() || IsPlayerOrPet(obj)) return true;
    DelMapObj(obj);
    obj->Cleanup();
    return false;
}

void XCreateRoleMap::visit() {
    try {
        uint32_t drawn = 0;
        for (XMapObj* obj = m_pHead; obj && drawn < m_dwCount; obj = obj->m_pLinkNext, ++drawn) obj->OnDraw();
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XCreateRoleMap::ccTouchBegan(eng::Touch*, eng::Event*) { return true; }

void XCreateRoleMap::ccTouchMoved(eng::Touch*, eng::Event*) {}

void XCreateRoleMap::ccTouchEnded(eng::Touch*, eng::Event*) {}

bool XCreateRoleMap::Holds(const XMapObj* obj) const {
    return obj && obj->m_pLinkOwner == static_cast<const XLinkManager<XMapObj>*>(this);
}
