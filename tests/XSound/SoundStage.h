#pragma once
// Shared set-up of the sound tests: the sound table from fixtures/, a resource
// pack holding the town music, the hit effect and the effects 100 to 164, the
// loose files in the application package, and a recording audio engine and
// desktop Java side installed. Every test starts with no sound listed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "XHelper/XFileUtils.h"
#include "XHelper/XPackage.h"
#include "XHelper/XTable/XTableFile.h"
#include "XSound/XSoundManager.h"
#include "engine/FileTestRoots.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "platform/JavaSide.h"
#include "support/LogCapture.h"
#include "xpack/XPackWriter.h"

namespace xtest {

using Lines = std::vector<std::string>;

class SoundStage : public ::testing::Test {
protected:
    SoundStage() : m_oJavaScope(m_oJava) {
        eng::AudioEngine::setInstance(&m_oAudio);
        XSoundManager::m_wBackgroundSndID = XSoundManager::kNoSound;
        XSoundManager::m_bySoundNum = 0;
        m_oRoots.writePackage("music/loose.ogg", "OggS loose music");
        m_oRoots.writePackage("sfx/loose.ogg", "OggS loose effect");
        m_oRoots.writePackage("sfx/empty.ogg", "");
        StartPacks();
        EXPECT_EQ(1, XTableFile::stSound.LoadTableFromFile(XC_BINARY_DIR "/tests/XSound/fixtures/Sound.xls"));
        m_oAudio.clearCalls();
    }

    ~SoundStage() override {
        XTableFile::stSound.Clear();
        eng::FileUtils::setXPFFileUtils(nullptr);
        LogCapture quiet;  // the failed start's own lines
        Packages()->SetInfo((m_oRoots.base() + "/no-such-dir").c_str(), "full", "patch", "");
        Packages()->Start();
        eng::AudioEngine::setInstance(nullptr);
        XSoundManager::m_wBackgroundSndID = XSoundManager::kNoSound;
        XSoundManager::m_bySoundNum = 0;
    }

    static XPackage* Packages() { return XSingleton<XPackage>::InstancePtr(); }

    // "<pack>, <offset>, <length>" of a packed sound, as the audio lines give it.
    static std::string Range(const char* name) {
        char pack[360] = {};
        unsigned long offset = 0, length = 0;
        EXPECT_EQ(1, eng::FileUtils::getInstance()->getFileInfoInXPF(name, pack, offset, length)) << name;
        return std::string(pack) + ", " + std::to_string(offset) + ", " + std::to_string(length);
    }

    // The audio calls since the last look.
    Lines TakeCalls() {
        Lines calls = m_oAudio.getCalls();
        m_oAudio.clearCalls();
        return calls;
    }

    static Lines Listed() {
        Lines ids;
        for (int i = 0; i < XSoundManager::m_bySoundNum; ++i) ids.push_back(std::to_string(XSoundManager::m_ostSoundID[i]));
        return ids;
    }

    LogCapture m_oLog;
    FileTestRoots m_oRoots;
    eng::RecordingAudioEngine m_oAudio;
    plat::DesktopJavaSide m_oJava;

private:
    void StartPacks() {
        std::vector<xpack::PackEntry> entries = {{"music/town.ogg", "OggS town music", 0},
                                                 {"sfx/hit.ogg", "OggS hit", 0}};
        for (int id = 100; id <= 164; ++id)
            entries.push_back({"sfx/e" + std::to_string(id) + ".ogg", "OggS e" + std::to_string(id), 0});
        const std::string dir = m_oRoots.sdcardDir() + "/data";
        const uint32_t version = xpack::PackVersion(1, 0, 0);
        xpack::ListRecord record{version, {}};
        for (const xpack::PackEntry& entry : entries) record.names.push_back(entry.name);
        FileTestRoots::write(dir + "/full.xpf", xpack::BuildPack(version, entries).bytes);
        FileTestRoots::write(dir + "/XPF.lst", xpack::BuildList({record}));
        Packages()->SetInfo(dir.c_str(), "full", "patch", "");
        ASSERT_EQ(1, Packages()->Start());
        eng::FileUtils::setXPFFileUtils(XSingleton<XFileUtils>::InstancePtr());
    }

    plat::ScopedJavaSide m_oJavaScope;
};

}  // namespace xtest
