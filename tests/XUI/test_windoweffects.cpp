// The window effects frame by frame: the fade and scale state tables with
// their events, their resets, and the effect animation (real effects on
// animations made by hand): replacing, holding, playing, ending and drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "WindowStage.h"
#include "XEvent/XEventID.h"

namespace {

using xtest::Probe;
using WindowEffects = xtest::WindowStage;

// One entry per frame: "<opacity>/<fade state>", or for the scale
// "<scale>/<scale state>", with "+<id>" for each event heard in that frame.
class Traced : public WindowEffects {
protected:
    // Runs the window for the given frames and records its opacity and fade state after each.
    // std::to_string prints the byte as a number, where a stream would print it as a character.
    std::vector<std::string> FadeTrace(XBaseWindow& window, int frames) {
        return Trace(window, frames, [](const XBaseWindow& w) {
            return std::to_string(w.m_byOpacity) + "/" + std::to_string(w.m_byWEFadeState);
        });
    }
    // The same for the scale, rounded to two decimals so that small float errors do not show in
    // the trace.
    std::vector<std::string> ScaleTrace(XBaseWindow& window, int frames) {
        return Trace(window, frames, [](const XBaseWindow& w) {
            char text[32];
            std::snprintf(text, sizeof(text), "%.2f/%d", double(w.m_fWEScale), w.m_byWEScaleState);
            // The text is copied into a string before the local buffer goes. Returning the buffer
            // would give a dangling pointer.
            return std::string(text);
        });
    }

private:
    // A template because each caller passes a lambda, and each lambda has its own type.
    template <class Describe>
    std::vector<std::string> Trace(XBaseWindow& window, int frames, Describe describe) {
        // The listeners name this window, so events raised by other windows do not enter the
        // trace.
        for (int id : {XWINDOW_SCALE, XWINDOW_FADE, XWINDOW_FADE_END}) Listen(id, &window);
        std::vector<std::string> trace;
        for (int i = 0; i < frames; ++i) {
            window.OnFrame();
            std::string entry = describe(window);
            // Read after the tick, so an event stands beside the state of the frame that raised
            // it. What was heard in one frame does not come back in the next entry.
            for (int id : Heard()) entry += "+" + std::to_string(id);
            trace.push_back(entry);
        }
        return trace;
    }
};

using Fade = Traced;
using Scale = Traced;

TEST_F(Fade, EachSetUpRunsThroughTheStateTable) {
    struct Case {
        const char* what;
        uint8_t type;
        uint16_t frames, hold;
        bool loop;
        std::vector<std::string> trace;
    };
    // The first case shows the arithmetic: 255 / 10 is 25, ten frames reach 250 and the eleventh
    // is cut to 255. Three more frames pass through states 1 and 11 to 17, which raises 197. A
    // fade that finishes hidden passes through 12 instead and raises 198. State 17 is where the
    // traces come to rest. A hold of 0 turns the state after a fade into an end, and with frames 0
    // the step stays 0, so the opacity never leaves its start.
    const Case cases[] = {
        {"in over 10, step 25", 0, 10, 0, false,
         {"25/0", "50/0", "75/0", "100/0", "125/0", "150/0", "175/0", "200/0", "225/0", "250/0", "255/0", "255/1",
          "255/11", "255/17+197", "255/17"}},
        {"in over 3, step 85", 0, 3, 0, false, {"85/0", "170/0", "255/0", "255/1", "255/11", "255/17+197"}},
        {"out without frames never moves", 2, 0, 0, false, {"255/2", "255/2", "255/2"}},
        {"in, hold 1, out", 0, 3, 1, false,
         {"85/0", "170/0", "255/0", "255/1", "255/2", "170/2", "85/2", "0/12", "0/17+198", "0/17"}},
        {"shown, hold 2, out", 1, 3, 2, false, {"255/1", "255/2", "170/2", "85/2", "0/12", "0/17+198"}},
        {"hidden, hold 2, in", 3, 3, 2, false, {"0/3", "0/0", "85/0", "170/0", "255/0", "255/1", "255/1", "255/2"}},
        {"hidden with no hold stops at once", 7, 3, 0, false, {"0/17", "0/17"}},
        {"repeating: waits hidden, then again", 0, 3, 1, true,
         {"85/0", "170/0", "255/0", "255/1", "255/2", "170/2", "85/2", "0/3", "0/0", "85/0"}},
        {"repeating with no hold stops hidden, silent", 2, 3, 0, true, {"170/2", "85/2", "0/3", "0/17", "0/17"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XBaseWindow* window = Make(0, 0, 10, 10);
        // Both calls take the same three values. The repeating one goes into state 3 when hidden
        // and starts over, where the other one ends.
        if (c.loop)
            window->SetWELoopFadeInfo(c.type, c.frames, c.hold);
        else
            window->SetWEFadeInfo(c.type, c.frames, c.hold);
        // The expected trace also sets the number of frames, so a case ends exactly where its list
        // does.
        EXPECT_EQ(FadeTrace(*window, int(c.trace.size())), c.trace);
        window->Cleanup();
    }
}

TEST_F(Fade, AFadeOverMoreThan255FramesStepsByOneAndEnds) {
    XBaseWindow* window = Make(0, 0, 10, 10);
    window->SetWEFadeInfo(0, 300, 0);
    // 255 / 300 is 0 in whole numbers, which would never move the fade, so the step is raised to
    // 1.
    EXPECT_EQ(window->m_byWEFadeStep, 1);
    const std::vector<std::string> trace = FadeTrace(*window, 258);
    EXPECT_EQ(trace[0], "1/0");
    // One unit a frame makes 255 frames, not 300. The three frames after it are those through
    // states 1, 11 and 17.
    EXPECT_EQ(trace[254], "255/0");
    EXPECT_EQ(trace[257], "255/17+197");
}

TEST_F(Fade, FramesZeroKeepsTheStepAndTheResetRestoresTheIdleShownWindow) {
    XBaseWindow* window = Make(0, 0, 10, 10);
    // 255 / 5 = 51, the step that the call with 0 frames must leave alone. The repeat flag,
    // however, is cleared by that call.
    window->SetWELoopFadeInfo(0, 5, 3);
    window->SetWEFadeInfo(0, 0, 2);
    EXPECT_EQ(window->m_byWEFadeStep, 51) << "frames 0 keeps the previous step";
    EXPECT_EQ(window->m_byWEFadeLoop, 0);
    // Two frames take the fade off its start, so the reset has an opacity and a state to put back.
    FadeTrace(*window, 2);
    window->RestFadeAttr();
    EXPECT_EQ(window->m_byWEFadeState, XBaseWindow::WE_IDLE);
    EXPECT_EQ(window->m_byOpacity, 255);
    // One sum stands for five checks: repeat flag, frames, counter, hold and step are back at 0.
    EXPECT_EQ(window->m_byWEFadeLoop + window->m_wWEFadeFrames + window->m_wWEFadeCount + window->m_wWEFadeHold +
                  window->m_byWEFadeStep,
              0);
    // The set-up makes the opacity 0 at once, and one tick would raise it to 51. It stays 0
    // because the hidden window does nothing in OnFrame.
    window->ShowWindow(false);
    window->SetWEFadeInfo(0, 5, 0);
    window->OnFrame();
    EXPECT_EQ(window->m_byOpacity, 0) << "a hidden window is not ticked";
}

TEST_F(Scale, GrowingWithABounceRisesToOnePointZeroThreeFallsBackAndReports196) {
    XBaseWindow* window = Make(0, 0, 10, 10);
    // The bounce is the number of extra steps of 0.01 beyond full size, so 3 leads to 1.03.
    window->m_byWEScaleEx = 3;
    window->SetWEScaleInfo(0, 20, 0);
    EXPECT_EQ(window->m_fWEScale, 0.0f);
    EXPECT_FLOAT_EQ(window->m_fWEScaleStep, 0.05f);
    std::vector<std::string> expected;
    // The step is 1 / 20, so nineteen frames stay in state 4, from 0.05 to 0.95. The twentieth
    // reaches 1.00 and goes to state 5.
    for (int k = 1; k < 20; ++k) {
        char text[16];
        std::snprintf(text, sizeof(text), "%.2f/4", k * 0.05);
        expected.push_back(text);
    }
    // State 13 adds the three steps and state 14 takes them off again. Each of the two states
    // spends one frame on the turn without moving, so 1.00 and 1.03 both appear twice in a row.
    for (const char* entry : {"1.00/5", "1.00/13", "1.01/13", "1.02/13", "1.03/13", "1.03/14", "1.02/14", "1.01/14",
                              "1.00/14", "1.00/9", "1.00/17+196", "1.00/17"})
        expected.push_back(entry);
    EXPECT_EQ(ScaleTrace(*window, int(expected.size())), expected);
    // Adding and taking off 0.01 in floats need not give exactly 1, so the check allows a small
    // error.
    EXPECT_NEAR(window->m_fWEScale, 1.0f, 1e-5f) << "the bounce takes back the steps it added";

    // Anchored scaling is off (mode 2): the children are drawn unscaled.
    std::vector<std::string> trace;
    Probe child(trace, "child");
    ASSERT_TRUE(window->AddChild(&child));
    window->m_fWEScale = 0.5f;
    window->OnDraw(0, 0, 1.0f, 255);
    // The child gets the 1.0 passed to OnDraw and not the window's 0.5, because no anchor was set.
    EXPECT_EQ(child.m_fDrawScale, 1.0f);
}

TEST_F(Scale, EachSetUpRunsThroughTheStateTable) {
    struct Case {
        const char* what;
        uint8_t type;
        uint16_t frames, hold;
        uint8_t bounce;
        bool limits;  // SetWESpecScaleInfo from 0.5 to 1.5
        std::vector<std::string> trace;
    };
    // Without limits the scale runs between 0 and 1, so 4 frames give steps of 0.25. With limits
    // 0.5 and 1.5 the 4 frames share the distance of 1.0, and the first one gives 0.5 + 0.25 =
    // 0.75. Growing and shrinking both report 196 at their end, while a wait without hold stops in
    // state 17 with no event. Type 200 waits at the bottom just as type 3 does. A bounce of 2 goes
    // up to 1.02 and back before the shrinking starts, but the shrink between limits ignores its
    // bounce of 3.
    const Case cases[] = {
        {"grow over 4 without bounce", 0, 4, 0, 0, false,
         {"0.25/4", "0.50/4", "0.75/4", "1.00/5", "1.00/9", "1.00/17+196"}},
        {"hold 2 at the top, then shrink", 1, 2, 2, 0, false,
         {"1.00/5", "1.00/6", "0.50/6", "0.00/10", "0.00/17+196"}},
        {"shrink with a bounce first", 2, 2, 0, 2, false,
         {"1.01/15", "1.02/15", "1.02/16", "1.01/16", "1.00/16", "1.00/6", "0.50/6", "0.00/10", "0.00/17+196"}},
        {"shrink without frames never moves", 2, 0, 0, 0, false, {"1.00/6", "1.00/6"}},
        {"wait 2 at the bottom, then grow", 3, 2, 2, 0, false, {"0.00/7", "0.00/4", "0.50/4", "1.00/5"}},
        {"wait without hold stops at once", 200, 2, 0, 0, false, {"0.00/17", "0.00/17"}},
        {"between limits: grow", 0, 4, 0, 0, true, {"0.75/4", "1.00/4", "1.25/4", "1.50/5"}},
        {"between limits: shrink never bounces", 2, 2, 0, 3, true, {"1.00/6", "0.50/10", "0.50/17+196"}},
        {"between limits: wait", 3, 4, 1, 0, true, {"0.50/4", "0.75/4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XBaseWindow* window = Make(0, 0, 10, 10);
        // The bounce is a field of its own and not an argument of either set-up call.
        window->m_byWEScaleEx = c.bounce;
        if (c.limits)
            window->SetWESpecScaleInfo(c.type, c.frames, c.hold, 0.5f, 1.5f);
        else
            window->SetWEScaleInfo(c.type, c.frames, c.hold);
        // Neither set-up makes the scale repeat.
        EXPECT_EQ(window->m_byWEScaleLoop, 0);
        EXPECT_EQ(ScaleTrace(*window, int(c.trace.size())), c.trace);
        window->Cleanup();
    }
}

TEST_F(Scale, TheResetAndTheAnchorCallsPutTheirFieldsBack) {
    XBaseWindow* window = Make(0, 0, 10, 10);
    window->m_byWEScaleEx = 2;
    // The limits, the bounce and the anchor all differ from their resting values, so a field that
    // the reset forgot would show.
    window->SetWESpecScaleInfo(0, 4, 3, 0.5f, 2.0f);
    window->SetWEScaleAnchor(0.25f, 0.75f);
    EXPECT_EQ(window->m_byWEScaleAnchor, XBaseWindow::WE_ANCHOR_ON);
    // The two frames move the scale and its state away from where the set-up put them.
    ScaleTrace(*window, 2);
    window->RestScaleAttr();
    EXPECT_EQ(window->m_byWEScaleState, XBaseWindow::WE_IDLE);
    EXPECT_EQ(window->m_byWEScaleAnchor, XBaseWindow::WE_ANCHOR_OFF);
    EXPECT_EQ(window->m_fWEAnchorX + window->m_fWEAnchorY, 0.0f);
    EXPECT_EQ(window->m_fWEScaleFrom, 0.0f);
    // The resting limits are 0 and 1 and the resting scale is 1, so a reset window is drawn at
    // full size.
    EXPECT_EQ(window->m_fWEScaleTo, 1.0f);
    EXPECT_EQ(window->m_fWEScale, 1.0f);
    EXPECT_EQ(window->m_fWEScaleStep, 0.0f);
    EXPECT_EQ(window->m_wWEScaleFrames + window->m_wWEScaleCount + window->m_wWEScaleHold + window->m_byWEScaleLoop +
                  window->m_byWEScaleEx + window->m_byWEScaleExCount,
              0);
    // Clearing the anchor alone has to do the same for its mode and both of its coordinates as the
    // full reset did.
    window->SetWEScaleAnchor(0.5f, 0.5f);
    window->ReSetWEScaleAnchor();
    EXPECT_EQ(window->m_byWEScaleAnchor, XBaseWindow::WE_ANCHOR_OFF);
    EXPECT_EQ(window->m_fWEAnchorX + window->m_fWEAnchorY, 0.0f);
}

TEST_F(WindowEffects, AnchoredScalingHandsItsScaleAndAnchoredOriginDown) {
    std::vector<std::string> trace;
    Probe window(trace, "window"), child(trace, "child");
    window.Place(20, 10, 40, 80);
    child.Place(4, 6, 10, 10);
    window.AddChild(&child);
    window.m_fWEScale = 0.5f;
    window.SetWEScaleAnchor(0.5f, 0.25f);
    window.OnDraw(100, 200, 2.0f, 255);
    EXPECT_EQ(child.m_fDrawScale, 0.5f) << "replaced, not multiplied";
    // This makes 130 and the y below 220: the origin moves by scale times size times anchor. The
    // scale of 2 passed to OnDraw enters neither of them.
    EXPECT_FLOAT_EQ(child.m_fDrawX, 100 + 20 + 0.5f * 40 * 0.5f);
    EXPECT_FLOAT_EQ(child.m_fDrawY, 200 + 10 + 0.5f * 80 * 0.25f);
    window.ReSetWEScaleAnchor();
    window.OnDraw(100, 200, 2.0f, 255);
    EXPECT_EQ(child.m_fDrawScale, 2.0f);
    // Without the anchor the window's place is multiplied by the passed scale, giving 140 and 220.
    // The y equals the anchored one by chance of the numbers, so x and the scale tell the two ways
    // apart.
    EXPECT_FLOAT_EQ(child.m_fDrawX, 100 + 2.0f * 20);
    EXPECT_FLOAT_EQ(child.m_fDrawY, 200 + 2.0f * 10);
    // Layer 0 makes it a top window. 100 + 20 and 200 + 10 leave the passed scale of 2 out of its
    // place.
    window.m_cLayer = 0;  // a top window stands at its own place, unscaled
    window.OnDraw(100, 200, 2.0f, 90);
    EXPECT_FLOAT_EQ(child.m_fDrawX, 120);
    EXPECT_FLOAT_EQ(child.m_fDrawY, 210);
    // The child receives the smaller of the window's own opacity, 60, and the passed alpha, 90.
    window.m_byOpacity = 60;
    window.OnDraw(0, 0, 1.0f, 90);
    EXPECT_EQ(child.m_byDrawAlpha, 60);
}

using EffectAnimation = WindowEffects;

TEST_F(EffectAnimation, TheFourReplacingFormsSetKindAndPlayAtOnce) {
    struct Case {
        // The four setters share one signature, so a member pointer runs them through the same
        // checks. They differ in the two flags, repeating and back, each 0 or 255.
        void (XBaseWindow::*set)(uint16_t);
        // The log line names the setter between its brackets, so each of them has to report under
        // its own name.
        const char* signature;
        uint8_t loop, back;
    };
    const Case cases[] = {
        {&XBaseWindow::SetEffect, "void XBaseWindow::SetEffect(short unsigned int)", 0, 0},
        {&XBaseWindow::SetLoopEffect, "void XBaseWindow::SetLoopEffect(short unsigned int)", 255, 0},
        {&XBaseWindow::SetBackEffect, "void XBaseWindow::SetBackEffect(short unsigned int)", 0, 255},
        {&XBaseWindow::SetBackLoopEffect, "void XBaseWindow::SetBackLoopEffect(short unsigned int)", 255, 255},
    };
    const uint32_t freeAtStart = FreeEffects();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        XBaseWindow* window = Make(0, 0, 10, 10);
        (window->*c.set)(5);
        ASSERT_NE(window->m_pEffect, nullptr);
        EXPECT_EQ(window->m_pEffect->m_stAni.m_wAniID, 5);
        EXPECT_EQ(m_oAnis[5].m_dwRef, 1u) << "the effect holds its animation";
        EXPECT_EQ(window->m_wEffectID, 5);
        EXPECT_EQ(window->m_byLoopEffect, c.loop);
        EXPECT_EQ(window->m_byBackEffect, c.back);
        EXPECT_EQ(window->m_byEffectState, XBaseWindow::EFFECT_PLAYING);

        // Set by hand to a value that the setter would not leave, so that a repeated call which
        // restarted the effect would be noticed.
        window->m_byEffectState = XBaseWindow::EFFECT_HELD;
        const XEffect* first = window->m_pEffect;
        (window->*c.set)(5);
        EXPECT_EQ(window->m_pEffect, first) << "the same id changes nothing";
        EXPECT_EQ(window->m_byEffectState, XBaseWindow::EFFECT_HELD) << "not even a held state";

        // Cleared so that the message checked below can only come from the failing id.
        m_log.clear();
        (window->*c.set)(0xFFFF);
        // The old effect is let go although the new one cannot be made. The window ends with no
        // effect, not with the previous one.
        EXPECT_EQ(FreeEffects(), freeAtStart) << "the old effect went back to its pool";
        EXPECT_EQ(m_oAnis[5].m_dwRef, 0u);
        EXPECT_EQ(window->m_pEffect, nullptr);
        EXPECT_EQ(window->m_wEffectID, XBaseWindow::NO_EFFECT);
        EXPECT_EQ(window->m_byEffectState, XBaseWindow::EFFECT_PLAYING);
        EXPECT_TRUE(m_log.contains(std::string("【") + c.signature + "】 m_pEffect create faild!"));
        window->Cleanup();
    }
}

TEST_F(EffectAnimation, AHeldEffectPlaysFromItsStartEachTimeAndIsHeldAgainAtItsEnd) {
    XBaseWindow* window = Make(0, 0, 10, 10);
    Listen(EFFECT_END, window);
    // The creating form makes the effect and leaves it held, whereas the setters start it at once.
    window->CreateEffect(5);
    ASSERT_NE(window->m_pEffect, nullptr);
    XEffect* effect = window->m_pEffect;
    EXPECT_EQ(window->m_byEffectState, XBaseWindow::EFFECT_HELD);
    window->OnFrame();
    // The animation has not started, so it has no current frame yet, not even frame 0.
    EXPECT_EQ(effect->m_stAni.m_wFrame, XAnimation::kNone) << "held: not advanced";
    window->CreateEffect(6);
    EXPECT_EQ(window->m_wEffectID, 5) << "the creating forms wait for a held or playing effect to go";

    // The second round shows that the end of the first leaves nothing behind that would stop or
    // shorten the next play.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        window->PlayerEffect();
        EXPECT_EQ(effect->m_stAni.m_wFrame, 0) << "played from the start";
        EXPECT_EQ(effect->m_stAni.m_byEndState, 0) << "the last play's end is forgotten";
        EXPECT_EQ(window->m_byEffectState, XBaseWindow::EFFECT_PLAYED_ONCE);
        std::vector<uint16_t> frames;
        // The play starts on frame 0, so three ticks go to 1, 2 and back to 0. That last step
        // marks the end, but no event is raised yet.
        for (int frame = 0; frame < kEffectFrames; ++frame) {
            window->OnFrame();
            frames.push_back(effect->m_stAni.m_wFrame);
            EXPECT_TRUE(Heard().empty()) << frame;
        }
        EXPECT_EQ(frames, (std::vector<uint16_t>{1, 2, 0})) << "the third step passes the last frame";
        // The window notices the end one tick later. It then raises the event, rewinds and holds
        // the effect, which it keeps for another play.
        window->OnFrame();
        EXPECT_EQ(Heard(), std::vector<int>{EFFECT_END});
        EXPECT_EQ(window->m_byEffectState, XBaseWindow::EFFECT_HELD);
        EXPECT_EQ(effect->m_stAni.m_wFrame, 0) << "rewound for the next play";
        EXPECT_EQ(window->m_pEffect, effect);
        // A held effect raises its end once. Further ticks stay silent.
        window->OnFrame();
        EXPECT_TRUE(Heard().empty());
    }
    window->DelEffect();
    window->PlayerEffect();  // nothing without an effect
    // Playing would have set EFFECT_PLAYED_ONCE. The state is the one that DelEffect left behind.
    EXPECT_EQ(window->m_byEffectState, XBaseWindow::EFFECT_PLAYING);
}

TEST_F(EffectAnimation, AOneShotEffectGoesAtItsEndWithOne150AndALoopNeverEnds) {
    // Counted before either effect is made, so the difference at the end shows which of them came
    // back.
    const uint32_t freeAtStart = FreeEffects();
    XBaseWindow* once = Make(0, 0, 10, 10);
    XBaseWindow* loop = Make(0, 0, 10, 10);
    Listen(EFFECT_END, once);
    Listen(EFFECT_END, loop);
    once->SetEffect(5);
    loop->SetLoopEffect(6);
    XEffect* looping = loop->m_pEffect;
    // Long enough for the looping effect to go round three times and for the other to end early
    // and then be ticked without an effect.
    for (int frame = 0; frame < 3 * kEffectFrames; ++frame) {
        once->OnFrame();
        loop->OnFrame();
    }
    // Both windows are listened to, so a single event means that the looping one raised none.
    EXPECT_EQ(Heard(), std::vector<int>{EFFECT_END});
    EXPECT_EQ(once->m_pEffect, nullptr);
    EXPECT_EQ(once->m_wEffectID, XBaseWindow::NO_EFFECT);
    EXPECT_EQ(m_oAnis[5].m_dwRef, 0u) << "its animation was let go";
    EXPECT_EQ(FreeEffects(), freeAtStart - 1) << "only the looping one is out of the pool";
    EXPECT_EQ(loop->m_pEffect, looping);
    EXPECT_EQ(looping->m_stAni.m_wFrame, 2) << "from not started: 0, 1, 2, 0, 1, 2, 0, 1, 2";
}

TEST_F(EffectAnimation, StopHoldsWithoutRewindingAndCleanupDeletesTheEffect) {
    const uint32_t freeAtStart = FreeEffects();
    XBaseWindow* window = Make(0, 0, 10, 10);
    // Stopping without an effect must not leave the window held, which would silence the next
    // effect.
    window->StopEffect();
    EXPECT_EQ(window->m_byEffectState, XBaseWindow::EFFECT_PLAYING) << "nothing without an effect";
    window->SetLoopEffect(5);
    XEffect* effect = window->m_pEffect;
    // The first tick starts the animation on frame 0 and the second moves it to 1.
    window->OnFrame();
    window->OnFrame();
    window->StopEffect();
    EXPECT_EQ(window->m_byEffectState, XBaseWindow::EFFECT_HELD);
    window->OnFrame();
    // Frame 1 rules out both a further step, which would give 2, and a rewind, which would give 0.
    EXPECT_EQ(effect->m_stAni.m_wFrame, 1);
    // The result tells whether there was an effect to delete: 1 the first time, 0 when it is
    // already gone.
    EXPECT_EQ(window->DelEffect(), 1);
    EXPECT_EQ(window->DelEffect(), 0);
    window->SetEffect(6);
    EXPECT_EQ(m_oAnis[6].m_dwRef, 1u);
    // The window goes back to its pool with an effect still set. Cleanup has to return the effect
    // and drop its hold on the animation.
    window->Cleanup();
    EXPECT_EQ(m_oAnis[6].m_dwRef, 0u);
    EXPECT_EQ(FreeEffects(), freeAtStart);
}

TEST_F(EffectAnimation, TheEffectIsDrawnAtItsAnchorWithTheScalesAndTheSmallerAlpha) {
    struct Case {
        const char* what;
        int8_t layer;
        uint8_t posType;
        float x, y;
    };
    // The window at (10, 20), 40 x 30, in a parent drawn at (100, 200) with scale 2.
    const Case cases[] = {
        {"top, left", 0, 0, 110, 235},   {"top, centre", 0, 1, 130, 235},   {"top, right", 11, 2, 150, 235},
        {"child, left", -128, 0, 120, 270}, {"child, centre", -128, 1, 160, 270}, {"child, right", -1, 2, 200, 270},
    };
    // A top window adds its place unscaled: x is 100 + 10 = 110 at the left, 20 more at the centre
    // and 40 more at the right, and y is 200 + 20 + 15 = 235. A child multiplies place and size by
    // 2: x is 100 + 20 = 120, then 160 and 200, and y is 200 + 40 + 30 = 270. Layers 0 and 11
    // count as top windows here, -128 and -1 as children.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorded draws outlive the window, so the previous case's two would be counted
        // again.
        DrawsOf(5).clear();
        XBaseWindow* window = Make(10, 20, 40, 30);
        // The layer number is written directly, without linking the window into a layer. The
        // drawing goes by the number.
        window->m_cLayer = c.layer;
        window->SetLoopEffect(5);
        window->OnFrame();  // the first frame is current
        window->m_byEffectPosType = c.posType;
        window->m_fEffectScaleX = 1.5f;
        window->m_fEffectScaleY = 0.5f;
        // Once the window's opacity is the smaller value, 100 against 200, and once the passed
        // alpha is, 90 against 255.
        window->m_byOpacity = 100;
        window->OnDrawEffect(100, 200, 2.0f, 200);
        window->m_byOpacity = 255;
        window->OnDrawEffect(100, 200, 2.0f, 90);
        const std::vector<xtest::RecordingAnimation::Drawn>& draws = DrawsOf(5);
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].frame, 0);
        EXPECT_FLOAT_EQ(draws[0].x, c.x);
        EXPECT_FLOAT_EQ(draws[0].y, c.y);
        // The passed scale is multiplied by the effect's own: 2 x 1.5 = 3 across and 2 x 0.5 = 1
        // upwards. This holds for top windows too, whose place ignores that scale.
        EXPECT_FLOAT_EQ(draws[0].sx, 3.0f);
        EXPECT_FLOAT_EQ(draws[0].sy, 1.0f);
        EXPECT_EQ(draws[0].alpha, 100);
        EXPECT_EQ(draws[0].blend.src, 770u);
        EXPECT_EQ(draws[0].blend.dst, 771u);
        EXPECT_FALSE(draws[0].flip);
        EXPECT_EQ(draws[1].alpha, 90);
        window->Cleanup();
    }
}

TEST_F(EffectAnimation, HiddenHeldAndEndedEffectsAreNotDrawn) {
    XBaseWindow* window = Make(0, 0, 10, 10);
    window->CreateEffect(5);
    XEffect* effect = window->m_pEffect;
    // The effect was created but not played, so it is still held.
    window->OnDrawEffect(0, 0, 1.0f, 255);
    window->PlayerEffect();
    // Now the effect plays, and only the hidden window keeps it from being drawn.
    window->ShowWindow(false);
    window->OnDrawEffect(0, 0, 1.0f, 255);
    window->ShowWindow(true);
    // The end is set by hand, since ticking up to it would also make the window hold the effect
    // again.
    effect->m_stAni.m_byEndState = XAnimation::kEnded;
    window->OnDrawEffect(0, 0, 1.0f, 255);
    EXPECT_TRUE(DrawsOf(5).empty());
    effect->m_stAni.m_byEndState = 0;
    // With each obstacle removed the same call draws once, so the silence above was not due to the
    // set-up.
    window->OnDrawEffect(0, 0, 1.0f, 255);
    EXPECT_EQ(DrawsOf(5).size(), 1u);
}

TEST_F(EffectAnimation, BackEffectsGoUnderTheChildrenAndFrontEffectsOverTheWindow) {
    // panel (a top window) holds a (back effect, with child a1 of a front
    // effect) and then b (front effect).
    XBaseWindow* panel = Make(0, 0, 100, 100);
    panel->m_cLayer = 0;
    XBaseWindow* a = Make(10, 10, 20, 20, panel);
    XBaseWindow* a1 = Make(1, 1, 5, 5, a);
    XBaseWindow* b = Make(50, 50, 20, 20, panel);
    panel->SetLoopEffect(1);
    a->SetBackLoopEffect(2);
    a1->SetLoopEffect(3);
    b->SetLoopEffect(4);
    // Ticking the panel reaches the windows below it as well. An effect that was never ticked
    // would have no frame to draw.
    panel->OnFrame();  // every effect shows its first frame
    panel->OnDraw(0, 0, 1.0f, 255);
    EXPECT_TRUE(DrawsOf(1).empty()) << "a top window's front effect is drawn by nobody";
    for (uint16_t id : {2, 3, 4}) ASSERT_EQ(DrawsOf(id).size(), 1u) << id;
    // The serial numbers run across the animations, so they give the order of drawing between
    // different effects.
    EXPECT_LT(DrawsOf(2)[0].serial, DrawsOf(3)[0].serial) << "a's back effect under a1";
    // The first child is drawn with its own children before the second child begins.
    EXPECT_LT(DrawsOf(3)[0].serial, DrawsOf(4)[0].serial);
    // a draws its back effect from its parent's origin, a1's front effect from a's.
    EXPECT_FLOAT_EQ(DrawsOf(2)[0].x, 10 + 10);
    // Both effects stand at the middle of their windows: 10 is half of a's width of 20, and 2.5 is
    // half of a1's width of 5. The panel is at 0 and adds nothing.
    EXPECT_FLOAT_EQ(DrawsOf(3)[0].x, 10 + 1 + 2.5f);
}

}  // namespace
