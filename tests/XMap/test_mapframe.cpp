// The map frame: every object's turn in list order, the removal of finished
// objects, who stays, the slow-motion count-down and the frame's areas.
#include <gtest/gtest.h>

#include "MapStage.h"

namespace {

using xtest::Box;
using xtest::JournalRole;
using xtest::MapStage;

using MapFrame = MapStage;

// The journal order shows that removal happens inside the walk: b runs its own frame first, then
// leaves and is cleaned up, and only then does c get its turn. Both the map pointer and the list
// owner of b are null afterwards.
TEST_F(MapFrame, EachObjectRunsThenAFinishedOneLeavesAndIsCleanedUpBeforeTheNext) {
    JournalRole a(m_aJournal, "a"), b(m_aJournal, "b"), c(m_aJournal, "c");
    for (JournalRole* role : {&a, &b, &c}) ASSERT_TRUE(m_oMap.AddRole(role));
    b.m_bFinished = true;
    EXPECT_EQ(m_oMap.OnFrame(), 0);
    const xtest::Journal expected = {"a frame", "b frame", "b leave", "b cleanup", "c frame"};
    EXPECT_EQ(m_aJournal, expected);
    EXPECT_EQ(m_oMap.m_dwCount, 2u);
    EXPECT_EQ(b.m_pMap, nullptr);
    EXPECT_EQ(b.m_pLinkOwner, nullptr);
    EXPECT_EQ(a.m_pMap, &m_oMap);
}

// Being controlled keeps a finished role of any kind tried here, with the switch at 0 or 255.
// Otherwise only kinds 1, 2 and 3 stay, and only while the switch is 255; kinds 9 and 11 go even
// then.
TEST_F(MapFrame, TheControlledRoleStaysAndUnderTheSecondZoneSwitchEveryPlayerAndPet) {
    struct Case {
        uint8_t kind;
        bool controlled;
        uint8_t zoneSwitch2;
        bool stays;
    };
    const Case cases[] = {
        {3, true, 0, true},   {3, false, 0, false}, {1, false, 0, false}, {9, true, 0, true},
        {1, false, 255, true}, {2, false, 255, true}, {3, false, 255, true}, {9, false, 255, false},
        {9, true, 255, false}, {11, false, 255, false},
    };
    for (const Case& c : cases) {
        // A new map for each case, so that no controlled role or zone switch carries over from the
        // one before.
        XMap map;
        JournalRole role(m_aJournal, "r");
        role.m_byTypeB = c.kind;
        role.m_bFinished = true;
        map.AddRole(&role);
        if (c.controlled) map.m_pCtrlRole = &role;
        map.m_byZoneSwitch2 = c.zoneSwitch2;
        map.OnFrame();
        EXPECT_EQ(role.m_pLinkOwner != nullptr, c.stays)
            << "kind " << int(c.kind) << " controlled " << c.controlled << " switch " << int(c.zoneSwitch2);
    }
}

// The counter is static, so one value serves all objects. From 2 it goes to 1 and 0, and the third
// frame must leave it at 0, since one more step down would wrap the byte to 255.
TEST_F(MapFrame, SlowMotionCountsDownOncePerFrameToZero) {
    XMapObj::m_bySlow = 2;
    for (uint8_t expected : {1, 0, 0}) {
        m_oMap.OnFrame();
        EXPECT_EQ(XMapObj::m_bySlow, expected);
    }
}

// The attack area registered before the frame is gone after it, while the body area that the role
// registers during its turn is still there. Old areas must therefore be cleared before the objects
// run, not at the end of the frame.
TEST_F(MapFrame, AreasLiveForTheFrameThatRegisteredThem) {
    JournalRole body(m_aJournal, "body");
    body.m_bRegistersBody = true;
    m_oMap.AddRole(&body);
    ASSERT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_ATTACK, 0, Box(nullptr, 0, 10)));
    m_oMap.OnFrame();
    EXPECT_EQ(m_oMap.GetAreaCount(XMap::COLLIDE_ATTACK, 0), 0u);
    EXPECT_EQ(m_oMap.GetAreaCount(XMap::COLLIDE_BODY, 1), 1u);
    EXPECT_EQ(m_oMap.GetAreas(XMap::COLLIDE_BODY, 1)[0].m_pOwner, &body);
}

TEST_F(MapFrame, ATurnThatTakesTheNextObjectOutLeavesTheRestOfTheWalkWhole) {
    // a's clean-up takes b out (as a role's clean-up takes its effects); the
    // walk still reaches c and never runs b.
    JournalRole a(m_aJournal, "a"), b(m_aJournal, "b"), c(m_aJournal, "c");
    for (JournalRole* role : {&a, &b, &c}) m_oMap.AddRole(role);
    // Both a and b leave the list during a's turn, so the count falls from 3 to 1, and b appears
    // nowhere in the journal.
    a.m_bFinished = true;
    a.m_aTakesOutInCleanup = {&b};
    m_oMap.OnFrame();
    const xtest::Journal expected = {"a frame", "a leave", "a cleanup", "c frame"};
    EXPECT_EQ(m_aJournal, expected);
    EXPECT_EQ(m_oMap.m_dwCount, 1u);
}

// By the end of b's turn a, b and c are all out, so the walk has neither the object it last kept
// nor the noted next one to go on from. It stops there, and d misses this one frame.
TEST_F(MapFrame, ATurnThatTakesOutTheLastKeptObjectAndTheNextEndsTheWalkForThisFrame) {
    JournalRole a(m_aJournal, "a"), b(m_aJournal, "b"), c(m_aJournal, "c"), d(m_aJournal, "d");
    for (JournalRole* role : {&a, &b, &c, &d}) m_oMap.AddRole(role);
    // b's frame takes a (already run and kept) and c out of the list.
    b.m_aTakesOutInFrame = {&a, &c};
    b.m_bFinished = true;
    m_oMap.OnFrame();
    const xtest::Journal expected = {"a frame", "b frame", "b leave", "b cleanup"};
    EXPECT_EQ(m_aJournal, expected);
    // The list itself is still whole: d is now its head, and the next frame runs it as usual.
    EXPECT_EQ(m_oMap.m_pHead, &d);
    m_aJournal.clear();
    m_oMap.OnFrame();
    EXPECT_EQ(m_aJournal, xtest::Journal{"d frame"});
}

TEST(XMapKind, ATownIsTypeZeroWithoutAZoneKind) {
    XMap map;
    EXPECT_EQ(map.GetType(), XMap::TYPE_TOWN);
    EXPECT_EQ(map.GetIZType(), -1);
}

TEST(XMapKind, RemovingRolesAndObjectsAnswersWhetherTheyWereHere) {
    xtest::Journal journal;
    XMap map, other;
    JournalRole role(journal, "r");
    EXPECT_FALSE(map.AddRole(nullptr));
    EXPECT_FALSE(map.DelRole(nullptr));
    EXPECT_FALSE(map.DelRole(&role));
    ASSERT_TRUE(map.AddRole(&role));
    // Asking a map that does not hold the role is refused and leaves the role bound to its own
    // map. The journal below holds a single leave, so the refused calls did not trigger one.
    EXPECT_FALSE(other.DelMapObj(&role));
    EXPECT_EQ(role.m_pMap, &map);
    EXPECT_TRUE(map.DelRole(&role));
    EXPECT_EQ(journal, xtest::Journal{"r leave"});
    EXPECT_EQ(role.m_pMap, nullptr);
    EXPECT_EQ(map.m_dwCount, 0u);
}

}  // namespace
