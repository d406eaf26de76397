#pragma once
// The stage of the frame tests: the command stage's role on its instance map
// in camp 1, Config.xls rows 13 (a get-up blink of 6) and 34 (edition 100's
// MP regeneration: every 500 ms by 7), effect records made by hand, and the
// shared slow motion put back after each test. Free effects left on the map
// go back to their pool.
#include <string>
#include <vector>

#include "Role/XEffect.h"
#include "XRoleCmd/CmdStage.h"
#include "platform/ScriptedRandom.h"

namespace xtest {

class FrameStage : public CmdStage {
protected:
    static constexpr uint16_t kEffectAni = 90;  // the animation of every effect record

    FrameStage() {
        Load(XTableFile::stConfig, Source({"DWORD", "DWORD", "DWORD"}, {{13, {0, 6, 0}}, {34, {500, 7, 0}}}));
        m_oAnis.Add(kEffectAni, 3);
        m_rRole.m_byCamp = 1;
        XMapObj::m_bySlow = 0;
    }
    ~FrameStage() override {
        m_rRole.CleanEffect();
        while (XMapObj* obj = m_oMap.m_pHead) obj->Cleanup();
        for (uint16_t id : m_aRecords) XEffect::m_oastEffInfo[id] = XEffect::tagEffInfo{};
        XTableFile::stConfig.Clear();
        XMapObj::m_bySlow = 0;
    }

    // Effect record `id` on the effect animation; bind 1 joins the owner's
    // list, bind 0 the map.
    void Record(uint16_t id, uint8_t bind) {
        XEffect::m_oastEffInfo[id] = XEffect::tagEffInfo{kEffectAni, nullptr, bind, 0, 0, 0, -1, 0};
        m_aRecords.push_back(id);
    }
    // Frame `n` of act `act`'s animation.
    XFrameInfo& ActFrame(uint8_t act, uint16_t n) { return m_oAnis[uint16_t(100 + act)].m_pFrames[n]; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) m_rRole.OnFrame();
    }
    // "id:slot" of each effect bound to the role, in list order.
    std::string Bound() const {
        std::string text;
        for (const XEffect* effect = m_rRole.m_lstEffect.m_pHead; effect; effect = effect->m_pNext)
            text += (text.empty() ? "" : " ") + std::to_string(effect->m_wEffectID) + ":" +
                    std::to_string(effect->m_bySkillSlot);
        return text;
    }

private:
    std::vector<uint16_t> m_aRecords;
};

}  // namespace xtest
