// The role-selection backdrop: four display roles held outside the object
// list, the last one added cleaned up by DelRole, a tick that only runs and
// removes the listed objects, and a drawing of the listed objects alone.
#include <memory>
#include <string>

#include "XMap/MapStage.h"
#include "XMap/XCreateRoleMap.h"
#include "XRender/XLoader/XResLoader.h"

namespace {

using xtest::Journal;
using xtest::JournalRole;

// Five roles for four slots, named A to E. The declaration order matters: members are destroyed in
// reverse, so the map goes first, while the roles it may still point to and the journal they write
// to are alive.
class CreateRoleMap : public ::testing::Test {
protected:
    CreateRoleMap() : m_pMap(XCreateRoleMap::CreateByID()) {
        for (int i = 0; i < 5; ++i)
            m_apRole[i] = std::make_unique<JournalRole>(m_aJournal, std::string(1, char('A' + i)).c_str());
    }
    // The loader's counters and the controlled role are statics, so a value left here would reach
    // the tests that run afterwards.
    ~CreateRoleMap() override {
        XResLoader::_dwTotal = m_dwOldTotal;
        XResLoader::_dwLoaded = m_dwOldLoaded;
        XJoystick::m_opCtrlRole = nullptr;
    }
    JournalRole& Role(int i) { return *m_apRole[i]; }
    // Adds the first n roles, starting with A, and empties the journal so that a test compares
    // only what its own calls caused. It does not reset the map first, so roles already held still
    // take up slots.
    void Hold(int n) {
        for (int i = 0; i < n; ++i) m_pMap->AddRole(&Role(i));
        m_aJournal.clear();
    }

    Journal m_aJournal;
    std::unique_ptr<JournalRole> m_apRole[5];
    std::unique_ptr<XCreateRoleMap> m_pMap;
    // Read by the member initialisers when the fixture is built, before a test body can change the
    // counters.
    uint32_t m_dwOldTotal = XResLoader::_dwTotal;
    uint32_t m_dwOldLoaded = XResLoader::_dwLoaded;
};

TEST_F(CreateRoleMap, IsMadeWithoutAMapRowAndTakesEveryTouchStart) {
    EXPECT_EQ(m_pMap->GetType(), XMap::TYPE_CREATE_ROLE);
    EXPECT_TRUE(m_pMap->isTouchEnabled());
    EXPECT_EQ(m_pMap->m_pMapT, nullptr);
    EXPECT_EQ(m_pMap->m_wMapID, 0xFFFF);
    // A null touch is accepted, so the answer cannot depend on where the touch lies.
    EXPECT_TRUE(m_pMap->ccTouchBegan(nullptr, nullptr));
    m_pMap->ccTouchMoved(nullptr, nullptr);
    m_pMap->ccTouchEnded(nullptr, nullptr);
    EXPECT_EQ(m_pMap->m_byMoveState, 0) << "the touches change nothing";
    EXPECT_EQ(m_pMap->m_byTouchTaken, 0);
}

TEST_F(CreateRoleMap, AFifthRoleIsRefusedAndTheFourStayAsTheyWere) {
    // The return value is the same for accepted and refused roles, so a refusal shows only in the
    // count, the slots and the role's own map pointer.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(m_pMap->AddRole(&Role(i))) << "always false, role " << i;
    EXPECT_EQ(m_pMap->m_byShowRoleNum, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_pMap->m_apShowRole[i], &Role(i)) << "slot " << i;
        EXPECT_EQ(Role(i).m_pMap, m_pMap.get()) << "role " << i << " entered";
    }
    EXPECT_EQ(Role(4).m_pMap, nullptr) << "the fifth did not enter";
    EXPECT_EQ(m_pMap->m_dwCount, 0u) << "display roles are not map objects";
    EXPECT_EQ(Role(0).m_pLinkOwner, nullptr);
    EXPECT_FALSE(m_pMap->AddRole(nullptr));
    EXPECT_EQ(m_pMap->m_byShowRoleNum, 4);
}

// Whichever role is named, the last one added is the one cleaned up; the
// named one only leaves.
TEST_F(CreateRoleMap, DelRoleCleansUpTheLastRoleAddedAndLetsTheNamedOneLeave) {
    // The named role and the slot given up are independent. With A and B held and A named, B is
    // cleaned up and the count falls to 1, while slot 0 goes on holding A, whose map pointer is
    // now null. When the last role is also the named one, it is cleaned up first and leaves
    // afterwards.
    struct Case {
        int held;
        int named;
        Journal journal;
        int heldAfter;
    } cases[] = {
        {2, 0, {"B cleanup", "A leave"}, 1},
        {3, 2, {"C cleanup", "C leave"}, 2},
        {0, 3, {"D leave"}, 0},  // an empty map: the role only leaves
    };
    for (const Case& c : cases) {
        // Forgets what the previous case left in the slots, so that each case counts from zero.
        m_pMap->Reset();
        Hold(c.held);
        EXPECT_FALSE(m_pMap->DelRole(&Role(c.named)));
        EXPECT_EQ(m_aJournal, c.journal) << c.held << " held, role " << c.named << " named";
        EXPECT_EQ(m_pMap->m_byShowRoleNum, c.heldAfter);
        // The count after the call is also the index of the slot given up: 2 held leaves 1, and
        // slot 1 is empty. With none held, slot 0 was empty already.
        EXPECT_EQ(m_pMap->m_apShowRole[c.heldAfter], nullptr) << "the last slot is emptied";
        EXPECT_EQ(Role(c.named).m_pMap, nullptr);
        if (c.heldAfter) {
            EXPECT_EQ(m_pMap->m_apShowRole[0], &Role(0));
        }
    }
    m_aJournal.clear();
    EXPECT_FALSE(m_pMap->DelRole(nullptr));
    EXPECT_TRUE(m_aJournal.empty());
    EXPECT_EQ(m_pMap->m_byShowRoleNum, 0);
}

// Another owner cleans a display role up and the pool hands it out again:
// the map must neither reach it nor clean it up.
TEST_F(CreateRoleMap, ADisplayRoleBackInItsPoolLeavesNoSlotBehind) {
    XRole* pooled = XRole::TakeFromPool();
    ASSERT_NE(pooled, nullptr);
    // The slots become A, the pooled role, B. The pooled one sits in the middle so that its
    // cleanup opens a gap between two roles that stay.
    Hold(1);
    m_pMap->AddRole(pooled);
    m_pMap->AddRole(&Role(1));
    pooled->Cleanup();
    EXPECT_EQ(m_pMap->m_apShowRole[1], nullptr);
    EXPECT_EQ(m_pMap->m_apShowRole[0], &Role(0));
    // B keeps slot 2; the gap is not closed by moving later roles down. Code that walks the slots
    // has to step over a null instead of stopping at it, or B would miss its cleanup below.
    EXPECT_EQ(m_pMap->m_apShowRole[2], &Role(1));
    XRole* reused = XRole::TakeFromPool();
    ASSERT_NE(reused, nullptr);
    m_aJournal.clear();
    m_pMap->ClearMapObj();
    EXPECT_EQ(m_aJournal, (Journal{"A cleanup", "B cleanup"}));
    // If the map still reached the role through its old slot, ClearMapObj would have cleaned it up
    // and it would no longer be found among those in use.
    bool inUse = false;
    XMemPool<XRole>::ForEachInUse([&](XRole* role) { inUse = inUse || role == reused; });
    EXPECT_TRUE(inUse) << "the role handed out again stays with its new owner";
    // The test took this role from the pool, so it has to give it back itself.
    reused->Cleanup();
}

TEST_F(CreateRoleMap, ResetForgetsTheDisplayRolesWithoutCleaningThemUp) {
    Hold(3);
    // Values other than zero, so that the checks below can tell a field that Reset clears from one
    // it leaves alone.
    m_pMap->m_dwLoadTotal = 9;
    m_pMap->m_byZoneSwitch1 = 1;
    m_pMap->m_byZoneSwitch2 = 1;
    m_pMap->Reset();
    EXPECT_EQ(m_pMap->m_byShowRoleNum, 0);
    for (XRole* slot : m_pMap->m_apShowRole) EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(m_pMap->m_dwLoadTotal, 0u);
    EXPECT_EQ(m_pMap->m_byZoneSwitch1, 0);
    EXPECT_EQ(m_pMap->m_byZoneSwitch2, 1) << "the other switches are kept";
    EXPECT_TRUE(m_aJournal.empty());
}

TEST_F(CreateRoleMap, ClearMapObjCleansUpTheDisplayRolesAndEveryListedObject) {
    Hold(2);
    JournalRole listed(m_aJournal, "L");
    ASSERT_TRUE(m_pMap->AddMapObj(&listed));
    m_pMap->SetControl(&listed);  // kept by a town, not here
    m_pMap->ClearMapObj();
    // Display roles are cleaned up first and without a leave; a listed object leaves the map
    // before its cleanup. Being the controlled role does not spare L.
    EXPECT_EQ(m_aJournal, (Journal{"A cleanup", "B cleanup", "L leave", "L cleanup"}));
    EXPECT_EQ(m_pMap->m_dwCount, 0u);
    EXPECT_EQ(m_pMap->m_byShowRoleNum, 0);
    for (XRole* slot : m_pMap->m_apShowRole) EXPECT_EQ(slot, nullptr);
}

// Finished objects go unless they are players or pets; the survivors keep
// their list order, as nothing sorts them here.
TEST_F(CreateRoleMap, ItsTickRemovesFinishedObjectsButPlayersAndPets) {
    // An object stays only if type A is 1 and type B is 1, 2 or 3. N and M try the values on
    // either side, 4 and 0, and E has a player's type B under another type A, so checking type B
    // alone would wrongly keep it.
    struct Kind {
        const char* name;
        uint8_t typeA;
        uint8_t typeB;
        bool removed;
    } kinds[] = {
        {"P", 1, 1, false}, {"Q", 1, 2, false}, {"R", 1, 3, false}, {"N", 1, 4, true},
        {"M", 1, 0, true},  {"E", 2, 1, true},
    };
    std::vector<std::unique_ptr<JournalRole>> objs;
    for (const Kind& kind : kinds) {
        objs.push_back(std::make_unique<JournalRole>(m_aJournal, kind.name));
        JournalRole& obj = *objs.back();
        obj.m_byTypeA = kind.typeA;
        obj.m_byTypeB = kind.typeB;
        obj.m_bFinished = true;
        obj.m_fY = float(objs.size());  // a depth sort would turn the order round
        ASSERT_TRUE(m_pMap->AddMapObj(&obj));
    }
    m_aJournal.clear();
    EXPECT_EQ(m_pMap->OnFrame(), 0);
    Journal expected;
    Journal survivors;
    for (const Kind& kind : kinds) {
        // A finished object still runs its frame, then leaves and is cleaned up before the next
        // one runs. Removal therefore happens during the walk over the list, which must not depend
        // on the links of an object already removed.
        expected.push_back(std::string(kind.name) + " frame");
        if (kind.removed) {
            expected.push_back(std::string(kind.name) + " leave");
            expected.push_back(std::string(kind.name) + " cleanup");
        } else {
            survivors.push_back(kind.name);
        }
    }
    EXPECT_EQ(m_aJournal, expected);
    Journal order;
    for (XMapObj* obj = m_pMap->m_pHead; obj; obj = obj->m_pLinkNext)
        order.push_back(static_cast<JournalRole*>(obj)->m_szName);
    EXPECT_EQ(order, survivors);
}

TEST_F(CreateRoleMap, ATickGoesOnWhenAnObjectTakesOutTheNextOne) {
    JournalRole a(m_aJournal, "A"), b(m_aJournal, "B"), c(m_aJournal, "C");
    for (JournalRole* obj : {&a, &b, &c}) ASSERT_TRUE(m_pMap->AddMapObj(obj));
    // B is unlinked while A's frame is running. A next pointer read before that frame would lead
    // to B, which must not run, and C must still be reached.
    a.m_aTakesOutInFrame = {&b};
    m_aJournal.clear();
    m_pMap->OnFrame();
    EXPECT_EQ(m_aJournal, (Journal{"A frame", "C frame"}));
}

TEST_F(CreateRoleMap, TheLoadGoalIsTakenOnTheFirstTickOnly) {
    XResLoader::_dwTotal = 40;
    m_pMap->OnFrame();
    EXPECT_EQ(m_pMap->m_dwLoadTotal, 40u);
    XResLoader::_dwTotal = 45;
    m_pMap->OnFrame();
    EXPECT_EQ(m_pMap->m_dwLoadTotal, 40u) << "kept until a reset";
    // Reset sets the goal back to 0, and that lets the next tick take a new one, 45 here.
    m_pMap->Reset();
    m_pMap->OnFrame();
    EXPECT_EQ(m_pMap->m_dwLoadTotal, 45u);
}

// The display roles ask for four loads after the reset; the percentage
// climbs by halves as they arrive and reaches 100 once all have.
TEST_F(CreateRoleMap, ItsLoadPercentageReaches100OnceTheRolesResourcesAreIn) {
    // With 10 loads already counted and the total raised to 14 afterwards, the goal is 4 loads.
    // Each query moves the shown value half the way to the real share, rounded down: 12 loaded is
    // 50%, shown as 25; at 14 it is 100%, giving (25 + 100) / 2 = 62, then 81, then 90.
    XResLoader::_dwTotal = XResLoader::_dwLoaded = 10;
    m_pMap->Reset();
    EXPECT_EQ(m_pMap->GetLoadPerc(), 0) << "no goal before the first tick";
    XResLoader::_dwTotal = 14;
    m_pMap->OnFrame();
    const struct {
        uint32_t loaded;
        int perc;
    } steps[] = {{10, 0}, {12, 25}, {14, 62}, {14, 81}, {14, 90}};
    for (const auto& step : steps) {
        XResLoader::_dwLoaded = step.loaded;
        EXPECT_EQ(m_pMap->GetLoadPerc(), step.perc) << step.loaded << " loaded";
    }
    // Each query advances the value, so calling it is what makes it climb. Halving with rounding
    // down would stick at 99, as (99 + 100) / 2 is 99 again, so this checks that the last step is
    // made. The bound keeps a stuck value from hanging the test.
    int ticks = 0;
    while (m_pMap->GetLoadPerc() < 100 && ticks < 100) ++ticks;
    EXPECT_LT(ticks, 100) << "reaches 100";
}

TEST_F(CreateRoleMap, OnlyTheListedObjectsDrawThemselves) {
    // Two display roles are held, so their absence from the journal means they were skipped, not
    // that there were none.
    Hold(2);
    JournalRole x(m_aJournal, "X"), y(m_aJournal, "Y");
    ASSERT_TRUE(m_pMap->AddMapObj(&x));
    ASSERT_TRUE(m_pMap->AddMapObj(&y));
    m_aJournal.clear();
    m_pMap->visit();
    EXPECT_EQ(m_aJournal, (Journal{"X draw", "Y draw"})) << "no shadows, no display roles";
}

}  // namespace
