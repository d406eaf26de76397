// What the HP step of a hit does: hurt sounds, lethal hits and their
// consequences, damaged looks, HP events and the edition-100 SP gains.
#include "XRoleHurt/HurtStage.h"

namespace {

using xtest::HurtStage;

class Death : public HurtStage {
protected:
    Death() {
        Fight(100, 100, 1000);
        Sounds();
        DeathKnock(50, 0, 20, 60);
    }
    // Hurt acts draw (0: act 15), then the critical (9999: none) and the
    // minimum (4: damage 5), then what the case adds.
    void Lethal(long sound) {
        Fresh();
        m_rRole.m_dwHP = 5;
        HurtWith({0, 9999, 4, sound});
    }
    // Standing idle, not hit yet.
    void Fresh() {
        m_rRole.m_byLifeState = 0;
        m_rRole.ChangeAct(0, true, 9);
    }
};

TEST_F(Death, HurtSoundsByTheRoleRow) {
    HurtWith({0, 9999, 4});
    EXPECT_EQ(Played(), "s4");
    // With sounds 2 and 3 set, a draw picks 1 (even) or 2 (odd).
    RoleRow({{75, 5}, {77, 6}});
    m_oAudio.clearCalls();
    Fresh();
    HurtWith({0, 9999, 4, 1});
    EXPECT_EQ(Played(), "s5");
    m_oAudio.clearCalls();
    Fresh();
    HurtWith({0, 9999, 4, 2});
    EXPECT_EQ(Played(), "s4");
}

TEST_F(Death, ALethalHitKillsAndKnocksBackByRow9999) {
    m_rRole.m_fVX = 30;
    Lethal(99);
    EXPECT_EQ(m_rRole.m_dwHP, 0u);
    EXPECT_EQ(m_rRole.m_byAct, 16);
    EXPECT_EQ(m_rRole.m_byLifeState, 6);
    EXPECT_FLOAT_EQ(m_rRole.m_fVX, 0.0f);
    ASSERT_EQ(m_oMap.m_aDead.size(), 1u);
    EXPECT_EQ(m_oMap.m_aDead[0], &m_rRole);
    EXPECT_EQ(m_rRole.m_stKnock.m_pRow, XRole::DeathKnockRow());
    EXPECT_EQ(m_rRole.m_stKnock.m_bySide, 1);
    EXPECT_EQ(m_rRole.m_stKnock.m_byAir, 0);
    EXPECT_FLOAT_EQ(m_rRole.m_fH, 0.0f);  // no knock-up on the ground
    // Dead: further hits are ignored.
    EXPECT_FALSE(Hurt());
}

// Knocked down by the hit itself, the role keeps that hit's knock-back.
TEST_F(Death, ADeathAlreadyDownKeepsItsKnock) {
    RowWord(8, 40);
    m_rRole.m_fH = 30;
    m_rRole.m_dwHP = 5;
    HurtWith({9999, 4, 99});  // down at once in the air: no hurt act to draw for
    EXPECT_EQ(m_rRole.m_dwHP, 0u);
    EXPECT_EQ(m_rRole.m_stKnock.m_pRow, m_aRow.data());
    EXPECT_EQ(m_rRole.m_stKnock.m_byAir, 1);
    EXPECT_FLOAT_EQ(m_rRole.m_fH, 31.0f);
}

TEST_F(Death, MaxHPZeroNeverDies) {
    m_rRole.m_dwHP = m_rRole.m_dwMaxHP = 0;
    EXPECT_TRUE(Hurt());
    EXPECT_NE(m_rRole.m_byAct, 16);
    EXPECT_TRUE(m_oMap.m_aDead.empty());
}

TEST_F(Death, TheDeathSoundPlaysWhenTheDrawIsWithinTheChance) {
    Lethal(40);
    EXPECT_EQ(Played(), "s3");
    m_oAudio.clearCalls();
    Lethal(41);
    EXPECT_EQ(Played(), "");
}

TEST_F(Death, SlowMotionForKinds17And11UnlessTheBossDied) {
    struct Case {
        uint8_t kind, mark, slow;
    };
    const Case cases[] = {{17, 0, 255}, {11, 0, 255}, {11, 1, 0}, {7, 0, 0}, {3, 0, 0}};
    for (const Case& c : cases) {
        m_rRole.m_byTypeB = c.kind;
        m_rRole.m_byDungeonMark = c.mark;
        XMapObj::m_bySlow = 0;
        Lethal(99);
        EXPECT_EQ(XMapObj::m_bySlow, c.slow) << int(c.kind) << " " << int(c.mark);
    }
}

TEST_F(Death, TheControlledRolesDeathClearsTheGestureAndRaisesEvent3) {
    Listen(3);
    Lethal(99);
    EXPECT_EQ(XJoystick::m_byKeyCache, 0);
    EXPECT_EQ(Events(), "");
    m_oMap.m_pCtrlRole = &m_rRole;
    Lethal(99);
    EXPECT_EQ(XJoystick::m_byKeyCache, 255);
    EXPECT_EQ(Events(), "3:0");
}

TEST_F(Death, OtherKindsRaiseTheHPEvent) {
    Listen(23);
    HurtWith({0, 9999, 4});
    EXPECT_EQ(Count(Events(), "23:"), 1u);
    m_rRole.m_byTypeB = 13;
    Fresh();
    HurtWith({0, 9999, 4});
    EXPECT_EQ(Count(Events(), "23:"), 1u);
}

struct LookCase {
    uint8_t act;
    uint32_t hp;  // of MaxHP 300, before a hit of 5
    uint8_t shown;
};

TEST_F(Death, KindsWithDamagedLooksChangeActsByHP) {
    const LookCase cases[] = {
        {0, 300, 0},  {0, 205, 14}, {1, 205, 15}, {2, 205, 15},  {0, 105, 16},
        {14, 105, 16}, {1, 105, 17}, {15, 105, 17}, {14, 205, 14}, {4, 105, 4},
    };
    m_oMap.m_byZoneSwitch2 = 1;  // armoured: no hurt act in between
    for (uint8_t kind : {13, 16}) {
        m_rRole.m_byTypeB = kind;
        for (const LookCase& c : cases) {
            m_rRole.m_dwMaxHP = 300;
            m_rRole.m_dwHP = c.hp;
            m_rRole.m_byAct = c.act;
            HurtWith({9999, 4});
            EXPECT_EQ(m_rRole.m_byAct, c.shown) << int(kind) << " " << int(c.act) << " " << c.hp;
        }
    }
}

struct SPCase {
    bool ctrl, riding;
    uint16_t sp, maxSP;
    long gain;
    uint16_t after;
};

// Edition 100: the controlled role riding gains SP per kill (Config row 33
// byte 4) and per hurt (byte 8), within 0 and MaxSP.
TEST_F(Death, Edition100SPGains) {
    g_wChannelNum = 100;
    const SPCase cases[] = {
        {true, true, 10, 100, 7, 17}, {true, true, 98, 100, 7, 100}, {true, true, 3, 100, -5, 0},
        {false, true, 10, 100, 7, 10}, {true, false, 10, 100, 7, 10}, {true, true, 101, 100, 7, 101},
    };
    Listen(55);
    m_oMap.m_byZoneSwitch2 = 1;
    for (const SPCase& c : cases) {
        SPGains(c.gain, c.gain);
        for (XRole* role : {&m_rOwner, &m_rRole}) {
            role->m_wRideID = c.riding ? 1 : XRole::kNone;
            role->m_wSP = c.sp;
            role->m_wMaxSP = c.maxSP;
        }
        m_oMap.m_pCtrlRole = c.ctrl ? &m_rRole : nullptr;
        m_rRole.m_dwHP = 1000;
        HurtWith({9999, 0});  // hurt: the victim gains
        EXPECT_EQ(m_rRole.m_wSP, c.after) << c.sp << " " << c.gain;
        m_oMap.m_pCtrlRole = c.ctrl ? &m_rOwner : nullptr;
        m_rRole.m_dwHP = 1;
        HurtWith({9999, 0, 99});  // a kill: the killer gains
        EXPECT_EQ(m_rOwner.m_wSP, c.after) << c.sp << " " << c.gain;
        m_rRole.m_byLifeState = 0;
    }
    EXPECT_EQ(Count(Events(), "55:"), 6u);
}

}  // namespace
