/*
 * Turns each call of the audio interface into one formatted line, by way of note, which logs it
 * and files it in a bounded record. Only the two in-pack play calls go further, to the Java side.
 * Volumes and the effect counter are the only other state, and no call checks whether a sound is
 * really playing.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "platform/JavaSide.h"

namespace eng {

namespace {

// Both `%s` and the file lookup need a real string, so null becomes empty here.
const char* text(const char* path) { return path ? path : ""; }

std::string fullPath(const char* path) { return FileUtils::getInstance()->fullPathForFilename(text(path)); }

}  // namespace

void RecordingAudioEngine::note(const char* format, ...) {
    va_list args;
    // The arguments are walked twice, first to measure and then to write. A va_list is spent by
    // one pass, hence the copy. "stopEffect(3)" measures 13, so the string gets 13 characters and
    // the second pass is given 14, the last being the string's own terminator. A failed
    // measurement gives an empty line.
    va_start(args, format);
    va_list sizing;
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);
    log("audio: %s", line.c_str());
    // Making room before the append keeps the record from ever passing kMaxCalls.
    if (m_aCalls.size() == kMaxCalls) m_aCalls.pop_front();
    m_aCalls.push_back(std::move(line));
}

unsigned RecordingAudioEngine::nextEffect() {
    if (++m_dwLastEffect == 0) ++m_dwLastEffect;
    return m_dwLastEffect;
}

void RecordingAudioEngine::preloadBackgroundMusic(const char* path) { note("preloadBackgroundMusic(%s)", text(path)); }

void RecordingAudioEngine::playBackgroundMusic(const char* path, bool loop) {
    note("playBackgroundMusic(%s, %d)", text(path), loop);
}

void RecordingAudioEngine::playBackgroundMusicInPack(const char* path, bool loop, const char* packPath,
                                                     uint32_t offset, uint32_t length) {
    note("playBackgroundMusicInPack(%s, %d, %s, %u, %u)", text(path), loop, text(packPath), offset, length);
    // The record shows the path as the game gave it, while the player gets the resolved one. The
    // temporary string lives until the call returns.
    plat::javaSide().playBackgroundMusic(fullPath(path).c_str(), loop, text(packPath), offset, length);
}

void RecordingAudioEngine::stopBackgroundMusic(bool releaseData) { note("stopBackgroundMusic(%d)", releaseData); }

void RecordingAudioEngine::pauseBackgroundMusic() { note("pauseBackgroundMusic()"); }

void RecordingAudioEngine::resumeBackgroundMusic() { note("resumeBackgroundMusic()"); }

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
    // Stored unclamped, so the getter returns exactly what was set.
    m_fMusicVolume = volume;
    note("setBackgroundMusicVolume(%g)", volume);
}

void RecordingAudioEngine::preloadEffect(const char* path) { note("preloadEffect(%s)", text(path)); }

void RecordingAudioEngine::unloadEffect(const char* path) { note("unloadEffect(%s)", text(path)); }

unsigned RecordingAudioEngine::playEffect(const char* path, bool loop) {
    const unsigned id = nextEffect();
    note("playEffect(%s, %d) = %u", text(path), loop, id);
    return id;
}

unsigned RecordingAudioEngine::playEffectInPack(const char* path, bool loop, const char* packPath, uint32_t offset,
                                                uint32_t length) {
    // Taken before the note because the line ends with the id.
    const unsigned id = nextEffect();
    note("playEffectInPack(%s, %d, %s, %u, %u) = %u", text(path), loop, text(packPath), offset, length, id);
    plat::javaSide().playEffect(fullPath(path).c_str(), loop, text(packPath), offset, length);
    return id;
}

void RecordingAudioEngine::stopEffect(unsigned id) { note("stopEffect(%u)", id); }

void RecordingAudioEngine::pauseEffect(unsigned id) { note("pauseEffect(%u)", id); }

void RecordingAudioEngine::resumeEffect(unsigned id) { note("resumeEffect(%u)", id); }

void RecordingAudioEngine::stopAllEffects() { note("stopAllEffects()"); }

void RecordingAudioEngine::pauseAllEffects() { note("pauseAllEffects()"); }

void RecordingAudioEngine::resumeAllEffects() { note("resumeAllEffects()"); }

void RecordingAudioEngine::setEffectsVolume(float volume) {
    m_fEffectsVolume = volume;
    note("setEffectsVolume(%g)", volume);
}

// Volumes, the id count and the record all survive this.
void RecordingAudioEngine::end() { note("end()"); }

}  // namespace eng
