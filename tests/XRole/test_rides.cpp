// Edition-100 rides: the town ride acts from Ride.xls and RideFrom.xls, the
// dungeon ride skill, the grade's pair of RideSkill.xls, and rows that are
// missing or would be read past their end.
#include "RoleStage.h"

namespace {

// Puts role 0 on a town map under edition 100, equips rides and reads back the acts, reference
// counts and skill values they leave on the role. The tables loaded here form a chain: ride 7
// names RideForm 30, which names the animations of three stages and skill row 77, which holds one
// pair for each grade. The role is on the map's list from the constructor on, so the destructor
// takes it off again, and a test that changes the map's type removes and re-adds it.
class RoleRides : public xtest::RoleStage {
protected:
    RoleRides() {
        RoleTable({{0, {}}, {2, {}}, {4, {}}});
        // Ride 7: RideForm 30 for role ids 0 and 2 (bytes 3-10), 31 for 1.
        Load(XTableFile::stRide, Source({"BYTE", "WORD", "WORD", "WORD", "WORD", "WORD"}, {{7, {0, 0, 30, 31, 30, 32}}}));
        // RideForm 30: stage s has idle 300 + 10s, run 301 + 10s, skill 302 + 10s with 5s frames.
        std::vector<std::string> types = {"DWORD"};
        // Types and cells must grow in step, since together they fix the byte offsets. After the
        // leading 4 bytes a stage takes 2+2+2+1+4 = 11 bytes and a 4-byte gap, so the stages begin
        // at bytes 4, 19 and 34.
        std::vector<long> cells = {0};
        for (int s = 1; s <= 3; ++s) {
            for (const char* type : {"WORD", "WORD", "WORD", "BYTE", "DWORD"}) types.push_back(type);
            for (long v : {300 + 10 * s, 301 + 10 * s, 302 + 10 * s, 5 * s, 0}) cells.push_back(v);
            // No gap follows the last stage: it ends at 34 + 11 = 45, where the skill id must
            // stand.
            if (s == 3) break;
            types.push_back("DWORD");  // to the next stage, 15 bytes on
            cells.push_back(0);
        }
        types.push_back("WORD");
        cells.push_back(77);  // 45-46: the ride-skill id
        Load(XTableFile::stRideForm, Source(types, {{30, cells}}));
        // Ten words make five pairs, so grade 2 reads 21 and 22, and a grade 6 would lie past the
        // row.
        std::vector<std::string> pairs(10, "WORD");
        Load(XTableFile::stRideSkill, Source(pairs, {{77, {11, 12, 21, 22, 31, 32, 41, 42, 51, 52}}}));
        for (int s = 1; s <= 3; ++s)
            for (int k = 0; k < 3; ++k) m_oAnis.Add(uint16_t(300 + 10 * s + k), 2);
        g_wChannelNum = 100;
        m_oMap.m_nType = XMap::TYPE_TOWN;
        m_rRole.SetRoleID(0);
        m_oMap.AddMapObj(&m_rRole);
    }
    ~RoleRides() override { m_oMap.DelMapObj(&m_rRole); }

    uint32_t Refs(uint16_t ani) { return m_oAnis[ani].m_dwRef; }

    XRole& m_rRole = m_aoRoles[0];
};

TEST_F(RoleRides, EquippingARideLoadsItsTownActsOfTheShownStage) {
    // The last three arguments are the grade, the highest stage and the shown stage; stage 2 gives
    // 300 + 20 = 320 for act 27 and 321 for act 28.
    m_rRole.EquipRide(7, 1, 3, 3, 2);
    EXPECT_EQ(m_rRole.m_astAct[27].m_wAniID, 320);
    EXPECT_EQ(m_rRole.m_astAct[28].m_wAniID, 321);
    EXPECT_EQ(Refs(320), 1u);
    EXPECT_EQ(m_rRole.m_byAct, 27) << "waits on its ride";
    m_rRole.ChangeRideForm(3);
    EXPECT_EQ(m_rRole.m_astAct[27].m_wAniID, 330);
    EXPECT_EQ(Refs(320), 0u) << "the reference moved to the new stage";
    EXPECT_EQ(Refs(330), 1u);
    m_rRole.TakeOffRide();
    EXPECT_FALSE(m_rRole.IsRiding());
    EXPECT_EQ(Refs(330), 0u);
    EXPECT_EQ(Refs(331), 0u);
    EXPECT_EQ(m_rRole.m_astAct[27].m_wAniID, XRole::kNone);
}

TEST_F(RoleRides, TheDungeonRideSkillTakesSlot7AndItsGradesPair) {
    m_rRole.EquipRide(7, 1, 2, 3, 1);
    // The role leaves and enters again so that it joins the map as a dungeon, not as the town it
    // was equipped in.
    m_oMap.DelMapObj(&m_rRole);
    m_oMap.m_nType = XMap::TYPE_IZ;
    m_oMap.AddMapObj(&m_rRole);
    EXPECT_EQ(m_rRole.m_astAct[29].m_wAniID, 312);
    EXPECT_EQ(m_rRole.m_byRideSkillFrames, 5);
    EXPECT_EQ(m_rRole.m_wRideSkillID, 77);
    EXPECT_EQ(XRole::m_obySkillUse[7], 7);
    EXPECT_EQ(m_rRole.m_astSkill[7].m_byLevel, 1);
    unsigned short a = 0, b = 0;
    EXPECT_TRUE(m_rRole.GetRideParam(a, b));
    EXPECT_EQ(a, 21);
    EXPECT_EQ(b, 22);
}

TEST_F(RoleRides, OutOfRangeGradesStagesAndRoleIdsReadNothingPastTheirRows) {
    struct Case {
        const char* what;
        uint16_t role;
        uint8_t grade, max, stage;
        const char* log;
    };
    // The ride row ends at byte 10 and has forms for ids 0-3 only; id 4 would read bytes 11-12. A
    // stage 4 would begin at byte 49, past the form row's 47 bytes. Its highest stage is 5 so that
    // the call is not already refused for showing a stage above the highest.
    const Case cases[] = {
        {"role id 4", 4, 1, 3, 1, "[XRole::LoadRideAction] XRideT GetRowData[7] Failed!"},
        {"stage 0", 0, 1, 3, 0, "[XRole::LoadRideAction] XRideFromT GetRowData[30] Failed!"},
        {"stage 4", 0, 1, 5, 4, "[XRole::LoadRideAction] XRideFromT GetRowData[30] Failed!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        XRole& role = *Take();
        role.SetRoleID(c.role);
        m_oMap.AddMapObj(&role);
        role.EquipRide(7, 1, c.grade, c.max, c.stage);
        EXPECT_EQ(role.m_astAct[27].m_wAniID, XRole::kNone);
        EXPECT_TRUE(m_log.contains(c.log)) << (m_log.lines().empty() ? "" : m_log.lines().back());
        m_oMap.DelMapObj(&role);
    }
    m_log.clear();
    m_rRole.EquipRide(7, 1, 6, 3, 1);
    // Set directly so that row 77 is found and only the grade can make the lookup fail.
    m_rRole.m_wRideSkillID = 77;
    unsigned short a = 0, b = 0;
    EXPECT_FALSE(m_rRole.GetRideParam(a, b)) << "grade 6";
    EXPECT_TRUE(m_log.contains("[XRole::GetRideParam] XRideSkillT GetRowData[77] Failed!"));
}

TEST_F(RoleRides, RidesAreForTownsOfEdition100Only) {
    g_wChannelNum = 0;
    m_rRole.EquipRide(7, 1, 1, 3, 1);
    EXPECT_FALSE(m_rRole.IsRiding());
    g_wChannelNum = 100;
    m_rRole.EquipRide(7, 1, 1, 0, 0);
    EXPECT_FALSE(m_rRole.IsRiding()) << "highest stage 0";
    m_rRole.EquipRide(7, 1, 1, 2, 3);
    EXPECT_FALSE(m_rRole.IsRiding()) << "shown stage above the highest";
    m_rRole.EquipRide(7, 1, 1, 3, 1);
    EXPECT_TRUE(m_rRole.IsRiding());
    // The ride id and the shown stage differ from the worn ride, but the highest stage is 3 again,
    // so the call changes nothing.
    m_rRole.EquipRide(8, 1, 1, 3, 2);
    EXPECT_EQ(m_rRole.m_wRideID, 7) << "the same highest stage keeps the ride";
}

}  // namespace
