#pragma once
// For the length of a test: a sound table whose sound kMusic is the loose
// music "music/state.ogg", written into the package folder the test names,
// heard through a recording audio engine.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "XHelper/XTable/XTableFile.h"
#include "XSound/XSoundManager.h"
#include "engine/FileTestRoots.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "xtable/XTableWriter.h"

namespace xtest {

class MusicScope {
public:
    static constexpr uint16_t kMusic = 9;

    explicit MusicScope(const std::string& packageDir) {
        FileTestRoots::write(packageDir + "/music/state.ogg", "OggS state music");
        eng::AudioEngine::setInstance(&m_oAudio);
        std::string bytes, error;
        const bool written = xtable::writeTable(
            "DTD\tSTRING\tBYTE\nNAM\tszFile\tbyKind\nRAN\t[0,0]\t[0,255]\n9\tmusic/state.ogg\t0\n", {}, bytes, error);
        EXPECT_TRUE(written) << error;
        EXPECT_EQ(XTableFile::stSound.LoadTableFromMemory(bytes.data(), bytes.size()), 1);
    }
    ~MusicScope() {
        XTableFile::stSound.Clear();
        XSoundManager::m_wBackgroundSndID = XSoundManager::kNoSound;
        eng::AudioEngine::setInstance(nullptr);
    }
    MusicScope(const MusicScope&) = delete;
    MusicScope& operator=(const MusicScope&) = delete;

    // How often the music was started since the last look.
    int Starts() {
        int n = 0;
        for (const std::string& call : m_oAudio.getCalls()) n += call.rfind("playBackgroundMusic(music/state.ogg", 0) == 0;
        m_oAudio.clearCalls();
        return n;
    }

private:
    eng::RecordingAudioEngine m_oAudio;
};

}  // namespace xtest
