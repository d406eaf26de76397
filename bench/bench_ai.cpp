// The think step of 60 monsters that all think in the same tick (the worst
// tick of a dungeon stage: every countdown ends together), around the player
// on a dungeon map: each monster's UpdateAI with its state spread over the
// five thinking states (waiting and searching, walking up, attacking with
// the skill chances, after a skill with its flight draw, fleeing), half of
// them within reach of the player and half out of it, so each tick takes
// every branch that sends a command. The decisions are the work, with their
// commands carried out at once as the role does; no plain alternative makes
// the same decisions, so the figures are absolute: us_per_tick and
// frame_pct, the percentage of a 16.7 ms frame (the goal is under 2 %), with
// commands_per_tick to show that the monsters act.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XFrameInfo.h"
#include "Role/XRole.h"
#include "XBenchTable.h"
#include "XBenchTicks.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XMap.h"

namespace {

constexpr int kMonsters = 60;
constexpr uint16_t kRoleID = 1;
constexpr uint16_t kAIID = 5;
constexpr uint16_t kAni = 60;
constexpr uint16_t kFrames = 8;
constexpr uint8_t kThinkingStates = 5;

class StageMap : public XMap {
public:
    int GetType() override { return TYPE_IZ; }
    int GetIZType() override { return 0; }
};

// A monster that counts the commands it carries out.
class CountingRole : public XRole {
public:
    void SendCmd(XRoleCmd const& cmd) override {
        ++m_qwCmds;
        XRole::SendCmd(cmd);
    }
    uint64_t m_qwCmds = 0;
};

class Stage {
public:
    Stage() {
        XDrawAnimation* ani = new XDrawAnimation;
        ani->m_pFrames = new XFrameInfo[kFrames];
        ani->m_wFrameCount = kFrames;
        XDrawAnimation::m_oapAni[kAni] = ani;
        // Walk 100, run 200, reach 50 across and 20 in depth, its own acts, scale 100 %.
        std::array<long, sizeof(XRoleT)> role{};
        role[5] = 100;
        role[7] = 200;
        role[13] = 50;
        role[15] = 20;
        for (size_t at : {22, 23, 69, 70, 73, 74, 75, 76, 77, 78}) role[at] = 0xFF;
        role[72] = 100;
        xbench::LoadByteRow(XTableFile::stTblRole, kRoleID, role);
        // Thinks every tick, may flee, skills 1 and 2 at 2,500 in 10,000 each.
        std::array<long, sizeof(XAIT)> ai{};
        ai[1] = 1;
        ai[6] = ai[8] = 2500 & 0xFF;
        ai[7] = ai[9] = 2500 >> 8;
        ai[14] = ai[16] = 255;  // no threshold skills
        xbench::LoadByteRow(XTableFile::stTblAI, kAIID, ai);
        XRole::tagRoleInfo& info = XRole::m_oastRoleInfo[kRoleID];
        info.m_pRoleT = static_cast<const XRoleT*>(XTableFile::stTblRole.GetRowData(kRoleID, sizeof(XRoleT)));
        for (uint8_t act = 0; act < XRole::kActs; ++act) info.m_astAct[act].m_wAniID = kAni;
        m_oMap.m_wLeftX = 0;
        m_oMap.m_dwRightX = m_oMap.m_dwRightXTarget = 2000;
        m_oMap.m_wTopY = 200;
        m_oMap.m_wBottomY = 500;
        XRole::m_obyIZStart = 255;
        Enter(m_oPlayer, 0, 1000, 350);
        for (int i = 0; i < kMonsters; ++i) {
            Enter(m_aoMonsters[i], 1, 0, 0);
            m_aoMonsters[i].SetAI(kAIID, true);
        }
    }
    ~Stage() {
        for (CountingRole& role : m_aoMonsters) role.Cleanup();
        m_oPlayer.Cleanup();
        XRole::m_oastRoleInfo[kRoleID] = XRole::tagRoleInfo{};
        XDrawAnimation::ClearTable();
        XTableFile::stTblRole.Clear();
        XTableFile::stTblAI.Clear();
    }

    void Tick() {
        for (int i = 0; i < kMonsters; ++i) {
            CountingRole& role = m_aoMonsters[i];
            Place(role, i);
            role.m_byAIState = uint8_t(i % kThinkingStates);
            role.m_byThinkCD = 0;
            role.UpdateAI(&role);
        }
    }
    uint64_t Commands() const {
        uint64_t sum = 0;
        for (const CountingRole& role : m_aoMonsters) sum += role.m_qwCmds;
        return sum;
    }

private:
    void Enter(XRole& role, uint8_t camp, float x, float y) {
        role.SetRoleID(kRoleID);
        role.m_byCamp = camp;
        role.m_dwHP = role.m_dwMaxHP = 1000;
        role.m_fX = x;
        role.m_fY = y;
        m_oMap.AddRole(&role);
    }
    // Monster i idle beside the player (even i) or 300 away (odd i), with
    // the player as target and a flight still to make.
    void Place(XRole& role, int i) {
        const float side = i % 4 < 2 ? -1.0f : 1.0f;
        role.m_fX = m_oPlayer.m_fX + side * (i % 2 ? 300.0f : 30.0f);
        role.m_fY = m_oPlayer.m_fY + float(i % 3) * 5.0f;
        role.m_fVX = role.m_fVY = 0;
        role.m_byMoving = 0;
        role.m_byLifeState = 0;
        role.m_byMoveMode = 0;
        role.ChangeAct(0, true, 9);
        role.m_astAct[0].m_byEndState = XAnimation::kEnded;
        role.m_pAITarget = &m_oPlayer;
        role.m_byFleeCnt = 1;
        role.m_byPendingSkill = 255;
    }

    StageMap m_oMap;
    XRole m_oPlayer;
    std::array<CountingRole, kMonsters> m_aoMonsters;
};

void BM_AIThink60Monsters(benchmark::State& state) {
    Stage stage;
    xbench::RunTicks(state, stage);
    const double ticks = state.iterations() ? double(state.iterations()) : 1.0;
    state.counters["commands_per_tick"] = double(stage.Commands()) / ticks;
}
BENCHMARK(BM_AIThink60Monsters);

}  // namespace

BENCHMARK_MAIN();
