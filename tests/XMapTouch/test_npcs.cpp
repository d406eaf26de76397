// A town's NPCs: its own table, the extra NPCs the scripts pick, story
// visibility, the searches by entry, role id and kind, and the refusals of
// bad tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TownStage.h"
#include "XHelper/XTable/XEdition.h"
#include "XUI/Control/XHeadEffect.h"
#include "support/PlateName.h"

namespace {

using xtest::NpcRow;
using xtest::TownStage;

// Checks how a town fills its NPC entries from a table, how extra NPCs are added behind them, and
// how both leave again. Tests write a table into the package, load it into the stage's map and
// then read the entries, the counts and the log. A town load fills entries from 0, and extra rows
// continue after the town's count, so the town has to be loaded first. A mask picks the extra
// rows, its highest bit standing for row 0. The map has 20 entries, and a role that returns to its
// pool must vanish from them.
class TownNpcs : public TownStage {
protected:
    // The name plate's text as ASCII, "" without a plate.
    // The name the role keeps, as ASCII, when its plate shows a name ("" else):
    // the stage has no fonts to lay the plate's text out.
    static std::string Plate(XRole* role) {
        std::string text;
        if (!xtest::PlateNamed(role->m_pHeadEffect)) return text;
        // Each 16-bit unit is cut to one char, which is enough for the ASCII names in the stage's
        // text table.
        for (const uint16_t* unit = role->m_szName; *unit; ++unit) text += char(*unit);
        return text;
    }
    // A town of `count` guards, then extra guards of `rows` rows under `mask`.
    void TownAndExtras(long count, long rows, unsigned char mask) {
        // A failed ASSERT returns from this helper only, and the calling test carries on.
        ASSERT_TRUE(m_oMap.LoadMapInfo(Guards("Table/town.xls", count).c_str()));
        ASSERT_TRUE(m_oMap.LoadAddMapInfo(Guards("Table/extra.xls", rows).c_str(), mask));
    }
    bool Logged(const std::string& line) const { return m_log.contains(line); }
};

TEST_F(TownNpcs, TownRowsBecomeNamedNpcsOnTheMapAndMissingRowsAreSkipped) {
    // Row 1 is left out on purpose. The NPC count still becomes 4, because an entry keeps the
    // number of its row and the gap stays as an empty entry.
    const std::string file = NpcTable("Table/npc.xls", {{0, {kGuardRole, 0xFFFF, 300, 220, 12, 0}},
                                                         {2, {kTitledRole, 0xFFFF, 500, 180, 40, 0}},
                                                         {3, {kNamelessRole, 0xFFFF, 700, 150, 1, 0}}});
    // These three start with values the load has to replace, so the checks below can tell a reset
    // from a value that was already there.
    m_oMap.m_wStageTriggerX = 77;
    m_oMap.m_dwLoadTotal = 5;
    XRole::m_obyIZStart = 0;
    ASSERT_TRUE(m_oMap.LoadMapInfo(file.c_str()));
    EXPECT_EQ(m_oMap.m_byNpcNum, 4);
    EXPECT_EQ(m_oMap.GetNpc(1), nullptr);
    EXPECT_TRUE(Logged("table [Table/npc.xls] ID[1] is not exit!"));
    // A missing name text is only logged: the role is still made and placed, with no name on its
    // plate.
    EXPECT_TRUE(Logged("XIZMap::InitNpcAttr XSvrLangT [99] is not exit!"));
    EXPECT_EQ(m_oMap.m_wStageTriggerX, 0);
    EXPECT_EQ(m_oMap.m_dwLoadTotal, 0u);
    EXPECT_EQ(XRole::m_obyIZStart, 255);

    XRole* guard = m_oMap.GetNpc(0);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->m_wRoleID, kGuardRole);
    EXPECT_FLOAT_EQ(guard->m_fX, 300);
    EXPECT_FLOAT_EQ(guard->m_fY, 220);
    EXPECT_FLOAT_EQ(guard->m_fH, 0);
    EXPECT_EQ(guard->m_byCamp, 0);
    EXPECT_EQ(guard->GetTypeB(), 4);
    EXPECT_EQ(guard->GetTypeC(), 1);
    EXPECT_EQ(guard->m_byLevel, 12);
    EXPECT_EQ(guard->m_pMap, &m_oMap);
    EXPECT_EQ(guard->m_byActSet, 1) << "the town act set";
    EXPECT_EQ(guard->GetEnableSee(), 255);
    EXPECT_EQ(Plate(guard), "Guard");
    EXPECT_EQ(Plate(m_oMap.GetNpc(2)), "Hero");
    EXPECT_EQ(Plate(m_oMap.GetNpc(3)), "");
    EXPECT_EQ(m_oMap.GetNpcID(2), kTitledRole);
    // An empty entry and an index beyond the entries give the same answer, 0xFFFF here and null
    // from GetNpc.
    EXPECT_EQ(m_oMap.GetNpcID(1), 0xFFFF);
    EXPECT_EQ(m_oMap.GetNpcID(25), 0xFFFF);
    EXPECT_EQ(m_oMap.GetNpc(25), nullptr);
    EXPECT_EQ(m_oMap.GetRoleNumByTypeB(4), 3);
    EXPECT_EQ(m_oMap.GetRoleByTypeB(1), m_pPlayer);
    EXPECT_EQ(m_oMap.GetRoleByTypeB(5), nullptr);
    EXPECT_EQ(m_oMap.GetRoleNumByTypeB(5), 0);
}

TEST_F(TownNpcs, RoleThreeFiftyFiveWearsTheTitleOfItsEdition) {
    struct Case {
        uint16_t edition;
        const char* title;
    };
    // An empty title means that this edition shows none, so neither a title window nor an image
    // line in the log is expected.
    const Case cases[] = {{EDITION_KO, "Image_ko/Title/douzun_3.png"},
                          {EDITION_TW, "Image/Title/douzun_3.png"},
                          {EDITION_EN, "Image/Title/douzun_3.png"},
                          {EDITION_100, ""}};
    const std::string file =
        NpcTable("Table/npc.xls", {{0, {kTitledRole, 0xFFFF, 300, 200, 1, 0}}, {1, {kGuardRole, 0xFFFF, 400, 200, 1, 0}}});
    for (const Case& c : cases) {
        g_wChannelNum = c.edition;
        ReturnMapRoles();
        // Two editions use the same picture path, so a line left from the case before could
        // satisfy the check.
        m_log.clear();
        ASSERT_TRUE(m_oMap.LoadMapInfo(file.c_str()));
        ASSERT_NE(m_oMap.GetNpc(0)->m_pHeadEffect, nullptr);
        // The town has no title images: the plate's picture names the one it was given.
        EXPECT_EQ(m_oMap.GetNpc(0)->m_pHeadEffect->m_pTitleWnd != nullptr, *c.title != 0) << c.edition;
        EXPECT_EQ(Logged(std::string("img is[") + c.title + "]"), *c.title != 0) << c.edition;
        EXPECT_EQ(m_oMap.GetNpc(1)->m_pHeadEffect->m_pTitleWnd, nullptr) << c.edition;
    }
}

TEST_F(TownNpcs, StoryProgressHidesNpcsOfALaterLogicId) {
    struct Case {
        uint16_t progress;
        uint8_t state;
        uint8_t seen;
    };
    // The first NPC has logic id 5. It is hidden while progress is below 5, and at 5 until the
    // state is 1. Progress 6 shows it even with state 0.
    const Case cases[] = {{4, 0, 0}, {4, 1, 0}, {5, 0, 0}, {5, 1, 255}, {6, 0, 255}};
    const std::string file = NpcTable("Table/npc.xls", {{0, {kGuardRole, 0xFFFF, 300, 200, 1, 5}},
                                                         {1, {kGuardRole, 0xFFFF, 400, 200, 1, 0}}});
    for (const Case& c : cases) {
        XMap::m_wLogicID = c.progress;
        XMap::m_byLogicState = c.state;
        ReturnMapRoles();
        ASSERT_TRUE(m_oMap.LoadMapInfo(file.c_str()));
        // A hidden NPC still has its role and its entry, only its visibility is 0.
        EXPECT_EQ(m_oMap.GetNpc(0)->GetEnableSee(), c.seen) << c.progress << "/" << int(c.state);
        EXPECT_EQ(m_oMap.GetNpc(1)->GetEnableSee(), 255) << "logic id 0 is always shown";
    }
}

TEST_F(TownNpcs, BadTownTablesAreRefusedAndLeaveTheEntriesAsTheyWere) {
    ASSERT_TRUE(m_oMap.LoadMapInfo(Guards("Table/town.xls", 2).c_str()));
    // Kept to prove that a refused load leaves the very same role in place, not a new one like it.
    XRole* first = m_oMap.GetNpc(0);
    Guards("Table/npc21.xls", 21);
    Guards("Table/npc260.xls", 260);  // 4 rows when counted in 8 bits
    // The table itself is good, so a refusal can only come from where it lies.
    const std::string outside = OutsideTable();
    // 21 rows is one more than the entries can hold. The last three names lead outside the
    // package, two by going up and one by absolute path.
    const std::string names[] = {"", "Table/none.xls", "Table/npc21.xls", "Table/npc260.xls", "../outside.xls",
                                 "Table/../../outside.xls", outside};
    for (const std::string& name : names) {
        m_log.clear();
        EXPECT_FALSE(m_oMap.LoadMapInfo(name.c_str())) << name;
        EXPECT_TRUE(Logged(std::string("[virtual bool XMap::LoadMapInfo(char const*)] load[") + name + "] faild!"))
            << name;
        EXPECT_EQ(m_oMap.m_byNpcNum, 2) << name;
        EXPECT_EQ(m_oMap.GetNpc(0), first) << name;
    }
    EXPECT_FALSE(m_oMap.LoadMapInfo(nullptr));
    EXPECT_EQ(m_oMap.GetRoleNumByTypeB(4), 2) << "no role was made for a refused table";
    m_log.clear();
    EXPECT_FALSE(m_oMap.LoadMapInfo("Table/npc260.xls"));
    EXPECT_TRUE(Logged("NPC Num is over!"));
}

TEST_F(TownNpcs, ExtraNpcsFillTheEntriesAfterTheTownsByTheirMaskBits) {
    // 0xA0 has the bits 0x80 and 0x20, which pick rows 0 and 2. They land in entries 2 and 4. Row
    // 1 leaves entry 3 empty but is still counted, hence 5 entries in all and 3 extras.
    TownAndExtras(2, 3, 0xA0);
    EXPECT_EQ(m_oMap.m_byNpcNum, 5);
    EXPECT_EQ(m_oMap.m_byAddNpcNum, 3);
    XRole* extra0 = m_oMap.GetNpc(2);
    ASSERT_NE(extra0, nullptr);
    EXPECT_EQ(m_oMap.GetNpc(3), nullptr) << "bit 0x40 is clear";
    ASSERT_NE(m_oMap.GetNpc(4), nullptr);
    EXPECT_FLOAT_EQ(m_oMap.GetNpc(4)->m_fX, 400) << "row 2";
    EXPECT_EQ(extra0->GetTypeB(), 5);
    EXPECT_EQ(extra0->GetTypeC(), 1);
    EXPECT_EQ(extra0->m_byCamp, 0);
    EXPECT_NE(extra0->m_byFlip, 0) << "faces left outside an endless zone";
    EXPECT_EQ(extra0->m_pHeadEffect, nullptr) << "no name plate";
    EXPECT_EQ(extra0->m_pMap, &m_oMap);
    EXPECT_EQ(m_oMap.GetRoleNumByTypeB(5), 2);

    struct Case {
        XRole* role;
        uint8_t index;
    };
    // The index is the entry number less the town's own count, so entry 4 gives 4 - 2 = 2. Roles
    // that are not extras, and null, give 0xFF.
    const Case cases[] = {{extra0, 0}, {m_oMap.GetNpc(4), 2}, {m_oMap.GetNpc(0), 0xFF}, {nullptr, 0xFF},
                          {m_pPlayer, 0xFF}};
    for (const Case& c : cases) EXPECT_EQ(m_oMap.GetAddIndexByRole(c.role), c.index);

    m_oMap.EnableSeeAddNpc(0);
    EXPECT_EQ(extra0->GetEnableSee(), 0);
    EXPECT_EQ(m_oMap.GetNpc(0)->GetEnableSee(), 255);
    m_oMap.ReleaseAddMapInfo();
    EXPECT_EQ(m_oMap.GetAddIndexByRole(extra0), 0xFF);
    EXPECT_EQ(m_oMap.GetAddIndexByRole(m_oMap.GetNpc(0)), 0xFF) << "none left";
}

TEST_F(TownNpcs, InAnEndlessZoneExtraNpcsFaceRight) {
    // Set before the load, which gives the extra NPC its facing.
    m_oMap.m_nZone = 11;
    TownAndExtras(1, 1, 0x80);
    ASSERT_NE(m_oMap.GetNpc(1), nullptr);
    EXPECT_EQ(m_oMap.GetNpc(1)->m_byFlip, 0);
}

TEST_F(TownNpcs, RemovingAndReleasingExtraNpcsLetsThemLeaveTheirEntries) {
    TownAndExtras(1, 3, 0xE0);
    // Taken before the removal, since the entries are emptied at once while the roles live on to
    // fade out.
    XRole* extras[] = {m_oMap.GetNpc(1), m_oMap.GetNpc(2), m_oMap.GetNpc(3)};
    // The mask names the rows to keep, not the rows to remove.
    m_oMap.RemoveAddNPCByIndex(0x40);  // keeps row 1 only
    EXPECT_EQ(m_oMap.GetNpc(1), nullptr);
    EXPECT_EQ(m_oMap.GetNpc(2), extras[1]);
    EXPECT_EQ(m_oMap.GetNpc(3), nullptr);
    EXPECT_EQ(extras[0]->m_byLifeState, 8) << "it fades out and leaves";
    EXPECT_EQ(extras[1]->m_byLifeState, 0);
    EXPECT_EQ(m_oMap.m_byNpcNum, 4) << "the counts stay";
    EXPECT_EQ(m_oMap.m_byAddNpcNum, 3);

    m_oMap.ReleaseAddMapInfo();
    EXPECT_EQ(extras[1]->m_byLifeState, 8);
    EXPECT_EQ(m_oMap.GetNpc(2), nullptr);
    // Releasing takes the three extras off the count, 4 - 3 = 1, which removing by mask did not
    // do.
    EXPECT_EQ(m_oMap.m_byNpcNum, 1);
    EXPECT_EQ(m_oMap.m_byAddNpcNum, 0);
    EXPECT_NE(m_oMap.GetNpc(0), nullptr) << "the town's own NPC stays";
    EXPECT_EQ(m_oMap.GetNpc(0)->m_byLifeState, 0);
}

TEST_F(TownNpcs, ExtraRowsThatFindNoEntryLeftAreRefusedWithALogLine) {
    struct Case {
        long town, rows;
        uint8_t npcs, extras;
    };
    // With 18 town NPCs two entries are left, so the third row is refused. With 12, eight rows
    // fill the map exactly and nothing is logged.
    const Case cases[] = {{18, 3, 20, 2}, {20, 2, 20, 0}, {12, 8, 20, 8}};
    for (const Case& c : cases) {
        ReturnMapRoles();
        m_oMap.m_byAddNpcNum = 0;
        m_log.clear();
        TownAndExtras(c.town, c.rows, 0xFF);
        EXPECT_EQ(m_oMap.m_byNpcNum, c.npcs) << c.town;
        EXPECT_EQ(m_oMap.m_byAddNpcNum, c.extras) << c.town;
        EXPECT_EQ(m_oMap.GetRoleNumByTypeB(5), c.extras) << c.town;
        // The difference is the first row that found no room: 20 - 18 = 2. In the exact fit it is
        // 8, a row the table does not have.
        EXPECT_EQ(Logged("table [Table/extra.xls] ID[" + std::to_string(c.npcs - c.town) + "] has no NPC entry left!"),
                  c.extras < c.rows)
            << c.town;
    }
}

TEST_F(TownNpcs, BadExtraTablesAreRefused) {
    // The mask has eight bits, so a ninth row could not be picked. The table is refused although
    // all 20 entries are free.
    Guards("Table/extra9.xls", 9);
    Guards("Table/extra264.xls", 264);  // 8 rows when counted in 8 bits
    const std::string names[] = {"", "Table/none.xls", "Table/extra9.xls", "Table/extra264.xls", "../outside.xls",
                                 OutsideTable()};
    for (const std::string& name : names) {
        m_log.clear();
        EXPECT_FALSE(m_oMap.LoadAddMapInfo(name.c_str(), 0xFF)) << name;
        EXPECT_TRUE(Logged(std::string("[bool XMap::LoadAddMapInfo(char const*, unsigned char)] load[") + name +
                           "] faild!"))
            << name;
    }
    EXPECT_EQ(m_oMap.m_byNpcNum, 0);
    EXPECT_EQ(m_oMap.m_byAddNpcNum, 0);
    m_log.clear();
    EXPECT_FALSE(m_oMap.LoadAddMapInfo("Table/extra9.xls", 0xFF));
    EXPECT_TRUE(Logged("NPC Num is over!"));
}

TEST_F(TownNpcs, ARoleBackInItsPoolLeavesNoPointerInAnyMap) {
    TownAndExtras(2, 1, 0x80);
    XRole* npc = m_oMap.GetNpc(0);
    XRole* extra = m_oMap.GetNpc(2);
    XRole* kept = m_oMap.GetNpc(1);
    // Makes this NPC the touch target, so that its return to the pool has a pointer to clear.
    m_oMap.MoveToNpc(npc);
    // The second map never added this role. Its pointers are planted by hand to show that Cleanup
    // reaches maps the role is not in.
    xtest::KindMap other;
    other.m_pTouchRole = extra;
    other.m_apNpc[7] = extra;
    npc->Cleanup();
    extra->Cleanup();
    EXPECT_EQ(m_oMap.GetNpc(0), nullptr);
    EXPECT_EQ(m_oMap.GetNpc(2), nullptr);
    EXPECT_EQ(m_oMap.m_pTouchRole, nullptr);
    EXPECT_EQ(other.m_pTouchRole, nullptr);
    EXPECT_EQ(other.GetNpc(7), nullptr);
    EXPECT_EQ(m_oMap.GetNpc(1), kept);
    // The next role the pool hands out is reached by none of them.
    XRole* reused = Take();
    // The search by role id has to pass the emptied entry 0 and find the guard in entry 1.
    m_oMap.MoveToNpcId(kGuardRole);
    EXPECT_EQ(m_oMap.m_pTouchRole, kept);
    EXPECT_EQ(m_oMap.GetAddIndexByRole(reused), 0xFF);
    // The controlled role is held by a pointer of its own, which must be cleared as well.
    m_pPlayer->Cleanup();
    EXPECT_EQ(m_oMap.m_pCtrlRole, nullptr);
}

}  // namespace
