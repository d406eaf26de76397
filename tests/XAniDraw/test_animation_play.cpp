// Playing an animation: the steps of OnFrame with their results and the frame
// data they refresh, holds and stops, and which frame a draw shows (the
// one-shot frame once, nothing before the start, the out-of-range and missing
// texture logs).
#include <gtest/gtest.h>

#include "AniDrawStage.h"

namespace {

const eng::Color3B kWhite(255, 255, 255);

// Fixture for stepping and drawing animations straight from the animation table. The tests here
// never take a reference through an XAnimation, so a test that draws calls TwoPictures to hold the
// textures itself. Tests that only step OnFrame leave both pointers null.
class AnimationPlay : public xtest::AniDrawStage {
protected:
    // Textures 1 (red) and 2 (green), 10 x 10 and 12 x 14 PNG sprites, delivered.
    void TwoPictures() {
        const std::string red = AddPng("red.png", xtest::Picture("size 10 10\nblock 0 0 10 10 255 0 0\n"));
        const std::string green = AddPng("green.png", xtest::Picture("size 12 14\nblock 0 0 12 14 0 255 0\n"));
        LoadTextures({"1\t" + red + "\t10\t10\t0", "2\t" + green + "\t12\t14\t0"});
        StartPacks();
        m_pRed = MakeTex(1, 10, 10);
        m_pGreen = MakeTex(2, 12, 14);
        // Taking the reference starts the load, and Drain then delivers the images. Without both
        // steps a draw would have no picture to show.
        m_pRed->AddRef();
        m_pGreen->AddRef();
        Drain();
    }
    void TearDown() override {
        // Gives back the references of TwoPictures. The pointers are still null in a test that
        // never called it.
        for (XDrawTex* tex : {m_pRed, m_pGreen})
            if (tex) tex->DelRef();
    }
    // The draw calls of one frame that draws `draw`.
    uint32_t DrawCalls(std::function<void()> draw) {
        // The callable stays in m_fnDraw after this returns, so a later Frame() runs the same draw
        // again.
        m_fnDraw = std::move(draw);
        return DrawCallsOfFrame();
    }

    XDrawTex* m_pRed = nullptr;
    XDrawTex* m_pGreen = nullptr;
};

TEST_F(AnimationPlay, OnFrameStartsStepsAndWrapsWithTheEndStateRefreshingTheFrameData) {
    MakeTex(1, 10, 10);
    MakeTex(2, 12, 14);
    XDrawAnimation* ani = MakeAni(5, 3, 1);
    // Frame 1 gets another texture than its neighbours, so its size, 12 x 14 against 10 x 10,
    // shows that the frame data is refreshed on each step.
    ani->m_pFrames[1].m_wTexID = 2;
    ani->m_pFrames[1].m_byBreak = 1;
    ani->m_pFrames[1].m_byHurtBreak = 3;
    XAnimation play;
    play.m_wAniID = 5;
    play.m_byEndState = 0;

    // One row holds the expected state after one call. With three frames, the fourth call goes
    // from frame 2 back to 0 and sets the end state to 255. The fifth shows that 255 does not stop
    // the playing and is not cleared by it.
    struct Step {
        int result;
        uint16_t frame, width, height;
        uint8_t end, brk, hurt;
    } const steps[] = {
        {0, 0, 10, 10, 0, 0, 0},    // started
        {1, 1, 12, 14, 0, 255, 3},  // the break frame sets the flag
        {1, 2, 10, 10, 0, 255, 0},  // which stays for the owner to clear
        {1, 0, 10, 10, 255, 255, 0},
        {1, 1, 12, 14, 255, 255, 3},
    };
    for (const Step& s : steps) {
        // Kept because OnFrame changes m_wFrame, and a failure should name the frame the step
        // began at.
        const uint16_t at = play.m_wFrame;
        EXPECT_EQ(play.OnFrame(), s.result) << "from " << at;
        EXPECT_EQ(play.m_wFrame, s.frame) << "from " << at;
        EXPECT_EQ(play.m_byEndState, s.end) << "from " << at;
        EXPECT_EQ(play.m_wFrameW, s.width) << "from " << at;
        EXPECT_EQ(play.m_wFrameH, s.height) << "from " << at;
        EXPECT_EQ(play.m_byBreak, s.brk) << "from " << at;
        EXPECT_EQ(play.m_byHurtBreak, s.hurt) << "from " << at;
        // The pointer goes into the animation's own frame array and is no copy, so it depends on
        // that array staying alive.
        EXPECT_EQ(play.m_pFrameInfo, &ani->m_pFrames[s.frame]) << "from " << at;
    }
}

TEST_F(AnimationPlay, HoldsStopsAndMissingAnimations) {
    MakeAni(5, 3);
    MakeAni(6, 0);  // an animation without frames
    // The fields from id to end are set before the call, the others are expected after it. A hold
    // of 2 counts down to 1 and keeps the frame, while 0xFFFF is not counted. End state 254 comes
    // before the hold, which stays at 3. Without frames to play, a started animation goes to frame
    // 0 with end state 255 and result 1, and one not yet started goes to frame 0 with result 0.
    struct Case {
        const char* what;
        uint16_t id, frame, hold;
        uint8_t end;
        int result;
        uint16_t frameAfter, holdAfter;
        uint8_t endAfter;
    } const cases[] = {
        {"holding", 5, 1, 2, 0, 0, 1, 1, 0},
        {"holding forever", 5, 1, 0xFFFF, 0, 0, 1, 0xFFFF, 0},
        {"stopped", 5, 1, 0, 254, 1, 1, 0, 254},
        {"stopped while holding", 5, 1, 3, 254, 1, 1, 3, 254},
        {"no id", 0xFFFF, 1, 0, 0, 1, 0, 0, 255},
        {"no id, not started", 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0},
        {"missing animation", 4444, 1, 0, 0, 1, 0, 0, 255},
        {"no frames", 6, 0, 0, 0, 1, 0, 0, 255},
        {"no frames, not started", 6, 0xFFFF, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        XAnimation play;
        play.m_wAniID = c.id;
        play.m_wFrame = c.frame;
        play.m_wHold = c.hold;
        play.m_byEndState = c.end;
        EXPECT_EQ(play.OnFrame(), c.result) << c.what;
        EXPECT_EQ(play.m_wFrame, c.frameAfter) << c.what;
        EXPECT_EQ(play.m_wHold, c.holdAfter) << c.what;
        EXPECT_EQ(play.m_byEndState, c.endAfter) << c.what;
        // None of these paths refreshes the frame data, not even the holds and stops on animation
        // 5, which has frames.
        EXPECT_EQ(play.m_pFrameInfo, nullptr) << c.what;
    }
}

TEST_F(AnimationPlay, ADrawShowsTheOneShotFrameOnceThenTheCurrentOne) {
    TwoPictures();
    XDrawAnimation* ani = MakeAni(5, 2, 1);
    ani->m_pFrames[1].m_wTexID = 2;
    XAnimation play;
    play.m_wAniID = 5;
    // Captures play by reference, so each frame sees the fields as the test has just set them.
    const auto draw = [&] { play.OnDraw(100.0f, 4.0f, 1.0f, kWhite, 255, false); };

    EXPECT_EQ(DrawCalls(draw), 0u) << "not started";
    play.m_wFrame = 0;
    // The one-shot frame 1 is green and the current frame 0 red. Both pictures stand centred on x
    // 100 from y 4 up, so pixel (100, 10) lies inside either and its colour tells which was drawn.
    play.m_wOnceFrame = 1;
    m_fnDraw = draw;
    Frame();
    EXPECT_TRUE(xtest::rgbNear(Pixel(100, 10), eng::Color4B(0, 255, 0, 255))) << "the one-shot frame";
    EXPECT_EQ(play.m_wOnceFrame, XAnimation::kNone);
    // The same callback runs again. The draw before has reset m_wOnceFrame, so this one falls back
    // to m_wFrame.
    Frame();
    EXPECT_TRUE(xtest::rgbNear(Pixel(100, 10), eng::Color4B(255, 0, 0, 255))) << "then the current one";
    play.m_wOnceFrame = 1;
    m_fnDraw = [&] { play.OnDrawEx(100.0f, 4.0f, 1.0f, 1.0f, kWhite, 255, eng::kBlendFuncAlphaNonPremultiplied, false,
                                   nullptr); };
    Frame();
    EXPECT_TRUE(xtest::rgbNear(Pixel(100, 10), eng::Color4B(0, 255, 0, 255))) << "extended draws too";
    EXPECT_EQ(play.m_wOnceFrame, XAnimation::kNone);
}

TEST_F(AnimationPlay, FramesPastTheCountAndMissingTexturesLogAndDrawNothing) {
    TwoPictures();
    XDrawAnimation* ani = MakeAni(5, 5, 1);
    ani->m_pFrames[3].m_wTexID = XFrameInfo::kNone;
    ani->m_pFrames[4].m_wTexID = 999;
    const eng::BlendFunc blend = eng::kBlendFuncAlphaNonPremultiplied;
    // A valid frame must cost draw calls first, or the zeros expected below would prove nothing.
    ASSERT_GT(DrawCalls([&] { ani->OnDraw(0, 100.0f, 4.0f, 1.0f, kWhite, 255, false); }), 0u);

    xtest::LogCapture log;
    // Frame 5 equals the count, the first index out of range.
    EXPECT_EQ(DrawCalls([&] { ani->OnDraw(5, 100.0f, 4.0f, 1.0f, kWhite, 255, false); }), 0u);
    EXPECT_TRUE(log.contains("[ERROR]XDrawAnimation::OnDraw frame 5 must be less than num 5!"));
    EXPECT_EQ(DrawCalls([&] { ani->OnDrawEx(7, 100.0f, 4.0f, 1.0f, 1.0f, kWhite, 255, blend, false, nullptr); }), 0u);
    EXPECT_TRUE(log.contains("[ERROR]XDrawAnimation::OnDrawEx frame 7 must be less than num 5!"));

    // Drops the two errors above, so that the check for an empty log covers frame 3 alone.
    log.clear();
    EXPECT_EQ(DrawCalls([&] {
                  ani->OnDraw(3, 100.0f, 4.0f, 1.0f, kWhite, 255, false);
                  ani->OnDrawEx(3, 100.0f, 4.0f, 1.0f, 1.0f, kWhite, 255, blend, false, nullptr);
              }),
              0u);
    EXPECT_TRUE(log.lines().empty()) << "a frame without a picture is silent";

    EXPECT_EQ(DrawCalls([&] {
                  ani->OnDraw(4, 100.0f, 4.0f, 1.0f, kWhite, 255, false);
                  ani->OnDrawEx(4, 100.0f, 4.0f, 1.0f, 1.0f, kWhite, 255, blend, false, nullptr);
              }),
              0u);
    EXPECT_TRUE(log.contains("[ERROR]XDrawAnimation::OnDraw XDrawTex::m_oapTex[999] Frame[4]!"));
    EXPECT_TRUE(log.contains("[ERROR]XDrawAnimation::OnDrawEx XDrawTex::m_oapTex[999] Frame[4]!"));

    uint16_t w = 1, h = 1;
    // Both sizes start at 1, so the first pass proves that GetSize writes zeros and does not leave
    // its outputs alone. The sum is 0 only when both are.
    for (uint16_t frame : {3, 4, 5}) {
        ani->GetSize(frame, w, h);
        EXPECT_EQ(w + h, 0) << frame;
    }
    ani->GetSize(0, w, h);
    EXPECT_EQ(w, 10);
}

}  // namespace
