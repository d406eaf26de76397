// The engine file utility's Java-side requests reach the Java side in use; the
// desktop one answers with this machine and the platform's storage root.
#include <gtest/gtest.h>

#include <string>

#include "engine/FileTestRoots.h"
#include "engine/io/FileUtils.h"
#include "platform/JavaSide.h"

namespace {

// Records what was asked and answers with set texts.
class RecordingJavaSide final : public plat::JavaSide {
public:
    // The tests here do not look at this request or the two activity calls, so they do nothing.
    void terminateProcess() override {}
    void installPackage(const char* path) override { m_szPackage = path; }
    void openUrl(const char* url) override { m_szUrl = url; }
    std::string externalStoragePath() override { return m_szStorage; }
    std::string deviceName() override { return m_szDevice; }
    void callActivity(const char*, const char*, std::initializer_list<BridgeArg>) override {}
    bool callActivityText(const char*, std::string*) override { return false; }

    // The defaults are the answers the first test expects back, including the slash at the end of
    // the storage path.
    std::string m_szPackage, m_szUrl, m_szStorage = "/storage/emulated/0/", m_szDevice = "MI 8";
};

TEST(JavaSideRequests, TheFileUtilityAsksTheJavaSideInUse) {
    RecordingJavaSide java;
    // Puts the recorder in use until the test ends. It is declared after java, so it is destroyed
    // first and the recorder outlives its use.
    plat::ScopedJavaSide scope(java);
    eng::FileUtils* utils = eng::FileUtils::getInstance();
    utils->openAPK("/sdcard/update.apk");
    utils->gotoUrl("http://example.org/notice");
    EXPECT_EQ(java.m_szPackage, "/sdcard/update.apk");
    EXPECT_EQ(java.m_szUrl, "http://example.org/notice");
    EXPECT_EQ(utils->getSdcardPath(), "/storage/emulated/0/");
    EXPECT_EQ(utils->getDevice(), "MI 8");
    java.m_szDevice.clear();  // a Java side without a name
    // The file utility puts its own text in place of an empty name. The spelling is the value it
    // returns, so the check must match it letter for letter.
    EXPECT_EQ(utils->getDevice(), "Unknow");
}

TEST(JavaSideRequests, TheDesktopAnswersWithThisMachineAndRecordsTheRest) {
    xtest::FileTestRoots roots;
    plat::DesktopJavaSide& desktop = plat::desktopJavaSide();
    eng::FileUtils* utils = eng::FileUtils::getInstance();
    // rfind from position 0 is a test for a prefix; what follows "Desktop " depends on the machine
    // that runs the test.
    EXPECT_EQ(utils->getDevice().rfind("Desktop ", 0), 0u) << utils->getDevice();
    EXPECT_EQ(utils->getSdcardPath(), roots.sdcardDir() + "/");
    utils->openAPK("a.apk");
    utils->gotoUrl("http://example.org/");
    EXPECT_EQ(desktop.lastPackage(), "a.apk");
    EXPECT_EQ(desktop.lastUrl(), "http://example.org/");
    // A name that was set is returned whole, without the "Desktop " prefix.
    desktop.setDeviceName("Bench Phone");
    EXPECT_EQ(utils->getDevice(), "Bench Phone");
    // The desktop side is shared, so what was recorded and the name set here would otherwise stay
    // for later tests. The checks below show both gone.
    desktop.reset();
    EXPECT_EQ(desktop.lastPackage(), "");
    EXPECT_EQ(utils->getDevice().rfind("Desktop ", 0), 0u);
}

}  // namespace
