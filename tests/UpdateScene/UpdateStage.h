#pragma once
// The update scene run by the launched application's director on a package,
// a storage root and (for the download cases) a server folder of the test's
// own, the worker kept in step with the frames by a lockstep clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "App/AppLaunch.h"
#include "LockstepClock.h"
#include "UpdateScene.h"
#include "XHelper/XTable/XEdition.h"
#include "XRender/XDirector.h"
#include "XRender/XScene.h"
#include "engine/FileTestRoots.h"
#include "platform/FileWriter.h"
#include "support/LogCapture.h"
#include "xpack/XPackWriter.h"
#include "xtable/XTableWriter.h"

namespace xtest {

// The rows of "InitLang": "row N", row 14 as given.
inline std::string LangTable(const std::string& szRow14) {
    std::string source = "DTD\tSTRING\nNAM\tszText\nRAN\t[0,0]\n";
    for (int row = 0; row <= 20; ++row)
        source += std::to_string(row) + "\t" + (row == 14 ? szRow14 : "row " + std::to_string(row)) + "\n";
    std::string table, error;
    xtable::WriteOptions options;
    options.m_bWide = true;
    EXPECT_TRUE(xtable::writeTable(source, options, table, error)) << error;
    return table;
}

// A pack of one text file "a.txt" holding `text`.
inline std::string TextPack(uint32_t version, const std::string& text) {
    return xpack::BuildPack(version, {{"a.txt", text, 0}}).bytes;
}

// The pack list naming "a.txt" in the given packs.
inline std::string TextList(const std::vector<uint32_t>& versions) {
    std::vector<xpack::ListRecord> records;
    for (uint32_t version : versions) records.push_back({version, {"a.txt"}});
    return xpack::BuildList(records);
}

// The desktop Java side with the storage path it reports replaced and the
// install requests counted; installed for the life of the object.
class CountingJavaSide final : public plat::JavaSide {
public:
    explicit CountingJavaSide(std::string szStorage) : m_szStorage(std::move(szStorage)), m_oScope(*this) {}

    void terminateProcess() override { Desktop().terminateProcess(); }
    void installPackage(const char* path) override {
        ++m_nInstalls;
        Desktop().installPackage(path);
    }
    void openUrl(const char* url) override { Desktop().openUrl(url); }
    std::string externalStoragePath() override { return m_szStorage; }
    std::string deviceName() override { return Desktop().deviceName(); }
    void callActivity(const char* method, const char* signature, std::initializer_list<BridgeArg> args) override {
        Desktop().callActivity(method, signature, args);
    }
    bool callActivityText(const char* method, std::string* text) override {
        return Desktop().callActivityText(method, text);
    }

    int m_nInstalls = 0;

private:
    static plat::DesktopJavaSide& Desktop() { return plat::desktopJavaSide(); }

    std::string m_szStorage;
    plat::ScopedJavaSide m_oScope;
};

// Every write of another thread waits for a whole frame first, so each
// download is seen in progress by at least one logic tick.
class LockstepWriter final : public plat::StdioFileWriter {
public:
    explicit LockstepWriter(LockstepClock& clock) : m_oClock(clock), m_oScope(*this) {}

    size_t write(FILE* file, const void* data, size_t size) override {
        m_oClock.WaitForTick();
        return plat::StdioFileWriter::write(file, data, size);
    }

private:
    LockstepClock& m_oClock;
    plat::ScopedFileWriter m_oScope;
};

class UpdateStage : public ::testing::Test {
protected:
    static constexpr uint32_t V104 = 100000004, V105 = 100000005, V106 = 100000006;

    static void SetUpTestSuite() {
        LaunchApp(1280, 720, 0);
        XAppEntry::OnInitSuc();
    }

    UpdateStage() {
        m_oClock.setRealSleeps(true);
        g_dwResVersion = 0;
        UpdateScene::ForgetShownTag();
        WritePackage("[Config]\nchannel=0\ncharge=0\nappver=1\ntotal=full\nver=patch\nurl=http://127.0.0.1:9/up\n"
                     "[100000004]\n[100000005]\n");
    }

    ~UpdateStage() override {
        Stop();
        WaitThreadsGone();
    }

    // The threads in the process now.
    static size_t ThreadCount() {
        std::error_code error;
        size_t n = 0;
        for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
             it.increment(error))
            ++n;
        return n;
    }
    // A worker that reported its end is still leaving its thread for a moment;
    // the leak checker at the process's end must not meet it half gone.
    void WaitThreadsGone() const {
        for (int i = 0; i < 200 && ThreadCount() > m_nThreads; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // The running scene replaced and destroyed, its worker given real time to end.
    void Stop() {
        m_oClock.setRealSleeps(true);
        if (!m_pLayer) return;
        XDirector::sharedDirector()->replaceScene(XScene::create());
        Frame();
        Frame();
        m_pLayer->release();
        m_pLayer = nullptr;
    }

    // The package: the edition ini, the texts with the usual row 14 and a background.
    void WritePackage(const std::string& szIni, const std::string& szRow14 = "%d.%d.%d -> %d.%d.%d") {
        m_oRoots.writePackage("Core/XRFVer.ini", szIni);
        m_oRoots.writePackage("Core/InitLang.xls", LangTable(szRow14));
        m_oRoots.writePackage("Core/bg.png", SmallBackground());
    }

    std::string DataDir() const { return m_oRoots.sdcardDir() + "/vorn.c0"; }
    std::string DataFile(const std::string& name) const { return DataDir() + "/" + name; }

    // The scene made, set up and run by the director from the next frame on.
    UpdateScene* Start() {
        Stop();
        XScene* pScene = UpdateScene::scene();
        if (!pScene || pScene->getChildrenCount() != 1) {
            ADD_FAILURE() << "no update scene: " << UpdateScene::GetFailure();
            return nullptr;
        }
        m_pLayer = dynamic_cast<UpdateScene*>(pScene->getChildren()[0]);
        m_pLayer->retain();
        XDirector::sharedDirector()->replaceScene(pScene);
        Frame();  // switches, the old scene goes
        m_oClock.setRealSleeps(false);
        m_aTexts.clear();
        m_aStates.clear();
        // The screen's first text (row 0) is shown already: only what follows is noted.
        m_szShown = m_pLayer->GetStatusText();
        return m_pLayer;
    }

    // One frame: the director's own sleep at its end takes the clock on by
    // just under the interval, so a frame runs one logic tick (none, once in
    // a long while), never two. A new status text or state is noted.
    void Frame() {
        XAppEntry::RendererFrame();
        if (!m_pLayer) return;
        const std::string szText = m_pLayer->GetStatusText();
        if (!szText.empty() && szText != m_szShown) m_aTexts.push_back(szText);
        m_szShown = szText;
        if (m_aStates.empty() || m_aStates.back() != m_pLayer->GetState()) m_aStates.push_back(m_pLayer->GetState());
    }

    // Frames until the condition holds, at most `limit` of them.
    bool RunUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }
    bool RunToJob(uint8_t byState, uint8_t byJob) {
        return RunUntil([&] { return m_pLayer->GetState() == byState && m_pLayer->GetJob() == byJob; });
    }

    static std::string Read(const std::string& path) {
        std::string bytes;
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) return "<missing>";
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, file)) > 0;) bytes.append(buf, n);
        std::fclose(file);
        return bytes;
    }
    static bool Exists(const std::string& path) { return Read(path) != "<missing>"; }

    const size_t m_nThreads = ThreadCount();
    FileTestRoots m_oRoots;
    LockstepClock m_oClock;
    plat::ScopedClock m_oClockScope{m_oClock};
    LockstepWriter m_oWriter{m_oClock};
    LogCapture m_oLog;
    UpdateScene* m_pLayer = nullptr;
    std::vector<std::string> m_aTexts;  // status texts in the order shown
    std::string m_szShown;              // the status text at the last frame
    std::vector<int> m_aStates;         // states in the order seen
};

}  // namespace xtest
