// The slider through the UI manager: the widened grab area, the relative drag
// and XSLIDER_CHANGED heard by its object id; the knob and the track read back
// from the headless GL; its layout attributes and its Lua functions.
#include <gtest/gtest.h>

#include <string>

#include "SliderStage.h"
#include "XRender/XSprite.h"
#include "XUI/Control/XSlider.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

// The slider of most tests: (8, 20) 40 x 8, so with the 8 x 8 knobs its grab
// area is [4, 52] x [16, 32] and its knob centre at (8 + position, 24).
constexpr float kX = 8, kY = 20, kW = 40, kH = 8;
const char* const kAllKnobs = "bg=\"@track\" up=\"@up\" down=\"@down\" Disabled=\"@off\"";

const eng::Color4B kBlack(0, 0, 0, 255), kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255);

class Slider : public SliderStage {
protected:
    // A slider read from an element with `attrs` besides its place, then put
    // at (x, y, w, h) in `parent` (or on top of layer 0) and named `global`
    // for the scripts.
    XSlider* Make(const std::string& attrs, XBaseWindow* parent, const char* global = "s", float x = kX,
                  float y = kY, float w = kW, float h = kH) {
        auto* slider = static_cast<XSlider*>(XSlider::Create());
        if (!slider) return nullptr;
        const std::string place = "x=\"0\" y=\"0\" w=\"" + std::to_string(w) + "\" h=\"" + std::to_string(h) + "\" ";
        EXPECT_TRUE(slider->InitByXml(Element(place + attrs))) << attrs;
        Put(slider, x, y, w, h, parent);
        Give(global, slider, "XSlider");
        Hear("XSLIDER_CHANGED", global);
        return slider;
    }
    XBaseWindow* Screen() { return Plain(0, 0, kScreenW, kScreenH); }
    // One tap at (x, y); whether the UI took it.
    static bool Tap(float x, float y) {
        const bool taken = Began(x, y);
        Ended(x, y);
        return taken;
    }
};

TEST_F(Slider, ATouchInTheWidenedGrabAreaMovesTheKnobThere) {
    XBaseWindow* screen = Screen();
    XSlider* slider = Make(kAllKnobs, screen);
    Make(kAllKnobs, screen, "other", kX, 0);
    struct Case {
        float start;  // fraction before the touch
        float x, y;
        bool taken;
        int heard;
        float after;
    };
    const Case cases[] = {
        {0.0f, kX + kW / 4, 24, true, 1, 0.25f},
        {0.0f, kX, 24, true, 0, 0.0f},               // on the knob: no change
        {0.5f, kX + kW / 2, 24, true, 0, 0.5f},
        {0.5f, kX - 4, 24, true, 1, 0.0f},           // half a knob left of the window: clamped
        {0.5f, kX - 4, kY - 4, true, 1, 0.0f},       // the grab area's corners
        {0.5f, kX + kW + 4, kY + kH + 4, true, 1, 1.0f},
        {0.5f, kX - 4.5f, 24, false, 0, 0.5f},      // beyond them
        {0.5f, 30, kY + kH + 4.5f, false, 0, 0.5f},
        {0.5f, kX + kW + 4.5f, 24, false, 0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " at " << c.x << ", " << c.y);
        slider->SetCurrPrec(c.start);
        EXPECT_EQ(Tap(c.x, c.y), c.taken);
        EXPECT_EQ(Heard("s"), c.heard);
        EXPECT_FLOAT_EQ(slider->GetCurrPrec(), c.after);
        EXPECT_EQ(Heard("other"), 0) << "another slider's handler";
    }
}

TEST_F(Slider, TheDragIsRelativeAndTheEndRaisesNothing) {
    XSlider* slider = Make(kAllKnobs, Screen());
    struct Step {
        char kind;  // b began, m moved, e ended
        float x;
        int heard;
        float position;
    };
    const Step steps[] = {
        {'b', 28, 1, 20}, {'m', 60, 1, 40},  // stops at the right end
        {'m', 62, 0, 40}, {'m', 58, 1, 36},  // turning back moves the knob at once, beyond the end
        {'m', 57, 1, 35}, {'e', 57, 0, 35}, {'m', 40, 0, 35},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.kind << " " << s.x);
        if (s.kind == 'b') {
            EXPECT_TRUE(Began(s.x, 24));
        }
        if (s.kind == 'm') Moved(s.x, 30);  // the drag follows x only
        if (s.kind == 'e') Ended(s.x, 24);
        EXPECT_EQ(Heard("s"), s.heard);
        EXPECT_FLOAT_EQ(slider->m_fPos, s.position);
    }
}

// A slider of its own layer hears every move and end, wherever they are.
TEST_F(Slider, ADragEndsWhereverItIsReleasedOrWhenItsTouchIsDropped) {
    XSlider* slider = Make(kAllKnobs, nullptr);
    const struct {
        const char* way;
        void (*end)(XSlider&);
    } ways[] = {
        {"released outside", [](XSlider&) { Ended(60, 44); }},
        {"touch cleared", [](XSlider& s) { s.ClearTouch(); }},
        {"disabled and enabled again", [](XSlider& s) {
             s.SetTouchEnable(false);
             s.SetTouchEnable(true);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        slider->SetCurrPrec(0);
        ASSERT_TRUE(Began(28, 24));
        Moved(20, 24);
        EXPECT_EQ(Heard("s"), 2);
        w.end(*slider);
        EXPECT_EQ(Heard("s"), 0);
        Moved(40, 24);
        Ended(40, 24);
        EXPECT_EQ(Heard("s"), 0) << "no drag after it ended";
        EXPECT_FLOAT_EQ(slider->m_fPos, 12);
    }
}

TEST_F(Slider, ADisabledSliderTakesTouchesWithoutMoving) {
    XSlider* slider = Make(kAllKnobs, nullptr);
    slider->SetTouchEnable(false);
    EXPECT_TRUE(Tap(kX + kW / 4, 24));
    EXPECT_FALSE(Tap(kX - 5, 24)) << "outside the grab area";
    Moved(40, 24);
    EXPECT_EQ(Heard("s"), 0);
    EXPECT_EQ(slider->GetCurrPrec(), 0.0f);
}

// The knob and the track of a slider at half, read back in the middle of the
// knob's right half (over black) and left half (over the track).
TEST_F(Slider, TheKnobShownFollowsTheStateAndTheTrackKeepsTheWindowOpacity) {
    XBaseWindow* screen = Screen();
    struct Case {
        const char* attrs;
        bool dragging, disabled;
        uint8_t parentOpacity, ownOpacity;
        eng::Color4B knob;       // at (30, 24)
        eng::Color4B overTrack;  // at (26, 24)
        eng::Color4B track;      // at (12, 24)
    };
    const eng::Color4B dimYellow(160, 160, 0, 255);
    const Case cases[] = {
        {kAllKnobs, false, false, 255, 255, kRed, kRed, kGreen},
        {kAllKnobs, true, false, 255, 255, dimYellow, {160, 255, 0, 255}, kGreen},
        {"bg=\"@track\" up=\"@up\"", true, false, 255, 255, kBlack, kGreen, kGreen},  // no down knob: none
        {kAllKnobs, false, true, 255, 255, kBlue, kBlue, kGreen},
        {"bg=\"@track\" up=\"@up\"", false, true, 255, 255, kRed, kRed, kGreen},      // no disabled knob: up
        {kAllKnobs, false, false, 128, 255, {128, 0, 0, 255}, {128, 127, 0, 255}, kGreen},
        {kAllKnobs, true, false, 200, 255, dimYellow, {160, 255, 0, 255}, kGreen},
        {kAllKnobs, false, false, 255, 100, {100, 0, 0, 255}, {100, 60, 0, 255}, {0, 100, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attrs << (c.dragging ? " dragging" : "") << (c.disabled ? " disabled" : "")
                                        << " " << int(c.parentOpacity) << "/" << int(c.ownOpacity));
        XSlider* slider = Make(c.attrs, screen);
        slider->SetCurrPrec(0.5f);
        slider->SetTouchEnable(!c.disabled);
        screen->m_byOpacity = c.parentOpacity;
        slider->m_byOpacity = c.ownOpacity;
        if (c.dragging) {
            ASSERT_TRUE(Began(28, 24));
        }
        Frame();
        EXPECT_TRUE(rgbNear(Pixel(30, 24), c.knob, 3));
        EXPECT_TRUE(rgbNear(Pixel(26, 24), c.overTrack, 3));
        EXPECT_TRUE(rgbNear(Pixel(12, 21), c.track, 3));
        EXPECT_TRUE(rgbNear(Pixel(38, 24), kBlack, 0)) << "no track right of the knob";
        if (c.dragging) Ended(28, 24);
        screen->DelChild(slider);
        slider->Cleanup();
    }
}

TEST_F(Slider, TheDrawingClampsAboveButNotBelowAndWidensANarrowSlider) {
    XBaseWindow* screen = Screen();
    XSlider* slider = Make(kAllKnobs, screen);
    slider->SetCurrPrec(1.5f);
    EXPECT_FLOAT_EQ(slider->m_fPos, 60) << "not clamped when set";
    EXPECT_EQ(Heard("s"), 0);
    Frame();
    EXPECT_FLOAT_EQ(slider->m_fPos, kW) << "clamped by the drawing";
    EXPECT_TRUE(rgbNear(Pixel(kX + kW + 2, 24), kRed, 3)) << "the knob at the right end";
    EXPECT_EQ(slider->GetCurrPrec(), 1.0f);

    slider->SetCurrPrec(-0.5f);
    Frame();
    EXPECT_FLOAT_EQ(slider->m_fPos, -20) << "a negative position stays";
    EXPECT_TRUE(rgbNear(Pixel(4, 21), kGreen, 3)) << "the track mirrored left of the window";
    EXPECT_TRUE(rgbNear(Pixel(12, 21), kBlack, 0));
    EXPECT_EQ(slider->GetCurrPrec(), 0.0f);
    EXPECT_EQ(slider->m_fPos, 0.0f) << "clamped by the reading";

    XSlider* narrow = Make("up=\"@wide\"", screen, "narrow", 8, 0, 10, 10);
    EXPECT_EQ(narrow->m_fBtnHalfW, 20.0f);
    EXPECT_EQ(narrow->m_fBtnHalfH, 5.0f);
    EXPECT_EQ(narrow->m_fW, 10.0f);
    Frame();
    EXPECT_EQ(narrow->m_fW, 21.0f);
}

// A slider without width and without knobs keeps its track at no width
// rather than at 0 / 0.
TEST_F(Slider, ASliderWithoutWidthDrawsNoTrackAndReadsZero) {
    XSlider* slider = Make("bg=\"@track\"", Screen(), "s", kX, kY, 0, kH);
    ASSERT_NE(slider->m_pBgSprite, nullptr);
    Frame();
    EXPECT_EQ(slider->m_fW, 0.0f);
    EXPECT_EQ(slider->m_pBgSprite->getScaleX(), 0.0f);
    EXPECT_EQ(slider->GetCurrPrec(), 0.0f);
    slider->SetCurrPrec(2.0f);
    EXPECT_EQ(slider->GetCurrPrec(), 0.0f);
}

TEST_F(Slider, TheLayoutGivesTheTrackItsScaleAndTheKnobsTheirFrames) {
    const uint32_t freeSprites = FreeSprites();
    struct Case {
        std::string attrs;
        bool ok;
        const char* log;  // null: no slider line
        bool up, down, disabled;
        float halfW;
        float scaleX;
    };
    const Case cases[] = {
        {kAllKnobs, true, nullptr, true, true, true, 4, 2.5f},
        {"up=\"@wide\"", true, nullptr, true, false, false, 20, 1},
        {"", true, nullptr, false, false, false, 0, 1},
        {"bg=\"@track\" up=\"nope\" down=\"@down\"", false, "[ERROR]XSlider::InitByXml create up [nope] is faild!",
         false, false, false, 0, 2.5f},
        {"up=\"@up\" down=\"\" Disabled=\"@off\"", false, "[ERROR]XSlider::InitByXml create down [] is faild!", true,
         false, false, 4, 1},
        {"up=\"@up\" Disabled=\"gone\"", false, "[ERROR]XSlider::InitByXml create Disabled [gone] is faild!", true,
         false, false, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        auto* slider = static_cast<XSlider*>(XSlider::Create());
        ASSERT_NE(slider, nullptr);
        m_log.clear();
        EXPECT_EQ(slider->InitByXml(Element("x=\"0\" y=\"0\" w=\"40\" h=\"8\" " + c.attrs)), c.ok);
        EXPECT_EQ(m_log.contains(c.log ? c.log : "XSlider"), c.log != nullptr);
        EXPECT_EQ(slider->m_pUpSpr != nullptr, c.up);
        EXPECT_EQ(slider->m_pDownSpr != nullptr, c.down);
        EXPECT_EQ(slider->m_pDisabledSpr != nullptr, c.disabled);
        EXPECT_EQ(slider->m_fBtnHalfW, c.halfW);
        EXPECT_EQ(slider->m_fSprScaleX, c.scaleX);
        if (c.scaleX != 1) {
            EXPECT_EQ(slider->m_fSprScaleY, 2.0f);
        }
        slider->Cleanup();
        EXPECT_EQ(FreeSprites(), freeSprites) << "every knob back in its pool";
    }
    // Without an element, or with the common part failing, nothing of its own.
    auto* slider = static_cast<XSlider*>(XSlider::Create());
    m_log.clear();
    EXPECT_FALSE(slider->InitByXml(nullptr));
    EXPECT_FALSE(slider->InitByXml(Element("x=\"0\" y=\"0\" w=\"40\" up=\"@up\"")));
    EXPECT_EQ(slider->m_pUpSpr, nullptr);
    EXPECT_FALSE(m_log.contains("XSlider"));
    slider->Cleanup();
}

TEST_F(Slider, ScriptsReadAndWriteTheFraction) {
    XSlider* slider = Make(kAllKnobs, Screen());
    run("s:SetCurrPrec(0.75) got = s:GetCurrPrec()");
    EXPECT_EQ(eval("got"), "0.75");
    EXPECT_FLOAT_EQ(slider->m_fPos, 30);
    EXPECT_EQ(Heard("s"), 0) << "a script's set raises nothing";
    run("s:SetCurrPrec(-1) got = s:GetCurrPrec()");
    EXPECT_EQ(eval("got"), "0");
    // A value that makes no position leaves the knob where it is.
    run("s:SetCurrPrec(0.5) s:SetCurrPrec(0 / 0) s:SetCurrPrec(1 / 0) got = s:GetCurrPrec()");
    EXPECT_EQ(eval("got"), "0.5");
    run("t = XSlider:ToSlider(XSlider:Create()) got = t:GetCurrPrec() t:Cleanup()");
    EXPECT_EQ(eval("got"), "0") << "no width";
    // The handler gets the slider as a slider.
    run("RegEvent(XSLIDER_CHANGED, function(w) seen = w:GetCurrPrec() end, s:GetObjGuid())");
    Tap(kX + kW / 4, 24);
    EXPECT_EQ(eval("seen"), "0.25");
}

TEST_F(Slider, WrongArgumentsRaiseTheKitsErrors) {
    XSlider* slider = Make(kAllKnobs, Screen());
    slider->SetCurrPrec(0.5f);
    run("plain = XBaseWindow:Create()");
    const LuaRefusal refusals[] = {
        {"s:SetCurrPrec()", "error in function 'SetCurrPrec'."},
        {"s:SetCurrPrec('half')", "error in function 'SetCurrPrec'."},
        {"s:SetCurrPrec(0.1, 1)", "error in function 'SetCurrPrec'."},
        {"s:GetCurrPrec(1)", "error in function 'GetCurrPrec'."},
        {"XSlider.GetCurrPrec(plain)", "error in function 'GetCurrPrec'."},
        {"XSlider.SetCurrPrec(plain, 0.1)", "error in function 'SetCurrPrec'."},
        {"s.GetCurrPrec(nil)", "invalid 'self' in function 'GetCurrPrec'"},
        {"s.SetCurrPrec(nil, 0.1)", "invalid 'self' in function 'SetCurrPrec'"},
    };
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    EXPECT_FLOAT_EQ(slider->m_fPos, 20);
    run("plain:Cleanup()");
}

}  // namespace
}  // namespace xtest
