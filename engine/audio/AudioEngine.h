#pragma once
// The engine's audio: one background music and any number of effects. Sounds
// are named by their file path; a sound that lies inside a pack is played in
// place from its byte range of the pack file, without unpacking it.
//
// This is the interface the game plays through. The installed engine is the
// one in use; without one, the engine's own recording engine stands in (it
// plays nothing and writes down what it was asked). GL thread only. A null
// path is taken as empty.
#include <cstdint>

namespace eng {

class AudioEngine {
public:
    // The installed engine, or the engine's own recording one.
    static AudioEngine* getInstance();
    // Installs an engine (not owned; it must outlive its installation); null
    // goes back to the engine's own.
    static void setInstance(AudioEngine* engine);

    virtual ~AudioEngine() = default;

    // Music: one at a time; playing another replaces it.
    virtual void preloadBackgroundMusic(const char* path) = 0;
    virtual void playBackgroundMusic(const char* path, bool loop) = 0;
    // The music `path` lies in the pack file `packPath`, `length` bytes from
    // `offset`.
    virtual void playBackgroundMusicInPack(const char* path, bool loop, const char* packPath, uint32_t offset,
                                           uint32_t length) = 0;
    // With releaseData the music's data goes too.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // 0 to 1.
    virtual float getBackgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    // Effects: each play returns its own id (never 0), which the calls below
    // take; an id that plays no more (or never did) is ignored.
    virtual void preloadEffect(const char* path) = 0;
    // Stops every play of the effect and lets its data go.
    virtual void unloadEffect(const char* path) = 0;
    virtual unsigned playEffect(const char* path, bool loop) = 0;
    // As playBackgroundMusicInPack, for an effect.
    virtual unsigned playEffectInPack(const char* path, bool loop, const char* packPath, uint32_t offset,
                                      uint32_t length) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // 0 to 1.
    virtual float getEffectsVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;

    // Stops everything and lets every sound's data go; a later play starts
    // the engine again.
    virtual void end() = 0;

protected:
    AudioEngine() = default;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
};

}  // namespace eng
