#pragma once
// For the length of a test: the sound tests' table, whose sound 4 is the
// loose effect "sfx/loose.ogg" written into the package, heard through a
// recording audio engine. The test's target needs the xsound_fixtures.
#include <cstdint>

#include "XHelper/XTable/XTableFile.h"
#include "XSound/XSoundManager.h"
#include "engine/FileTestRoots.h"
#include "engine/audio/RecordingAudioEngine.h"

namespace xtest {

class LooseSoundScope {
public:
    static constexpr uint16_t kSound = 4;

    LooseSoundScope() {
        m_oRoots.writePackage("sfx/loose.ogg", "OggS loose effect");
        eng::AudioEngine::setInstance(&m_oAudio);
        XSoundManager::m_bySoundNum = 0;
        m_bLoaded = XTableFile::stSound.LoadTableFromFile(XC_BINARY_DIR "/tests/XSound/fixtures/Sound.xls") == 1;
    }
    ~LooseSoundScope() {
        XTableFile::stSound.Clear();
        XSoundManager::m_bySoundNum = 0;
        eng::AudioEngine::setInstance(nullptr);
    }
    LooseSoundScope(const LooseSoundScope&) = delete;
    LooseSoundScope& operator=(const LooseSoundScope&) = delete;

    bool loaded() const { return m_bLoaded; }

private:
    FileTestRoots m_oRoots;
    eng::RecordingAudioEngine m_oAudio;
    bool m_bLoaded = false;
};

}  // namespace xtest
