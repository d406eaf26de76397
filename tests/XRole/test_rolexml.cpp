// "Role.xml": the act table of every role id, the scan that stops at the
// first error with its log line, the edition's folder through the packs, and
// the act ids a role id copies from the table.
#include "RoleStage.h"

#include "XBase/XMemLog.h"
#include "XHelper/XFileUtils.h"
#include "engine/FileTestRoots.h"
#include "support/FullPack.h"

namespace {

using RoleXmlFile = xtest::RoleStage;

// Looks up one act in the static table that a load of Role.xml fills, indexed by role id and then
// act id. The tests load a document, read the table through this and check the log, since a bad
// document shows itself there. It checks neither index, so callers must stay inside the table.
const XRole::tagRoleAct& Act(unsigned id, unsigned act) { return XRole::m_oastRoleInfo[id].m_astAct[act]; }

// The faulty role stands between two good ones: role 1 must keep its values and role 3 must never
// be reached.
TEST_F(RoleXmlFile, EachErrorStopsTheScanWithItsLineAndKeepsWhatWasRead) {
    // Roles 1 to 3 all have rows, so only the case with id 9 can fail for want of one.
    RoleTable({{1, {}}, {2, {}}, {3, {}}});
    struct Case {
        const char* what;
        const char* breaker;  // the second role
        const char* log;
    };
    // The message tells how far the scan came. Id 512 is refused as an id, while 9 passes that
    // check and fails at the row lookup. In the first case the bad act follows a good one, so the
    // fault lies in the act and not in the role.
    const Case cases[] = {
        {"act id 40", R"(<Role id="2"><Act id="0" aniId="20"/><Act id="40" aniId="21"/></Role>)",
         "[ERROR]XRole::Initialize check file Table/Role.xml 'id' 2 act 40 failed!"},
        {"act without id", R"(<Role id="2"><Act aniId="21"/></Role>)",
         "[ERROR]XRole::Initialize check file Table/Role.xml 'id' 2 act failed!"},
        {"no row", R"(<Role id="9"><Act id="0" aniId="21"/></Role>)",
         "[ERROR]XRole::Initialize check file Table/Role.xml 'id' 9 table failed!"},
        {"id 512", R"(<Role id="512"/>)", "[ERROR]XRole::Initialize check file Table/Role.xml 'id' 512 failed!"},
        {"id not a number", R"(<Role id="x"/>)", "[ERROR]XRole::Initialize check file Table/Role.xml 'id' failed!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, or a line from an earlier case could satisfy the check.
        m_log.clear();
        RoleXml(std::string(R"(<Roles><Role id="1"><Act id="4" aniId="14" hitnext="8"/></Role>)") + c.breaker +
                R"(<Role id="3"><Act id="0" aniId="30"/></Role></Roles>)");
        EXPECT_EQ(Act(1, 4).m_wAniID, 14);
        EXPECT_EQ(Act(1, 4).m_byHitNext, 8);
        EXPECT_NE(XRole::m_oastRoleInfo[1].m_pRoleT, nullptr);
        EXPECT_EQ(Act(3, 0).m_wAniID, XRole::kNone) << "nothing after the error";
        EXPECT_TRUE(m_log.contains(c.log)) << (m_log.lines().empty() ? "" : m_log.lines().back());
    }
}

TEST_F(RoleXmlFile, EverySiblingIsARoleAndOmittedValuesKeepTheirNone) {
    RoleTable({{0, {}}, {5, {}}});
    // Note comes before the first Role and is passed over, while Other comes after it and is read
    // like a Role. Act 2 has no attribute but its id, which is no error: its fields stay at kNone
    // and 0xFF.
    RoleXml(R"(<Roles><Note/><Role id="0"><Act id="36" aniId="7"/><Act id="2"/></Role>)"
            R"(<Other id="5"><Act id="1" aniId="9"/></Other></Roles>)");
    EXPECT_EQ(Act(0, 36).m_wAniID, 7);
    EXPECT_EQ(Act(0, 36).m_byHitNext, 0xFF);
    EXPECT_EQ(Act(0, 2).m_wAniID, XRole::kNone);
    EXPECT_EQ(Act(0, 2).m_byByte2, 0xFF);
    EXPECT_EQ(Act(5, 1).m_wAniID, 9) << "siblings of any name after the first Role";
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(RoleXmlFile, TheGameReadsTheFileOfItsEditionsFolderThroughThePacks) {
    RoleTable({{1, {}}});
    xtest::FileTestRoots roots;
    ASSERT_EQ(1, xtest::StartFullPack(roots.sdcardDir() + "/data",
                                      {{"Table/Role.xml", R"(<R><Role id="1"><Act id="0" aniId="11"/></Role></R>)", 0},
                                       {"Table_en/Role.xml", R"(<R><Role id="1"><Act id="0" aniId="12"/></Role></R>)", 0}}));
    // From here on the engine's file reads go through the packs, so Initialize finds the two
    // documents stored above.
    eng::FileUtils::setXPFFileUtils(XSingleton<XFileUtils>::InstancePtr());
    // A value other than the default, to show that Initialize puts the slots back to 0xFF.
    XRole::m_obySkillUse[2] = 3;
    const uint32_t stamp = XRole::m_dwInitStamp;
    EXPECT_EQ(XRole::Initialize(), 1);
    EXPECT_NE(XRole::m_dwInitStamp, stamp);
    EXPECT_EQ(XRole::m_obySkillUse[2], 0xFF);
    EXPECT_EQ(Act(1, 0).m_wAniID, 11);
    // The edition number chooses the folder: 5 reads Table_en, whose animation is 12 and not 11,
    // and 3 reads Table_tw, which the pack does not hold.
    g_wChannelNum = 5;
    EXPECT_EQ(XRole::Initialize(), 1);
    EXPECT_EQ(Act(1, 0).m_wAniID, 12);
    g_wChannelNum = 3;
    // Initialize returns 1 even when its file cannot be loaded, so only the log tells of the
    // failure.
    EXPECT_EQ(XRole::Initialize(), 1);
    EXPECT_TRUE(m_log.contains("[ERROR]XRole::Initialize load file Table_tw/Role.xml failed!"));
    RoleXml("");
    EXPECT_TRUE(m_log.contains("[ERROR]XRole::Initialize load file Table/Role.xml with step[0]!"));
    // The reader and the package are global and outlive this test. The reader is unhooked first,
    // then the package is started on a folder that does not exist, so that it does not stay on
    // this test's files.
    eng::FileUtils::setXPFFileUtils(nullptr);
    xtest::LogCapture quiet;  // the failed start's own lines
    XSingleton<XPackage>::InstancePtr()->SetInfo((roots.base() + "/no-such-dir").c_str(), "full", "patch", "");
    XSingleton<XPackage>::InstancePtr()->Start();
}

TEST_F(RoleXmlFile, TheActTableIsCountedAsTheSystemsOwnMemory) {
    // The static act table is already part of this count, which the last line checks. A role adds
    // at least its own size and gives back all of it when it is destroyed.
    const uint32_t before = XMemLog::m_dwNew;
    {
        XRole role;
        EXPECT_GE(XMemLog::m_dwNew - before, sizeof(XRole));
    }
    EXPECT_EQ(XMemLog::m_dwNew, before);
    EXPECT_GE(before, sizeof XRole::m_oastRoleInfo);
}

TEST_F(RoleXmlFile, SetRoleIDTakesTheActsOfItsAnimationSet) {
    // The value at 72 is the scale in percent, so 150 gives 1.5, and a row without one gives 1.0.
    // The value at 22 names the role id whose acts are used: role 2 borrows those of role 1, 600
    // is refused, and 0xFFFF means the role's own.
    RoleTable({{1, {{72, 150}}}, {2, {{22, 1}, {72, 80}}}, {3, {{22, 600}}}, {4, {{22, 0xFFFF}}}});
    m_oAnis.Add(110, 2);
    XDrawAnimation::m_oawCD[110] = 1500;
    RoleXml(R"(<R><Role id="1"><Act id="0" aniId="100"/><Act id="10" aniId="110"/></Role>)"
            R"(<Role id="4"><Act id="0" aniId="400"/></Role></R>)");
    struct Case {
        uint16_t id;
        uint16_t idle;  // act 0's animation after the call
        float scale;
    };
    // The order matters because one role goes through all the cases. Id 3 has an invalid set and
    // keeps the acts it already had, so its idle animation 100 is left over from id 2.
    const Case cases[] = {{1, 100, 1.5f}, {2, 100, 0.8f}, {3, 100, 1.0f}, {4, 400, 1.0f}};
    XRole& role = m_aoRoles[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        m_log.clear();
        role.SetRoleID(c.id);
        EXPECT_EQ(role.m_wRoleID, c.id);
        EXPECT_NE(role.m_pRoleT, nullptr);
        EXPECT_EQ(role.m_astAct[0].m_wAniID, c.idle);
        EXPECT_FLOAT_EQ(role.m_fRoleScale, c.scale);
    }
    // The log is cleared in each round, so this covers the last case only: 0xFFFF is no error.
    EXPECT_TRUE(m_log.lines().empty());
    role.SetRoleID(1);
    EXPECT_EQ(role.m_astSkill[0].m_wCD, 1500) << "act 10's cool-down";
    role.SetRoleID(3);
    EXPECT_TRUE(m_log.contains("[XRole::SetRoleID] XRole.xls id[3] used valAniId[600] is invalid!"));
    EXPECT_EQ(role.m_astAct[10].m_wAniID, 110) << "the acts stay";
    // An id without a row leaves the row pointer null, so later code cannot count on it after
    // SetRoleID.
    role.SetRoleID(9);
    EXPECT_EQ(role.m_pRoleT, nullptr);
}

}  // namespace
