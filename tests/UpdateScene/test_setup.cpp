// The set-up of the first scene: the packaged and the local edition ini, the
// data directory by edition and charge, the versions and where the full pack is.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "UpdateStage.h"
#include "XHelper/XPackage.h"

namespace {

using xtest::UpdateStage;

// These layers never reach the director, so no frame runs and the tests see exactly what the
// set-up left. Layers made in a loop live side by side until the fixture ends.
class UpdateSetUp : public UpdateStage {
protected:
    // The layer made and set up but not run; null when its set-up failed.
    UpdateScene* Make() {
        // The extra reference keeps the layer alive without a running scene. A failed set-up is
        // recorded as null too, which is why the destructor checks each pointer.
        UpdateScene* pLayer = UpdateScene::create();
        if (pLayer) pLayer->retain();
        m_apMade.push_back(pLayer);
        return pLayer;
    }
    ~UpdateSetUp() override {
        for (UpdateScene* pLayer : m_apMade)
            if (pLayer) pLayer->release();
    }

    // One package object serves the whole process, so each case reads the values that the latest
    // set-up put there.
    static XPackage* Package() { return XSingleton<XPackage>::InstancePtr(); }
    static bool IsDir(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    std::vector<UpdateScene*> m_apMade;
};

TEST_F(UpdateSetUp, EditionVersionsAndPackageValuesComeFromThePackagedIni) {
    // Any value other than the packaged 0 will do: it shows below that the set-up really overwrote
    // the edition.
    g_wChannelNum = 9;
    m_oRoots.writePackage("full.xpf", xtest::TextPack(V104, "full"));
    UpdateScene* pLayer = Make();
    ASSERT_NE(pLayer, nullptr);
    EXPECT_EQ(g_wChannelNum, 0);
    EXPECT_EQ(g_wCharge, 0);
    EXPECT_EQ(g_wAppver, 1);
    EXPECT_TRUE(IsDir(DataDir()));
    EXPECT_EQ(Package()->GetDataDir(), DataDir());
    EXPECT_STREQ(Package()->GetFullName(), "full");
    EXPECT_STREQ(Package()->GetPatchPrefix(), "patch");
    EXPECT_STREQ(Package()->GetBaseUrl(), "http://127.0.0.1:9/up");
    // The last section, 100000005, gives the application's version. With no local ini the load
    // error is expected, and the resource version falls back to the same 1.0.5.
    EXPECT_TRUE(m_oLog.contains("【自动更新】当前App版本号 : 1.0.5"));
    EXPECT_TRUE(m_oLog.contains("【错误】加载资源配置文件失败！"));
    EXPECT_TRUE(m_oLog.contains("【自动更新】当前Res版本号 : 1.0.5"));
    EXPECT_TRUE(m_oLog.contains("【自动更新】在本地资源目录未发现完整资源包。"));
    EXPECT_TRUE(m_oLog.contains("【自动更新】在APP中发现完整资源包，将解压到本地。"));
    EXPECT_EQ(pLayer->GetState(), 1);
    EXPECT_EQ(pLayer->GetJob(), 0);
}

TEST_F(UpdateSetUp, WhereTheFullPackLiesPicksTheFirstStep) {
    struct Case {
        bool inData, inPackage;
        int state;
        const char* log;
    };
    // A pack in the data directory wins over the packaged one and goes straight to the list step
    // (2). Only the packaged pack alone leads to extraction (1); with neither, the list step has
    // to bring the full pack.
    const Case cases[] = {
        {true, true, 2, "【自动更新】在本地资源目录发现完整资源包，准备自动更新。"},
        {true, false, 2, "【自动更新】在本地资源目录发现完整资源包，准备自动更新。"},
        {false, true, 1, "【自动更新】在APP中发现完整资源包，将解压到本地。"},
        {false, false, 2, "【自动更新】在APP中未发现完整资源包，将执行微端模式。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inData << c.inPackage);
        // The cases share one set of folders, so both copies go first. Removing a file that is not
        // there is no error.
        std::filesystem::remove(DataFile("full.xpf"));
        std::filesystem::remove(m_oRoots.packageDir() + "/full.xpf");
        if (c.inData) xtest::FileTestRoots::write(DataFile("full.xpf"), xtest::TextPack(V104, "full"));
        if (c.inPackage) m_oRoots.writePackage("full.xpf", xtest::TextPack(V104, "full"));
        m_oLog.clear();
        UpdateScene* pLayer = Make();
        ASSERT_NE(pLayer, nullptr);
        EXPECT_EQ(pLayer->GetState(), c.state);
        EXPECT_TRUE(m_oLog.contains(c.log));
    }
}

TEST_F(UpdateSetUp, SectionNamesAreVersionsOnlyAsWholeDecimals) {
    struct Case {
        const char* sections;
        const char* version;
        bool skipped;
    };
    // The last usable section wins: 100020003 is 1.2.3. Trailing letters and numbers beyond 32
    // bits are skipped, and so is 4294967295, the very value that an ini without sections reports
    // as its version.
    const Case cases[] = {
        {"[100010000]\n[100020003]\n", "1.2.3", false},
        {"[100020003]\n[1.2.4]\n", "1.2.3", true},
        {"[100020003]\n[100020004x]\n", "1.2.3", true},
        {"[100020003]\n[99999999999]\n", "1.2.3", true},
        {"[4294967295]\n", "42.9496.7295", true},
        {"", "42.9496.7295", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections);
        WritePackage(std::string("[Config]\nchannel=0\ncharge=0\nappver=1\ntotal=full\nver=patch\n") + c.sections);
        m_oLog.clear();
        ASSERT_NE(Make(), nullptr);
        EXPECT_TRUE(m_oLog.contains(std::string("【自动更新】当前App版本号 : ") + c.version));
        EXPECT_EQ(m_oLog.contains("【自动更新】段名不是版本号，已跳过"), c.skipped);
    }
}

TEST_F(UpdateSetUp, TheLocalIniReplacesThePackagedValuesWhenItHasSafeNames) {
    struct Case {
        const char* local;  // null: no local ini
        const char* total;
        const char* url;
        const char* res;
        const char* log;
    };
    // A local ini with a Config but no version section still replaces the names and the address,
    // while the version stays at the packaged 1.0.5. One unsafe name rejects the file as a whole:
    // its address and its 1.0.7 are not taken either.
    const Case cases[] = {
        {"[Config]\ntotal=local\nver=lp\nurl=http://local/u\n[100000007]\n", "local", "http://local/u", "1.0.7",
         nullptr},
        {"[Config]\ntotal=local\nver=lp\nurl=http://local/u\n", "local", "http://local/u", "1.0.5", nullptr},
        {nullptr, "full", "http://127.0.0.1:9/up", "1.0.5", "【错误】加载资源配置文件失败！"},
        {"[100000007]\nRES=x\n", "full", "http://127.0.0.1:9/up", "1.0.5", "【错误】未发现资源版本号！"},
        {"[Config]\ntotal=../up\nver=lp\nurl=http://local/u\n[100000007]\n", "full", "http://127.0.0.1:9/up",
         "1.0.5", "【错误】未发现资源版本号！"},
        {"[Config]\ntotal=local\nver=/lp\nurl=http://local/u\n[100000007]\n", "full", "http://127.0.0.1:9/up",
         "1.0.5", "【错误】未发现资源版本号！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local ? c.local : "none");
        std::filesystem::remove(DataFile("XRFVer.ini"));
        if (c.local) xtest::FileTestRoots::write(DataFile("XRFVer.ini"), c.local);
        m_oLog.clear();
        ASSERT_NE(Make(), nullptr);
        EXPECT_STREQ(Package()->GetFullName(), c.total);
        EXPECT_STREQ(Package()->GetBaseUrl(), c.url);
        EXPECT_TRUE(m_oLog.contains(std::string("【自动更新】当前Res版本号 : ") + c.res));
        // A null log means that no particular message is required, not that the log must be free
        // of errors.
        if (c.log) {
            EXPECT_TRUE(m_oLog.contains(c.log));
        }
    }
}

TEST_F(UpdateSetUp, TheDataFolderFollowsTheEditionThenTheCharge) {
    struct Case {
        int channel, charge;
        const char* folder;
    };
    // Editions 3, 4, 5 and 100 name the folder themselves, whatever the charge. Editions 0 and 2
    // leave it to the charge, and a charge without a folder of its own, such as 7, gets the plain
    // "vorn".
    const Case cases[] = {
        {100, 0, "vorn.e100"}, {4, 0, "vorn.e4"}, {3, 1, "vorn.e3"},   {5, 3, "vorn.e5"},
        {0, 1, "vorn.c1"},     {0, 2, "vorn.c2"}, {0, 3, "vorn.c3"},   {2, 100, "vorn.c100"},
        {0, 7, "vorn"},        {0, 0, "vorn.c0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        WritePackage("[Config]\nchannel=" + std::to_string(c.channel) + "\ncharge=" + std::to_string(c.charge) +
                     "\nappver=1\ntotal=full\n[100000005]\n");
        ASSERT_NE(Make(), nullptr);
        EXPECT_EQ(Package()->GetDataDir(), m_oRoots.sdcardDir() + "/" + c.folder);
        EXPECT_TRUE(IsDir(Package()->GetDataDir()));
    }
}

TEST_F(UpdateSetUp, EditionFiveWithoutAStoragePathTakesTheChargesFolder) {
    const std::string szDir = "/mnt/sdcard/vorn.c3";
    // This folder lies outside the test's own roots, so it is removed afterwards only if it was
    // not there before; rmdir would also refuse to delete one with content.
    const bool bExisted = IsDir(szDir);
    {
        xtest::CountingJavaSide stJava("");
        WritePackage("[Config]\nchannel=5\ncharge=3\nappver=1\ntotal=full\n[100000005]\n");
        ASSERT_NE(Make(), nullptr);
        EXPECT_EQ(Package()->GetDataDir(), szDir);
    }
    if (!bExisted) rmdir(szDir.c_str());
}

TEST_F(UpdateSetUp, AnEmptyChannelLeavesTheEditionAtZero) {
    g_wChannelNum = 0;
    // A charge of 5 before and after shows that an empty key keeps the old value instead of
    // setting it to zero, while appver is still read.
    g_wCharge = 5;
    WritePackage("[Config]\nchannel=\ncharge=\nappver=3\n[100000005]\n");
    ASSERT_NE(Make(), nullptr);
    EXPECT_EQ(g_wChannelNum, 0);
    EXPECT_EQ(g_wCharge, 5);
    EXPECT_EQ(g_wAppver, 3);
}

TEST_F(UpdateSetUp, APackagedIniThatCannotBeUsedFailsTheSetUp) {
    struct Case {
        const char* ini;  // null: none
        const char* log;
    };
    // An absent and an empty ini both count as failing to load. The third one loads but has no
    // Config section, and therefore ends on the version message.
    const Case cases[] = {
        {nullptr, "【错误】加载APP配置文件失败！"},
        {"", "【错误】加载APP配置文件失败！"},
        {"[100000005]\nRES=x\n", "【错误】未发现APP的版本号！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // The fixture has already written a usable ini, which must go before the case puts its own
        // in place or leaves none.
        std::filesystem::remove(m_oRoots.packageDir() + "/Core/XRFVer.ini");
        if (c.ini) m_oRoots.writePackage("Core/XRFVer.ini", c.ini);
        m_oLog.clear();
        EXPECT_EQ(Make(), nullptr);
        EXPECT_TRUE(m_oLog.contains(c.log));
    }
}

TEST_F(UpdateSetUp, AMissingLanguageTableIsLoggedAndTheSetUpGoesOn) {
    std::filesystem::remove(m_oRoots.packageDir() + "/Core/InitLang.xls");
    ASSERT_NE(Make(), nullptr);
    EXPECT_TRUE(m_oLog.contains("【错误】InitLangTable失败！"));
}

TEST_F(UpdateSetUp, AnUnwritableDataDirectoryShowsItsMessageForGood) {
    // A file where the storage folder should be: no folder can be made below it.
    const std::string szStorage = m_oRoots.writeDisk("storage-file", "x");
    xtest::CountingJavaSide stJava(szStorage + "/");
    UpdateScene* pLayer = Start();
    ASSERT_NE(pLayer, nullptr);
    const std::string szDir = szStorage + "/vorn.c0";
    EXPECT_TRUE(m_oLog.contains("【错误】无法写入路径" + szDir));
    // The text on screen is UTF-8, hence the u8 literal. Start notes this text as already shown,
    // so the empty list checked below means that nothing replaced it.
    EXPECT_EQ(std::string(pLayer->GetStatusText()), u8"【错误】无法写入路径" + szDir);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(pLayer->GetState(), 0);
    EXPECT_EQ(pLayer->GetJob(), 0);
    EXPECT_TRUE(m_aTexts.empty()) << "nothing follows the message";
}

}  // namespace
