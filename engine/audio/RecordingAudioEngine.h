#pragma once
// The desktop's audio engine: it plays nothing and writes down every call, one
// line each, such as
//   playEffectInPack(sfx/hit.ogg, 0, /data/Res.xpf, 1024, 2048) = 3
// (flags as 0 and 1, volumes as %g, the id a play returned after " = "), both
// into its record and onto the engine's log, so that tests and the desktop
// host see what the game asked for. The record keeps the newest kMaxCalls
// lines. Volumes read back as set; effect ids count up from 1.
//
// A sound inside a pack goes on to the Java side's players as on the device
// (plat::JavaSide's playBackgroundMusic and playEffect, with the sound's full
// path): the desktop Java side writes those down too. The player's effect
// handle is not kept; the record's own id is the one returned.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace eng {

class RecordingAudioEngine : public AudioEngine {
public:
    static constexpr size_t kMaxCalls = 1024;

    RecordingAudioEngine() = default;

    // The record, oldest first.
    std::vector<std::string> getCalls() const { return {m_aCalls.begin(), m_aCalls.end()}; }
    void clearCalls() { m_aCalls.clear(); }

    void preloadBackgroundMusic(const char* path) override;
    void playBackgroundMusic(const char* path, bool loop) override;
    void playBackgroundMusicInPack(const char* path, bool loop, const char* packPath, uint32_t offset,
                                   uint32_t length) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    float getBackgroundMusicVolume() const override { return m_fMusicVolume; }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const char* path) override;
    void unloadEffect(const char* path) override;
    unsigned playEffect(const char* path, bool loop) override;
    unsigned playEffectInPack(const char* path, bool loop, const char* packPath, uint32_t offset,
                              uint32_t length) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    float getEffectsVolume() const override { return m_fEffectsVolume; }
    void setEffectsVolume(float volume) override;

    void end() override;

private:
    // Writes one line, printf-style.
    void note(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The next effect id (0 is skipped when the count wraps).
    unsigned nextEffect();

    std::deque<std::string> m_aCalls;
    float m_fMusicVolume = 1.0f;
    float m_fEffectsVolume = 1.0f;
    unsigned m_dwLastEffect = 0;
};

}  // namespace eng
