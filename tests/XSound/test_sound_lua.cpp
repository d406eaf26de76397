// The Lua class XSoundManager: the same operations from scripts, ids cut to
// 16 bits, volumes as numbers, and the argument errors.
#include <string>

#include "SoundStage.h"
#include "XSound/XSoundManagerLua.h"
#include "support/LuaChunks.h"

namespace {

using xtest::Lines;

// Runs script chunks against the XSoundManager binding and compares either the engine calls the
// stage recorded or the error text. The constructor registers the binding in the Lua state of
// m_oLua before a test body starts, so the first chunk can already use it. Run gives an empty
// string for a chunk that ended without an error.
class SoundFromLua : public xtest::SoundStage {
protected:
    SoundFromLua() { tolua_XSoundManager_open(m_oLua.state()); }

    std::string Run(const std::string& chunk) { return m_oLua.Run(chunk); }

    xtest::LuaChunks m_oLua;
};

TEST_F(SoundFromLua, ScriptsPlayStopPauseAndResume) {
    ASSERT_EQ("", Run("XSoundManager:PlaySoundByID(3)"));
    ASSERT_EQ("", Run("XSoundManager:PlaySoundByID(65538)"));  // 2 once cut to 16 bits
    ASSERT_EQ("", Run("XSoundManager:PlaySoundByID(-4)"));     // 0: no row
    ASSERT_EQ("", Run("XSoundManager:PauseAllSound(); XSoundManager:ResumeAllSound()"));
    // Only one stopBackgroundMusic is expected, although both stop calls run here.
    ASSERT_EQ("", Run("XSoundManager:StopSoundByID(3); XSoundManager:StopAllSound(); XSoundManager:ReleaseSound()"));
    EXPECT_EQ((Lines{"preloadBackgroundMusic(music/loose.ogg)", "playBackgroundMusic(music/loose.ogg, 1)",
                     "playEffectInPack(sfx/hit.ogg, 0, " + Range("sfx/hit.ogg") + ") = 1", "pauseBackgroundMusic()",
                     "unloadEffect(sfx/hit.ogg)", "resumeBackgroundMusic()", "stopBackgroundMusic(1)", "end()"}),
              TakeCalls());
}

TEST_F(SoundFromLua, VolumesGoThroughTheSameRule) {
    ASSERT_EQ("", Run("XSoundManager:SetEffectsVolume(1.5); XSoundManager:SetBackgroundMusicVolume(0.5)"));
    // The two literals join into one chunk. 1.5 reads back as 1, while 0.5 is exact in binary and
    // can be compared with ==.
    ASSERT_EQ("", Run("assert(XSoundManager:GetEffectsVolume() == 1)"
                      "assert(XSoundManager:GetBackgroundMusicVolume() == 0.5)"));
    ASSERT_EQ("", Run("XSoundManager:SetEffectsVolume(0); assert(XSoundManager:GetEffectsVolume() == 0)"));
}

TEST_F(SoundFromLua, WrongCallsRaiseTheBindingError) {
    const char* names[] = {"PlaySoundByID", "StopSoundByID", "SetBackgroundMusicVolume", "SetEffectsVolume"};
    for (const char* name : names) {
        // Four bad forms for each name: a string that is no number, no argument, one too many, and
        // a dot call that puts 1 in the place of self.
        for (const std::string& call : {std::string(":") + name + "('x')", std::string(":") + name + "()",
                                        std::string(":") + name + "(1, 2)", std::string(".") + name + "(1)"}) {
            const std::string text = Run("XSoundManager" + call);
            EXPECT_NE(std::string::npos, text.find(std::string("error in function '") + name + "'.")) << call;
        }
    }
    const char* plain[] = {"StopAllSound",   "ReleaseSound",           "PauseAllSound",
                           "ResumeAllSound", "GetBackgroundMusicVolume", "GetEffectsVolume"};
    for (const char* name : plain) {
        const std::string text = Run(std::string("XSoundManager:") + name + "(1)");
        EXPECT_NE(std::string::npos, text.find(std::string("error in function '") + name + "'.")) << name;
    }
    // The argument check comes before any sound work, so the 16 + 6 failed chunks leave no engine
    // call.
    EXPECT_TRUE(TakeCalls().empty());
}

}  // namespace
