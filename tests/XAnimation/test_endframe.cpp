// Putting an animation on its last frame, and the plain step that loops an
// owner's animation past a stop.
#include <gtest/gtest.h>

#include "Role/Animation/XAnimation.h"
#include "support/RecordingAnimation.h"

namespace {

// Animation 5 has three frames, so its last frame is number 2, and animation 6 has none. The table
// scope is declared before the player and so outlives it, which keeps the player's frame pointer
// valid.
class AnimationEnd : public ::testing::Test {
protected:
    AnimationEnd() {
        m_oAnis.Add(5, 3);
        m_oAnis.Add(6, 0);  // no frames
        m_oPlay.m_wAniID = 5;
        m_oPlay.m_byEndState = 0;
    }

    xtest::AnimationTableScope m_oAnis;
    XAnimation m_oPlay;
};

TEST_F(AnimationEnd, ToEndFrameGoesToTheLastFrameOnlyWithAnAnimationThatHasFrames) {
    struct Case {
        const char* what;
        uint16_t id;
        bool stop;
        uint16_t frame;
        uint8_t end;
    } const cases[] = {
        {"stopped", 5, true, 2, XAnimation::kStopped},
        {"playing on", 5, false, 2, 0},
        {"no frames", 6, true, XAnimation::kNone, 0},
        {"no animation", 7, true, XAnimation::kNone, 0},
        {"no id", XAnimation::kNone, true, XAnimation::kNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_oPlay.m_wAniID = c.id;
        // Frame and end state are set again for every case. The cases that must do nothing are
        // recognised by these values being unchanged.
        m_oPlay.m_wFrame = XAnimation::kNone;
        m_oPlay.m_byEndState = 0;
        m_oPlay.ToEndFrame(c.stop);
        EXPECT_EQ(m_oPlay.m_wFrame, c.frame);
        EXPECT_EQ(m_oPlay.m_byEndState, c.end);
    }
}

// ToEndFrame puts the player on frame 2 of 3. OnFrame respects the stop, but Step moves on: it
// wraps to frame 0, replaces the stopped state with kEnded and fetches the frame record again.
// With the endless hold, Step returns 0 and counts nothing down.
TEST_F(AnimationEnd, AStoppedAnimationStaysButThePlainStepLoopsOn) {
    m_oPlay.ToEndFrame(true);
    EXPECT_EQ(m_oPlay.OnFrame(), 1);
    EXPECT_EQ(m_oPlay.m_wFrame, 2) << "OnFrame keeps a stopped animation";
    EXPECT_EQ(m_oPlay.Step(), 1);
    EXPECT_EQ(m_oPlay.m_wFrame, 0);
    EXPECT_EQ(m_oPlay.m_byEndState, XAnimation::kEnded);
    EXPECT_EQ(m_oPlay.m_pFrameInfo, &m_oAnis[5].m_pFrames[0]);
    EXPECT_EQ(m_oPlay.Step(), 1);
    EXPECT_EQ(m_oPlay.m_wFrame, 1);

    m_oPlay.m_wHold = XAnimation::kHoldForever;
    EXPECT_EQ(m_oPlay.Step(), 0);
    EXPECT_EQ(m_oPlay.m_wFrame, 1) << "a hold of 0xFFFF freezes";
    EXPECT_EQ(m_oPlay.m_wHold, XAnimation::kHoldForever);
}

}  // namespace
