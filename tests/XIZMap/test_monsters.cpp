// The dungeon's monsters: statistics from the zone's bonuses, drops and their
// labels, what a pick-up back in its pool leaves behind; the map's Lua class.
#include <gtest/gtest.h>

#include "DungeonStage.h"
#include "XMap/XInstZonesT.h"
#include "XMap/XMapInfoT.h"
#include "XUI/Control/XHeadEffect.h"
#include "support/PlateName.h"
#include "platform/ScriptedRandom.h"
#include "support/LuaEval.h"

namespace {

using Dungeon = xtest::DungeonStage;
using namespace xtest;

// A goblin row of the stage that carries drop row `drop` for sure.
XMapInfoT GoblinRow(uint16_t drop) {
    // Starts from the stage's plain goblin row, so a test states just the fields it cares about
    // and overrides the rest on its own copy.
    XMapInfoT row = MonsterRow(kGoblin);
    row.m_wDropID = drop;
    // The chance draw is taken modulo 100 and must fall below this value, so 100 lets every draw
    // through and the drop no longer depends on chance.
    row.m_wDropOrLogic = 100;
    return row;
}

// Counts over the whole role pool, not one map, so a figure means something just as a difference
// between two calls.
int RolesInUse() {
    int count = 0;
    XMemPool<XRole>::ForEachInUse([&count](XRole*) { ++count; });
    return count;
}

// The stage has no fonts: whether the plate shows a name, not its text.
bool Plate(const XRole* role) { return xtest::PlateNamed(role->m_pHeadEffect); }

// Expected values are the table's figures after the bonuses: the goblin's 1500 HP is 1000 x 1.5,
// its attack 120 is 100 x 1.2 and its defence 55 is 50 x 1.1. Skill attack and skill defence take
// the same two bonuses (96 is 80 x 1.2, 44 is 40 x 1.1).
TEST_F(Dungeon, MonstersTakeTheirStatisticsTimesTheZoneBonuses) {
    ASSERT_TRUE(Enter(kThreeStages));
    struct Case {
        unsigned short roleId;
        uint32_t hp, mp, att, def, sklAtt, sklDef;
        uint16_t crit;
        float critMul;
    };
    // Zone: HP +50 %, attack +20 %, defence +10 %.
    for (const Case& c : {Case{kGoblin, 1500, 200, 120, 55, 96, 44, 7, 1.5f},
                          Case{kOgre, 6000, 500, 360, 220, 300, 165, 20, 2.0f}}) {
        // The lambda runs on the spot, which lets the row be adjusted for the case's role and
        // still be const afterwards.
        const XMapInfoT row = [&] {
            XMapInfoT r = GoblinRow(0xFFFF);
            r.m_wRoleID = c.roleId;
            return r;
        }();
        XRole* role = m_pMap->CreateIZNpc(m_pMap->m_pZoneT, &row);
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(role->m_dwMaxHP, c.hp) << c.roleId;
        EXPECT_EQ(role->m_dwHP, c.hp) << c.roleId;
        EXPECT_EQ(role->m_dwMaxMP, c.mp) << c.roleId;
        EXPECT_EQ(role->m_dwMP, c.mp) << c.roleId;
        EXPECT_EQ(role->m_dwAttPhy, c.att) << c.roleId;
        EXPECT_EQ(role->m_dwDefPhy, c.def) << c.roleId;
        EXPECT_EQ(role->m_dwAttSkl, c.sklAtt) << c.roleId;
        EXPECT_EQ(role->m_dwDefSkl, c.sklDef) << c.roleId;
        EXPECT_EQ(role->m_wCritLvl, c.crit) << c.roleId;
        EXPECT_FLOAT_EQ(role->m_fCriMul, c.critMul) << c.roleId;
        // A statistics row of its own wins over the role row's.
        m_pMap->InitNpcAttr(role, 0, 0, 0, 6);
        // Both roles end at 4000 whatever they had before (1500 or 6000), so the second call
        // overwrites the statistics instead of adding to them.
        EXPECT_EQ(role->m_dwMaxHP, 4000u) << c.roleId;
        // A role from CreateIZNpc is not on the map yet, so the test itself has to hand it back to
        // the pool.
        role->Cleanup();
    }
    // The pick-up's role row names text 99, which the fixture's SvrLang table lacks; the call logs
    // that and returns.
    XRole* nameless = Take();
    nameless->SetRoleID(kPickUp);
    m_pMap->InitNpcAttr(nameless, 0, 0, 0, 0);
    EXPECT_TRUE(m_log.contains("XIZMap::InitNpcAttr XSvrLangT [99] is not exit!"));
}

TEST_F(Dungeon, StageRowBytesAreKeptInTheRole) {
    ASSERT_TRUE(Enter(kThreeStages));
    XMapInfoT row = GoblinRow(0xFFFF);
    row.m_byPartner = 1;
    row.m_byBornAct = 12;
    row.m_byKeep1 = 16;
    row.m_byKeep2 = 1;
    row.m_byStageBound = 0;
    row.m_byFaceRight = 1;
    row.m_byIZKind = 3;
    XRole* role = m_pMap->CreateIZNpc(m_pMap->m_pZoneT, &row);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->m_byReplacePlace, 1);
    EXPECT_EQ(role->m_byBornAct, 12);
    EXPECT_EQ(role->m_byDeadAct, 16);
    EXPECT_EQ(role->m_byDieOnTouch, 1);
    EXPECT_EQ(role->m_byStageMark, 0);
    // Facing is stored the other way round: a row that faces right gives a role that is not
    // flipped.
    EXPECT_EQ(role->m_byFlip, 0);
    // The kind is translated, not copied: 3 in the row becomes 7 in the role.
    EXPECT_EQ(role->m_byTypeB, 7);
    EXPECT_EQ(role->m_byCamp, 1);
    // Made after the first stage: it waits for its own.
    EXPECT_EQ(role->m_byTypeC, 2);
    role->Cleanup();
}

TEST_F(Dungeon, PickUpsAreLabelledFromTheirItem) {
    ASSERT_TRUE(Enter(kThreeStages));
    struct Case {
        uint16_t drop;
        const char* label;
    };
    for (const Case& c : {Case{1, "HP +50"}, Case{2, "HP 10%"}, Case{3, "MP 10%"}, Case{4, "HP 30"},
                          Case{5, "MP 20"}, Case{6, ""}}) {
        const XMapInfoT row = GoblinRow(c.drop);
        XRole* monster = m_pMap->CreateIZNpc(m_pMap->m_pZoneT, &row);
        ASSERT_NE(monster, nullptr);
        XRole* pickUp = monster->m_pDropRole;
        ASSERT_NE(pickUp, nullptr) << c.drop;
        // `*c.label` is the label's first character, so the empty label of drop 6 expects a plate
        // without a name and the other five expect one.
        EXPECT_EQ(Plate(pickUp), *c.label != 0) << c.drop;
        EXPECT_EQ(pickUp->m_wRoleID, kPickUp);
        EXPECT_EQ(pickUp->m_wItemID, c.drop);  // the fixture's drop n gives item n
        EXPECT_EQ(pickUp->m_byTypeB, 12);
        EXPECT_EQ(pickUp->m_byTypeC, 3);
        EXPECT_EQ(pickUp->m_dwMaxHP, 1u);
        EXPECT_EQ(pickUp->m_pMap, m_pMap);  // on the map at once, the monster not yet
        EXPECT_EQ(monster->m_pMap, nullptr);
        monster->Cleanup();
    }
}

// Two draws: the drop's chance (row 8 drops at 50 %), then the entry, by the
// entries' summed chances 30, 70 and 100.
TEST_F(Dungeon, TheDrawsPickWhetherAndWhichPickUpDrops) {
    ASSERT_TRUE(Enter(kThreeStages));
    struct Case {
        long chance, entry;
        uint16_t pickUp;  // 0xFFFF none
    };
    // Both draws are reduced modulo 100. Chance 149 becomes 49, below 50, so it drops, while 50
    // does not. Entry 29 is under 30 and gives 31; 30 and 69 are under 70 and give 32; 170 becomes
    // 70 and gives 33.
    for (const Case& c : {Case{50, 0, 0xFFFF}, Case{149, 0, 31}, Case{49, 29, 31}, Case{0, 30, 32}, Case{0, 69, 32},
                          Case{0, 170, 33}, Case{0, 99, 33}}) {
        // The scripted values are handed out in order, chance first, and the scope must be open
        // before CreateIZNpc draws.
        plat::ScriptedRandom draws{c.chance, c.entry};
        plat::ScopedRandom scope(draws);
        XMapInfoT row = GoblinRow(8);
        row.m_wDropOrLogic = 50;
        XRole* monster = m_pMap->CreateIZNpc(m_pMap->m_pZoneT, &row);
        ASSERT_NE(monster, nullptr);
        const XRole* pickUp = monster->m_pDropRole;
        EXPECT_EQ(pickUp ? pickUp->m_wRoleID : 0xFFFF, c.pickUp) << c.chance << " " << c.entry;
        // A failed chance ends the matter after one draw; the entry's draw is left unused.
        EXPECT_EQ(draws.drawCount(), c.pickUp != 0xFFFF ? 2u : 1u) << c.chance << " " << c.entry;
        monster->Cleanup();
    }
}

TEST_F(Dungeon, ARollThatTakesNoEntryMakesNoPickUp) {
    ASSERT_TRUE(Enter(kThreeStages));
    // Taken after Enter, which makes stage 0's own roles.
    const int before = RolesInUse();
    const XMapInfoT row = GoblinRow(7);
    XRole* monster = m_pMap->CreateIZNpc(m_pMap->m_pZoneT, &row);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->m_pDropRole, nullptr);
    // The one extra role is the monster; a pick-up taken from the pool and then given up would
    // make it two.
    EXPECT_EQ(RolesInUse(), before + 1);
    monster->Cleanup();
    EXPECT_EQ(RolesInUse(), before);
}

TEST_F(Dungeon, APickUpBackInItsPoolLeavesNoDropBehind) {
    ASSERT_TRUE(Enter(kThreeStages));
    // Stage 0's first goblin carries drop row 1.
    XRole* monster = nullptr;
    for (XRole* goblin : Roles(kGoblin))
        if (goblin->m_pDropRole) monster = goblin;
    ASSERT_NE(monster, nullptr);
    XRole* pickUp = monster->m_pDropRole;
    // The pick-up leaves the map first and goes back to the pool second, while its monster still
    // lives.
    m_pMap->DelRole(pickUp);
    pickUp->Cleanup();  // taken by the player
    // The pool may hand the same role out again, so the monster must not keep pointing at it.
    EXPECT_EQ(monster->m_pDropRole, nullptr);
}

TEST_F(Dungeon, AnswersItsStageCountAndBossToScripts) {
    ASSERT_TRUE(Enter(kThreeStages));
    // Start values that differ from the expected answers, so an output left unwritten would show.
    unsigned char stages = 7, boss = 9;
    m_pMap->GetIZInfo(stages, boss);
    EXPECT_EQ(stages, 3);
    EXPECT_EQ(boss, 255);
    EXPECT_EQ(m_pMap->GetIZType(), 1);

    tolua_pushusertype(L, m_pMap, "XIZMap");
    lua_setglobal(L, "map");
    // The id is known from the stage rows before any boss role exists; 22 is kOgre.
    EXPECT_EQ(EvalText(L, "tostring(map:GetBossId())"), "22");
    // The boss is made with stage 1, so not yet.
    EXPECT_EQ(EvalText(L, "tostring(map:GetBoss())"), "nil");
    EXPECT_EQ(EvalText(L, "tostring(map:GetRoleByID(21) ~= nil)"), "true");
    EXPECT_EQ(EvalText(L, "tostring(map:GetRoleByID(99))"), "nil");
    // Lua gets the two output parameters back as return values; the 7 and 9 passed in are just
    // placeholders to be overwritten.
    EXPECT_EQ(EvalText(L, "(function() local a, b = map:GetIZInfo(7, 9) return a .. ',' .. b end)()"), "3,255");
    RunLua("map:LoadNextStageRes()");
    // The right edge is still stage 0's, and the boss is still not made.
    EXPECT_EQ(m_pMap->m_dwRightX, 1000u);
    EXPECT_EQ(EvalText(L, "tostring(map:GetBoss() ~= nil)"), "false");
    struct Refused {
        const char* chunk;
        const char* error;
    };
    // The first three calls have a wrong number of arguments, the last two a nil self. The text is
    // searched for, not compared whole, as Lua puts the chunk's place before it.
    for (const Refused& r : {Refused{"map:GetBossId(1)", "error in function 'GetBossId'."},
                             Refused{"map:GetRoleByID()", "error in function 'GetRoleByID'."},
                             Refused{"map:GetIZInfo(1)", "error in function 'GetIZInfo'."},
                             Refused{"XIZMap.GetBoss(nil)", "invalid 'self' in function 'GetBoss'"},
                             Refused{"XIZMap.LoadNextStageRes(nil)", "invalid 'self' in function 'LoadNextStageRes'"}})
        EXPECT_NE(LuaError(r.chunk).find(r.error), std::string::npos) << r.chunk;
}

TEST_F(Dungeon, WithoutABossRowTheBossIdIsNone) {
    ASSERT_TRUE(Enter(kOneStage));
    tolua_pushusertype(L, m_pMap, "XIZMap");
    lua_setglobal(L, "map");
    // 65535 is 0xFFFF, the unsigned 16-bit "none".
    EXPECT_EQ(EvalText(L, "tostring(map:GetBossId())"), "65535");
    EXPECT_EQ(EvalText(L, "tostring(map:GetBoss())"), "nil");
    // The second value is 0 here, against 255 in the dungeon that has a boss.
    EXPECT_EQ(EvalText(L, "(function() local a, b = map:GetIZInfo(7, 9) return a .. ',' .. b end)()"), "1,0");
}

}  // namespace
