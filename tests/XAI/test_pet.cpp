// Pets: following their owner, and in edition 100 casting at intervals.
#include <gtest/gtest.h>

#include <cmath>

#include "XAI/AIStage.h"

namespace xtest {
namespace {

// Checks the two pet states: 5 follows the owner, 6 follows and also casts skill 1 when a
// countdown allows. Following sets the pet's position directly, while a cast goes through SendCmd,
// so the noted commands tell the two apart. SetAI picks the state from g_wChannelNum, which a test
// must therefore set before it makes the pet.
constexpr long kFollow = 40;  // thinks every tick
constexpr long kCaster = 41;  // byte 3 = 30

class PetAI : public AIStage {
protected:
    PetAI() {
        AIRow caster;
        caster.m_nThink = 30;
        AITable({{kFollow, AIRow{}}, {kCaster, caster}});
        m_pOwner = Player(400, 400);
    }
    // A pet of TypeC `look` thinking by `ai`, its owner as target.
    NotingRole& Pet(long ai, uint8_t look, float x, float y) {
        NotingRole& pet = m_aoNoting[0];
        // Kind 2 makes the role a pet and must be in place before SetAI, which puts pets alone
        // into state 5 or 6.
        Put(pet, kMover, 0, 2, x, y);
        pet.m_byTypeC = look;
        pet.SetAI(uint16_t(ai), true);
        pet.m_pAITarget = m_pOwner;
        return pet;
    }
    // The ticks of `n` on which the pet ordered skill 1.
    std::string CastTicks(NotingRole& pet, int n) {
        std::string ticks;
        for (int tick = 1; tick <= n; ++tick) {
            // Cleared before the tick, so a cast is counted on the tick that ordered it.
            pet.m_aCmds.clear();
            Tick();
            for (const XRoleCmd& cmd : pet.m_aCmds)
                if (cmd.type == XRoleCmd::SKILL && cmd.flag == 1) ticks += std::to_string(tick) + " ";
        }
        return ticks;
    }

    XRole* m_pOwner = nullptr;
};

TEST_F(PetAI, APetSettlesBesideItsOwnerByAFifthOfTheGapATick) {
    struct Case {
        uint8_t look;
        float startX, goalX;
        uint8_t flip;
    };
    // The goal is 60 to one side of the owner at 400, right for look 1 and left for look 3, and 1
    // deeper. Ten ticks leave 0.8^10, about 0.107, of the gap: from 200 to 460 the pet is then
    // near 432.
    for (const Case& c : {Case{1, 200, 460, 0}, Case{3, 600, 340, 1}}) {
        SCOPED_TRACE(int(c.look));
        NotingRole& pet = Pet(kFollow, c.look, c.startX, 350);
        pet.m_byFlip = uint8_t(1 - c.flip);
        EXPECT_EQ(pet.m_byAIState, 5);
        Ticks(10);
        const double kept = std::pow(0.8, 10);  // 89 % of the gap is covered
        EXPECT_NEAR(pet.m_fX, c.goalX - (c.goalX - c.startX) * kept, 0.01);
        EXPECT_NEAR(pet.m_fY, 401 - 51 * kept, 0.01);
        EXPECT_EQ(pet.m_byFlip, c.flip) << "faces the goal";
        EXPECT_TRUE(pet.m_aCmds.empty()) << "placed, not commanded";
        Ticks(200);
        EXPECT_NEAR(pet.m_fX, c.goalX, 0.01);
        EXPECT_NEAR(pet.m_fY, 401, 0.01);
        m_oBand.DelRole(&pet);
    }
}

TEST_F(PetAI, FollowingPetsKeepOnBeforeTheStageStartsAndAnOwnerlessOneStays) {
    XRole::m_obyIZStart = 0;
    NotingRole& pet = Pet(kFollow, 1, 200, 350);
    Ticks(3);
    // Three ticks leave 0.512 of the 260 gap, so the pet is near 327.
    EXPECT_GT(pet.m_fX, 300);
    pet.m_pAITarget = nullptr;
    const float x = pet.m_fX;
    Ticks(3);
    EXPECT_EQ(pet.m_fX, x);
    EXPECT_EQ(pet.m_byAIState, 5);
}

TEST_F(PetAI, AnEditionHundredPetCastsEverySixtyOneTicksOffTownsWithEventFiftyEight) {
    g_wChannelNum = 100;
    Listen(58);
    NotingRole& pet = Pet(kCaster, 3, 200, 350);
    EXPECT_EQ(pet.m_byAIState, 6);
    // The first cast comes at once, the next ones 61 ticks apart.
    EXPECT_EQ(CastTicks(pet, 200), "1 62 123 184 ");
    EXPECT_EQ(Events(), "58:3 58:3 58:3 58:3") << "with the pet's TypeC";
    EXPECT_GT(pet.m_fX, 300) << "it follows between casts";
}

TEST_F(PetAI, InATownTheEditionHundredPetNeverCastsItsCountdownWrapping) {
    g_wChannelNum = 100;
    m_oBand.m_nType = XMap::TYPE_TOWN;
    Listen(58);
    NotingRole& pet = Pet(kCaster, 1, 200, 350);
    Tick();
    // The countdown starts at 0 and is a byte, so one step down without a cast makes it 255.
    EXPECT_EQ(pet.m_byPetSklCD, 255);
    // 600 ticks are more than twice a byte's 256 values, time for the countdown to come round
    // again.
    EXPECT_EQ(CastTicks(pet, 600), "");
    EXPECT_EQ(Events(), "");
}

TEST_F(PetAI, ThePetIntervalFactorBecomesATickCountByTheNumberRule) {
    g_wChannelNum = 100;
    struct Case {
        float factor;
        uint8_t countdown;
    };
    // The row's 30 times the factor, as a byte: 300 keeps its low eight bits, 300 - 256 = 44,
    // while a negative product gives 0 and a huge one 255.
    for (const Case& c : {Case{1.0f, 30}, Case{0.5f, 15}, Case{10.0f, 44}, Case{-1.0f, 0}, Case{1e30f, 255}}) {
        SCOPED_TRACE(c.factor);
        NotingRole& pet = Pet(kCaster, 1, 200, 350);
        // Both countdowns are cleared so that the single tick below casts and sets the new
        // interval.
        pet.m_byPetSklCD = 0;
        pet.m_byThinkCD = 0;
        pet.m_fPetFramePer = c.factor;
        Tick();
        EXPECT_EQ(pet.m_byPetSklCD, c.countdown);
        m_oBand.DelRole(&pet);
    }
}

TEST_F(PetAI, OutsideEditionHundredTheCasterStateTurnsIntoFollowing) {
    NotingRole& pet = Pet(kCaster, 1, 200, 350);
    pet.m_byAIState = 6;
    EXPECT_EQ(pet.AILogic_AIFollow(), 5);
    g_wChannelNum = 100;
    // In edition 100 the caster state holds even without an owner to follow.
    pet.m_pAITarget = nullptr;
    EXPECT_EQ(pet.AILogic_AIFollow(), 6);
    EXPECT_EQ(pet.AILogic_Wait(), 6) << "a pet in waiting goes back to its own state";
}

}  // namespace
}  // namespace xtest
