#pragma once
// The stage of the map tests: roles and effects that write what the map asks
// of them into one journal, areas made to measure, and the shared slow-motion
// counter put back after each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Role/XEffect.h"
#include "Role/XRole.h"
#include "XControl/XJoystick.h"
#include "XMap/XMap.h"
#include "XNumEffect/XComboEffect.h"

namespace xtest {

using Journal = std::vector<std::string>;

// A role that notes its frame, removal, drawing and hits; it is finished when
// told, and takes or refuses the hits it gets.
class JournalRole : public XRole {
public:
    JournalRole(Journal& journal, const char* name, uint8_t camp = 1) : m_rJournal(journal), m_szName(name) {
        m_byCamp = camp;
    }
    int OnFrame() override {
        Note("frame");
        if (m_bRegistersBody && m_pMap) m_pMap->CollideReg(XMap::COLLIDE_BODY, m_byCamp, Body());
        TakeOut(m_aTakesOutInFrame);
        return 0;
    }
    bool NeedRemove() override { return m_bFinished; }
    void OnLeaveMap(XMap* map) override {
        Note("leave");
        XRole::OnLeaveMap(map);
    }
    void Cleanup() override {
        Note("cleanup");
        TakeOut(m_aTakesOutInCleanup);
    }
    void OnDraw() override { Note("draw"); }
    void OnDrawShadow() override { Note("shadow"); }
    bool OnHurt(XEffect* effect, bool side) override {
        Note(std::string("hurt ") + (side ? "right" : "left"));
        m_aHurtBy.push_back(effect);
        if (m_pCleansInHurt) m_pCleansInHurt->Cleanup();  // as a taken pick-up goes
        return m_bTakesHits;
    }

    void Note(const std::string& what) { m_rJournal.push_back(m_szName + " " + what); }
    // The body area it registers when asked to.
    XCollisionArea Body();
    // Takes objects out of whatever list holds them, as a role's clean-up
    // takes out its effects.
    static void TakeOut(const std::vector<XMapObj*>& objs) {
        for (XMapObj* obj : objs)
            if (obj->m_pLinkOwner) obj->m_pLinkOwner->XLM_DelLinkItem(obj);
    }

    Journal& m_rJournal;
    std::string m_szName;
    bool m_bFinished = false;
    bool m_bTakesHits = true;
    bool m_bRegistersBody = false;
    std::vector<XMapObj*> m_aTakesOutInFrame;
    std::vector<XMapObj*> m_aTakesOutInCleanup;
    std::vector<XEffect*> m_aHurtBy;
    XMapObj* m_pCleansInHurt = nullptr;
};

// An effect that notes the hits the map reports to it.
class JournalEffect : public XEffect {
public:
    JournalEffect(Journal& journal, const char* name, XRole* owner) : m_rJournal(journal), m_szName(name) {
        m_pOwner = owner;
        m_byTypeA = 2;
        if (owner) m_byCamp = owner->m_byCamp;
    }
    void OnHit(XRole* role) override {
        m_rJournal.push_back(m_szName + " hit");
        m_aHit.push_back(role);
    }
    void OnDraw() override { m_rJournal.push_back(m_szName + " draw"); }
    void OnDrawShadow() override { m_rJournal.push_back(m_szName + " shadow"); }

    Journal& m_rJournal;
    std::string m_szName;
    std::vector<XRole*> m_aHit;
};

// A box from x1 to x2 and height y1 to y2, at a depth with a half-depth.
inline XCollisionArea Box(XMapObj* owner, float x1, float x2, float y1 = 0, float y2 = 10, float depth = 100,
                          float half = 5) {
    XCollisionArea area;
    area.m_fX1 = x1;
    area.m_fX2 = x2;
    area.m_fY1 = y1;
    area.m_fY2 = y2;
    area.m_fDepth = depth;
    area.m_fHalfDepth = half;
    area.m_pOwner = owner;
    area.m_wOwnerType = owner ? owner->m_byTypeA : 0xFFFF;
    return area;
}

inline XCollisionArea JournalRole::Body() { return Box(this, 0, 10); }

class MapStage : public ::testing::Test {
protected:
    MapStage() { XSingleton<XComboEffect>::InstancePtr()->Reset(); }
    ~MapStage() override {
        XMapObj::m_bySlow = 0;
        XJoystick::m_opCtrlRole = nullptr;
    }
    // Hits counted by the combo counter so far.
    static uint16_t ComboHits() { return XSingleton<XComboEffect>::InstancePtr()->m_wComboNum; }

    Journal m_aJournal;
    XMap m_oMap;
};

}  // namespace xtest
