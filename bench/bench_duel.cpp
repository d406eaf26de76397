// One map tick (XMap::OnFrame) of a fight: 60 roles in two camps, face to
// face in six rows, each running its attack chain (in super armour after its
// first frames, so that most hits cost HP but not the attack, while a hit
// before or between attacks hurts), and 200 live skill effects of theirs
// among them, each with the attack area of a slash on its first frames (the
// argument: how many; 24, all of them, is the worst case). The
// tick runs every role's frame (animation, commands, hurt reactions, body
// area), every effect's frame (attack area), the removal of what has ended,
// the depth sort and the collision pass with the hurt and hit rules of every
// overlap. The fight is kept steady: roles ask for their next attack every
// tick and get their HP back, and the effects that ended are replaced, so 60
// roles and 200 effects live on every tick. No plain alternative does the
// same work (the combat rules are the work), so the figures are absolute:
// us_per_tick and frame_pct, the percentage of a 16.7 ms frame (the goal is
// under 10 %), with hp_lost_per_tick, attacking (roles in an attack act),
// effects and map_objects (with the floating numbers) to show that the fight
// goes on.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XFrameInfo.h"
#include "Role/Animation/XTexInitThread.h"
#include "Role/XEffect.h"
#include "Role/XRole.h"
#include "XHelper/XTable/XTableFile.h"
#include "XBenchTable.h"
#include "XBenchTicks.h"
#include "XMap/XMap.h"
#include "xtable/XTableWriter.h"
#include "Role/XRoleT.h"

namespace {

constexpr int kRoles = 60;
constexpr uint32_t kEffects = 200;
constexpr int kRows = 6;
constexpr uint16_t kRoleID = 1;
constexpr uint16_t kRoleAni = 50;    // idle, walking, everything but attacks and hurts
constexpr uint16_t kAttackAni = 52;  // the attack chain: super armour on every frame
constexpr uint16_t kHurtAni = 53;
constexpr uint16_t kRoleFrames = 8;
constexpr uint16_t kHurtFrames = 3;
constexpr uint16_t kEffectAni = 51;
constexpr uint16_t kEffectFrames = 24;
constexpr uint16_t kEffectID = 310;
constexpr uint8_t kBreakAt = 5;  // the frame from which an attack may chain on
constexpr uint8_t kArmourAt = 2;  // the frame from which an attack is in super armour

// A dungeon, so that roles load their fighting acts.
class DuelMap : public XMap {
public:
    int GetType() override { return TYPE_IZ; }
    int GetIZType() override { return 0; }
};

void BodyBox(XFrameInfo& frame) {
    frame.m_sRcX = -20;
    frame.m_sRcW = 40;
    frame.m_sRcH = 80;
    frame.m_byRcTh = 10;
}

XDrawAnimation* MakeAnimation(uint16_t id, uint16_t frames) {
    XDrawAnimation* ani = new XDrawAnimation;
    ani->m_pFrames = new XFrameInfo[frames];
    ani->m_wFrameCount = frames;
    XDrawAnimation::m_oapAni[id] = ani;
    return ani;
}

class Fight {
public:
    // The effects' attack area on their first `hitFrames` frames.
    explicit Fight(uint16_t hitFrames) {
        XDrawAnimation* body = MakeAnimation(kRoleAni, kRoleFrames);
        XDrawAnimation* attack = MakeAnimation(kAttackAni, kRoleFrames);
        for (uint16_t n = 0; n < kRoleFrames; ++n) {
            BodyBox(body->m_pFrames[n]);
            BodyBox(attack->m_pFrames[n]);
            attack->m_pFrames[n].m_byBreak = n >= kBreakAt ? 1 : 0;
            attack->m_pFrames[n].m_byHurtBreak = n >= kArmourAt ? 1 : 0;
        }
        XDrawAnimation* hurt = MakeAnimation(kHurtAni, kHurtFrames);
        for (uint16_t n = 0; n < kHurtFrames; ++n) BodyBox(hurt->m_pFrames[n]);
        XDrawAnimation* slash = MakeAnimation(kEffectAni, kEffectFrames);
        for (uint16_t n = 0; n < hitFrames && n < kEffectFrames; ++n) {
            XFrameInfo& frame = slash->m_pFrames[n];
            frame.m_sRcX = 0;
            frame.m_sRcW = 60;
            frame.m_sRcH = 80;
            frame.m_byRcTh = 20;
        }
        m_aSkillRow.fill(0);
        m_aSkillRow[0] = 1;  // the attacker's hold
        m_aSkillRow[1] = 2;  // the victim's
        m_aSkillRow[14] = 255;
        for (size_t at : {16, 25, 27, 29, 31}) m_aSkillRow[at] = m_aSkillRow[at + 1] = 0xFF;  // none
        XEffect::m_oastEffInfo[kEffectID] = XEffect::tagEffInfo{kEffectAni, m_aSkillRow.data(), 0, 10, 0, 0, -1, 0};
        LoadRoleRow();
        XRole::tagRoleInfo& info = XRole::m_oastRoleInfo[kRoleID];
        info.m_pRoleT = static_cast<const XRoleT*>(XTableFile::stTblRole.GetRowData(kRoleID, sizeof(XRoleT)));
        for (uint8_t act = 0; act < XRole::kActs; ++act)
            info.m_astAct[act].m_wAniID = act >= 4 && act <= 7 ? kAttackAni : act == 14 || act == 15 ? kHurtAni : kRoleAni;
        for (int i = 0; i < kRoles; ++i) m_apRoles[i] = Enter(i);
        TopUp();
    }
    ~Fight() {
        for (XRole* role : m_apRoles) role->Cleanup();
        // The numbers and effects still out; each leaves the list as it goes.
        while (XMapObj* obj = m_oMap.m_pHead) {
            m_oMap.DelMapObj(obj);
            obj->Cleanup();
        }
        XRole::m_oastRoleInfo[kRoleID] = XRole::tagRoleInfo{};
        XEffect::m_oastEffInfo[kEffectID] = XEffect::tagEffInfo{};
        XDrawAnimation::ClearTable();
        XTableFile::stTblRole.Clear();
    }

    void Tick() {
        m_oMap.OnFrame();
        for (XRole* role : m_apRoles) {
            m_qwLost += role->m_dwMaxHP - role->m_dwHP;
            m_qwAttacking += role->SkillAct();
            role->m_dwHP = role->m_dwMaxHP;
            role->UseSkill(0);
        }
        TopUp();
    }

    // HP the roles lost in the ticks so far: the fight is real.
    uint64_t Lost() const { return m_qwLost; }
    // Roles in an attack act, summed over the ticks.
    uint64_t Attacking() const { return m_qwAttacking; }

    // Everything on the map: roles, effects and the floating numbers of the hits.
    uint32_t MapObjects() const { return m_oMap.m_dwCount; }

    static uint32_t LiveEffects() {
        auto* pool = XMemPool<XEffect>::GetMemPoolInst();
        return pool->GetCapacity() - pool->GetFreeCount();
    }

private:
    // Role i: camp i % 2, the pair of its row facing each other 40 pixels apart.
    XRole* Enter(int i) {
        XRole* role = XRole::TakeFromPool();
        role->SetRoleID(kRoleID);
        role->SetTypeB(uint8_t(i % 2 ? 9 : 1));
        role->m_byCamp = uint8_t(i % 2);
        role->m_byFlip = uint8_t(i % 2);
        const int pair = i / 2;
        role->m_fX = float(100 + 80 * (pair / kRows) + 40 * (i % 2));
        role->m_fY = float(200 + 30 * (pair % kRows));
        role->m_dwMaxHP = role->m_dwHP = 2000000000u;
        role->m_dwAttPhy = 100;
        role->m_dwDefPhy = 50;
        m_oMap.AddMapObj(role);
        return role;
    }
    // XRole.xls with the row of the fighters, one byte a column: walk 100,
    // run 200, its own animation set, scale 100 %, no sounds.
    static void LoadRoleRow() {
        std::array<long, sizeof(XRoleT)> row{};
        row[5] = 100;
        row[7] = 200;
        for (size_t at : {22, 23, 69, 70, 73, 74, 75, 76, 77, 78}) row[at] = 0xFF;
        row[72] = 100;
        xbench::LoadByteRow(XTableFile::stTblRole, kRoleID, row);
    }
    // New effects for the ones that ended, owned by the roles in turn.
    void TopUp() {
        while (LiveEffects() < kEffects)
            if (!m_apRoles[m_nNextOwner++ % kRoles]->SpawnEffect(kEffectID, 255)) return;
    }

    DuelMap m_oMap;
    std::array<XRole*, kRoles> m_apRoles{};
    std::array<uint8_t, XEffect::kSkillRowSize> m_aSkillRow{};
    uint32_t m_nNextOwner = 0;
    uint64_t m_qwLost = 0;
    uint64_t m_qwAttacking = 0;
};

void BM_MapTick60Roles200Effects(benchmark::State& state) {
    Fight fight(uint16_t(state.range(0)));
    xbench::RunTicks(state, fight);
    state.counters["effects"] = double(Fight::LiveEffects());
    state.counters["map_objects"] = double(fight.MapObjects());
    const double ticks = state.iterations() ? double(state.iterations()) : 1.0;
    state.counters["hp_lost_per_tick"] = double(fight.Lost()) / ticks;
    state.counters["attacking"] = double(fight.Attacking()) / ticks;
}
// A slash's two hit frames; and areas on all 24, where every role is hurt
// every tick and none gets to attack: the hurt rules' worst case.
BENCHMARK(BM_MapTick60Roles200Effects)->Arg(2)->Arg(24);

}  // namespace

int main(int argc, char** argv) {
    XTexInitThread::_byLoaded.store(255);  // the tables are filled by hand, no loader runs
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
