// The audio engine's interface and the desktop's recording engine: what it
// writes down, the effect ids it hands out, and the instance the game plays
// through.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/FileTestRoots.h"
#include "platform/JavaSide.h"
#include "support/LogCapture.h"

namespace {

using eng::AudioEngine;
using eng::RecordingAudioEngine;
using Lines = std::vector<std::string>;

// Calls the recording audio engine and compares the text lines it keeps, one per call, with the
// arguments and, for effects, the id it returned. The first three tests cover the record itself:
// its format, the numbering of effects and the limit on its length. The next swaps the shared
// instance that callers reach through the base class. The last installs a desktop Java side and
// checks which plays are passed on to it, and with what path.
TEST(RecordingAudio, WritesDownEveryCallWithItsArgumentsInOrder) {
    xtest::LogCapture log;
    RecordingAudioEngine audio;
    AudioEngine& engine = audio;  // as the game calls it
    engine.preloadBackgroundMusic("music/town.ogg");
    engine.playBackgroundMusic("music/town.ogg", true);
    engine.playBackgroundMusicInPack("music/boss.ogg", false, "/data/Res.xpf", 1024, 4096);
    engine.pauseBackgroundMusic();
    engine.resumeBackgroundMusic();
    engine.stopBackgroundMusic(true);
    engine.preloadEffect("sfx/hit.ogg");
    const unsigned hit = engine.playEffect("sfx/hit.ogg", false);
    const unsigned step = engine.playEffectInPack("sfx/step.ogg", true, "/data/Res.xpf", 0, 77);
    engine.pauseEffect(step);
    engine.resumeEffect(step);
    engine.stopEffect(hit);
    engine.pauseAllEffects();
    engine.resumeAllEffects();
    engine.stopAllEffects();
    engine.unloadEffect("sfx/hit.ogg");
    engine.setBackgroundMusicVolume(0.25f);
    engine.setEffectsVolume(0.5f);
    // A null name is accepted: it is recorded as empty and still uses up an id, the 3 in the
    // expected line.
    engine.playEffect(nullptr, false);
    engine.end();
    // Flags are written as 1 or 0, and the effect plays end with the id they returned. Pausing and
    // stopping by id therefore print 2 and 1, the values held in `step` and `hit`.
    EXPECT_EQ((Lines{"preloadBackgroundMusic(music/town.ogg)",
                     "playBackgroundMusic(music/town.ogg, 1)",
                     "playBackgroundMusicInPack(music/boss.ogg, 0, /data/Res.xpf, 1024, 4096)",
                     "pauseBackgroundMusic()",
                     "resumeBackgroundMusic()",
                     "stopBackgroundMusic(1)",
                     "preloadEffect(sfx/hit.ogg)",
                     "playEffect(sfx/hit.ogg, 0) = 1",
                     "playEffectInPack(sfx/step.ogg, 1, /data/Res.xpf, 0, 77) = 2",
                     "pauseEffect(2)",
                     "resumeEffect(2)",
                     "stopEffect(1)",
                     "pauseAllEffects()",
                     "resumeAllEffects()",
                     "stopAllEffects()",
                     "unloadEffect(sfx/hit.ogg)",
                     "setBackgroundMusicVolume(0.25)",
                     "setEffectsVolume(0.5)",
                     "playEffect(, 0) = 3",
                     "end()"}),
              audio.getCalls());
    EXPECT_EQ(0.25f, engine.getBackgroundMusicVolume());
    EXPECT_EQ(0.5f, engine.getEffectsVolume());
    // Each recorded line that is checked here also went to the log, with "audio: " in front.
    EXPECT_TRUE(log.contains("audio: playEffectInPack(sfx/step.ogg, 1, /data/Res.xpf, 0, 77) = 2"));
    audio.clearCalls();
    EXPECT_TRUE(audio.getCalls().empty());
}

TEST(RecordingAudio, EffectIdsAreDistinctAndUnknownOnesAreHarmless) {
    xtest::LogCapture quiet;
    RecordingAudioEngine audio;
    EXPECT_EQ(1.0f, audio.getBackgroundMusicVolume());
    EXPECT_EQ(1.0f, audio.getEffectsVolume());
    std::set<unsigned> ids;
    // The same file is played every time, so ids belong to plays and not to names. Both kinds of
    // play draw on one counter: 50 rounds of two give 100 different ids.
    for (int i = 0; i < 50; ++i) {
        ids.insert(audio.playEffect("a.ogg", false));
        ids.insert(audio.playEffectInPack("a.ogg", false, "/p.xpf", 1, 2));
    }
    EXPECT_EQ(100u, ids.size());
    EXPECT_EQ(0u, ids.count(0));  // 0 is never an effect

    audio.stopEffect(0);
    audio.stopEffect(4242);
    audio.pauseEffect(4242);
    audio.resumeEffect(4242);
    audio.end();
    audio.stopEffect(1);  // after the end
    // Ending the engine does not restart the numbering. After 100 plays the next id is 101, so an
    // id kept from before the end cannot match a newer effect.
    EXPECT_EQ(101u, audio.playEffect("a.ogg", false));  // the count goes on
}

TEST(RecordingAudio, TheRecordKeepsTheNewestCalls) {
    xtest::LogCapture quiet;
    RecordingAudioEngine audio;
    // Ten calls more than the record holds push out the ten oldest, numbered 0 to 9. The first
    // line left is call 10 and the last is the limit plus 9.
    for (size_t i = 0; i < RecordingAudioEngine::kMaxCalls + 10; ++i) audio.stopEffect(static_cast<unsigned>(i));
    const Lines calls = audio.getCalls();
    ASSERT_EQ(RecordingAudioEngine::kMaxCalls, calls.size());
    EXPECT_EQ("stopEffect(10)", calls.front());
    EXPECT_EQ("stopEffect(" + std::to_string(RecordingAudioEngine::kMaxCalls + 9) + ")", calls.back());
}

TEST(AudioInstance, TheRecordingEngineStandsInUntilAnotherIsInstalled) {
    // Remembered so the end of the test can show that the very same default object comes back, not
    // a fresh one.
    AudioEngine* own = AudioEngine::getInstance();
    ASSERT_NE(nullptr, dynamic_cast<RecordingAudioEngine*>(own));
    {
        RecordingAudioEngine installed;
        AudioEngine::setInstance(&installed);
        AudioEngine::getInstance()->playBackgroundMusic("m.ogg", true);
        EXPECT_EQ((Lines{"playBackgroundMusic(m.ogg, 1)"}), installed.getCalls());
        // The installed engine lives on the stack and dies with this block, so it has to be taken
        // out first or the shared pointer would dangle. Passing null brings the default back.
        AudioEngine::setInstance(nullptr);
    }
    EXPECT_EQ(own, AudioEngine::getInstance());
}

TEST(RecordingAudio, PackPlaysReachTheJavaSidesPlayersWithTheFullPath) {
    xtest::LogCapture quiet;
    xtest::FileTestRoots roots;
    plat::DesktopJavaSide java;
    // Declared after `java`, so it is destroyed first and the Java side outlives its installation.
    plat::ScopedJavaSide scope(java);
    RecordingAudioEngine audio;
    audio.playBackgroundMusicInPack("music/boss.ogg", true, "/data/Res.xpf", 1024, 4096);
    audio.playEffectInPack("sfx/step.ogg", false, "/data/Res.xpf", 0, 77);
    audio.playEffect("sfx/step.ogg", false);  // by name: not the Java side's
    // An absolute path is passed on unchanged, while the relative ones above get the package
    // directory put in front.
    audio.playEffectInPack("/abs/hit.ogg", false, "/data/Res.xpf", 5, 6);
    const std::string root = roots.packageDir();
    // The ids here count only the effects that reached the Java side. The play by name in between
    // is missing from the list and takes no number, so the last effect is 2 although it was the
    // third one played.
    EXPECT_EQ((Lines{"playBackgroundMusic(" + root + "/music/boss.ogg, 1, /data/Res.xpf, 1024, 4096)",
                     "playEffect(" + root + "/sfx/step.ogg, 0, /data/Res.xpf, 0, 77) = 1",
                     "playEffect(/abs/hit.ogg, 0, /data/Res.xpf, 5, 6) = 2"}),
              java.audioCalls());
    java.reset();
    EXPECT_TRUE(java.audioCalls().empty());
}

}  // namespace
