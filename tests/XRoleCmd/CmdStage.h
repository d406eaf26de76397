#pragma once
// The stage of the command tests: role 1 walks at 100, runs at 200, jumps at
// 500 and takes its skill costs from SkillLvl.xls rows 50 on; each of its acts
// n plays animation 100 + n of three frames. The role stands on an instance
// map (not added to its list) and is the controlled one only when a test says.
#include <cstdio>
#include <string>

#include "XRender/XDirector.h"
#include "XRole/RoleStage.h"

namespace xtest {

class CmdStage : public RoleStage {
protected:
    static constexpr uint32_t kHuge = 0xFFFFFFFFu;

    CmdStage() {
        RoleTable({{1, {{5, 100}, {7, 200}, {9, 500}, {32, 50}}}});
        std::string xml = "<R><Role id=\"1\">";
        for (int act = 0; act < XRole::kActs; ++act) {
            m_oAnis.Add(uint16_t(100 + act), 3);
            xml += "<Act id=\"" + std::to_string(act) + "\" aniId=\"" + std::to_string(100 + act) + "\"/>";
        }
        RoleXml(xml + "</Role></R>");
        // Costs of slots 0-3 at bytes 20, 36, 52 and 68: level 1 (row 50) 10-40,
        // level 2 (row 51) 11-41, level 3 (row 52) all of 32 bits.
        std::vector<std::string> types(18, "DWORD");
        types.push_back("WORD");
        std::map<long, std::vector<long>> rows;
        for (long id = 50; id <= 52; ++id) {
            std::vector<long>& row = rows[id];
            row.assign(19, 0);
            for (int slot = 0; slot < 4; ++slot) row[5 + 4 * slot] = id == 52 ? long(kHuge) : 10 * (slot + 1) + id - 50;
        }
        Load(XTableFile::stTblSklLvl, Source(types, rows));
        m_rRole.SetRoleID(1);
        OnMap(XMap::TYPE_IZ);
    }
    ~CmdStage() override {
        m_rRole.m_pMap = nullptr;
        m_oMap.m_pCtrlRole = nullptr;
        XTableFile::stTblSklLvl.Clear();
        XRole::m_obyIZStart = 0;
        XRole::m_byIsRevive = 0;
    }

    void OnMap(int type) {
        m_oMap.m_nType = type;
        m_rRole.m_pMap = &m_oMap;
        m_rRole.m_byMapKind = uint8_t(type);
    }
    void Control() {
        m_oMap.m_pCtrlRole = &m_rRole;
        XJoystick::m_opCtrlRole = &m_rRole;
    }
    // The role in `act` (started afresh) and life state `state`.
    void Place(uint8_t act, uint8_t state) {
        m_rRole.ChangeAct(act, true, 9);
        m_rRole.m_byLifeState = state;
    }
    void EndAct() { m_rRole.m_astAct[m_rRole.m_byAct].m_byEndState = XAnimation::kEnded; }
    // Skill request `n`, started as the frame update starts it.
    void Ask(uint8_t n) {
        m_rRole.UseSkill(n);
        m_rRole.StartPendingSkill();
    }
    // "act state vx vh mode" of the role.
    std::string Look() {
        char text[64];
        std::snprintf(text, sizeof text, "%d %d %g %g %d", m_rRole.m_byAct, m_rRole.m_byLifeState,
                      double(m_rRole.m_fVX), double(m_rRole.m_fVH), m_rRole.m_byMoveMode);
        return text;
    }
    // Moves the director's logic time on by `ms` milliseconds.
    static void AdvanceMs(uint64_t ms) {
        XDirector* director = XSingleton<XDirector>::InstancePtr();
        const eng::TimeVal& last = director->GetLastRun();
        const uint64_t at = uint64_t(last.tv_sec) * 1000000u + uint64_t(last.tv_usec);
        director->run(eng::TimeVal::fromMicros(at + ms * 1000u));
    }

    XRole& m_rRole = m_aoRoles[0];
};

}  // namespace xtest
