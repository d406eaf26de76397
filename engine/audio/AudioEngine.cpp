#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioEngine.h"

namespace eng {

namespace {

AudioEngine* s_pInstance = nullptr;

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (s_pInstance) return s_pInstance;
    // The engine's own, kept for the process: sounds may still be stopped
    // while statics go at exit.
    static AudioEngine* own = new RecordingAudioEngine();
    return own;
}

void AudioEngine::setInstance(AudioEngine* engine) { s_pInstance = engine; }

}  // namespace eng
