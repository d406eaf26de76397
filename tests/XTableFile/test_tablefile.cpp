/*
 * Loads the game's static tables from fixture packages and checks which of them end up registered,
 * from which file, and what is logged when a load fails. Each test picks an edition, a payment
 * mode and the roots first, because the load reads them as it runs, then calls InitAllTable or
 * InitLangTable and looks at the registry and the table objects. One list of expected tables, with
 * helpers that turn a table's group and an edition into a path, drives the edition checks. The
 * tables and the registry are shared by the whole process, so the base fixture empties them around
 * each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "XTableFile/TableFileTest.h"

namespace {

namespace fs = std::filesystem;

// Scratch folders of this process: test programs of other builds may run at
// the same time on the same machine.
fs::path ScratchRoot() { return fs::path(::testing::TempDir()) / ("xtablefile_" + std::to_string(getpid())); }

using TF = XTableFile;
using xtest::TableFileTest;

// Always and Optional tables load in all editions and differ only in what a missing file does.
// Text tables do too, but have Korean file names in edition 2. Elf means all editions but 100; the
// last two mean that edition alone.
enum class Group { Always, Optional, Text, Elf, Edition100, Edition3 };

// Every table the game loads after the server list and besides the payment
// tables, in load order: registered name, file, object, and when it loads.
struct Expected {
    // The registered name need not match the file: "XAni" is read from TexAni.xls and "RideFrom"
    // fills stRideForm.
    const char* szName;
    const char* szFile;
    // Points at a static object that outlives the test; nothing here owns it.
    XTable* pTable;
    Group group;
};

// The first 36 rows, Texture to RiskerGames, load before the payment tables and the Text rows
// after them. With the server list that makes the 37 tables expected when the payment mode is
// unknown, so a row added to that block changes that number too.
const std::vector<Expected>& AllTables() {
    static const std::vector<Expected> tables = {
        {"Texture", "Texture.xls", &TF::stTblXSpr, Group::Always},
        {"TexCut", "TexCut.xls", &TF::stTblXSprCut, Group::Optional},
        {"XAni", "TexAni.xls", &TF::stTblXAni, Group::Optional},
        {"Role", "Role.xls", &TF::stTblRole, Group::Always},
        {"RoleLevel", "RoleLevel.xls", &TF::stExpValue, Group::Always},
        {"NPC", "Npc.xls", &TF::stTblNpc, Group::Always},
        {"AI", "AI.xls", &TF::stTblAI, Group::Always},
        {"Skill", "Skill.xls", &TF::stTblSkill, Group::Always},
        {"SkillLvl", "SkillLvl.xls", &TF::stTblSklLvl, Group::Always},
        {"Camera", "Camera.xls", &TF::stTblCamera, Group::Always},
        {"EquipAttr", "EquipAttr.xls", &TF::stEquipAttr, Group::Always},
        {"Equip", "Equip.xls", &TF::stEquip, Group::Always},
        {"GemAttr", "GemAttr.xls", &TF::stGemAttr, Group::Always},
        {"Map", "Map.xls", &TF::stMap, Group::Always},
        {"IZChapter", "IZChapter.xls", &TF::stIZChapter, Group::Always},
        {"InstZones", "InstZones.xls", &TF::stInstZones, Group::Always},
        {"IZTarget", "IZTarget.xls", &TF::stIZTarget, Group::Always},
        {"Item", "Item.xls", &TF::stItem, Group::Always},
        {"ItemLogic", "ItemLogic.xls", &TF::stItemLogic, Group::Always},
        {"Award", "Award.xls", &TF::stAward, Group::Always},
        {"Shop", "Shop.xls", &TF::stShop, Group::Always},
        {"Wheel", "Wheel.xls", &TF::stWheel, Group::Always},
        {"Mission", "Mission.xls", &TF::stMission, Group::Always},
        {"Vip", "Vip.xls", &TF::stVip, Group::Always},
        {"Alchemy", "Alchemy.xls", &TF::stTblAlchemy, Group::Always},
        {"Title", "Title.xls", &TF::stTblTitle, Group::Always},
        {"Box", "Box.xls", &TF::stBox, Group::Always},
        {"BoxItem", "BoxItem.xls", &TF::stBoxItem, Group::Always},
        {"Buff", "Buff.xls", &TF::stBuff, Group::Always},
        {"Config", "Config.xls", &TF::stConfig, Group::Always},
        {"SignIn", "SignIn.xls", &TF::stSignIn, Group::Always},
        {"Drop", "Drop.xls", &TF::stDrop, Group::Always},
        {"Synthesis", "Synthesis.xls", &TF::stSynthesis, Group::Always},
        {"Talent", "Talent.xls", &TF::stTalent, Group::Always},
        {"MissDaily", "MissDaily.xls", &TF::stMissDaily, Group::Always},
        {"RiskerGames", "RiskerGames.xls", &TF::stRiskerGames, Group::Always},
        {"Talk", "Talk.xls", &TF::stTalk, Group::Text},
        {"Events", "Events.xls", &TF::stEvent, Group::Text},
        {"SvrLang", "SvrLang.xls", &TF::stSvrLang, Group::Text},
        {"Music", "Music.xls", &TF::stSound, Group::Text},
        {"Elf", "Elf.xls", &TF::stElf, Group::Elf},
        {"ElfAttr", "ElfAttr.xls", &TF::stElfAttr, Group::Elf},
        {"ElfAttrExt", "ElfAttrExt.xls", &TF::stElfAttrExt, Group::Elf},
        {"ElfEgg", "ElfEgg.xls", &TF::stElfEgg, Group::Elf},
        {"ElfStar", "ElfStar.xls", &TF::stTblXElfStar, Group::Elf},
        {"Ride", "Ride.xls", &TF::stRide, Group::Edition100},
        {"RideFrom", "RideFrom.xls", &TF::stRideForm, Group::Edition100},
        {"RideAttr", "RideAttr.xls", &TF::stRideAttr, Group::Edition100},
        {"Guard", "Guard.xls", &TF::stGuard, Group::Edition100},
        {"Stronghold", "Stronghold.xls", &TF::stStronghold, Group::Edition100},
        {"Durability", "Durability.xls", &TF::stDurability, Group::Edition100},
        {"Artifact", "Artifact.xls", &TF::stArtifact, Group::Edition100},
        {"IZCondition", "IZCondition.xls", &TF::stIZCondition, Group::Edition100},
        {"RideSkill", "RideSkill.xls", &TF::stRideSkill, Group::Edition100},
        {"IZChpAward", "IZChpAward.xls", &TF::stIZChpAward, Group::Edition100},
        {"Arrest", "Arrest.xls", &TF::stArrest, Group::Edition100},
        {"SignInMonth", "SignInMonth.xls", &TF::stSignInMonth, Group::Edition100},
        {"BuyCount", "BuyCount.xls", &TF::stBuyCount, Group::Edition100},
        {"Pet", "Pet.xls", &TF::stPet, Group::Edition100},
        {"PetStr", "PetStr.xls", &TF::stPetStr, Group::Edition100},
        {"MilitaryRank", "MilitaryRank.xls", &TF::stMilitaryRank, Group::Edition100},
        {"ArenaAward", "ArenaAward.xls", &TF::stArenaAward, Group::Edition100},
        {"IZTopAward", "IZTopAward.xls", &TF::stIZTopAward, Group::Edition100},
        {"IZTopDayAward", "IZTopDayAward.xls", &TF::stIZTopDayAward, Group::Edition100},
        {"ItemTips", "ItemTips.xls", &TF::stItemTips, Group::Edition100},
        {"Lottery", "Lottery.xls", &TF::stLottery, Group::Edition100},
        {"LotteryLights", "LotteryLights.xls", &TF::stLotteryLights, Group::Edition100},
        {"SHCore", "SHCore.xls", &TF::stSHCore, Group::Edition100},
        {"ActivityAward", "ActivityAward.xls", &TF::stActivityAward, Group::Edition100},
        {"MissVitality", "MissVitality.xls", &TF::stMissVitality, Group::Edition100},
        {"Name1", "Name1.xls", &TF::stName1, Group::Edition3},
        {"Name2", "Name2.xls", &TF::stName2, Group::Edition3},
        {"Name3", "Name3.xls", &TF::stName3, Group::Edition3},
    };
    return tables;
}

// Always, Optional and Text fall to the default. Edition 3, for example, gets those 40 rows, 5 Elf
// rows and its own 3.
bool LoadsIn(Group group, uint16_t edition) {
    switch (group) {
    case Group::Elf: return edition != 100;
    case Group::Edition100: return edition == 100;
    case Group::Edition3: return edition == 3;
    default: return true;
    }
}

// Editions 0, 2 and 100 share the plain folder. Payment tables do not go by this: their paths are
// written out in full in the tests.
std::string Folder(uint16_t edition) {
    switch (edition) {
    case 3: return "Table_tw";
    case 4: return "Table_th";
    case 5: return "Table_en";
    default: return "Table";
    }
}

std::string PathOf(const Expected& table, uint16_t edition) {
    std::string file = table.szFile;
    // The suffix goes in front of the four characters of ".xls": "Talk.xls" is 8 long, so the
    // insert at 4 gives "Talk_Ko.xls". Editions 3 to 5 need no suffix, as they have folders of
    // their own.
    if (table.group == Group::Text && edition == 2) file.insert(file.size() - 4, "_Ko");
    return Folder(edition) + "/" + file;
}

// The server list lies in the data directory, not in the package, and is registered under its full
// path, while package tables carry a path relative to the package root.
std::string ServerListPath() { return xtest::FixtureDir() + "/data/ServerList.xls"; }

// Next(true) starts the walk at the beginning and Next(false) goes on from there until null. The
// position is not held by the caller, so do not call this inside another walk of the registry.
int RegisteredCount() {
    int count = 0;
    for (XTable* t = TF::hshTable.Next(true); t; t = TF::hshTable.Next(false)) ++count;
    return count;
}

// Only the error tag counts, so other log lines do not fail a test.
bool HasError(const xtest::LogCapture& log) { return log.contains("[ERROR]"); }

class TableFileLoad : public TableFileTest {
protected:
    // Checks that a table is registered under its name, as the given static
    // object, loaded from the given file.
    static void ExpectLoaded(const char* name, const XTable& object, const std::string& path) {
        // The helpers run in loops over dozens of tables, so a failure has to say which one it
        // was.
        SCOPED_TRACE(name);
        XTable* table = Registered(name);
        // The address of an object is not null, so this also rules out an unregistered name before
        // the pointer is used below. A failed ASSERT leaves only this helper; the caller goes on
        // with the next table.
        ASSERT_EQ(table, &object);
        EXPECT_STREQ(table->GetName(), path.c_str());
        // Being registered is not enough: a highest row ID above 0 shows that rows were read.
        EXPECT_GT(table->GetMaxRowID(), 0u);
    }

    // Looks at the object as well as the registry, because rows left in a static object by an
    // earlier load would not show up by name.
    static void ExpectAbsent(const char* name, const XTable& object) {
        EXPECT_EQ(Registered(name), nullptr) << name;
        EXPECT_EQ(object.GetMaxRowID(), 0u) << name;
    }

    // A copy of the fixture package without one file, as the package root.
    void UsePackageWithout(const std::string& file) {
        // One folder for each test. Names of parameterized tests hold a slash, so this can be two
        // levels deep, which create_directories handles.
        fs::path root = ScratchRoot() /
                        ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A folder left by an earlier run must go first: the recursive copy has no overwrite
        // option and throws on files that exist.
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(xtest::FixtureDir() + "/app", root / "app", fs::copy_options::recursive);
        // remove returns false when there was no such file, so a misspelled name fails here
        // instead of testing a complete package.
        ASSERT_TRUE(fs::remove(root / "app" / file)) << file;
        // The data directory stays the shared one, so the server list still loads. TearDown puts
        // the old roots back.
        UseRoots((root / "app").string(), xtest::FixtureDir() + "/data");
    }
};

// --- Editions ---------------------------------------------------------------

class TableFileEdition : public TableFileLoad, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(TableFileEdition, LoadsAndRegistersItsTables) {
    const uint16_t edition = GetParam();
    SetEdition(edition, 0);
    xtest::LogCapture log;
    ASSERT_EQ(TF::InitAllTable(), 1);
    EXPECT_FALSE(HasError(log));

    int expected = 2;  // the server list and the payment table
    ExpectLoaded("SvrLst", TF::stTblSvrLst, ServerListPath());
    // With payment mode 0, edition 100 reads the plain payment file and the other editions the _qv
    // one.
    ExpectLoaded("Charge", TF::stCharge, edition == 100 ? "Table/Charge.xls" : "Table/Charge_qv.xls");
    ExpectAbsent("Charge2", TF::stCharge2);
    for (const Expected& table : AllTables()) {
        if (LoadsIn(table.group, edition)) {
            ExpectLoaded(table.szName, *table.pTable, PathOf(table, edition));
            // Counts along with the list: 47 tables for editions 0, 2, 4 and 5, 50 for edition 3
            // and 67 for edition 100.
            ++expected;
        } else {
            ExpectAbsent(table.szName, *table.pTable);
        }
    }
    // The loop checks only names it knows; the total also catches a registered table that is
    // missing from the list.
    EXPECT_EQ(RegisteredCount(), expected);
    // InitAllTable leaves this one out; InitLangTable loads it.
    ExpectAbsent("InitLang", TF::stInitLang);
}

INSTANTIATE_TEST_SUITE_P(Editions, TableFileEdition, ::testing::Values(0, 2, 3, 4, 5, 100),
                         [](const ::testing::TestParamInfo<uint16_t>& param) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ within the suite.
                             return "Edition" + std::to_string(param.param);
                         });

// The wide and scrambled fixtures arrive as such, so the load really read them.
TEST_F(TableFileLoad, WideAndScrambledTablesLoad) {
    // SetUp has already chosen edition 0 and payment mode 0.
    ASSERT_EQ(TF::InitAllTable(), 1);
    EXPECT_EQ(TF::stSvrLang.IsUnicode(), 1);
    EXPECT_EQ(TF::stTalk.IsUnicode(), 1);
    EXPECT_EQ(TF::stTblRole.IsUnicode(), 0);
    const char* text = TF::stSvrLang.GetString(1, 0);
    ASSERT_NE(text, nullptr);
    // Compares four bytes by length, since "S" in UTF-16LE is 53 00 and the zero would end a C
    // string. 表 is U+8868, stored as 68 88.
    EXPECT_EQ(std::string(text, 4), std::string("\x68\x88S\0", 4));  // "表S" in UTF-16LE
}

// --- Payment modes ----------------------------------------------------------

struct ChargeCase {
    // The mode and the edition are set apart from each other, as the payment file can depend on
    // both: mode 0 gives Charge_qv.xls in edition 0 but Charge.xls in edition 100.
    uint16_t wCharge;
    uint16_t wEdition;
    const char* szCharge;
    const char* szCharge2;  // null: not loaded
};

// GoogleTest finds this by the argument type and prints it for a failed case instead of the raw
// bytes of the struct.
void PrintTo(const ChargeCase& c, std::ostream* os) { *os << "charge " << c.wCharge << ", edition " << c.wEdition; }

class TableFileCharge : public TableFileLoad, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(TableFileCharge, LoadsThePaymentTablesOfTheMode) {
    const ChargeCase& c = GetParam();
    SetEdition(c.wEdition, c.wCharge);
    xtest::LogCapture log;
    ASSERT_EQ(TF::InitAllTable(), 1);
    EXPECT_FALSE(HasError(log));
    ExpectLoaded("Charge", TF::stCharge, c.szCharge);
    // Without a second payment file, the second table must stay empty and unregistered, not just
    // go unchecked.
    if (c.szCharge2)
        ExpectLoaded("Charge2", TF::stCharge2, c.szCharge2);
    else
        ExpectAbsent("Charge2", TF::stCharge2);
    // Talk comes after the payment tables, so it shows that the load went on, and that the mode
    // did not change the table folder: mode 300 in edition 0 reads Charge from Table_th but Talk
    // from Table.
    ExpectLoaded("Talk", TF::stTalk, Folder(c.wEdition) + "/" + (c.wEdition == 2 ? "Talk_Ko.xls" : "Talk.xls"));
}

// Payment tables keep their own folders whatever the edition's table folder.
INSTANTIATE_TEST_SUITE_P(
    Modes, TableFileCharge,
    ::testing::Values(ChargeCase{0, 0, "Table/Charge_qv.xls", nullptr},
                      ChargeCase{1, 3, "Table/Charge_qv.xls", nullptr},
                      ChargeCase{2, 2, "Table/Charge_qv.xls", nullptr},
                      ChargeCase{3, 100, "Table/Charge.xls", nullptr},
                      ChargeCase{0, 100, "Table/Charge.xls", nullptr},
                      ChargeCase{100, 0, "Table/Charge_google.xls", nullptr},
                      ChargeCase{200, 3, "Table_tw/Charge_google_tw.xls", nullptr},
                      ChargeCase{300, 4, "Table_th/Charge_google_th.xls", "Table_th/Charge_google_th2.xls"},
                      ChargeCase{300, 0, "Table_th/Charge_google_th.xls", "Table_th/Charge_google_th2.xls"},
                      ChargeCase{400, 5, "Table_en/Charge_google_en.xls", nullptr}),
    [](const ::testing::TestParamInfo<ChargeCase>& param) {
        // Modes 0 and 300 each occur with two editions, so the mode alone would give duplicate
        // test names.
        return "Charge" + std::to_string(param.param.wCharge) + "Edition" + std::to_string(param.param.wEdition);
    });

TEST_F(TableFileLoad, UnknownPaymentModeFailsRightAfterRiskerGames) {
    // 4, 99 and 301 lie right beside modes that work, and 65535 is the largest value of the 16-bit
    // global.
    for (uint16_t mode : {4, 7, 99, 301, 65535}) {
        SCOPED_TRACE(mode);
        // The failed load of the round before leaves its tables registered, so each round has to
        // start empty.
        TF::ClearAllTable();
        SetEdition(0, mode);
        xtest::LogCapture log;
        EXPECT_EQ(TF::InitAllTable(), 0);
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().back(), "[ERROR]Load table Table/Charge.xls failed!");
        // RiskerGames is the last table before the payment step and Talk the first after it, which
        // pins the place where the load stops.
        EXPECT_NE(Registered("RiskerGames"), nullptr);
        ExpectAbsent("Charge", TF::stCharge);
        ExpectAbsent("Talk", TF::stTalk);
        EXPECT_EQ(RegisteredCount(), 37);  // the server list and rows 2 to 37
    }
}

// --- Missing and broken files -----------------------------------------------

struct MissingCase {
    uint16_t wEdition;
    uint16_t wCharge;
    const char* szRemoved;  // below the package root
    // The name in the log is not always the removed file: without Talk_Ko.xls the message says
    // Talk.xls, and a missing payment file is reported as Table/Charge.xls.
    const char* szMessage;  // null: an optional table, the load goes on
    // In the optional rows this is a later table instead: XAni is still registered without
    // TexCut.xls, so the load did not stop.
    const char* szRegistered;    // a table before it, registered
    const char* szUnregistered;  // the table itself or one after it
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.szRemoved << ", edition " << c.wEdition; }

class TableFileMissing : public TableFileLoad, public ::testing::WithParamInterface<MissingCase> {};

// A failed load is not rolled back: tables read before the missing one stay registered, and the
// missing one and those after it do not appear.
TEST_P(TableFileMissing, MustTablesStopTheLoadOptionalOnesDoNot) {
    const MissingCase& c = GetParam();
    SetEdition(c.wEdition, c.wCharge);
    UsePackageWithout(c.szRemoved);
    xtest::LogCapture log;
    EXPECT_EQ(TF::InitAllTable(), c.szMessage ? 0 : 1);
    EXPECT_NE(Registered(c.szRegistered), nullptr);
    EXPECT_EQ(Registered(c.szUnregistered), nullptr);
    if (c.szMessage) {
        // back() on an empty list is undefined, so stop here if nothing was logged.
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().back(), std::string("[ERROR]Load table ") + c.szMessage + " failed!");
    } else {
        // A missing optional file is not an error, so the log must hold none.
        EXPECT_FALSE(HasError(log));
    }
}

// The cases take files from all parts of the load order, among them MissVitality.xls at the end of
// edition 100. With Charge_google_th2.xls gone, the first payment table is already registered when
// the second one fails.
INSTANTIATE_TEST_SUITE_P(
    Files, TableFileMissing,
    ::testing::Values(MissingCase{0, 0, "Table/TexCut.xls", nullptr, "XAni", "TexCut"},
                      MissingCase{0, 0, "Table/TexAni.xls", nullptr, "MissDaily", "XAni"},
                      MissingCase{0, 0, "Table/Texture.xls", "Texture.xls", "SvrLst", "Texture"},
                      MissingCase{0, 0, "Table/Map.xls", "Map.xls", "GemAttr", "Map"},
                      MissingCase{0, 0, "Table/Charge_qv.xls", "Table/Charge.xls", "RiskerGames", "Charge"},
                      MissingCase{4, 300, "Table_th/Charge_google_th2.xls", "Table/Charge.xls", "Charge",
                                  "Charge2"},
                      MissingCase{0, 0, "Table/Music.xls", "Music.xls", "SvrLang", "Music"},
                      MissingCase{2, 0, "Table/Talk_Ko.xls", "Talk.xls", "Charge", "Talk"},
                      MissingCase{2, 0, "Table/SvrLang_Ko.xls", "SvrLang.xls", "Events", "SvrLang"},
                      MissingCase{0, 0, "Table/ElfStar.xls", "ElfStar.xls", "ElfEgg", "ElfStar"},
                      MissingCase{100, 0, "Table/Ride.xls", "Ride.xls", "Music", "Ride"},
                      MissingCase{100, 0, "Table/MissVitality.xls", "MissVitality.xls", "ActivityAward",
                                  "MissVitality"},
                      MissingCase{3, 0, "Table_tw/Name2.xls", "Name2.xls", "Name1", "Name2"},
                      MissingCase{5, 0, "Table_en/Role.xls", "Role.xls", "Texture", "Role"}),
    [](const ::testing::TestParamInfo<MissingCase>& param) {
        // The path becomes a valid test name: "Table/Talk_Ko.xls" in edition 2 gives
        // "Table_Talk_Ko_xls_Edition2".
        std::string name = param.param.szRemoved;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name + "_Edition" + std::to_string(param.param.wEdition);
    });

TEST_F(TableFileLoad, MissingServerListNamesItsWholePath) {
    // The folder exists but holds no file, so only the server list is missing; the package is
    // complete.
    fs::path empty = ScratchRoot() / "nodata";
    fs::create_directories(empty);
    UseRoots(xtest::FixtureDir() + "/app", empty.string());
    xtest::LogCapture log;
    EXPECT_EQ(TF::InitAllTable(), 0);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back(), "[ERROR]Load table " + (empty / "ServerList.xls").string() + " failed!");
    // The server list is the first table to load, so nothing may be registered yet.
    EXPECT_EQ(RegisteredCount(), 0);
    EXPECT_EQ(TF::stTblXSpr.GetMaxRowID(), 0u);
}

// The reader's own reasons come before the load failure.
TEST_F(TableFileLoad, BrokenMustTableLogsTheParseFailureFirst) {
    // This makes a private copy of the package, in which the file is then written anew. Writing
    // into the shared fixtures would break the other tests.
    UsePackageWithout("Table/Skill.xls");
    fs::path skill = fs::path(plat::packageRoot()) / "Table" / "Skill.xls";
    std::FILE* file = std::fopen(skill.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a table\r\n", file);
    // Closing flushes the buffered text, so it must come before the load reads the file.
    std::fclose(file);

    xtest::LogCapture log;
    EXPECT_EQ(TF::InitAllTable(), 0);
    std::vector<std::string> lines = log.lines();
    // Two lines are needed, as the last and the one before it are both read below.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "[ERROR]Load table Skill.xls failed!");
    EXPECT_NE(lines[lines.size() - 2].find("[XTable::"), std::string::npos) << lines[lines.size() - 2];
    EXPECT_NE(Registered("AI"), nullptr);
    EXPECT_EQ(Registered("Skill"), nullptr);
}

// --- The update scene's texts -----------------------------------------------

TEST_F(TableFileLoad, InitLangTableReadsTheEditionsFile) {
    // Here the edition shows in the file name, not in the folder, and the Korean suffix is one of
    // several. Editions 0 and 100 share the plain file.
    const std::vector<std::pair<uint16_t, std::string>> cases = {
        {0, "Core/InitLang.xls"},    {2, "Core/InitLang_Ko.xls"}, {3, "Core/InitLang_tw.xls"},
        {4, "Core/InitLang_th.xls"}, {5, "Core/InitLang_en.xls"}, {100, "Core/InitLang.xls"},
    };
    for (const auto& [edition, path] : cases) {
        SCOPED_TRACE(edition);
        // Empties the object and the registry, so that a round cannot pass on what the round
        // before loaded.
        TF::ClearAllTable();
        SetEdition(edition, 0);
        xtest::LogCapture log;
        ASSERT_EQ(TF::InitLangTable(), 1);
        EXPECT_FALSE(HasError(log));
        ExpectLoaded("InitLang", TF::stInitLang, path);
        EXPECT_EQ(TF::stInitLang.IsUnicode(), 1);
        EXPECT_EQ(TF::stInitLang.GetMaxRowID(), 22u);
        // This load stands alone: it does not bring in the server list or any other table.
        EXPECT_EQ(RegisteredCount(), 1);
    }
}

TEST_F(TableFileLoad, InitLangTableFailureNamesThePlainFile) {
    SetEdition(2, 0);
    UsePackageWithout("Core/InitLang_Ko.xls");
    xtest::LogCapture log;
    EXPECT_EQ(TF::InitLangTable(), 0);
    // The message gives the plain name although the Korean file is the one that is missing.
    EXPECT_EQ(log.lines().back(), "[ERROR]Load table Core/InitLang.xls failed!");
    EXPECT_EQ(Registered("InitLang"), nullptr);
}

// --- Row sizes the game code relies on --------------------------------------

TEST_F(TableFileLoad, RowsHaveTheSizesTheGameReads) {
    // nSize is the largest number of bytes that may be asked of one row of the table.
    struct Size {
        const XTable* pTable;
        int nSize;
    };
    const std::vector<Size> sizes = {
        {&TF::stMap, 27},        {&TF::stInstZones, 91},  {&TF::stTblXSpr, 9},     {&TF::stTblRole, 79},
        {&TF::stSvrLang, 4},     {&TF::stExpValue, 42},   {&TF::stDrop, 15},       {&TF::stItemLogic, 22},
        {&TF::stConfig, 12},     {&TF::stGuard, 22},      {&TF::stStronghold, 25}, {&TF::stTblAI, 18},
        {&TF::stTblCamera, 9},   {&TF::stCharge, 26},     {&TF::stTblSkill, 33},   {&TF::stTblSklLvl, 74},
        {&TF::stSound, 5},       {&TF::stTblXSprCut, 16}, {&TF::stTblXAni, 4},     {&TF::stRide, 11},
        {&TF::stRideForm, 47},   {&TF::stRideSkill, 20},
    };
    // Edition 100 is needed for the Ride, Guard and Stronghold tables in the list, which load in
    // no other.
    SetEdition(100, 0);
    ASSERT_EQ(TF::InitAllTable(), 1);
    // Capturing starts after the load, so the message looked for at the end can come only from the
    // row reads.
    xtest::LogCapture log;
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.pTable->GetName());
        // The pair of calls fixes the limit from both sides: stMap must give row 1 for 27 bytes
        // and null for 28. A column added to or dropped from a table moves that limit and fails
        // here.
        EXPECT_NE(s.pTable->GetRowData(1, s.nSize), nullptr);
        EXPECT_EQ(s.pTable->GetRowData(1, s.nSize + 1), nullptr);
    }
    EXPECT_TRUE(log.contains("[XTable::GetRowData]"));
}

// --- Reloading from a clean state ---------------------------------------------

TEST_F(TableFileLoad, ClearAllTableUnloadsEverything) {
    // Edition 100 has the longest table list, and mode 300 is the one with a second payment table,
    // so as many objects as possible hold rows before the clear.
    SetEdition(100, 300);
    ASSERT_EQ(TF::InitAllTable(), 1);
    ASSERT_EQ(TF::InitLangTable(), 1);
    TF::ClearAllTable();
    EXPECT_EQ(RegisteredCount(), 0);
    // The whole list is checked, with the tables that edition 100 does not load, since none may
    // hold rows now.
    for (const Expected& table : AllTables()) ExpectAbsent(table.szName, *table.pTable);
    for (const XTable* table : {&TF::stInitLang, &TF::stTblSvrLst, &TF::stCharge, &TF::stCharge2})
        EXPECT_EQ(table->GetMaxRowID(), 0u);

    // A load after it holds only what that edition loads.
    SetEdition(0, 0);
    ASSERT_EQ(TF::InitAllTable(), 1);
    // Ride and Charge2 belong to the first load only, so they would show anything the clear left
    // behind. Elf is the reverse: edition 100 skips it and edition 0 loads it.
    ExpectAbsent("Ride", TF::stRide);
    ExpectAbsent("Charge2", TF::stCharge2);
    ExpectLoaded("Elf", TF::stElf, "Table/Elf.xls");
}

}  // namespace
