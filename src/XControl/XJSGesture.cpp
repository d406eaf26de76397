/*
 * A touch that begins inside the pad's circle is turned into a key, a tap or one of four swipes,
 * and the key into a skill command for the controlled role. UpdateRole drives this: it waits while
 * the finger has moved less than the swipe distance, then picks the key and sends the command. A
 * swipe whose skill cannot start yet is kept in m_byKeyCache, and a later call with touch false
 * tries it again.
 */
#include "XControl/XJSGesture.h"

#include <cmath>

#include "Role/XRole.h"
#include "XBase/XCatch.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XMap/XMap.h"
#include "XRender/XSprite.h"
#include "engine/base/Touch.h"

namespace {

constexpr unsigned char kNoKey = 255;
constexpr unsigned char kTap = 1;
constexpr unsigned char kLeft = 2, kRight = 3, kUp = 4, kDown = 5;
// Acts from which a skill always starts on a dungeon map.
constexpr uint8_t kIdleAct = 0, kZoneIdleAct = 31;

// What each swipe key uses: its gesture direction in XRole::m_obySkillUse,
// the skill number of its command and the event it raises.
struct DirSkill {
    uint8_t m_byDir;
    uint8_t m_byFlag;
    int m_nEvent;
};
// Indexed by key - kLeft, so the rows must keep the order of the key constants: kUp (4) picks row
// 2, with direction 0 and skill number 1.
const DirSkill kDirSkills[] = {
    {3, 4, SKILL_LEFT},   // key 2
    {2, 3, SKILL_RIGHT},  // key 3
    {0, 1, SKILL_UP},     // key 4
    {1, 2, SKILL_DOWN},   // key 5
};

void Raise(int id) { XEventManger::ExecuteEvent(id, 0, "", 0); }

}  // namespace

bool XJSGesture::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    try {
        if (!CanTake(touch)) return false;
        const eng::Vec2 stPoint = touch->getLocation();
        const float dx = stPoint.x - m_stCentre.x, dy = stPoint.y - m_stCentre.y;
        // Squares are compared to save a root. An offset of (30, 40) gives 2500, which a radius of
        // 50 still accepts.
        if (dx * dx + dy * dy > m_fRadiusSq) return false;
        Take(*touch);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XJSGesture::UpdateRole(bool touch, unsigned char key) {
    try {
        // Without a touch there is work only when a key is pending.
        if (!touch && m_byKeyCache == kNoKey) return;
        m_fKnobX = m_stCurrent.x;
        m_fKnobY = m_stCurrent.y;
        if (m_pDirSpr) m_pDirSpr->setPosition(m_stCurrent);
        XRole* pRole = LiveCtrlRole();
        if (!pRole || pRole->m_pAIData) return;  // a pending key stays pending
        if (m_byTouching) {
            // While the finger is down a short move decides nothing, since it may still grow into
            // a swipe.
            if (m_fDistance < m_fSwipe) return;
            m_byTouching = 0;  // a swipe: the rest of this touch is ignored
        }
        if (!touch) {
            key = m_byKeyCache;
            // Cleared before the retry, so a replayed key is used up whatever comes of it.
            m_byKeyCache = kNoKey;
        } else if (key == kNoKey) {
            key = TouchKey();
            m_byKeyCache = kNoKey;
        } else if (key < kTap || key > kDown) {
            return;
        }
        if (key != kTap) return UseDirSkill(*pRole, touch, key);
        Raise(SKILL_NORMAL);
        pRole->SendCmd(XRoleCmd{XRoleCmd::SKILL, 0, 0, 0});
    } catch (...) {
        X_LOG_CATCH();
    }
}

unsigned char XJSGesture::TouchKey() const {
    try {
        if (m_fDistance < m_fSwipe) return kTap;
        const float fAcross = std::fabs(m_fDirX);
        // The larger component wins and a tie goes sideways: (0.6, -0.8) is kDown, (0.7, 0.7) is
        // kRight.
        if (std::fabs(m_fDirY) <= fAcross) return m_fDirX >= 0 ? kRight : kLeft;
        return m_fDirY >= 0 ? kUp : kDown;
    } catch (...) {
        X_LOG_CATCH();
    }
    return kTap;
}

void XJSGesture::UseDirSkill(XRole& role, bool touch, unsigned char key) {
    try {
        // Keys from a replay come from this pad alone, so they lie in 2-5.
        if (key < kLeft || key > kDown) return;
        const DirSkill& stSkill = kDirSkills[key - kLeft];
        const uint8_t bySlot = XRole::m_obySkillUse[stSkill.m_byDir];
        // The range test must come first, as bySlot indexes m_astSkill; a skill of level 0 is not
        // used.
        if (bySlot >= XRole::kSlots || !role.m_astSkill[bySlot].m_byLevel) return;
        if (!role.SpendSkillMP(bySlot, false)) return;
        if (!CanStart(role, bySlot)) {
            // Only a key from a touch call is kept. A replay that still cannot start is dropped,
            // so a swipe gets one retry and does not fire long afterwards.
            m_byKeyCache = touch ? key : kNoKey;
            return;
        }
        Raise(stSkill.m_nEvent);
        role.SendCmd(XRoleCmd{XRoleCmd::SKILL, stSkill.m_byFlag, 0, 0});
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Cooling blocks a skill everywhere. Outside the two IZ map kinds nothing else does; on them the
// role must be idle or in an act whose m_byBreak is set.
bool XJSGesture::CanStart(const XRole& role, unsigned char slot) {
    try {
        if (role.m_astSkill[slot].m_byCooling) return false;
        if (role.m_byMapKind != XMap::TYPE_IZ && role.m_byMapKind != XMap::TYPE_EVENTS_IZ) return true;
        if (role.m_byAct == kIdleAct || role.m_byAct == kZoneIdleAct) return true;
        // The bound is checked before m_byAct is used as an index; an act out of range refuses the
        // skill.
        return role.m_byAct < XRole::kActs && role.m_astAct[role.m_byAct].m_byBreak;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}
