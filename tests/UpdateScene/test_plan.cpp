// The version list's plan on its own: what each device downloads, in file
// order and with today's log lines, and the checks of the list's names and of
// the version row's format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XUpdatePlan.h"
#include "support/LogCapture.h"

namespace {

// A version is one decimal number, the last two groups four digits wide: 100000005 is 1.0.5 and
// 4294967294 is 42.9496.7294.
const uint32_t V105 = 100000005;
const char kDir[] = "/data/vorn.c0";
// For a device at 1.0.5, section 1.0.4 is too old, 1.0.6 brings a pack and an application, the
// dotted name is no version, 1.0.8 has no RES and gives no entry, and 1.0.9 brings a pack alone.
// The older 1.0.3 stands last so that the last section and the newest one differ.
const char kList[] =
    "[Config]\nappver=3\ntotal=full\nver=patch\nurl=http://h/up\n"
    "[100000004]\nRES=http://h/p4\nAPP_AND=http://h/old.apk\n"
    "[100000006]\nRES=http://h/p6\nAPP_AND=http://h/six.apk\n"
    "[1.0.7]\nRES=http://h/dotted\n"
    "[100000008]\n"
    "[100000009]\nRES=http://h/p9\n"
    "[100000003]\n";

// An entry as "kind tag resume url -> save path".
std::string Describe(const XUpdatePlan::XEntry& stEntry) {
    return std::to_string(stEntry.m_byKind) + " " + std::to_string(stEntry.m_nTag) +
           (stEntry.m_bResume ? " r " : " - ") + stEntry.m_szUrl + " -> " + stEntry.m_szSavePath;
}

struct Planned {
    std::vector<std::string> entries;
    std::vector<std::string> logs;
};

// Parses the list, lets the plan check it and plans for a device at 1.0.5. The plan belongs to the
// caller, whose getters stay readable afterwards. A refused list comes back with no entries and no
// logs, just like a list with nothing to fetch.
Planned PlanFor(const char* szList, bool bHasFullPack, bool bHasFileList, XUpdatePlan& stPlan) {
    xtest::LogCapture stLog;
    ZUNP::XFileIni stIni;
    EXPECT_EQ(stIni.LoadBuffer(szList, int(std::char_traits<char>::length(szList))), 1);
    Planned stOut;
    if (!stPlan.Read(stIni, kDir)) return stOut;
    // Read must come first: the base address, patch prefix and full name passed here are the ones
    // it took from the list's Config section.
    stPlan.Plan({V105, V105, bHasFullPack, bHasFileList, kDir, stPlan.GetBaseUrl(), stPlan.GetPatchPrefix(),
                 stPlan.GetFullName()});
    for (const XUpdatePlan::XEntry& stEntry : stPlan.GetEntries()) stOut.entries.push_back(Describe(stEntry));
    stOut.logs = stLog.lines();
    return stOut;
}

// The tag of a patch is its version, and its file name is prefix, dotted version and ".xpf".
// Patches carry the resume mark; the full pack and the file list have negative tags and no resume.
const std::string kPatch6 = "1 100000006 r http://h/p6 -> /data/vorn.c0/patch1.0.6.xpf";
const std::string kPatch9 = "1 100000009 r http://h/p9 -> /data/vorn.c0/patch1.0.9.xpf";
const std::string kFull = "3 -2 - http://h/up/full.xpf -> /data/vorn.c0/full.xpf";
const std::string kFileList = "2 -1 - http://h/up/XPF.lst -> /data/vorn.c0/XPF.lst";

TEST(UpdatePlan, EachDevicePlansTheNewerPatchesThenWhatItLacks) {
    struct Case {
        const char* list;
        bool full, fileList;
        std::vector<std::string> entries;
    };
    const char* const szOlder = "[Config]\ntotal=full\nver=patch\nurl=http://h/up\n[100000004]\nRES=http://h/p4\n";
    // The order is patches, full pack, file list. The file list is planned when the device lacks
    // it, but also when anything else is planned: the first row has it already and still fetches
    // it for the two patches, the last one for the full pack.
    const Case cases[] = {
        {kList, true, true, {kPatch6, kPatch9, kFileList}},
        {kList, false, true, {kPatch6, kPatch9, kFull, kFileList}},
        {szOlder, true, true, {}},
        {szOlder, true, false, {kFileList}},
        {szOlder, false, true, {kFull, kFileList}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << c.full << c.fileList);
        XUpdatePlan stPlan;
        EXPECT_EQ(PlanFor(c.list, c.full, c.fileList, stPlan).entries, c.entries);
    }
}

TEST(UpdatePlan, VersionsAndTheApplicationComeFromTheWalk) {
    XUpdatePlan stPlan;
    const Planned stOut = PlanFor(kList, true, true, stPlan);
    EXPECT_EQ(stPlan.GetAppver(), 3u);
    // The last section is older than the device, yet it is the last seen.
    EXPECT_EQ(stPlan.GetLastVersion(), 100000003u);
    // The newest version is the highest one seen, not the last. Its section names no application,
    // so the address from 1.0.6 stands, while the one from 1.0.4 is too old to count.
    EXPECT_EQ(stPlan.GetNewVersion(), 100000009u);
    EXPECT_EQ(stPlan.GetApkUrl(), "http://h/six.apk");
    // The log in file order: the found patches, the skipped name, the file list.
    std::vector<std::string> aFound;
    for (const std::string& line : stOut.logs)
        if (line.find("【自动更新】") != std::string::npos) aFound.push_back(line.substr(line.find("【自动更新】")));
    EXPECT_EQ(aFound, (std::vector<std::string>{
                          "【自动更新】发现新版本[100000006] : /data/vorn.c0/patch1.0.6.xpf",
                          "【自动更新】段名不是版本号，已跳过 : [1.0.7]",
                          "【自动更新】发现新版本[100000009] : /data/vorn.c0/patch1.0.9.xpf",
                          "【自动更新】加入文件列表 : /data/vorn.c0/XPF.lst",
                      }));
}

TEST(UpdatePlan, AnApplicationLocationTooLongForTheSceneIsLeftOut) {
    const std::string szList = "[Config]\ntotal=full\nver=patch\n[100000006]\nAPP_AND=http://h/a.apk\n[100000007]\n"
                               "APP_AND=http://h/" + std::string(400, 'a') + "\n";
    // The second address has 409 characters. Although its section is newer, it neither replaces
    // nor clears the shorter one found before it.
    XUpdatePlan stPlan;
    PlanFor(szList.c_str(), true, true, stPlan);
    EXPECT_EQ(stPlan.GetApkUrl(), "http://h/a.apk");
}

TEST(UpdatePlan, AListIsUsableOnlyWithAConfigOfSafeNames) {
    struct Case {
        const char* list;
        bool usable;
    };
    // Both names are required. A subfolder is allowed, but a leading slash, two dots in a row, a
    // backslash or a control byte (tab and 0x7f here) refuses the whole list.
    const Case cases[] = {
        {"[Config]\ntotal=full\nver=patch\n", true},
        {"[Config]\ntotal=sub/full\nver=patch_\n", true},
        {"[100000006]\nRES=x\n", false},
        {"[Config]\nver=patch\n", false},
        {"[Config]\ntotal=full\n", false},
        {"[Config]\ntotal=/full\nver=patch\n", false},
        {"[Config]\ntotal=a..b\nver=patch\n", false},
        {"[Config]\ntotal=full\nver=a\\b\n", false},
        {"[Config]\ntotal=full\nver=p\x7f\n", false},
        {"[Config]\ntotal=full\nver=p\tq\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        ZUNP::XFileIni stIni;
        ASSERT_EQ(stIni.LoadBuffer(c.list, int(std::char_traits<char>::length(c.list))), 1);
        XUpdatePlan stPlan;
        EXPECT_EQ(stPlan.Read(stIni, kDir), c.usable ? 1 : 0);
    }
}

// Each planned file must fit the downloader's path under the data directory,
// the patches at the widest version ("42.9999.9999.xpf").
TEST(UpdatePlan, AListWhosePackNamesCannotFitTheDataDirectoryIsRefused) {
    struct Case {
        size_t total, ver;
        bool usable;
    };
    // The size of kDir counts its closing zero, which stands in for the '/', and the 1 is the
    // path's own closing zero. The full name then needs 4 more bytes for ".xpf" and the prefix 16
    // for the widest version, so one byte above either limit is refused.
    const size_t nRoom = XUpdatePlan::PATH_SIZE - 1 - sizeof kDir;  // the path's bytes after the directory's '/'
    const Case cases[] = {
        {nRoom - 4, nRoom - 16, true},
        {nRoom - 3, nRoom - 16, false},
        {nRoom - 4, nRoom - 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " " << c.ver);
        const std::string szList =
            "[Config]\ntotal=" + std::string(c.total, 't') + "\nver=" + std::string(c.ver, 'v') + "\n";
        ZUNP::XFileIni stIni;
        ASSERT_EQ(stIni.LoadBuffer(szList.c_str(), int(szList.size())), 1);
        XUpdatePlan stPlan;
        EXPECT_EQ(stPlan.Read(stIni, kDir), c.usable ? 1 : 0);
    }
}

TEST(UpdatePlan, TheVersionRowIsAFormatOnlyForSixIntegers) {
    struct Case {
        const char* row;
        const char* shown;
    };
    // The integers are 1, 0, 5, then 42, 9496, 7294, and a row may use fewer than six. A seventh
    // conversion, a width or precision of 1000, a length modifier, another conversion letter or an
    // unfinished one leaves the whole row as plain text.
    const Case cases[] = {
        {"%d.%d.%d -> %d.%d.%d", "1.0.5 -> 42.9496.7294"},
        {"%%%d%%", "%1%"},
        {"[%.3d|%-3u|%+03i]", "[001|0  |+05]"},
        {"%d%d%d%d%d%d%d", "%d%d%d%d%d%d%d"},
        {"%1000d", "%1000d"},
        {"%.1000d", "%.1000d"},
        {"%hd", "%hd"},
        {"%x", "%x"},
        {"%", "%"},
        {"%-", "%-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(XUpdatePlan::VersionText(c.row, V105, 4294967294u), c.shown);
    }
    // The widest a format may ask for is printed whole.
    EXPECT_EQ(XUpdatePlan::VersionText("%999d%.999d", V105, V105).size(), 1998u);
}

}  // namespace
