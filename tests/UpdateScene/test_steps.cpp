// The steps after the set-up against the test HTTP server: the version list,
// the planned packs in file order, a newer application, the server list and
// the hand-over; every failure ends on its row with the old files intact.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "HttpServer.h"
#include "UpdateStage.h"
#include "XHelper/XPackage.h"
#include "support/FullDiskWriter.h"

namespace {

using xtest::UpdateStage;

// The members are public because the failure cases arrange their faults from lambdas that take an
// UpdateSteps reference, through which a test class derived from this one could not reach
// protected members.
class UpdateSteps : public UpdateStage {
public:
    UpdateSteps() : m_oServer(m_oRoots.base() + "/server") {
        // The server starts before any list is written, because the addresses in those lists carry
        // its port.
        EXPECT_TRUE(m_oServer.start());
        Serve("full.xpf", xtest::TextPack(V104, "full"));
        Serve("patch1.0.5.xpf", xtest::TextPack(V105, "five"));
        Serve("patch1.0.6.xpf", xtest::TextPack(V106, std::string(5000, 's')));
        // a.txt from the newest patch, the full pack's copy behind it.
        Serve("XPF.lst", xpack::BuildList({{V106, {"a.txt"}}, {V104, {"a.txt"}}}));
        Serve("ServerList.xls", "DTD\tWORD\r\nNAM\twID\r\nRAN\t[0,9]\r\n1\t1\r\n");
        Serve("app/Vorn.apk", "new application");
        ServeList("");
        // Replaces the stage's package, whose address has no server behind it, with one that
        // points at this server. The device therefore starts at 1.0.5 unless a local list says
        // otherwise.
        WritePackage("[Config]\nchannel=0\ncharge=0\nappver=1\ntotal=full\nver=patch\nurl=" + Url("") +
                     "\n[100000004]\n[100000005]\n");
    }

    std::string Url(const std::string& name) const {
        // An empty name gives the folder without a closing slash, the form that the url key of an
        // ini takes; "XPF.lst" gives ".../up/XPF.lst".
        return "http://127.0.0.1:" + std::to_string(m_oServer.port()) + "/up" + (name.empty() ? "" : "/" + name);
    }
    void Serve(const std::string& name, const std::string& bytes) {
        xtest::FileTestRoots::write(m_oRoots.base() + "/server/up/" + name, bytes);
    }
    // The list with patches 1.0.5 and 1.0.6; `extra` goes into 1.0.6's section.
    void ServeList(const std::string& extra, const std::string& config = "appver=1\ntotal=full\nver=patch\n") {
        // The extra text must stay last: keys belong to the section above them, here 1.0.6. The
        // whole list is kept in m_szList, so that tests can compare the installed file with it
        // byte for byte.
        m_szList = "[Config]\n" + config + "url=" + Url("") + "\n[100000005]\nRES=" + Url("patch1.0.5.xpf") +
                   "\n[100000006]\nRES=" + Url("patch1.0.6.xpf") + "\n" + extra;
        Serve("XRFVer.ini", m_szList);
    }

    // The device as an earlier run left it at 1.0.5: full pack, pack list, list.
    void OldDevice() {
        // The text "old full" differs from the served "full", so a pack that was replaced by
        // mistake shows up in the comparison.
        Old("full.xpf", xtest::TextPack(V104, "old full"));
        Old("XPF.lst", xpack::BuildList({{V104, {"a.txt"}}}));
        Old("XRFVer.ini", "[Config]\ntotal=full\nver=patch\nurl=" + Url("") + "\n[100000005]\n");
    }
    // Writes a device file and remembers its bytes. An earlier record of the same name is dropped
    // first, so a test can override one file of OldDevice without leaving two expectations for it.
    // The newest record is at the back, which after OldDevice is the version list.
    void Old(const std::string& name, const std::string& bytes) {
        m_aOld.erase(std::remove_if(m_aOld.begin(), m_aOld.end(), [&](const auto& old) { return old.first == name; }),
                     m_aOld.end());
        m_aOld.push_back({name, bytes});
        xtest::FileTestRoots::write(DataFile(name), bytes);
    }
    void ExpectOldFilesIntact() {
        // With no recorded files, as on a first start, this checks nothing.
        for (const auto& file : m_aOld) EXPECT_EQ(Read(DataFile(file.first)), file.second) << file.first;
    }

    bool RunToEnd() {
        // A run ends in one of three ways: handed over to the game (state 255), failed for good
        // (job 254) or waiting at the application dialog (state 4). The result is true for each of
        // them, so the tests check the state themselves.
        return RunUntil([&] { return m_pLayer->GetState() == 255 || m_pLayer->GetJob() == 254 ||
                                     m_pLayer->GetState() == 4; });
    }
    std::string Row(int row) const { return "row " + std::to_string(row); }
    // The path as the server sees it, for scripts and request counts; Url gives the full address
    // that goes into a list.
    std::string Path(const std::string& name) const { return "/up/" + name; }

    xhttpd::HttpServer m_oServer;
    std::string m_szList;
    std::vector<std::pair<std::string, std::string>> m_aOld;
};

TEST_F(UpdateSteps, AFirstStartExtractsPatchesAndHandsOver) {
    m_oRoots.writePackage("full.xpf", xtest::TextPack(V104, "full"));
    // The package knows only where the list lies; the list names the rest.
    const std::string szFirst = "http://127.0.0.1:" + std::to_string(m_oServer.port()) + "/first";
    WritePackage("[Config]\nchannel=0\ncharge=0\nappver=1\ntotal=full\nver=patch\nurl=" + szFirst +
                 "\n[100000004]\n[100000005]\n");
    // The same list is served from a second folder, but its url key still names "/up". Later
    // requests there prove that the address was taken over from the list.
    xtest::FileTestRoots::write(m_oRoots.base() + "/server/first/XRFVer.ini", m_szList);
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(m_pLayer->GetState(), 255);
    // All steps in order: extraction, list, downloads, application, server list, hand-over. State
    // 4, the dialog, is absent because both application versions are 1.
    EXPECT_EQ(m_aStates, (std::vector<int>{1, 2, 3, 5, 6, 7, 255}));
    EXPECT_EQ(m_aTexts, (std::vector<std::string>{Row(1), Row(2), Row(8), "1.0.5 -> 1.0.6", Row(12), Row(15),
                                                  Row(19)}));
    EXPECT_EQ(g_dwResVersion, V106);
    EXPECT_STREQ(XSingleton<XPackage>::InstancePtr()->GetBaseUrl(), Url("").c_str());
    EXPECT_EQ(m_oServer.requestCount("/first/XRFVer.ini"), 1u);
    EXPECT_EQ(m_oServer.requestCount(Path("XPF.lst")), 1u);
    // The device is already at 1.0.5, so that patch is not newer, and the full pack came out of
    // the application package. Neither may be requested.
    EXPECT_EQ(m_oServer.requestCount(Path("patch1.0.5.xpf")), 0u);
    EXPECT_EQ(m_oServer.requestCount(Path("full.xpf")), 0u);
    EXPECT_EQ(Read(DataFile("XRFVer.ini")), m_szList);
    EXPECT_FALSE(Exists(DataFile("XRFVer.ini.tmp")));
    EXPECT_EQ(Read(DataFile("patch1.0.6.xpf")), xtest::TextPack(V106, std::string(5000, 's')));
    EXPECT_TRUE(Exists(DataFile("ServerList.xls")));
    EXPECT_TRUE(m_oLog.contains("【自动更新】发现新版本[100000006] : " + DataFile("patch1.0.6.xpf")));
    EXPECT_TRUE(m_oLog.contains("【自动更新】加入文件列表 : " + DataFile("XPF.lst")));
    // The game scene was asked for: it started the packs, which now read the patch.
    EXPECT_TRUE(XSingleton<XPackage>::InstancePtr()->IsStarted());
    unsigned char* pData = nullptr;
    unsigned long dwSize = 0;
    ASSERT_EQ(XSingleton<XPackage>::InstancePtr()->Read("a.txt", pData, dwSize), 1);
    // The pack list names 1.0.6 before 1.0.4 for a.txt, so the patch's 5000 letters must come back
    // and not the full pack's "full". The buffer belongs to the caller, who frees it with
    // delete[].
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pData), dwSize), std::string(5000, 's'));
    delete[] pData;
}

TEST_F(UpdateSteps, AMicroClientFetchesTheFullPackAfterThePatches) {
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(m_pLayer->GetState(), 255);
    // Without a packaged full pack the run starts at the list (row 2). The full pack's row 13
    // comes after the patch and before the pack list's row 12, the order of the plan.
    EXPECT_EQ(m_aTexts, (std::vector<std::string>{Row(2), Row(8), "1.0.5 -> 1.0.6", Row(13), Row(12), Row(15),
                                                  Row(19)}));
    EXPECT_EQ(Read(DataFile("full.xpf")), xtest::TextPack(V104, "full"));
    EXPECT_TRUE(m_oLog.contains("【自动更新】加入完整资源包 : " + DataFile("full.xpf")));
}

TEST_F(UpdateSteps, NothingNewerGoesStraightOnToTheServerList) {
    OldDevice();
    // Replaces the 1.0.5 list from OldDevice: at 1.0.6 the device has nothing to fetch.
    Old("XRFVer.ini", "[Config]\ntotal=full\nver=patch\nurl=" + Url("") + "\n[100000006]\n");
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunToEnd());
    // The download step is still passed through with an empty plan, since the new list is
    // installed there; row 8 is not shown.
    EXPECT_EQ(m_aStates, (std::vector<int>{2, 3, 5, 6, 7, 255}));
    EXPECT_EQ(m_aTexts, (std::vector<std::string>{Row(2), Row(15), Row(19)}));
    EXPECT_EQ(m_oServer.requestCount(Path("patch1.0.6.xpf")), 0u);
    EXPECT_EQ(m_oServer.requestCount(Path("XPF.lst")), 0u);
    EXPECT_EQ(Read(DataFile("XRFVer.ini")), m_szList);
    EXPECT_EQ(g_dwResVersion, V106);
}

TEST_F(UpdateSteps, ANewerApplicationVersionOpensTheDialogAndWaits) {
    ServeList("", "appver=2\ntotal=full\nver=patch\n");
    // The desktop side is shared by the whole process, and the count below must see this test's
    // calls alone.
    plat::desktopJavaSide().reset();
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunToEnd());
    // Further frames would show a second dialog or a step taken without an answer.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(m_pLayer->GetState(), 4);
    const std::vector<std::string> calls = plat::desktopJavaSide().bridgeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showNoticeDialog()"), 1);
    EXPECT_EQ(m_oServer.requestCount(Path("patch1.0.6.xpf")), 0u);
}

TEST_F(UpdateSteps, WithoutAnApplicationVersionTheGateIsNeverTaken) {
    // The list offers 9 against the package's 0. A packaged version of zero switches the
    // comparison off, so the run goes through to the game.
    ServeList("", "appver=9\ntotal=full\nver=patch\n");
    WritePackage("[Config]\nchannel=0\ncharge=0\nappver=0\ntotal=full\nver=patch\nurl=" + Url("") +
                 "\n[100000004]\n[100000005]\n");
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(m_pLayer->GetState(), 255);
}

TEST_F(UpdateSteps, ANewerApplicationPackageIsInstalledOnce) {
    ServeList("APP_AND=" + Url("app/Vorn.apk") + "\n");
    xtest::CountingJavaSide stJava(m_oRoots.sdcardDir() + "/");
    ASSERT_NE(Start(), nullptr);
    // Waits for the install request itself; the 30 frames after it would reveal a second one.
    ASSERT_TRUE(RunUntil([&] { return stJava.m_nInstalls > 0; }));
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(stJava.m_nInstalls, 1);
    EXPECT_EQ(plat::desktopJavaSide().lastPackage(), DataFile("Vorn.apk"));
    EXPECT_EQ(Read(DataFile("Vorn.apk")), "new application");
    EXPECT_EQ(m_aTexts.back(), Row(17));
    // The run stops at the installation: the server list belongs to the step after it.
    EXPECT_EQ(m_oServer.requestCount(Path("ServerList.xls")), 0u);
}

TEST_F(UpdateSteps, EachFailureEndsOnItsRowWithTheOldFilesIntact) {
    struct Case {
        const char* name;
        std::function<void(UpdateSteps&)> arrange;
        int state;
        int row;
    };
    // The path is captured as a pointer, which is fine for the string literals used here, as they
    // outlive the cases.
    const auto notFound = [](const char* path) {
        return [path](UpdateSteps& t) { t.m_oServer.script(t.Path(path), {xhttpd::Reply::NotFound, 0, -1}); };
    };
    // State and row tell where a run stopped: 2 is the list, 3 the downloads, 5 the application
    // and 6 the server list. The unreadable list is built with its length of 17, because the zero
    // byte in its middle would otherwise end the string early.
    const Case cases[] = {
        {"list not found", notFound("XRFVer.ini"), 2, 3},
        {"list unreadable", [](UpdateSteps& t) { t.Serve("XRFVer.ini", std::string("[Config]\nurl=a\0b\n", 17)); },
         2, 4},
        {"list without Config", [](UpdateSteps& t) { t.Serve("XRFVer.ini", "[100000006]\nRES=x\n"); }, 2, 5},
        {"patch not found", notFound("patch1.0.6.xpf"), 3, 9},
        {"pack list not found", notFound("XPF.lst"), 3, 9},
        {"application not found",
         [](UpdateSteps& t) {
             t.ServeList("APP_AND=" + t.Url("app/Vorn.apk") + "\n");
             t.m_oServer.script(t.Path("app/Vorn.apk"), {xhttpd::Reply::NotFound, 0, -1});
         },
         5, 18},
        {"server list not found", notFound("ServerList.xls"), 6, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous scene's worker must be gone before its folder is deleted. The order below
        // matters as well: the usual list and device come first, since the case's own fault
        // overwrites part of them.
        Stop();
        std::filesystem::remove_all(DataDir());
        m_aOld.clear();
        m_oServer.clearScripts();
        ServeList("");
        OldDevice();
        c.arrange(*this);
        // The last shown tag outlives a scene. Without this, the 1.0.6 row of one case would stay
        // hidden in the next.
        UpdateScene::ForgetShownTag();
        ASSERT_NE(Start(), nullptr);
        ASSERT_TRUE(RunToEnd());
        for (int i = 0; i < 10; ++i) Frame();
        EXPECT_EQ(m_pLayer->GetState(), c.state);
        EXPECT_EQ(m_pLayer->GetJob(), 254);
        EXPECT_EQ(m_aTexts.back(), Row(c.row));
        // From state 5 on, the new version list is already installed, so the old one can no longer
        // be expected.
        if (c.state < 5) ExpectOldFilesIntact();
    }
}

// The packs and their list arrived whole; the list stays at the old version,
// so the next start plans the same patch again.
TEST_F(UpdateSteps, AListThatCannotBeCopiedEndsOnItsRows) {
    OldDevice();
    // The new copy goes before the copy: row 10.
    ASSERT_NE(Start(), nullptr);
    // In state 3 the downloaded list waits as "XRFVer.ini.new" until the packs have arrived.
    // Removing it now leaves the copy without a source.
    ASSERT_TRUE(RunUntil([&] { return m_pLayer->GetState() == 3; }));
    std::filesystem::remove(DataFile("XRFVer.ini.new"));
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(m_aTexts.back(), Row(10));
    // The version list is the last file that OldDevice recorded, so the back of the record holds
    // its old bytes.
    EXPECT_EQ(Read(DataFile("XRFVer.ini")), m_aOld.back().second);
    // The temporary copy cannot be made: row 11.
    std::filesystem::create_directories(DataFile("XRFVer.ini.tmp/x"));
    UpdateScene::ForgetShownTag();
    ASSERT_NE(Start(), nullptr);
    // The folder now standing at the temporary name is not empty, so it can be neither opened as a
    // file nor removed like one. The source is there this time, which is why the row is 11 and not
    // 10.
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(m_pLayer->GetState(), 3);
    EXPECT_EQ(m_aTexts.back(), Row(11));
    EXPECT_EQ(Read(DataFile("XRFVer.ini")), m_aOld.back().second);
}

TEST_F(UpdateSteps, AFullDiskInTheListCopyKeepsTheOldList) {
    OldDevice();
    // With the device at 1.0.6 no pack is downloaded, so the whole allowance goes to the list. A
    // list of 200 bytes would get 300: 200 for the download, then 100 before its copy fails.
    Old("XRFVer.ini", "[Config]\ntotal=full\nver=patch\nurl=" + Url("") + "\n[100000006]\n");
    // Room for the downloaded list and half of its copy.
    xtest::FullDiskWriter stDisk(m_szList.size() + m_szList.size() / 2);
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(m_pLayer->GetState(), 3);
    EXPECT_EQ(m_aTexts.back(), Row(11));
    ExpectOldFilesIntact();
    EXPECT_FALSE(Exists(DataFile("XRFVer.ini.tmp")));
}

TEST_F(UpdateSteps, AFullDiskInAPatchKeepsTheOldFiles) {
    OldDevice();
    // The list fits whole and 1000 bytes remain, so the disk fills up during the patch and not
    // before it.
    xtest::FullDiskWriter stDisk(m_szList.size() + 1000);
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(m_pLayer->GetState(), 3);
    EXPECT_EQ(m_aTexts.back(), Row(9));
    EXPECT_FALSE(Exists(DataFile("patch1.0.6.xpf")));
    ExpectOldFilesIntact();
}

// A patch that arrives whole but is no pack (its first bytes flipped) is
// removed; it and the patches after it are not installed, the resources keep
// their version and the game goes on with the packs the device has.
TEST_F(UpdateSteps, ACorruptPatchKeepsTheOldVersionAndGoesOnIntoTheGame) {
    struct Case {
        const char* what;
        bool firstStart;      // the full pack comes from the package, no list or pack list on the device
        const char* corrupt;  // the patch served corrupt
        uint32_t kept;
        const char* text;     // a.txt through the packs the game scene started
    };
    // The first device keeps 1.0.5, the version from the package's ini, although its full pack is
    // 1.0.4. The second has two patches to fetch and stays at 1.0.4, since the first of them
    // already fails.
    const Case cases[] = {
        {"a first start, its one patch corrupt", true, "patch1.0.6.xpf", V105, "full"},
        {"a device at 1.0.4, the first of two patches corrupt", false, "patch1.0.5.xpf", V104, "old full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stop();
        std::filesystem::remove_all(DataDir());
        m_aOld.clear();
        m_oServer.clearScripts();
        // The counts are taken before the run and subtracted later, so requests from the case
        // before do not matter.
        const size_t nLater = m_oServer.requestCount(Path("patch1.0.6.xpf"));
        const size_t nList = m_oServer.requestCount(Path("XPF.lst"));
        if (c.firstStart) {
            // In the second case the packaged pack has to go, leaving the device's own "old full"
            // as the one text that a.txt can return.
            m_oRoots.writePackage("full.xpf", xtest::TextPack(V104, "full"));
        } else {
            std::filesystem::remove(m_oRoots.packageDir() + "/full.xpf");
            OldDevice();
            Old("XRFVer.ini", "[Config]\ntotal=full\nver=patch\nurl=" + Url("") + "\n[100000004]\n");
        }
        m_oServer.script(Path(c.corrupt), {xhttpd::Reply::CorruptPack, 0, -1});
        UpdateScene::ForgetShownTag();
        ASSERT_NE(Start(), nullptr);
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(m_pLayer->GetState(), 255);
        EXPECT_EQ(m_aTexts.back(), Row(19));
        EXPECT_EQ(g_dwResVersion, c.kept);
        EXPECT_TRUE(m_oLog.contains("【错误】【自动更新】补丁包不是完整的资源包，保留当前资源版本，不安装此后的补丁 : " +
                                    DataFile(c.corrupt)));
        EXPECT_FALSE(Exists(DataFile(c.corrupt)));
        EXPECT_FALSE(Exists(DataFile(std::string(c.corrupt) + ".xd")));
        EXPECT_FALSE(Exists(DataFile("XRFVer.ini.new")));
        EXPECT_FALSE(Exists(DataFile("patch1.0.6.xpf")));
        // On the first start the one request is for the corrupt patch itself. On the second device
        // the corrupt patch is 1.0.5, and 1.0.6 after it must not even be asked for.
        EXPECT_EQ(m_oServer.requestCount(Path("patch1.0.6.xpf")) - nLater, c.firstStart ? 1u : 0u);
        // A device without a pack list needs the new one; one with its own keeps it.
        EXPECT_EQ(m_oServer.requestCount(Path("XPF.lst")) - nList, c.firstStart ? 1u : 0u);
        if (c.firstStart) {
            // The new list is not installed after a corrupt patch, and this device had none
            // before, so the next start still sees the old version.
            EXPECT_FALSE(Exists(DataFile("XRFVer.ini")));
        }
        ExpectOldFilesIntact();
        unsigned char* pData = nullptr;
        unsigned long dwSize = 0;
        ASSERT_EQ(XSingleton<XPackage>::InstancePtr()->Read("a.txt", pData, dwSize), 1);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(pData), dwSize), c.text);
        delete[] pData;
    }
}

// Without the full pack nothing can run: a corrupt one ends on the row.
TEST_F(UpdateSteps, ACorruptFullPackFailsTheStep) {
    // Neither the package nor the device has a full pack here, so the plan includes it.
    m_oServer.script(Path("full.xpf"), {xhttpd::Reply::CorruptPack, 0, -1});
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(m_pLayer->GetState(), 3);
    EXPECT_EQ(m_aTexts.back(), Row(9));
    EXPECT_FALSE(Exists(DataFile("full.xpf")));
    EXPECT_FALSE(Exists(DataFile("XRFVer.ini")));
}

TEST_F(UpdateSteps, AFailedPatchResumesInTheNextSceneFromItsPartialSize) {
    OldDevice();
    m_oServer.script(Path("patch1.0.6.xpf"), {xhttpd::Reply::CutAfter, 3000, 1});
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(m_aTexts.back(), Row(9));
    // The failed download leaves its bytes under the ".xd" name. Read returns "<missing>" for an
    // absent file, so that text is ruled out before the size is used.
    const std::string szPartial = Read(DataFile("patch1.0.6.xpf.xd"));
    ASSERT_NE(szPartial, "<missing>");
    ASSERT_GT(szPartial.size(), 0u);
    ExpectOldFilesIntact();

    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(m_pLayer->GetState(), 255);
    const std::vector<std::string> requests = m_oServer.requests();
    std::string szLast;
    // The server's record covers both runs, and the loop keeps the last request for the patch, the
    // resumed one. The space after the path stops a longer name from matching.
    for (const std::string& request : requests)
        if (request.rfind("GET " + Path("patch1.0.6.xpf") + " ", 0) == 0) szLast = request;
    // If 2048 bytes were kept, the header must read "bytes=2048-": the download continues right
    // behind the partial file.
    EXPECT_NE(szLast.find("Range: bytes=" + std::to_string(szPartial.size()) + "-\r\n"), std::string::npos) << szLast;
    EXPECT_EQ(Read(DataFile("patch1.0.6.xpf")), xtest::TextPack(V106, std::string(5000, 's')));
}

// As a 32-bit tag this version reads -2, the full pack's code.
TEST_F(UpdateSteps, AVersionWhoseTagReadsAsAKindIsStillAPatch) {
    // The highest usable version: 4294967295, one above it, is not accepted as a section name.
    const uint32_t dwHigh = 4294967294u;
    OldDevice();
    Serve("patch42.9496.7294.xpf", xtest::TextPack(dwHigh, "high"));
    Serve("XRFVer.ini", "[Config]\nappver=1\ntotal=full\nver=patch\nurl=" + Url("") + "\n[4294967294]\nRES=" +
                            Url("patch42.9496.7294.xpf") + "\n");
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(m_aTexts, (std::vector<std::string>{Row(2), Row(8), "1.0.5 -> 42.9496.7294", Row(12), Row(15),
                                                  Row(19)}));
    EXPECT_EQ(g_dwResVersion, dwHigh);
    EXPECT_EQ(Read(DataFile("patch42.9496.7294.xpf")), xtest::TextPack(dwHigh, "high"));
}

TEST_F(UpdateSteps, ListNamesThatWouldLeaveTheDataDirectoryAreRefused) {
    const std::string szLong(355, 'n');
    const std::string configs[] = {
        "total=../full\nver=patch\n", "total=/tmp/full\nver=patch\n", "total=full\nver=a\\b\n",
        // A key whose '=' ends its line takes the next line: here an empty one.
        "total=full\nver=pa\x01tch\n", "total=\n\nver=patch\n",        "total=full\nver=\n\n",
        // Names of their own size, too long for a downloader's path under the data directory.
        "total=" + szLong + "\nver=patch\n", "total=full\nver=" + szLong + "\n",
    };
    // Each list is refused on row 5, the same row as a list without a Config section.
    for (const std::string& config : configs) {
        SCOPED_TRACE(config);
        ServeList("", "appver=1\n" + config);
        ASSERT_NE(Start(), nullptr);
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(m_pLayer->GetState(), 2);
        EXPECT_EQ(m_aTexts.back(), Row(5));
        // The refused name never reaches the package, which keeps the "full" of its own ini.
        EXPECT_STREQ(XSingleton<XPackage>::InstancePtr()->GetFullName(), "full");
    }
}

TEST_F(UpdateSteps, RowFourteenIsAFormatOnlyForSixIntegers) {
    struct Case {
        const char* row;
        const char* shown;
    };
    // The second row uses all six integers: 1, 0 and 5 padded to "005", a literal "%d", then 1 in
    // two columns, 0 with its sign and 6 behind a space. Rows with other conversions, a seventh
    // one or an oversized width appear unchanged.
    const Case cases[] = {
        {"%d.%d.%d -> %d.%d.%d", "1.0.5 -> 1.0.6"},
        {"v%u.%i.%03d %%d %-2d|%+d|% d", "v1.0.005 %d 1 |+0| 6"},
        {"from %d.%d", "from 1.0"},
        {"%s -> %s", "%s -> %s"},
        {"%d%d%d%d%d%d%d", "%d%d%d%d%d%d%d"},
        {"%ld.%d", "%ld.%d"},
        {"%n", "%n"},
        {"%*d", "%*d"},
        {"%9999d", "%9999d"},
        {"%d %", "%d %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Stop();
        // An empty data directory puts the device back to 1.0.5. Otherwise the list installed by
        // the case before would leave no patch to fetch, and row 14 would not be shown.
        std::filesystem::remove_all(DataDir());
        WritePackage("[Config]\nchannel=0\ncharge=0\nappver=1\ntotal=full\nver=patch\nurl=" + Url("") +
                         "\n[100000004]\n[100000005]\n",
                     c.row);
        UpdateScene::ForgetShownTag();
        ASSERT_NE(Start(), nullptr);
        ASSERT_TRUE(RunToEnd());
        EXPECT_NE(std::find(m_aTexts.begin(), m_aTexts.end(), c.shown), m_aTexts.end());
    }
}

TEST_F(UpdateSteps, EditionTwoShowsRowFourteenAsItIs) {
    WritePackage("[Config]\nchannel=2\ncharge=0\nappver=1\ntotal=full\nver=patch\nurl=" + Url("") +
                 "\n[100000004]\n[100000005]\n");
    // Edition 2 reads its texts from this table and not from "InitLang.xls".
    m_oRoots.writePackage("Core/InitLang_Ko.xls", xtest::LangTable("%d.%d.%d -> %d.%d.%d"));
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunToEnd());
    EXPECT_NE(std::find(m_aTexts.begin(), m_aTexts.end(), "%d.%d.%d -> %d.%d.%d"), m_aTexts.end());
}

TEST_F(UpdateSteps, TheTagLastShownIsKeptAcrossScenes) {
    OldDevice();
    // Cut short after some of its body: a tick sees it in progress.
    m_oServer.script(Path("patch1.0.6.xpf"), {xhttpd::Reply::CutAfter, 3000, 1});
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(m_aTexts, (std::vector<std::string>{Row(2), Row(8), "1.0.5 -> 1.0.6", Row(9)}));
    // The next scene's first entry is the same patch (resumed): its row is not shown anew.
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunToEnd());
    // Start clears the noted texts, so this list covers the second scene alone. Row 8 comes back,
    // but "1.0.5 -> 1.0.6" does not, because the patch's tag equals the one last shown.
    EXPECT_EQ(m_aTexts, (std::vector<std::string>{Row(2), Row(8), Row(12), Row(15), Row(19)}));
}

TEST_F(UpdateSteps, ASceneDestroyedDuringAStalledDownloadEndsItsWorker) {
    OldDevice();
    m_oServer.script(Path("patch1.0.6.xpf"), {xhttpd::Reply::Stall, 1000, -1});
    ASSERT_NE(Start(), nullptr);
    // The request proves that the worker is inside the download, which then stalls; the frames
    // after it show the scene still waiting in state 3.
    ASSERT_TRUE(RunUntil([&] { return m_oServer.requestCount(Path("patch1.0.6.xpf")) > 0; }));
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(m_pLayer->GetState(), 3);
    // Stop turns real sleeps on, so the scene's bounded wait gives the worker actual time to leave
    // the stalled transfer. The absent log line shows that it ended within that time.
    Stop();
    EXPECT_FALSE(m_oLog.contains("【自动更新】更新线程未按时结束，其数据不再释放。"));
    // The partial file stays for a later resume and is not renamed to the pack's name.
    EXPECT_TRUE(Exists(DataFile("patch1.0.6.xpf.xd")));
    EXPECT_FALSE(Exists(DataFile("patch1.0.6.xpf")));
    ExpectOldFilesIntact();
}

}  // namespace
