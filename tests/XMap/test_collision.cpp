// The collision pass: what registration takes, which areas meet, the side of
// a hit, OnHurt before OnHit, the combo count, voided areas and the clean-up
// by role; and the danger test of the AI.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MapStage.h"
#include "platform/ScriptedRandom.h"
#include "support/LogCapture.h"

namespace {

using xtest::Box;
using xtest::JournalEffect;
using xtest::JournalRole;
using xtest::MapStage;

// Calls the overlap test directly, without a map, so the areas need no owners. Each row that
// misses breaks just one of the three conditions, which shows that x, y and depth are each
// checked.
TEST(XMapIsCollide, OverlapNeedsXYAndDepthAllTouchingEdgesCount) {
    struct Case {
        XCollisionArea attack, body;
        bool meet;
    };
    // The body: x 10-20, y 0-10, depth 100 +- 5.
    const XCollisionArea body = Box(nullptr, 10, 20);
    // In depth the distance of the centres is held against the sum of the half-depths. 110 against
    // 100 is 10 = 5 + 5 and still meets, 110.5 is past it, and 89 with a half-depth of 6 is 11 = 6
    // + 5 and meets again. Two areas without any half-depth meet when their depths are equal.
    const Case cases[] = {
        {Box(nullptr, 15, 30), body, true},
        {Box(nullptr, 0, 10), body, true},      // touching x edge
        {Box(nullptr, 20, 25), body, true},     // touching the other x edge
        {Box(nullptr, 0, 9.9f), body, false},
        {Box(nullptr, 20.1f, 30), body, false},
        {Box(nullptr, 12, 14, 10, 20), body, true},   // touching y edge
        {Box(nullptr, 12, 14, 10.1f, 20), body, false},
        {Box(nullptr, 12, 14, -8, -0.1f), body, false},
        {Box(nullptr, 12, 14, 0, 10, 110, 5), body, true},  // depth bands just touch
        {Box(nullptr, 12, 14, 0, 10, 110.5f, 5), body, false},
        {Box(nullptr, 12, 14, 0, 10, 89, 6), body, true},
        {Box(nullptr, 12, 14, 0, 10, 100, 0), Box(nullptr, 10, 20, 0, 10, 100, 0), true},
        {Box(nullptr, 0, 30, -5, 50), body, true},  // encloses the body
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCollide(c.attack, c.body), c.meet)
            << c.attack.m_fX1 << "-" << c.attack.m_fX2 << " y " << c.attack.m_fY1 << "-" << c.attack.m_fY2
            << " depth " << c.attack.m_fDepth << "+-" << c.attack.m_fHalfDepth;
    }
}

// A controlled player of camp 0, a foe of camp 1 and the player's slash, all writing into one
// journal, so the order of calls across objects can be compared as a list.
class Collision : public MapStage {
protected:
    Collision() {
        m_oMap.SetControl(&m_oPlayer);
    }
    // An attack of the effect from x1 to x2 against the victim's body 10-20.
    void Hit(JournalEffect& effect, JournalRole& victim, float x1 = 12, float x2 = 30) {
        // Empties the area lists so that each call is a pass of its own. The journal and the combo
        // count are not reset here, so callers clear the journal themselves or expect running
        // totals. A failed ASSERT leaves only this helper and not the calling test, which is why
        // some callers check first that the journal has a line.
        m_oMap.CollideClean();
        ASSERT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_ATTACK, effect.m_byCamp, Box(&effect, x1, x2)));
        ASSERT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_BODY, victim.m_byCamp, Box(&victim, 10, 20)));
        m_oMap.CollideRun();
    }

    JournalRole m_oPlayer{m_aJournal, "player", 0};
    JournalRole m_oFoe{m_aJournal, "foe", 1};
    // Must stay below m_oPlayer: members are built in the order they are declared, and the
    // effect's constructor reads its owner's camp.
    JournalEffect m_oSlash{m_aJournal, "slash", &m_oPlayer};
};

// Every body lies at 10-20 and both attacks at 12-30, so all of them overlap and only the camp can
// keep a pair apart. The foe's bite also shows that one attack area can hit several bodies in a
// single pass.
TEST_F(Collision, AnAttackHurtsOnlyBodiesOfTheOtherCamp) {
    JournalRole friendly(m_aJournal, "friend", 0);
    JournalEffect bite(m_aJournal, "bite", &m_oFoe);
    for (JournalRole* role : {&m_oPlayer, &friendly, &m_oFoe})
        ASSERT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_BODY, role->m_byCamp, Box(role, 10, 20)));
    ASSERT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_ATTACK, 0, Box(&m_oSlash, 12, 30)));
    ASSERT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_ATTACK, 1, Box(&bite, 12, 30)));
    m_oMap.CollideRun();
    // Camp 0's attacks first, then camp 1's, each against the bodies in order.
    const xtest::Journal expected = {"foe hurt right", "slash hit", "player hurt right", "bite hit",
                                     "friend hurt right", "bite hit"};
    EXPECT_EQ(m_aJournal, expected);
    EXPECT_EQ(m_oFoe.m_aHurtBy, std::vector<XEffect*>{&m_oSlash});
    EXPECT_EQ(m_oSlash.m_aHit, std::vector<XRole*>{&m_oFoe});
}

TEST_F(Collision, TheSideComesFromTheCentresAndARandomBitWhenTheyAreEqual) {
    struct Case {
        float x1, x2;
        const char* hurt;
        uint32_t draws;
    };
    // The body's centre is 15; the script's bits are 1, then 0.
    const Case cases[] = {
        {12, 30, "foe hurt right", 0}, {0, 29, "foe hurt left", 0}, {14.9f, 15.2f, "foe hurt right", 0},
        {10, 20, "foe hurt right", 1}, {5, 25, "foe hurt left", 2},
    };
    // Only the lowest bit of a draw decides: 3 is odd and gives 1, 8 is even and gives 0. The draw
    // count runs on over the rows, so the rows must keep their order, and the zeros prove that
    // unequal centres use up no random number.
    plat::ScriptedRandom script{3, 8};
    plat::ScopedRandom scope(script);
    for (const Case& c : cases) {
        m_aJournal.clear();
        Hit(m_oSlash, m_oFoe, c.x1, c.x2);
        ASSERT_FALSE(m_aJournal.empty());
        EXPECT_EQ(m_aJournal.front(), c.hurt) << c.x1 << "-" << c.x2;
        EXPECT_EQ(script.drawCount(), c.draws) << c.x1 << "-" << c.x2;
    }
}

TEST_F(Collision, TheEffectHearsOfTheHitOnlyWhenTheRoleTookIt) {
    m_oFoe.m_bTakesHits = false;
    Hit(m_oSlash, m_oFoe);
    EXPECT_EQ(m_aJournal, xtest::Journal{"foe hurt right"});
    EXPECT_TRUE(m_oSlash.m_aHit.empty());
    m_oFoe.m_bTakesHits = true;
    Hit(m_oSlash, m_oFoe);
    // The journal still holds the line of the refused hit, so the last entry is checked here and
    // not the whole list.
    EXPECT_EQ(m_aJournal.back(), "slash hit");
    EXPECT_EQ(m_oSlash.m_aHit, std::vector<XRole*>{&m_oFoe});
}

TEST_F(Collision, AnObjectCleanedUpBeforeOrDuringThePassIsReachedNoMore) {
    JournalRole second(m_aJournal, "second", 1);
    m_oMap.CollideClean();
    ASSERT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_ATTACK, 0, Box(&m_oSlash, 12, 30)));
    ASSERT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_BODY, 1, Box(&m_oFoe, 10, 20)));
    ASSERT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_BODY, 1, Box(&second, 10, 20)));
    // The foe's OnHurt cleans up the slash in the middle of the pass and then still returns true.
    // The pass has to look at the attack's owner again after OnHurt, or it would call OnHit on a
    // cleaned-up effect, count a combo point and go on to the second body.
    m_oFoe.m_pCleansInHurt = &m_oSlash;
    m_oMap.CollideRun();
    EXPECT_EQ(m_aJournal, xtest::Journal{"foe hurt right"}) << "neither its hit nor a second body";
    EXPECT_EQ(ComboHits(), 0u);

    // The areas of the first half stay registered, since CollideClean is not called again. The
    // empty journal at the end therefore covers the slash's old area as well as the bite's.
    m_aJournal.clear();
    m_oFoe.m_pCleansInHurt = nullptr;
    JournalEffect bite(m_aJournal, "bite", &m_oFoe);
    ASSERT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_ATTACK, 1, Box(&bite, 0, 30)));
    ASSERT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_BODY, 0, Box(&m_oPlayer, 10, 20)));
    // The bite at 0-30 covers the player's body at 10-20, so its clean-up is the only thing that
    // stops the hit.
    bite.Cleanup();
    m_oMap.CollideRun();
    EXPECT_TRUE(m_aJournal.empty()) << "an area registered before its owner's clean-up";
}

// The combo total is never reset between the rows, so each expects the sum so far: the slash
// brings it to 1 and, though refused, to 2, and the effects of another role or of none leave it
// there.
TEST_F(Collision, AComboPointForEachHitOfTheControlledRolesEffectsTakenOrNot) {
    JournalRole other(m_aJournal, "other", 0);
    JournalEffect otherSlash(m_aJournal, "other slash", &other);
    JournalEffect stray(m_aJournal, "stray", nullptr);
    struct Case {
        JournalEffect* effect;
        bool takes;
        uint32_t combo;
    };
    const Case cases[] = {
        {&m_oSlash, true, 1}, {&m_oSlash, false, 2}, {&otherSlash, true, 2}, {&stray, true, 2},
    };
    for (const Case& c : cases) {
        m_oFoe.m_bTakesHits = c.takes;
        Hit(*c.effect, m_oFoe);
        EXPECT_EQ(ComboHits(), c.combo) << c.effect->m_szName << " " << c.takes;
    }
    // Without a controlled role an ownerless effect counts nothing either.
    m_oMap.SetControl(nullptr);
    Hit(stray, m_oFoe);
    EXPECT_EQ(ComboHits(), 2u);
}

TEST_F(Collision, AreasWithoutARoleAndAnEffectMeetingResolveNothing) {
    struct Case {
        XCollisionArea attack, body;
    };
    XMapObj* const notARole = &m_oSlash;  // an effect that claims to be a role
    // Box copies the owner's real kind, so the number has to be overwritten afterwards. This row
    // shows that the area's kind number alone is not enough to treat its owner as a role.
    XCollisionArea fakeRole = Box(notARole, 10, 20);
    fakeRole.m_wOwnerType = 1;
    const Case cases[] = {
        {Box(&m_oSlash, 12, 30), Box(nullptr, 10, 20)},       // a voided body
        {Box(nullptr, 12, 30), Box(&m_oFoe, 10, 20)},         // a voided attack
        {Box(&m_oPlayer, 12, 30), Box(&m_oFoe, 10, 20)},      // two roles
        {Box(&m_oSlash, 12, 30), fakeRole},
    };
    for (const Case& c : cases) {
        m_oMap.CollideClean();
        m_oMap.CollideReg(XMap::COLLIDE_ATTACK, 0, c.attack);
        m_oMap.CollideReg(XMap::COLLIDE_BODY, 1, c.body);
        m_oMap.CollideRun();
    }
    // Nothing is cleared between the rows, so a hit or a combo point from any one of them would
    // still show here.
    EXPECT_TRUE(m_aJournal.empty());
    EXPECT_EQ(ComboHits(), 0u);
}

TEST_F(Collision, CleaningByRoleVoidsItsEffectsAttacksOrItsOwnBodyInOneCampOnly) {
    JournalEffect kick(m_aJournal, "kick", &m_oPlayer);
    JournalEffect bite(m_aJournal, "bite", &m_oFoe);
    // Fills all four lists with three areas each, the player's things at places 0 and 2 and the
    // foe's at place 1. A pattern of 010 thus means the player's entries were voided, and 101 the
    // foe's. Both camps get the same owners whatever camp these belong to, so the camp argument
    // alone picks the list.
    auto fill = [&] {
        m_oMap.CollideClean();
        for (unsigned char camp = 0; camp < 2; ++camp) {
            for (JournalEffect* effect : {&m_oSlash, &bite, &kick})
                m_oMap.CollideReg(XMap::COLLIDE_ATTACK, camp, Box(effect, 0, 1));
            for (JournalRole* role : {&m_oPlayer, &m_oFoe, &m_oPlayer})
                m_oMap.CollideReg(XMap::COLLIDE_BODY, camp, Box(role, 0, 1));
        }
    };
    // Which entries of the four lists still have an owner, attack 0, attack 1, body 0, body 1.
    auto owned = [&] {
        std::string text;
        for (unsigned char type : {XMap::COLLIDE_ATTACK, XMap::COLLIDE_BODY})
            for (unsigned char camp = 0; camp < 2; ++camp) {
                for (uint32_t i = 0; i < m_oMap.GetAreaCount(type, camp); ++i)
                    text += m_oMap.GetAreas(type, camp)[i].m_pOwner ? '1' : '0';
                text += ' ';
            }
        return text;
    };
    struct Case {
        XRole* role;
        unsigned char camp, type;
        const char* left;
    };
    // A role's attacks are found through the owner of the effect, its body by the role itself. A
    // null role, a camp of 2 or a type of 2 leaves all four lists as they were.
    const Case cases[] = {
        {&m_oPlayer, 0, 0, "010 111 111 111 "},
        {&m_oPlayer, 1, 0, "111 010 111 111 "},
        {&m_oPlayer, 0, 1, "111 111 010 111 "},
        {&m_oFoe, 1, 1, "111 111 111 101 "},
        {&m_oFoe, 0, 0, "101 111 111 111 "},
        {nullptr, 0, 0, "111 111 111 111 "},
        {&m_oPlayer, 2, 0, "111 111 111 111 "},
        {&m_oPlayer, 0, 2, "111 111 111 111 "},
    };
    for (const Case& c : cases) {
        fill();
        // Takes the camp before the type, while CollideReg and GetAreas take the type first. Both
        // are unsigned char, so the compiler will not notice a swap.
        m_oMap.CollideCleanByRole(c.role, c.camp, c.type);
        EXPECT_EQ(owned(), c.left) << int(c.camp) << " " << int(c.type);
    }
    // Voided areas stay listed and hit nothing.
    m_oMap.CollideClean();
    for (JournalEffect* effect : {&m_oSlash, &kick}) m_oMap.CollideReg(XMap::COLLIDE_ATTACK, 0, Box(effect, 0, 1));
    m_oMap.CollideReg(XMap::COLLIDE_BODY, 1, Box(&m_oFoe, 0, 1));
    // Voids the slash and the kick, which both overlap the foe's body at 0-1. The count stays 2
    // and the pass reaches nobody.
    m_oMap.CollideCleanByRole(&m_oPlayer, 0, 0);
    m_oMap.CollideRun();
    EXPECT_EQ(m_oMap.GetAreaCount(XMap::COLLIDE_ATTACK, 0), 2u);
    EXPECT_TRUE(m_aJournal.empty());
}

TEST_F(Collision, RegistrationRefusesBadCampsAndTypesAndTheSeventyThirdAreaOfAList) {
    struct Case {
        unsigned char type, camp;
        const char* log;
    };
    // Each row has just one value out of range, so the message shows which of the two checks
    // refused it.
    const Case cases[] = {
        {XMap::COLLIDE_ATTACK, 2, "XMap::CollideReg camp 2 must be less than 2"},
        {XMap::COLLIDE_BODY, 200, "XMap::CollideReg camp 200 must be less than 2"},
        {2, 0, "XMap::CollideReg type 2 must be less than 2"},
        {9, 1, "XMap::CollideReg type 9 must be less than 2"},
    };
    for (const Case& c : cases) {
        xtest::LogCapture log;
        EXPECT_FALSE(m_oMap.CollideReg(c.type, c.camp, Box(&m_oSlash, 12, 30))) << c.log;
        EXPECT_TRUE(log.contains(c.log)) << c.log;
    }
    // 72 attacks that miss, then one that would hit: refused without a line.
    JournalEffect miss(m_aJournal, "miss", &m_oPlayer);
    m_oMap.CollideClean();
    // A list holds 72 areas. These lie at 100-110, far from the body at 10-20, so any hit in the
    // pass below could only come from the area that was refused.
    for (int i = 0; i < 72; ++i) ASSERT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_ATTACK, 0, Box(&miss, 100, 110)));
    xtest::LogCapture log;
    EXPECT_FALSE(m_oMap.CollideReg(XMap::COLLIDE_ATTACK, 0, Box(&m_oSlash, 12, 30)));
    EXPECT_TRUE(log.lines().empty());
    // This slash is in camp 1, as is the foe's body below, so it is stored but cannot hit it and
    // the journal stays empty.
    EXPECT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_ATTACK, 1, Box(&m_oSlash, 12, 30))) << "the other lists have room";
    ASSERT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_BODY, 1, Box(&m_oFoe, 10, 20)));
    m_oMap.CollideRun();
    EXPECT_TRUE(m_aJournal.empty());
    EXPECT_EQ(m_oMap.GetAreaCount(XMap::COLLIDE_ATTACK, 0), 72u);
}

TEST_F(Collision, AreasRegisteredBackToFrontAreStoredInOrderAndStillHit) {
    m_oMap.CollideClean();
    // The x ends 30 and 12 and the heights 10 and -5 are swapped as they are stored, giving 12-30
    // and -5 to 10. The overlap test counts on the lower end coming first, so unsorted areas would
    // miss each other here.
    ASSERT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_ATTACK, 0, Box(&m_oSlash, 30, 12, 10, -5)));
    ASSERT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_BODY, 1, Box(&m_oFoe, 20, 10)));
    const XCollisionArea& attack = m_oMap.GetAreas(XMap::COLLIDE_ATTACK, 0)[0];
    EXPECT_EQ(attack.m_fX1, 12);
    EXPECT_EQ(attack.m_fX2, 30);
    EXPECT_EQ(attack.m_fY1, -5);
    EXPECT_EQ(attack.m_fY2, 10);
    m_oMap.CollideRun();
    EXPECT_EQ(m_aJournal, (xtest::Journal{"foe hurt right", "slash hit"}));
}

TEST_F(Collision, EqualCentresTakeEitherSideAboutHalfTheTime) {
    // A fixed seed for the C library's drand48 family, so that draws taken from it are the same in
    // each run.
    srand48(18);
    int right = 0;
    const int hits = 2000;
    for (int i = 0; i < hits; ++i) {
        m_aJournal.clear();
        Hit(m_oSlash, m_oFoe, 5, 25);
        ASSERT_FALSE(m_aJournal.empty());
        right += m_aJournal.front() == "foe hurt right";
    }
    // The allowed band is 900 to 1100 of 2000, both ends excluded. For a fair bit the standard
    // deviation is about 22, so the limits lie more than four of them from the middle.
    EXPECT_GT(right, hits * 45 / 100);
    EXPECT_LT(right, hits * 55 / 100);
}

// Puts the player at x 500 and depth 200, the point from which the rows of the danger tests are
// measured. The threats are put on the map as objects and no areas are registered, because
// WouldHurtObj judges by place, facing and camp.
class Danger : public Collision {
protected:
    Danger() {
        m_oPlayer.m_fX = 500;
        m_oPlayer.m_fY = 200;
    }
    // An object of camp 1 at x, y facing left or right.
    template <class T>
    T& Place(T& obj, float x, float y, bool facesLeft, uint8_t camp = 1) {
        // Overwrites the camp the constructor gave, which an effect without an owner needs, since
        // it has none to take it from.
        obj.m_byCamp = camp;
        obj.m_fX = x;
        obj.m_fY = y;
        obj.m_byFlip = facesLeft ? 1 : 0;
        m_oMap.AddMapObj(&obj);
        return obj;
    }
};

TEST_F(Danger, AnAttackOfTheOtherCampFacingTheRoleNearItsDepthIsADanger) {
    struct Case {
        float x, y;
        bool facesLeft;
        uint8_t camp;
        bool danger;
    };
    // At 600 an object must face left to face the player, at 400 right, and at the player's own x
    // neither way counts. The depth distance must be below 50: 249.9 is 49.9 away and a danger,
    // 250 is exactly 50 and none.
    const Case cases[] = {
        {600, 200, true, 1, true},     {600, 200, false, 1, false}, {400, 200, false, 1, true},
        {400, 200, true, 1, false},    {500, 200, true, 1, false},  {500, 200, false, 1, false},
        {600, 249.9f, true, 1, true},  {600, 250, true, 1, false},  {600, 150.1f, true, 1, true},
        {600, 150, true, 1, false},    {600, 200, true, 0, false},
    };
    for (const Case& c : cases) {
        JournalEffect effect(m_aJournal, "effect", nullptr);
        Place(effect, c.x, c.y, c.facesLeft, c.camp);
        EXPECT_EQ(m_oMap.WouldHurtObj(&m_oPlayer), c.danger) << c.x << "," << c.y << " " << c.facesLeft;
        // Takes the effect off the map so that the next row is judged by its own effect alone.
        m_oMap.DelMapObj(&effect);
    }
    EXPECT_FALSE(m_oMap.WouldHurtObj(nullptr));
}

TEST_F(Danger, ARoleIsADangerOnlyInASkillActAndANumberNever) {
    struct Case {
        uint8_t act;
        bool danger;
    };
    const Case cases[] = {{0, false}, {2, false}, {4, true}, {13, true}, {14, false}, {22, true}, {25, true}};
    // The foe stands in front of the player, faces it and has its depth, so the act is all that
    // changes the answer from row to row.
    Place(m_oFoe, 600, 200, true);
    for (const Case& c : cases) {
        m_oFoe.m_byAct = c.act;
        EXPECT_EQ(m_oMap.WouldHurtObj(&m_oPlayer), c.danger) << int(c.act);
    }
    // Puts the foe back into a harmless act, so that only the number could still raise a danger.
    m_oFoe.m_byAct = 0;
    // Of kind 2 but no effect: a floating number.
    JournalRole number(m_aJournal, "number", 1);
    // It has an effect's kind and a spot where a real effect would be a danger. The answer must
    // still be no, so the kind number alone cannot be what marks an effect.
    number.m_byTypeA = 2;
    number.m_byAct = 5;
    Place(number, 600, 200, true);
    EXPECT_FALSE(m_oMap.WouldHurtObj(&m_oPlayer));
}

}  // namespace
