// The events dungeon's monsters and portals: statistics by Config.xls and the
// player's level, TypeB and camp by role kind, drops without labels, head HP
// bars, the portal slots and what a role back in its pool leaves behind; its
// loading (the zone row, the endless band and tripled decorations).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventsStage.h"
#include "XHelper/XTable/XEdition.h"
#include "XMap/XInstZonesT.h"
#include "XMap/XMapInfoT.h"
#include "XUI/Control/XHeadEffect.h"
#include "support/PlateName.h"
#include "platform/ScriptedRandom.h"

namespace {

using EventsDungeon = xtest::EventsStage;
using namespace xtest;

// Checks what the events dungeon makes of its table rows: the tests enter a fixture dungeon, then
// look at the roles and sprites the load put there, or build one more monster with CreateIZNpc
// from a row made here. Where a result depends on chance, a scripted random source supplies the
// draws and can count them. Roles take their values when they are made, so the configuration, the
// player's level and the edition have to be set before that step. A test that enters several
// dungeons calls Leave() in between.
XMapInfoT GoblinRow(uint8_t kind = 0) {
    XMapInfoT row = MonsterRow(kGoblin);
    row.m_byIZKind = kind;
    return row;
}

// The stage has no fonts: whether the plate shows a name, not its text.
bool Plate(const XRole* role) { return xtest::PlateNamed(role->m_pHeadEffect); }

// RoleLevel.xls row n of the fixture holds 10 x n HP: the HP tells the row.
TEST_F(EventsDungeon, MonsterStatisticsRowIsBasePlusSpreadPlusThePlayersLevel) {
    struct Case {
        const char* config;  // null: no Config.xls row 20
        long spread, sign;   // the two draws
        uint32_t hp;
    };
    // In ConfigSpread the first draw is taken modulo 6 and added to 100. A second draw of 1 takes
    // 5 off instead of negating the first: 100 + 3 - 5 + 5 = 103, where negating would give 102.
    // With ConfigWide the sum outgrows 16 bits and wraps before the row is looked up.
    for (const Case& c : {Case{"ConfigSpread", 3, 0, 1080},    // 100 + 3 + level 5
                          Case{"ConfigSpread", 3, 1, 1030},    // 100 + 3 - 5 + 5
                          Case{"ConfigSpread", 6, 0, 1050},    // 6 % 6 = 0
                          Case{"ConfigWide", 70000, 0, 44690},  // 70,005 modulo 65,536 is 4,469
                          Case{nullptr, 3, 0, 8010}}) {         // row 801, no level
        if (c.config)
            Config(c.config);
        else
            XTableFile::stConfig.Clear();
        ASSERT_TRUE(Enter(kGuardMap, kPlainZone));
        // The level and the scripted draws come after Enter, so they reach the monster made below
        // and not those the map made while loading.
        m_pPlayer->m_byLevel = 5;
        plat::ScriptedRandom draws{c.spread, c.sign};
        plat::ScopedRandom scope(draws);
        const XMapInfoT row = GoblinRow();
        XRole* role = m_pMap->CreateIZNpc(m_pMap->m_pZoneT, &row);
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(role->m_dwMaxHP, c.hp) << (c.config ? c.config : "none") << " " << c.spread << " " << c.sign;
        // Both draws are used even when the first comes to 0; without a Config.xls row there is
        // none.
        EXPECT_EQ(draws.drawCount(), c.config ? 2u : 0u);
        role->Cleanup();
        Leave();
    }
}

// Without a player of its own the dungeon takes the town's, as the state
// has not moved it over yet while the map loads.
TEST_F(EventsDungeon, StatisticsFollowTheTownPlayerBeforeTheDungeonHasOne) {
    Config("ConfigSpread");
    ASSERT_TRUE(Enter(kGuardMap, kPlainZone));
    // Enter has already given the dungeon the stage's player; taking it away brings back the
    // moment before the hand-over.
    m_pMap->SetControl(nullptr);
    XMap* town = new XMap;
    XRole* hero = Take();
    hero->m_byLevel = 3;
    town->m_pCtrlRole = hero;
    xtest::SetCurrMap(town);
    plat::ScriptedRandom draws{0, 0};
    plat::ScopedRandom scope(draws);
    const XMapInfoT row = GoblinRow();
    XRole* role = m_pMap->CreateIZNpc(m_pMap->m_pZoneT, &row);
    ASSERT_NE(role, nullptr);
    // Row 100 + 0 + level 3 = 103, at 10 HP a row.
    EXPECT_EQ(role->m_dwMaxHP, 1030u);
    // The town's player is not just read: making the monster also leaves him as the dungeon's own
    // controlled role.
    EXPECT_EQ(m_pMap->m_pCtrlRole, hero);
    role->Cleanup();
    // Both maps point at the same hero by now. Each lets go of him, and the town stops being the
    // current map before it is released, so that no pointer to it stays behind.
    m_pMap->SetControl(nullptr);
    xtest::SetCurrMap(nullptr);
    town->m_pCtrlRole = nullptr;
    town->release();
}

TEST_F(EventsDungeon, RoleKindsGiveTheirTypeBAndCamp) {
    ASSERT_TRUE(Enter(kGuardMap, kPlainZone));
    struct Case {
        uint8_t kind, typeB, camp;
    };
    // Only kinds 5 and 9 get camp 0. Kind 10 shares TypeB 8 with kind 4, so TypeB alone does not
    // tell the kind.
    for (const Case& c : {Case{0, 9, 1}, Case{1, 11, 1}, Case{2, 6, 1}, Case{3, 7, 1}, Case{4, 8, 1},
                          Case{5, 13, 0}, Case{6, 14, 1}, Case{7, 15, 1}, Case{8, 17, 1}, Case{9, 16, 0},
                          Case{10, 8, 1}}) {
        const XMapInfoT row = GoblinRow(c.kind);
        XRole* role = m_pMap->CreateIZNpc(m_pMap->m_pZoneT, &row);
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(role->m_byTypeB, c.typeB) << int(c.kind);
        EXPECT_EQ(role->m_byCamp, c.camp) << int(c.kind);
        EXPECT_EQ(role->m_byTypeC, 2) << int(c.kind);  // made after the first stage: waiting
        role->Cleanup();
    }
}

TEST_F(EventsDungeon, PickUpsCarryNoLabel) {
    ASSERT_TRUE(Enter(kGuardMap, kPlainZone));
    XRole* pickUp = Only(kPickUp);
    ASSERT_NE(pickUp, nullptr);
    EXPECT_EQ(pickUp->m_byTypeB, 12);
    EXPECT_EQ(pickUp->m_wItemID, 1);  // an item that heals 50 HP
    EXPECT_FALSE(Plate(pickUp));
}

TEST_F(EventsDungeon, RolesThatShowAHeadBarGetItInEdition100) {
    for (uint16_t edition : {uint16_t(0), uint16_t(EDITION_100)}) {
        // The roles are made during Enter, so the edition has to be in place before it.
        g_wChannelNum = edition;
        ASSERT_TRUE(Enter(kGuardMap, kPlainZone));
        XRole* princess = Only(kPrincess);
        ASSERT_NE(princess, nullptr);
        EXPECT_EQ(princess->m_pHeadHpBar != nullptr, edition == EDITION_100) << edition;
        // The counter-check: the goblin has no bar in either edition, so the edition alone does
        // not give one.
        EXPECT_EQ(Only(kGoblin)->m_pHeadHpBar, nullptr) << edition;
        Leave();
    }
}

TEST_F(EventsDungeon, PortalsAreKeptWithTheirStageAndAtMostSix) {
    ASSERT_TRUE(Enter(kPortalMap, kPortalZone));
    // A missing SvrLang row is logged but does not stop the load: both portals are there below.
    EXPECT_TRUE(m_log.contains("XEventsMap::InitNpcAttr XSvrLangT [99] is not exit!"));
    const std::vector<XRole*> portals = Roles(kPortal);
    ASSERT_EQ(portals.size(), 2u);
    unsigned short x = 0, y = 0;
    struct Case {
        long draw;
        unsigned short x, y;
    };
    // The draw is taken modulo the portals of the stage: 3 % 2 = 1 picks the second, at 700, 210.
    for (const Case& c : {Case{0, 500, 200}, Case{3, 700, 210}}) {
        plat::ScriptedRandom draws{c.draw};
        plat::ScopedRandom scope(draws);
        ASSERT_TRUE(m_pMap->GetPortalPosByStage(0, x, y));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    EXPECT_FALSE(m_pMap->GetPortalPosByStage(1, x, y));
    // The slot is found by its role and stays in place, marked as off, so index 1 still refers to
    // it while the enabled count drops to 1.
    m_pMap->SetPortalStageByRole(portals[1]);
    EXPECT_EQ(m_pMap->m_astPortal[1].m_byStage, XEventsIZMap::PORTAL_OFF);
    EXPECT_EQ(m_pMap->GetPortalEnableNum(), 1);
    // One portal left of its stage: no draw.
    plat::ScriptedRandom none{1};
    plat::ScopedRandom scope(none);
    ASSERT_TRUE(m_pMap->GetPortalPosByStage(0, x, y));
    EXPECT_EQ(x, 500);
    EXPECT_EQ(none.drawCount(), 0u);
    Leave();

    ASSERT_TRUE(Enter(kSevenPortals, kPortalZone));
    // The seventh portal still comes onto the map as a role, but with all six slots taken it is
    // logged and left out of them.
    EXPECT_EQ(m_pMap->m_byPortalNum, XEventsIZMap::PORTALS);
    EXPECT_TRUE(m_log.contains("portal [7] over [6]!"));
    const std::vector<XRole*> seven = Roles(kPortal);
    ASSERT_EQ(seven.size(), 7u);
    for (uint8_t i = 0; i < XEventsIZMap::PORTALS; ++i) EXPECT_EQ(m_pMap->m_astPortal[i].m_pPortal, seven[i]);
    EXPECT_EQ(m_pMap->m_pGuardRole, nullptr);
}

TEST_F(EventsDungeon, ARoleBackInItsPoolLeavesNoPointerInTheDungeon) {
    ASSERT_TRUE(Enter(kPortalMap, kPortalZone));
    XRole* portal = Roles(kPortal)[0];
    // A pool can hand the same object out again as another role, so a pointer kept past Cleanup
    // would then name the wrong one.
    m_pMap->DelRole(portal);
    portal->Cleanup();
    EXPECT_EQ(m_pMap->m_astPortal[0].m_pPortal, nullptr);
    EXPECT_EQ(m_pMap->GetPortalEnableNum(), 1);
    unsigned short x = 0, y = 0;
    plat::ScriptedRandom first{0};
    plat::ScopedRandom scope(first);
    // A draw of 0 lands on the emptied slot, and the lookup answers false although the other
    // portal is still enabled. Callers have to be ready for that.
    EXPECT_FALSE(m_pMap->GetPortalPosByStage(0, x, y));
    Leave();

    ASSERT_TRUE(Enter(kGuardMap, kPlainZone));
    XRole* princess = Only(kPrincess);
    ASSERT_NE(princess, nullptr);
    m_pMap->DelRole(princess);
    princess->Cleanup();
    EXPECT_EQ(m_pMap->m_pGuardRole, nullptr);
    // There is no expectation after this: a stage change sends the role to protect onward, and
    // with none left it must simply get through.
    m_pMap->OnStageChange();
}

TEST_F(EventsDungeon, TheZoneRowMustExist) {
    EXPECT_EQ(XEventsIZMap::CreateByID(kGuardMap, kNoZone), nullptr);
    EXPECT_TRUE(m_log.contains("XEventsIZMap::InitByID id [49] not exit!"));
    m_log.clear();
    EXPECT_EQ(XEventsIZMap::CreateByID(99, kPlainZone), nullptr);
    EXPECT_TRUE(m_log.contains("[XMap::InitByID] GetRowData[99] Failed!"));
    // A missing map row fails before the zone is looked up. The log was cleared above because the
    // first call left this very text in it.
    EXPECT_FALSE(m_log.contains("XEventsIZMap::InitByID id"));
}

// The fixture's texture is 100 px wide at half the camera's scroll: its
// copies stand 200 px apart.
TEST_F(EventsDungeon, AnEndlessZoneLaysEveryTextureThreeTimesAndWrapsThemOverAll) {
    struct Case {
        EventsRow row;
        EventsZone zone;
        std::vector<int32_t> xs;
        int32_t wrap;
        uint32_t right;
        uint16_t left;
    };
    // The wrap step is three spacings, 3 x 200 = 600, so the copy at 10 moves to 610, one spacing
    // past the one at 410. The plain zone keeps a single copy and a step of 0.
    for (const Case& c : {Case{kEndlessMap, kEndlessZone, {10, 210, 410}, 600, 240000000, 60},
                          Case{kGuardMap, kPlainZone, {10}, 0, 3000, 0}}) {
        ASSERT_TRUE(Enter(c.row, c.zone));
        EXPECT_EQ(m_pMap->m_dwRightX, c.right) << c.row;
        // The edge already stands at its target after loading; in the plain zone Begin() then
        // pulls it in to 1000 for the first stage.
        EXPECT_EQ(m_pMap->m_dwRightXTarget, c.right) << c.row;
        EXPECT_EQ(m_pMap->m_wLeftX, c.left) << c.row;
        ASSERT_EQ(m_pMap->m_anSpriteNum[0], c.xs.size()) << c.row;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_EQ(m_pMap->m_astSprObj[0][i].m_nX, c.xs[i]) << c.row << " " << i;
            EXPECT_EQ(m_pMap->m_astSprObj[0][i].m_nWrapStep, c.wrap) << c.row << " " << i;
        }
        EXPECT_EQ(XCamera::Instance()->m_nSceneW, int(c.right)) << c.row;
        Leave();
    }
}

}  // namespace
