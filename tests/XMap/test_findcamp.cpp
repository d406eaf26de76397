// The AI's target search among the roles of a camp.
#include <gtest/gtest.h>

#include <memory>

#include "MapStage.h"
#include "platform/ScriptedRandom.h"

namespace {

using xtest::JournalEffect;
using xtest::JournalRole;
using xtest::MapStage;

class FindCamp : public MapStage {
protected:
    FindCamp() {
        m_oMap.m_wLeftX = 50;
        m_oMap.m_dwRightX = 1000;
    }
    JournalRole& Add(float x, float y, uint8_t camp = 1, uint8_t kind = 9, uint8_t typeC = 1) {
        m_aRoles.push_back(std::make_unique<JournalRole>(m_aJournal, "r", camp));
        JournalRole& role = *m_aRoles.back();
        role.m_fX = x;
        role.m_fY = y;
        role.m_byTypeB = kind;
        role.m_byTypeC = typeC;
        m_oMap.AddRole(&role);
        return role;
    }

    std::vector<std::unique_ptr<JournalRole>> m_aRoles;
};

TEST_F(FindCamp, WithoutAReferenceOneOfTheFirstFourCandidatesAtRandom) {
    JournalEffect effect(m_aJournal, "e", nullptr);
    effect.m_byCamp = 1;
    m_oMap.AddMapObj(&effect);    // not a role
    Add(100, 0, 1, 2);            // a pet
    Add(100, 0, 0);               // the other camp
    JournalRole* first[4];
    for (JournalRole*& role : first) role = &Add(100, 0, 1, 6, 3);  // any kind and state will do
    Add(100, 0);
    Add(100, 0);
    plat::ScriptedRandom script{6, 3, 8};
    plat::ScopedRandom scope(script);
    EXPECT_EQ(m_oMap.FindCampObj(1, nullptr), first[2]);
    EXPECT_EQ(m_oMap.FindCampObj(1, nullptr), first[3]);
    EXPECT_EQ(m_oMap.FindCampObj(1, nullptr), first[0]);
    EXPECT_EQ(script.drawCount(), 3u);
    EXPECT_EQ(m_oMap.FindCampObj(2, nullptr), nullptr);
    EXPECT_EQ(script.drawCount(), 3u);
}

TEST_F(FindCamp, WithoutAReferenceALoneCandidateNeedsNoDraw) {
    plat::ScriptedRandom script{1};
    plat::ScopedRandom scope(script);
    EXPECT_EQ(m_oMap.FindCampObj(1, nullptr), nullptr);
    JournalRole& only = Add(100, 0);
    EXPECT_EQ(m_oMap.FindCampObj(1, nullptr), &only);
    EXPECT_EQ(script.drawCount(), 0u);
}

TEST_F(FindCamp, WithAReferenceTheNearestEligibleRoleTheFirstOnATie) {
    JournalRole& self = Add(500, 100, 0);
    Add(505, 100, 1, 9, 2);    // waiting for its stage
    Add(505, 100, 1, 9, 3);
    Add(505, 100, 1, 9, 4);
    Add(505, 100, 1, 8);       // a trap
    Add(505, 100, 1, 12);      // a pick-up
    Add(505, 100, 1, 6);
    Add(505, 100, 1, 7);
    Add(502, 100, 1, 2);       // a pet
    Add(501, 100, 0);          // own camp
    Add(49, 100);              // left of the walk band
    Add(1001, 100);            // right of it
    JournalRole& tie = Add(470, 140);    // 30, 40: 50 away
    Add(530, 60);                        // 30, -40: as far, later
    Add(560, 100);
    EXPECT_EQ(m_oMap.FindCampObj(1, &self), &tie);
    EXPECT_EQ(m_oMap.FindCampObj(2, &self), nullptr);

    // On map 501 traps, pick-ups and kinds 6 and 7 are targets too.
    m_oMap.m_wMapID = 501;
    XRole* found = m_oMap.FindCampObj(1, &self);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->m_byTypeB, 8);
}

TEST_F(FindCamp, WithAReferenceNothingBeyondAnyDistanceOrRange) {
    JournalRole& self = Add(100, 0, 0);
    Add(60, 0, 1, 9, 2);
    EXPECT_EQ(m_oMap.FindCampObj(1, &self), nullptr);
    // The band's edges themselves are inside.
    JournalRole& edge = Add(1000, 0);
    EXPECT_EQ(m_oMap.FindCampObj(1, &self), &edge);
}

TEST_F(FindCamp, TheDeadAndThoseMarkedToBePassedOverAreNoTargets) {
    JournalRole& self = Add(100, 0, 0);
    JournalRole& dead = Add(101, 0);
    dead.m_dwMaxHP = 50;                  // no HP left of a maximum
    JournalRole& marked = Add(102, 0);
    marked.m_bySkipSearch = 255;
    JournalRole& dying = Add(103, 0);     // HP left, but in life state 6
    dying.m_dwHP = dying.m_dwMaxHP = 10;
    dying.m_byLifeState = 6;
    JournalRole& removable = Add(104, 0);
    removable.m_byLifeState = 7;
    JournalRole& noMax = Add(105, 0);     // without maximum HP a role counts as alive
    EXPECT_EQ(m_oMap.FindCampObj(1, &self), &noMax);
    // Without a reference the life state is not asked: the dying one and the
    // removable one are among the first four with the role without maximum.
    plat::ScriptedRandom script{0, 1, 2, 3};
    plat::ScopedRandom scope(script);
    for (JournalRole* expected : {&dying, &removable, &noMax, &dying})
        EXPECT_EQ(m_oMap.FindCampObj(1, nullptr), expected);
}

}  // namespace
