#pragma once
// Every sound of the game, music and effects alike, by its row id in the sound
// table (XTableFile::stSound): a file name and a kind (0 music, 1 effect).
// A sound inside a pack is played in place from its byte range of the pack
// file; a loose one by name. The effects played since the last stop are kept
// (each id once, at most 64) so that they can all be stopped. GL thread only.
#include <cstdint>

class XSoundManager {
public:
    XSoundManager() = delete;

    static constexpr uint16_t kNoSound = 0xFFFF;
    static constexpr uint8_t kMaxEffects = 64;

    // The music started last (kNoSound when none), the effects played since
    // the last stop in the order of their first play, and how many there are.
    static uint16_t m_wBackgroundSndID;
    static uint16_t m_ostSoundID[kMaxEffects];
    static uint8_t m_bySoundNum;

    static void PlaySoundByID(unsigned short id);
    // Music: stopped and its data released; an effect: unloaded.
    static void StopSoundByID(unsigned short id);
    // Nothing at all while no effect is listed; else the music and every
    // listed effect stop and the list empties.
    static void StopAllSound();
    // The music pauses, every listed effect stops and the list empties.
    static void PauseAllSound();
    // Only the music comes back.
    static void ResumeAllSound();
    static void ReleaseSound();

    // A volume outside 0 to 1 (or not a number) is set as 1.
    static void SetBackgroundMusicVolume(float volume);
    static void SetEffectsVolume(float volume);
    static float GetBackgroundMusicVolume();
    static float GetEffectsVolume();

    // 0 when the list is full, 1 when the id was added, 2 when it was listed.
    static int SetPlayedSoundID(unsigned short id);

private:
    // The row's file name and kind; false for an id without a row or name.
    static bool SoundRow(unsigned short id, const char*& name, uint8_t& kind);
    static void PlayInPack(unsigned short id, const char* name, uint8_t kind, const char* pack, uint32_t offset,
                           uint32_t length);
    static void PlayLoose(unsigned short id, const char* name, uint8_t kind);
    // Whether a loose file can be read and is not empty (logged when not).
    static bool LooseFileReady(const char* name);
    // Lists an effect before its play; false (logged) when the list is full.
    static int ListEffect(unsigned short id);
    // Every listed effect unloaded, the list empty.
    static void StopListedEffects();
    static float SaneVolume(float volume);
};
