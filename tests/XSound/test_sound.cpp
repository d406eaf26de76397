// Sound by id: packed and loose sounds of each kind, the effect list and its
// limit, stopping, pausing and resuming, and the volumes, as the audio calls
// they make.
#include <limits>

#include "SoundStage.h"

namespace {

using xtest::Lines;
using SoundById = xtest::SoundStage;

// The cases run in order on one engine and build on each other: effect numbers count up across
// them, and the second play of 4 relies on the first having listed it.
TEST_F(SoundById, EachRowPlaysAsItsKindAndPlaceSay) {
    const std::string town = Range("music/town.ogg");
    const std::string hit = Range("sfx/hit.ogg");
    struct Case {
        unsigned short id;
        Lines calls;
        // Null means that the log is not looked at, not that it has to be empty.
        const char* log;
    } cases[] = {
        {1, {"playBackgroundMusicInPack(music/town.ogg, 1, " + town + ")"}, nullptr},
        {2, {"playEffectInPack(sfx/hit.ogg, 0, " + hit + ") = 1"}, nullptr},
        {3, {"preloadBackgroundMusic(music/loose.ogg)", "playBackgroundMusic(music/loose.ogg, 1)"}, nullptr},
        {4, {"preloadEffect(sfx/loose.ogg)", "playEffect(sfx/loose.ogg, 0) = 2"}, nullptr},
        {4, {"playEffect(sfx/loose.ogg, 0) = 3"}, nullptr},  // listed already: no second preload
        {5, {}, nullptr},                                    // kind 2
        {6, {}, "【警告】打开文件“sfx/missing.ogg”失败！"},
        {7, {}, "【警告】获取文件“sfx/empty.ogg”大小失败"},
        {8, {}, nullptr},      // no file name
        {9, {}, nullptr},      // no row
        {65535, {}, nullptr},  // beyond the table
    };
    for (const Case& c : cases) {
        m_oLog.clear();
        XSoundManager::PlaySoundByID(c.id);
        EXPECT_EQ(c.calls, TakeCalls()) << c.id;
        if (c.log) {
            EXPECT_TRUE(m_oLog.contains(c.log)) << c.id;
        }
    }
    // Only effects that played are listed, 4 once despite its two plays; the unreadable 6 and 7
    // leave no entry. Music is not listed but kept as the background id, where 3 has replaced 1.
    EXPECT_EQ((Lines{"2", "4"}), Listed());
    EXPECT_EQ(3, XSoundManager::m_wBackgroundSndID);
    // The packed sounds went on to the Java side's players.
    const std::string root = m_oRoots.packageDir();
    // Only the packed sounds arrive here, their names now prefixed with the package directory.
    EXPECT_EQ((Lines{"playBackgroundMusic(" + root + "/music/town.ogg, 1, " + town + ")",
                     "playEffect(" + root + "/sfx/hit.ogg, 0, " + hit + ") = 1"}),
              m_oJava.audioCalls());
}

TEST_F(SoundById, The65thEffectIsRefusedButListedOnesStillPlay) {
    // Ids 100 to 163 fill the 64 places. They are packed and need no preload, so each makes
    // exactly one call.
    for (unsigned short id = 100; id < 164; ++id) XSoundManager::PlaySoundByID(id);
    EXPECT_EQ(64u, TakeCalls().size());
    EXPECT_EQ(64, XSoundManager::m_bySoundNum);
    XSoundManager::PlaySoundByID(164);
    EXPECT_TRUE(m_oLog.contains("[Error]:to many effect in one map!!!"));
    EXPECT_TRUE(TakeCalls().empty());
    XSoundManager::PlaySoundByID(100);
    // Number 65 follows the 64 plays directly, since the refused effect never reached the engine.
    EXPECT_EQ((Lines{"playEffectInPack(sfx/e100.ogg, 0, " + Range("sfx/e100.ogg") + ") = 65"}), TakeCalls());
    EXPECT_EQ(64, XSoundManager::m_bySoundNum);
}

// The result is 1 for a new id, 2 for one already listed and 0 when there is no room. Listed ids
// are looked up before the limit is checked, so 7 still gives 2 in a full list while 9 gives 0.
TEST_F(SoundById, SetPlayedSoundIdAddsOnceUntilTheListIsFull) {
    EXPECT_EQ(1, XSoundManager::SetPlayedSoundID(7));
    EXPECT_EQ(2, XSoundManager::SetPlayedSoundID(7));
    for (unsigned short id = 1000; XSoundManager::m_bySoundNum < 64; ++id) XSoundManager::SetPlayedSoundID(id);
    EXPECT_EQ(0, XSoundManager::SetPlayedSoundID(9));
    EXPECT_EQ(2, XSoundManager::SetPlayedSoundID(7));
}

// An empty effect list makes StopAllSound return before it touches the music. Once an effect is
// listed, the music started at the top is stopped first and the effects are then unloaded in the
// order they were listed, 4 before 2.
TEST_F(SoundById, StopAllSoundWithoutAListedEffectLeavesTheMusicPlaying) {
    XSoundManager::PlaySoundByID(1);
    TakeCalls();
    XSoundManager::StopAllSound();
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(1, XSoundManager::m_wBackgroundSndID);

    XSoundManager::PlaySoundByID(4);
    XSoundManager::PlaySoundByID(2);
    TakeCalls();
    XSoundManager::StopAllSound();
    EXPECT_EQ((Lines{"stopBackgroundMusic(1)", "unloadEffect(sfx/loose.ogg)", "unloadEffect(sfx/hit.ogg)"}),
              TakeCalls());
    EXPECT_EQ(XSoundManager::kNoSound, XSoundManager::m_wBackgroundSndID);
    EXPECT_TRUE(Listed().empty());
    XSoundManager::StopAllSound();  // nothing listed again
    EXPECT_TRUE(TakeCalls().empty());
}

// Pausing unloads the effects and empties their list, so resuming has nothing but the music to
// restart; the background id survives both.
TEST_F(SoundById, PauseForgetsTheEffectsAndResumeBringsBackOnlyTheMusic) {
    XSoundManager::PlaySoundByID(3);
    XSoundManager::PlaySoundByID(2);
    TakeCalls();
    XSoundManager::PauseAllSound();
    XSoundManager::ResumeAllSound();
    EXPECT_EQ((Lines{"pauseBackgroundMusic()", "unloadEffect(sfx/hit.ogg)", "resumeBackgroundMusic()"}),
              TakeCalls());
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(3, XSoundManager::m_wBackgroundSndID);
    XSoundManager::PlaySoundByID(4);  // listed anew: preloaded again
    EXPECT_EQ((Lines{"preloadEffect(sfx/loose.ogg)", "playEffect(sfx/loose.ogg, 0) = 2"}), TakeCalls());
}

// Nothing was played before, so stopping goes by the row's kind alone and does not ask whether the
// sound is running. Ids 5, 8 and 9, with another kind, no file name and no row, make no call.
TEST_F(SoundById, StopByIdFollowsTheKindAndReleaseEndsTheEngine) {
    for (unsigned short id : {1, 2, 5, 8, 9}) XSoundManager::StopSoundByID(id);
    XSoundManager::ReleaseSound();
    EXPECT_EQ((Lines{"stopBackgroundMusic(1)", "unloadEffect(sfx/hit.ogg)", "end()"}), TakeCalls());
}

// Out-of-range values are not clamped to the nearer end: -0.2 becomes 1, not 0. NaN fails every
// comparison and so counts as outside too.
TEST_F(SoundById, VolumesOutsideZeroToOneAreSetAsOne) {
    struct Case {
        float set;
        float got;
    } cases[] = {{1.5f, 1.0f},
                 {-0.2f, 1.0f},
                 {0.0f, 0.0f},
                 {0.25f, 0.25f},
                 {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                 {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const Case& c : cases) {
        XSoundManager::SetEffectsVolume(c.set);
        XSoundManager::SetBackgroundMusicVolume(c.set);
        EXPECT_EQ(c.got, XSoundManager::GetEffectsVolume()) << c.set;
        EXPECT_EQ(c.got, XSoundManager::GetBackgroundMusicVolume()) << c.set;
    }
}

}  // namespace
