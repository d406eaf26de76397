// Act sets and act changes: the references each set takes and gives back,
// the act switch with its zone-11 and damaged-look remaps and event 26, and
// the marker animations a role holds while on a map.
#include "RoleStage.h"

namespace {

// Drives one role through act sets and act changes, with an animation of its own behind every act,
// so that loads minus releases tell which acts are held. Refs turns those balances into a string
// with one digit an act, and Acts builds the expected string in the same shape, so a reference
// left behind or taken twice fails the comparison just as a missing one does. The tests of the act
// switch read the act played, which can differ from the act asked.
class RoleActs : public xtest::RoleStage {
protected:
    // Role 1 (and 2 with other animations): act n plays animation 100 + n
    // (200 + n), each of two frames.
    RoleActs() {
        RoleTable({{1, {}}, {2, {}}});
        std::string xml = "<R><Role id=\"1\">";
        for (int act = 0; act < XRole::kActs; ++act) {
            m_oAnis.Add(uint16_t(100 + act), 2);
            m_oAnis.Add(uint16_t(200 + act), 2);
            xml += "<Act id=\"" + std::to_string(act) + "\" aniId=\"" + std::to_string(100 + act) + "\"/>";
        }
        xml += "</Role><Role id=\"2\">";
        for (int act = 0; act < XRole::kActs; ++act)
            xml += "<Act id=\"" + std::to_string(act) + "\" aniId=\"" + std::to_string(200 + act) + "\"/>";
        RoleXml(xml + "</Role></R>");
        m_rRole.SetRoleID(1);
    }

    // The references each act animation of role `base` (100 or 200) holds.
    std::string Refs(int base) {
        std::string text;
        for (int act = 0; act < XRole::kActs; ++act) {
            xtest::RecordingAnimation& ani = m_oAnis[uint16_t(base + act)];
            // Two loads and one release give '1'. A balance outside 0 to 9 gives some other
            // character, which still matches no expected string.
            text += char('0' + ani.m_nLoads - ani.m_nReleases);
        }
        return text;
    }
    static std::string Acts(std::initializer_list<int> acts) {
        std::string text(XRole::kActs, '0');
        for (int act : acts) text[act] = '1';
        return text;
    }

    XRole& m_rRole = m_aoRoles[0];
};

TEST_F(RoleActs, EachSetReferencesItsActsOnceAndAChangeNeverUnloadsASharedOne) {
    // Acts 0 to 19 and 22 to 25 are held: 20 + 2 + 4 + 11 = 37 digits, which must equal kActs or
    // no comparison can match.
    const std::string instance = std::string(20, '1') + "00" + "1111" + std::string(11, '0');
    struct Case {
        uint8_t set;
        uint8_t kind;
        std::string refs;
    };
    // One role walks through the list in order, so each set must also give back what the set
    // before it held and it does not share. Kind 4 adds act 10 to set 1.
    const Case cases[] = {
        {1, 3, Acts({2, 20})}, {2, 3, instance}, {3, 3, Acts({0, 4, 5, 6})}, {4, 3, Acts({20})},
        {5, 3, Acts({0})},     {6, 3, instance}, {0, 3, Acts({})},           {1, 4, Acts({2, 10, 20})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.set));
        m_rRole.m_byTypeB = c.kind;
        EXPECT_TRUE(m_rRole.LoadAction(c.set));
        EXPECT_TRUE(m_rRole.LoadAction(c.set)) << "loaded already";
        EXPECT_EQ(Refs(100), c.refs);
        EXPECT_EQ(m_rRole.m_byActSet, c.set);
    }
    // From set 5 (act 0) to 3 (acts 0, 4-6): act 0 was never released.
    m_rRole.LoadAction(5);
    // Act 0 is in both sets. Releasing the old set before taking the new one would drop animation
    // 100 to no references and load it again, which would raise both counters by one.
    const int loads = m_oAnis[100].m_nLoads;
    m_rRole.LoadAction(3);
    EXPECT_EQ(m_oAnis[100].m_nLoads, loads);
    EXPECT_EQ(m_oAnis[100].m_nReleases, loads - 1);
}

TEST_F(RoleActs, TheControlledRoleOnAnEndlessZoneLoadsItsOwnEventsSet) {
    m_oMap.m_nType = XMap::TYPE_EVENTS_IZ;
    m_oMap.m_nZone = 11;
    m_oMap.m_pCtrlRole = &m_rRole;
    m_oMap.AddMapObj(&m_rRole);
    EXPECT_EQ(Refs(100), Acts({31, 32, 33, 34, 35, 36}));
    m_oMap.DelMapObj(&m_rRole);
    // The references are read after leaving the map and after Release, so the test does not tell
    // which of the two gives them back.
    m_rRole.Release();
    EXPECT_EQ(Refs(100), Acts({}));
}

TEST_F(RoleActs, RefusalsOfLoadAction) {
    XRole& fresh = m_aoRoles[1];
    EXPECT_FALSE(fresh.LoadAction(2)) << "no role id";
    EXPECT_FALSE(m_rRole.LoadAction(7));
    EXPECT_TRUE(fresh.LoadAction(0));
    EXPECT_EQ(Refs(100), Acts({}));
}

TEST_F(RoleActs, SetRoleIDOnALoadedSetMovesEachReferenceToTheNewAnimation) {
    m_rRole.LoadAction(3);
    m_rRole.SetRoleID(2);
    EXPECT_EQ(Refs(100), Acts({})) << "the old animations let go";
    EXPECT_EQ(Refs(200), Acts({0, 4, 5, 6})) << "the new ones taken";
    m_rRole.LoadAction(0);
    EXPECT_EQ(Refs(200), Acts({}));
}

TEST_F(RoleActs, ChangeActRefusesWhatItCannotPlay) {
    EXPECT_EQ(m_rRole.m_byAct, XRole::kNoAct);
    EXPECT_FALSE(m_rRole.ChangeAct(XRole::kNoAct, true, 9));
    EXPECT_FALSE(m_rRole.ChangeAct(37, true, 9));
    EXPECT_EQ(m_rRole.GetActFrameNum(XRole::kNoAct), 0) << "act 255 indexes no animation";
    EXPECT_TRUE(m_rRole.ChangeAct(4, false, 9));
    EXPECT_FALSE(m_rRole.ChangeAct(4, false, 9));
    EXPECT_TRUE(m_rRole.ChangeAct(4, true, 9));
    // Passing kNoAct asks for the act now playing: 0 frames before any act, 2 once act 4 runs.
    EXPECT_EQ(m_rRole.GetActFrameNum(XRole::kNoAct), 2);
    m_rRole.m_astAct[7].m_wAniID = XRole::kNone;
    EXPECT_FALSE(m_rRole.ChangeAct(7, true, 9));
    g_wChannelNum = 100;
    EXPECT_FALSE(m_rRole.ChangeAct(29, true, 9)) << "the ride skill needs a ride";
    m_rRole.m_wRideID = 1;
    EXPECT_TRUE(m_rRole.ChangeAct(29, true, 9));
}

TEST_F(RoleActs, DamagedLooksReplaceIdleAndWalkByHP) {
    struct Case {
        uint8_t kind;
        uint32_t hp;
        uint8_t asked, played;
    };
    // MaxHP is 100, so HP is the percentage. Kind 13 still plays plain idle at 67 and act 14 at
    // 66. Kind 16 walks as 15 at 50 and as 17 at 30; its run at 33 gives 17 too. Act 4 and kind 3
    // are left as asked.
    const Case cases[] = {
        {16, 30, 1, 17}, {16, 50, 1, 15}, {16, 30, 0, 16}, {13, 66, 0, 14},
        {13, 67, 0, 0},  {16, 33, 2, 17}, {16, 10, 4, 4},  {3, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.hp << " " << int(c.asked));
        m_rRole.m_byTypeB = c.kind;
        m_rRole.m_dwMaxHP = 100;
        m_rRole.m_dwHP = c.hp;
        // No row plays act 18, so the unforced change is never refused as a repeat of the row
        // before.
        m_rRole.m_byAct = 18;
        EXPECT_TRUE(m_rRole.ChangeAct(c.asked, false, 9));
        EXPECT_EQ(m_rRole.m_byAct, c.played);
    }
    m_rRole.m_dwHP = 30;
    m_rRole.m_byTypeB = 16;
    EXPECT_TRUE(m_rRole.ChangeAct(1, false, 9));
    // A repeat is judged after the remap: walk and run both become 17 at 30 HP.
    EXPECT_FALSE(m_rRole.ChangeAct(2, false, 9)) << "run is 17 too";
}

TEST_F(RoleActs, TheControlledRoleOnAnEndlessZonePlaysItsOwnSet) {
    m_oMap.m_nType = XMap::TYPE_EVENTS_IZ;
    m_oMap.m_nZone = 11;
    m_oMap.m_pCtrlRole = &m_rRole;
    m_rRole.m_pMap = &m_oMap;
    const std::pair<uint8_t, uint8_t> cases[] = {{0, 31}, {18, 31}, {1, 32}, {2, 32}, {5, 33}, {12, 34},
                                                 {14, 35}, {16, 35}, {17, 36}, {3, 3}};
    for (const auto& [asked, played] : cases) {
        SCOPED_TRACE(int(asked));
        // Forced, because 0 and 18 both give 31 and the second would otherwise be refused as a
        // repeat.
        EXPECT_TRUE(m_rRole.ChangeAct(asked, true, 9));
        EXPECT_EQ(m_rRole.m_byAct, played);
    }
    m_rRole.ChangeAct(5, true, 9);
    EXPECT_FALSE(m_rRole.ChangeAct(6, false, 9)) << "6 is 33 again";
    // The pointer was set by hand and not by AddMapObj, so it is cleared by hand before the stage
    // releases the role.
    m_rRole.m_pMap = nullptr;
}

TEST_F(RoleActs, TheNewActStartsAtItsFirstFrameAndTheOldOneIsClearedButEvent26OnlyForTheJoysticksRole) {
    Listen(26);
    m_oMap.m_nType = XMap::TYPE_IZ;
    m_rRole.m_pMap = &m_oMap;
    m_rRole.m_byMapKind = XMap::TYPE_IZ;
    m_rRole.ChangeAct(4, true, 0);
    m_rRole.m_astAct[4].m_wHold = 3;
    m_rRole.m_astAct[4].m_byBreak = 255;
    XJoystick::m_opCtrlRole = &m_rRole;
    // The third argument becomes the event's parameter. 2 and 8 are heard, 9 raises nothing, and
    // the 0 above came before the joystick had this role.
    m_rRole.ChangeAct(5, false, 2);
    m_rRole.ChangeAct(6, false, 9);
    m_rRole.ChangeAct(7, false, 8);
    EXPECT_EQ(m_rRole.m_astAct[4].m_wHold, 0);
    EXPECT_EQ(m_rRole.m_astAct[4].m_byBreak, 0);
    EXPECT_EQ(m_rRole.m_astAct[7].m_wFrame, 0);
    EXPECT_EQ(Events(), "26:2 26:8");
    // The map itself still says TYPE_IZ, so it is the role's own field that silences the event.
    m_rRole.m_byMapKind = XMap::TYPE_TOWN;
    m_rRole.ChangeAct(4, false, 1);
    EXPECT_EQ(Events(), "26:2 26:8") << "towns raise nothing";
    m_rRole.m_pMap = nullptr;
}

TEST_F(RoleActs, AMapHoldsTheMarkerAnimationsOfItsKindUntilTheRoleLeaves) {
    struct Case {
        uint16_t edition;
        int type;
        std::vector<uint16_t> held;
    };
    const Case cases[] = {{0, XMap::TYPE_TOWN, {2601}},
                          {0, XMap::TYPE_IZ, {2601, 2602, 2603}},
                          {100, XMap::TYPE_EVENTS_IZ, {2601, 2605, 2606, 2607}},
                          {100, XMap::TYPE_TOWN, {2601, 2606}}};
    for (uint16_t id = 2601; id <= 2607; ++id) {
        // Effect 2601 plays animation 601 and so on, clear of the 100 and 200 ranges used by the
        // acts.
        XEffect::m_oastEffInfo[id].m_wAniID = uint16_t(id - 2000);
        m_oAnis.Add(uint16_t(id - 2000), 1);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        g_wChannelNum = c.edition;
        m_oMap.m_nType = c.type;
        m_oMap.AddMapObj(&m_rRole);
        std::vector<uint16_t> held;
        for (uint16_t id = 2601; id <= 2607; ++id)
            if (m_oAnis[uint16_t(id - 2000)].m_dwRef) held.push_back(id);
        EXPECT_EQ(held, c.held);
        m_oMap.DelMapObj(&m_rRole);
        for (uint16_t id = 2601; id <= 2607; ++id) EXPECT_EQ(m_oAnis[uint16_t(id - 2000)].m_dwRef, 0u) << id;
    }
    // The effect table is static and the stage does not put it back.
    for (uint16_t id = 2601; id <= 2607; ++id) XEffect::m_oastEffInfo[id] = XEffect::tagEffInfo{};
}

}  // namespace
