#pragma once
// The stage of the AI and auto-battle tests: the command stage's instance map
// with a walk band x 100-1000, y 300-500, and roles put on it from the pool:
// role 1 walks and runs, role 2 has neither speed; both reach 50 across and
// 20 in depth and share role 1's acts. AI.xls rows are written by the table
// writer from the rows a test gives. A tick runs every listed role's frame
// once, after the director's manual clock has moved on by one frame.
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Game/XGameStateManger.h"
#include "XRoleCmd/CmdStage.h"
#include "platform/ScriptedRandom.h"

namespace xtest {

// The columns of an AI.xls row that a test sets, in row order.
struct AIRow {
    long m_nVertical = 0;
    long m_nFlee = 0;
    long m_nThink = 0;
    long m_nGetUpSkill = 0;
    long m_nGetUpRate = 0;
    long m_anRate[4] = {};
    long m_nHPA = 0;
    long m_nSkillA = 0;
    long m_nHPB = 0;
    long m_nSkillB = 0;
};

// A role that writes down the commands and orders it is given, and carries
// them out or not.
class NotingRole : public XRole {
public:
    void SendCmd(XRoleCmd const& cmd) override {
        if (m_bThrows) throw std::runtime_error("refused");
        m_aCmds.push_back(cmd);
        if (m_bObeys) XRole::SendCmd(cmd);
    }
    void MoveTo(unsigned short x, unsigned short y, bool run) override {
        m_aOrders.push_back("move " + std::to_string(x) + " " + std::to_string(y) + (run ? " run" : ""));
        if (m_bObeys) XRole::MoveTo(x, y, run);
    }
    void UseSkill(unsigned char n) override {
        m_aOrders.push_back("skill " + std::to_string(n));
        XRole::UseSkill(n);
    }
    void Wait(bool force) override {
        m_aOrders.push_back(force ? "wait!" : "wait");
        XRole::Wait(force);
    }
    // The commands as "wait", "walk x y" (the fields read back unsigned) and "skill n".
    std::string Commands() const {
        std::string text;
        for (const XRoleCmd& cmd : m_aCmds) {
            text += text.empty() ? "" : ", ";
            if (cmd.type == XRoleCmd::WAIT) text += "wait";
            if (cmd.type == XRoleCmd::MOVETO)
                text += "walk " + std::to_string(uint16_t(cmd.a)) + " " + std::to_string(uint16_t(cmd.b));
            if (cmd.type == XRoleCmd::SKILL) text += "skill " + std::to_string(cmd.flag);
        }
        return text;
    }
    std::string LastOrder() const { return m_aOrders.empty() ? "" : m_aOrders.back(); }
    std::string Orders() const {
        std::string text;
        for (const std::string& order : m_aOrders) text += (text.empty() ? "" : ", ") + order;
        return text;
    }

    std::vector<XRoleCmd> m_aCmds;
    std::vector<std::string> m_aOrders;
    bool m_bObeys = true;
    bool m_bThrows = false;
};

class AIStage : public CmdStage {
protected:
    static constexpr uint16_t kMover = 1;
    static constexpr uint16_t kStill = 2;
    static constexpr long kRangeX = 50;
    static constexpr long kRangeY = 20;

    AIStage() : m_uOldLoad(g_byLoadPerc) {
        RoleTable({{kMover, {{5, 100}, {7, 200}, {9, 500}, {13, kRangeX}, {15, kRangeY}, {32, 50}}},
                   {kStill, {{13, kRangeX}, {15, kRangeY}, {22, kMover}, {32, 50}}}});
        m_rRole.m_pMap = nullptr;
        m_oBand.m_nType = XMap::TYPE_IZ;
        m_oBand.m_wLeftX = 100;
        m_oBand.m_dwRightX = m_oBand.m_dwRightXTarget = 1000;
        m_oBand.m_wTopY = 300;
        m_oBand.m_wBottomY = 500;
        XRole::m_obyIZStart = 255;
        XRole::m_obyIZEnd = 0;
        g_byLoadPerc = 255;
        srand48(19);
    }
    ~AIStage() override {
        while (XMapObj* obj = m_oBand.m_pHead) obj->Cleanup();
        XTableFile::stTblAI.Clear();
        XRole::m_obyIZEnd = 0;
        g_byLoadPerc = m_uOldLoad;
        m_oBand.m_pCtrlRole = nullptr;
    }

    // AI.xls with the given rows.
    void AITable(const std::map<long, AIRow>& rows) {
        const std::vector<std::string> types = {"BYTE", "WORD", "BYTE", "BYTE", "BYTE", "WORD", "WORD",
                                                "WORD", "WORD", "BYTE", "BYTE", "BYTE", "BYTE"};
        std::map<long, std::vector<long>> cells;
        for (const auto& [id, r] : rows)
            cells[id] = {r.m_nVertical, r.m_nFlee,     r.m_nThink,    r.m_nGetUpSkill, r.m_nGetUpRate,
                         r.m_anRate[0], r.m_anRate[1], r.m_anRate[2], r.m_anRate[3],    r.m_nHPA,
                         r.m_nSkillA,   r.m_nHPB,      r.m_nSkillB};
        Load(XTableFile::stTblAI, Source(types, cells));
    }

    // A pooled role of `id` on the band map at (x, y), idle, with 100 of 100 HP.
    XRole* Spawn(uint16_t id, uint8_t camp, uint8_t typeB, float x, float y) {
        XRole* role = XRole::TakeFromPool();
        EXPECT_NE(role, nullptr);
        return role ? Put(*role, id, camp, typeB, x, y) : nullptr;
    }
    // The same for a role of the stage's own.
    XRole* Put(XRole& role, uint16_t id, uint8_t camp, uint8_t typeB, float x, float y) {
        role.SetRoleID(id);
        role.m_byCamp = camp;
        role.m_byTypeB = typeB;
        role.m_dwHP = role.m_dwMaxHP = 100;
        role.m_fX = x;
        role.m_fY = y;
        m_oBand.AddRole(&role);
        role.ChangeAct(0, true, 9);
        return &role;
    }
    // A monster of camp 1 thinking by AI row `ai`.
    XRole* Monster(uint16_t ai, float x, float y, uint16_t id = kMover) {
        XRole* role = Spawn(id, 1, 0, x, y);
        role->SetAI(ai, true);
        return role;
    }
    // The player of camp 0, the map's controlled role.
    XRole* Player(float x, float y) {
        XRole* role = Spawn(kMover, 0, 3, x, y);
        m_oBand.m_pCtrlRole = role;
        XJoystick::m_opCtrlRole = role;
        return role;
    }

    // One logic tick: the clock moves on by a frame, then every role's frame.
    void Tick() {
        AdvanceMs(16);
        for (XMapObj* obj = m_oBand.m_pHead; obj; obj = obj->m_pLinkNext) obj->OnFrame();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }

    KindMap m_oBand;
    NotingRole m_aoNoting[2];

private:
    uint8_t m_uOldLoad;
};

}  // namespace xtest
