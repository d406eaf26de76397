// What a radio button shows, read back from the headless GL: its background
// and children while not selected or disabled, only its selected picture
// (sprite, stretched sprite or nine-slice) while selected and enabled.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "XRadioButton/RadioStage.h"

namespace xtest {
namespace {

// Renders buttons whose pictures each have one solid colour, so that a single pixel tells which
// picture was drawn: red for the background, green for the selected picture, blue for a child and
// yellow for the nine-slice. A test sets a button up, calls Frame and reads pixels through Seen.
// What pixels can't tell is read from the button's scale factors and picture pointers, from the
// log and from the pool balance.
class RadioDraw : public RadioStage {
protected:
    // The sizes matter to the tests: the selected picture is half as wide and high as the 20 x 20
    // button, so stretched and unstretched drawing differ at a pixel in the lower right part.
    RadioDraw() {
        m_szBg = Solid("bg.png", 20, 20, 255, 0, 0);
        m_szSel = Solid("sel.png", 10, 10, 0, 255, 0);
        m_szKid = Solid("kid.png", 6, 6, 0, 0, 255);
        m_szNine = Solid("nine.png", 9, 9, 255, 255, 0);
        StartPacks();
        m_szNineFrame = FrameOf(m_szNine, "nine");
        m_szSelFrame = FrameOf(m_szSel, "sel");
    }

    // The colour at a pixel: r, g, b, y (yellow), k (the black clear colour) or ?.
    char Seen(int x, int y) const {
        const eng::Color4B p = Pixel(x, y);
        // Channels from 50 to 200 are neither on nor off, so a blended or half-transparent pixel
        // ends as '?' and fails the comparison instead of passing for a colour.
        const auto on = [](uint8_t c) { return c > 200; };
        const auto off = [](uint8_t c) { return c < 50; };
        if (on(p.r) && off(p.g) && off(p.b)) return 'r';
        if (off(p.r) && on(p.g) && off(p.b)) return 'g';
        if (off(p.r) && off(p.g) && on(p.b)) return 'b';
        if (on(p.r) && on(p.g) && off(p.b)) return 'y';
        if (off(p.r) && off(p.g) && off(p.b)) return 'k';
        return '?';
    }

    std::string m_szBg, m_szSel, m_szKid, m_szNine, m_szNineFrame, m_szSelFrame;
};

TEST_F(RadioDraw, OnlyASelectedEnabledButtonShowsItsSelectedPictureAlone) {
    using Setup = std::function<void(XRadioButton&)>;
    const Setup sprite = [&](XRadioButton& r) { r.SetSelSprByPath(m_szSel.c_str()); };
    const Setup frame = [&](XRadioButton& r) { r.SetSelSprByFrameName(m_szSelFrame.c_str()); };
    const Setup stretched = [&](XRadioButton& r) { r.SetSelSprByPathAS(m_szSel.c_str()); };
    const Setup stretchedFrame = [&](XRadioButton& r) { r.SetSelSprByFrameNameAS(m_szSelFrame.c_str()); };
    const Setup nine = [&](XRadioButton& r) { r.SetSelSprScale9ByFrame(m_szNineFrame.c_str(), 3, 3, 3, 3); };
    const Setup none = [](XRadioButton&) {};
    struct Case {
        const char* name;
        Setup setup;
        bool selected, enabled;
        const char* seen;  // at (15, 15) inside the small picture, (25, 25) on the child
    };
    // The button covers 10 to 30 on both axes. Unstretched, the 10 x 10 picture ends at 20, so it
    // shows at (15, 15) but not at (25, 25); black there means that background and child are both
    // left out, hence "gk". Stretched by 2 it reaches both points, "gg". Without a selected
    // picture a selected button shows nothing at all, "kk".
    const Case cases[] = {
        {"not selected", sprite, false, true, "rb"},
        {"selected", sprite, true, true, "gk"},
        {"selected by frame", frame, true, true, "gk"},
        {"disabled and selected", sprite, true, false, "rb"},
        {"disabled, not selected", sprite, false, false, "rb"},
        {"stretched", stretched, true, true, "gg"},
        {"stretched by frame", stretchedFrame, true, true, "gg"},
        {"nine-slice to the window's size", nine, true, true, "yy"},
        {"selected without a picture", none, true, true, "kk"},
    };
    for (const Case& c : cases) {
        XRadioButton* radio = Radio("r", 10, 10, 20, 20);
        ASSERT_NE(radio, nullptr);
        radio->SetSprByPath(m_szBg.c_str());
        // The child's place is relative to the button, so it covers 22 to 28 on the screen: clear
        // of the unstretched picture and under the second pixel read.
        Plain(12, 12, 6, 6, radio)->SetSprByPath(m_szKid.c_str());
        c.setup(*radio);
        radio->SetSelect(c.selected);
        radio->SetTouchEnable(c.enabled);
        Frame();
        const std::string seen{Seen(15, 15), Seen(25, 25)};
        EXPECT_EQ(seen, c.seen) << c.name;
        EXPECT_EQ(Seen(5, 5), 'k') << c.name << ": nothing outside";
        radio->Cleanup();
    }
}

TEST_F(RadioDraw, TheStretchFollowsTheWindowAndAPictureWithoutAreaKeepsTheScale) {
    XRadioButton* radio = Radio("r", 0, 0, 30, 5);
    radio->SetSelSprByPathAS(m_szSel.c_str());
    // Window size over picture size on each axis: 30 / 10 = 3 and 5 / 10 = 0.5.
    EXPECT_EQ(radio->m_fSprScaleX, 3.0f);
    EXPECT_EQ(radio->m_fSprScaleY, 0.5f);
    // With a width of 0 there is nothing to divide by and the factor becomes 1, not the 3 from
    // before; the height still gives 5 / 20 = 0.25.
    radio->m_pSelSpr->setContentSize(eng::Size(0, 20));
    radio->SetSelSprByPathAS("");  // changes nothing but the stretch of the picture there
    EXPECT_EQ(radio->m_fSprScaleX, 1.0f);
    EXPECT_EQ(radio->m_fSprScaleY, 0.25f);
    radio->SetSelSprScale9ByFrame(m_szNineFrame.c_str(), 3, 3, 3, 3);
    EXPECT_EQ(radio->m_pSelSpr, nullptr) << "one selected picture at a time";
    // A marker that shows the factor is worked out again for the new sprite: 30 / 10 gives 3.
    radio->m_fSprScaleX = 7.0f;
    radio->SetSelSprByFrameNameAS(m_szSelFrame.c_str());
    EXPECT_EQ(radio->m_pSelScale9, nullptr);
    EXPECT_EQ(radio->m_fSprScaleX, 3.0f);
}

TEST_F(RadioDraw, AMissingPictureIsLoggedAndLeavesNoSelectedPicture) {
    struct Case {
        std::function<void(XRadioButton&, const char*)> set;
        const char* name;
        const char* log;
    };
    // The stretched setters log under the names of the plain ones, and the nine-slice setter under
    // XBaseWindow; the texts are compared as they are written.
    const Case cases[] = {
        {[](XRadioButton& r, const char* n) { r.SetSelSprByFrameName(n); }, "no-frame",
         "[ERROR]XRadioButton::SetSelSprByFrameName create bg is faild, img is[no-frame]!"},
        {[](XRadioButton& r, const char* n) { r.SetSelSprByFrameNameAS(n); }, "no-frame",
         "[ERROR]XRadioButton::SetSelSprByFrameName create bg is faild, img is[no-frame]!"},
        {[](XRadioButton& r, const char* n) { r.SetSelSprByPath(n); }, "no/such.png",
         "[ERROR]XRadioButton::SetSelSprByPath create bg is faild, img is[no/such.png]!"},
        {[](XRadioButton& r, const char* n) { r.SetSelSprByPathAS(n); }, "no/such.png",
         "[ERROR]XRadioButton::SetSelSprByPath create bg is faild, img is[no/such.png]!"},
        {[](XRadioButton& r, const char* n) { r.SetSelSprScale9ByFrame(n, 1, 1, 1, 1); }, "no-frame",
         "[ERROR]XBaseWindow::SetSelSprScale9ByFrame create scale9 is faild, img is[no-frame]!"},
    };
    XRadioButton* radio = Radio("r", 10, 10, 20, 20);
    radio->SetSelect(true);
    for (const Case& c : cases) {
        // Each case starts with a good picture, so the null pointers below prove that the failed
        // setter took the old one away.
        radio->SetSelSprByPath(m_szSel.c_str());
        radio->m_fSprScaleX = radio->m_fSprScaleY = 1.0f;
        // Starts after the good picture is set, so that only the failing call is captured.
        LogCapture log;
        c.set(*radio, c.name);
        EXPECT_TRUE(log.contains(c.log)) << c.log;
        EXPECT_EQ(radio->m_pSelSpr, nullptr) << c.log;
        EXPECT_EQ(radio->m_pSelScale9, nullptr) << c.log;
        EXPECT_EQ(radio->m_fSprScaleX, 1.0f) << c.log;
        Frame();
        // Still selected and enabled, so the button does not fall back to its background when the
        // picture is missing.
        EXPECT_EQ(Seen(15, 15), 'k') << c.log;
    }
    radio->SetSelSprByPath(m_szSel.c_str());
    // The cast is needed because the list must have one element type; a bare nullptr beside ""
    // would not compile.
    for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
        radio->SetSelSprByPath(empty);
        radio->SetSelSprByFrameName(empty);
        radio->SetSelSprScale9ByFrame(empty, 1, 1, 1, 1);
        EXPECT_NE(radio->m_pSelSpr, nullptr) << "an empty name changes nothing";
    }
}

// The pictures and the caption go back to their pools with the button.
TEST_F(RadioDraw, ACleanedUpButtonGivesBackItsPicturesAndCaption) {
    // What is in use while the button holds them, and after.
    const auto use = [&] {
        XRadioButton* radio = Radio("r", 10, 10, 20, 20);
        radio->SetSelSprByPath(m_szSel.c_str());
        radio->setText("Ab");
        // A PoolBalance records the state at its construction, here while the sprite and the
        // caption are still held.
        const PoolBalance holding;
        radio->Cleanup();
        // A second button for the nine-slice, because setting it on the first would have dropped
        // the sprite before the snapshot could count it.
        XRadioButton* scale9 = Radio("r", 10, 10, 20, 20);
        scale9->SetSelSprScale9ByFrame(m_szNineFrame.c_str(), 3, 3, 3, 3);
        scale9->Cleanup();
        return std::make_pair(holding, PoolBalance());
    };
    use();  // glyph pages, textures and pool blocks made once
    const PoolBalance before;
    const auto [holding, after] = use();
    // Shows that the balance notices what a button holds; otherwise the equality below would prove
    // nothing.
    EXPECT_FALSE(holding == before);
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace xtest
