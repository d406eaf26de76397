// The linker through the UI manager: LINKER_SELECT on a tap that begins and
// ends inside it, heard by its object id; its underline read back from the
// headless GL; its required colour attribute; its link data, which goes with
// it to its pool; its Lua functions.
#include <gtest/gtest.h>

#include <string>

#include "SliderStage.h"
#include "XUI/Control/XLinker.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

// The linker of most tests: (10, 20) 30 x 12.
constexpr float kX = 10, kY = 20, kW = 30, kH = 12;

// Puts linkers of one size at x = 10 through the UI manager, hands them to Lua as globals and
// counts each one's LINKER_SELECT separately, so a test can tap and ask which linker was told.
class Linker : public SliderStage {
protected:
    // The global is set before Hear runs, because Hear's chunk calls GetObjGuid on that global to
    // bind the handler to this linker. A null parent puts the linker on top of layer 0 itself.
    XLinker* Make(XBaseWindow* parent, const char* global = "l", float y = kY) {
        auto* linker = Put(static_cast<XLinker*>(XLinker::Create()), kX, y, kW, kH, parent);
        if (!linker) return nullptr;
        Give(global, linker, "XLinker");
        Hear("LINKER_SELECT", global);
        return linker;
    }
    XBaseWindow* Screen() { return Plain(0, 0, kScreenW, kScreenH); }
};

// The second linker, at y = 0, reaches up to y = 12, and no case touches it. Its count staying 0
// shows that the event goes out by object id and not to every LINKER_SELECT handler.
TEST_F(Linker, ATapThatBeginsAndEndsInsideSelects) {
    XBaseWindow* screen = Screen();
    Make(screen);
    Make(screen, "other", 0);
    struct Case {
        float bx, by;  // began
        float ex, ey;  // ended
        bool taken;
        int heard;
    };
    // The linker spans x 10 to 40 and y 20 to 32. A release at y = 33 or x = 9 is outside, but the
    // press was still taken; a press at x = 9.5 or y = 32.5 misses by half a unit.
    const Case cases[] = {
        {20, 25, 21, 26, true, 1},
        {kX, kY, kX + kW, kY + kH, true, 1},  // the edges count as inside
        {kX + kW, kY + kH, kX, kY, true, 1},
        {20, 25, 20, kY + kH + 1, true, 0},   // released outside
        {20, 25, kX - 1, 25, true, 0},
        {kX - 0.5f, 25, 20, 25, false, 0},    // began outside
        {20, kY + kH + 0.5f, 20, 25, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bx << ", " << c.by << " to " << c.ex << ", " << c.ey);
        EXPECT_EQ(Began(c.bx, c.by), c.taken);
        Moved(c.ex, c.ey);
        // The end is sent even when the press was not taken, so the last two cases show that a
        // release inside selects nothing by itself.
        Ended(c.ex, c.ey);
        EXPECT_EQ(Heard("l"), c.heard);
        EXPECT_EQ(Heard("other"), 0) << "another linker's handler";
    }
}

// A linker on top of its own layer is offered every touch itself.
TEST_F(Linker, AHiddenOrDisabledLinkerTakesNoTouch) {
    XLinker* linker = Make(nullptr);
    // State 0 is hidden but enabled, state 1 is shown but disabled, so each condition has to
    // refuse the touch without the other's help.
    for (int state = 0; state < 2; ++state) {
        linker->ShowWindow(state != 0);
        linker->SetTouchEnable(state == 0);
        EXPECT_FALSE(Began(20, 25)) << state;
        Ended(20, 25);
        EXPECT_EQ(Heard("l"), 0) << state;
        EXPECT_EQ(linker->m_byChildTouch, 0) << state;
    }
}

TEST_F(Linker, APressDroppedBeforeItsEndSelectsNothing) {
    XLinker* linker = Make(nullptr);
    // Each way drops the press between its begin and its end. Enabling again matters in the
    // second: the linker could take touches by then, so the silence comes from the forgotten press
    // and not from the disabled state.
    const struct {
        const char* way;
        void (*drop)(XLinker&);
    } ways[] = {
        {"touch cleared", [](XLinker& l) { l.ClearTouch(); }},
        {"disabled and enabled again", [](XLinker& l) {
             l.SetTouchEnable(false);
             l.SetTouchEnable(true);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // Without a taken press the count of 0 below would prove nothing. In the second round this
        // also shows that the linker accepts a new press after a dropped one.
        ASSERT_TRUE(Began(20, 25));
        w.drop(*linker);
        Ended(20, 25);
        EXPECT_EQ(Heard("l"), 0);
    }
}

TEST_F(Linker, TheHandlerReadsTheLinkData) {
    XLinker* linker = Make(Screen());
    // The handler calls getLinkData on its own argument, which works only if the event passes the
    // window to Lua as an XLinker.
    run("l:setLinkData('item:42') RegEvent(LINKER_SELECT, function(w) got = w:getLinkData() end, l:GetObjGuid())");
    EXPECT_STREQ(linker->getLinkData(), "item:42");
    Began(20, 25);
    Ended(20, 25);
    EXPECT_EQ(eval("got"), "item:42");
}

// The underline is one row along the bottom edge, in the linker's colour at
// the window's opacity. The edge lies on the middle of pixel row 20, so the
// row is the rasteriser's without doubt.
TEST_F(Linker, TheUnderlineRunsAlongTheBottomEdge) {
    constexpr int kRow = 20;
    XBaseWindow* screen = Screen();
    XLinker* linker = Make(screen, "l", kRow + 0.5f);
    struct Case {
        uint8_t r, g, b;
        uint8_t parentOpacity, ownOpacity;
        eng::Color4B shown;
    };
    // The shown colour is the linker's colour times opacity / 255 over black: red under a parent
    // at 128 gives 128, white at its own 100 gives 100 in each channel. The parent's opacity
    // therefore has to reach the child.
    const Case cases[] = {
        {255, 0, 0, 255, 255, {255, 0, 0, 255}},
        {0, 255, 255, 255, 255, {0, 255, 255, 255}},
        {255, 0, 0, 128, 255, {128, 0, 0, 255}},
        {255, 255, 255, 255, 100, {100, 100, 100, 255}},
    };
    const eng::Color4B black(0, 0, 0, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.r) << " " << int(c.g) << " " << int(c.b) << " at "
                                        << int(c.parentOpacity) << "/" << int(c.ownOpacity));
        linker->setTextColor(c.r, c.g, c.b);
        screen->m_byOpacity = c.parentOpacity;
        linker->m_byOpacity = c.ownOpacity;
        Frame();
        // Columns 11 to 38 are compared and the line's end pixels 10 and 39 left out, so the test
        // does not depend on how the rasteriser treats the ends. Rows count upwards, which makes
        // kRow + 1 the one above.
        for (int x = int(kX) + 1; x < int(kX + kW) - 1; ++x) {
            EXPECT_TRUE(rgbNear(Pixel(x, kRow), c.shown, 3)) << "at " << x;
            EXPECT_TRUE(rgbNear(Pixel(x, kRow + 1), black, 0)) << "above, at " << x;
            EXPECT_TRUE(rgbNear(Pixel(x, kRow - 1), black, 0)) << "below, at " << x;
        }
        EXPECT_TRUE(rgbNear(Pixel(25, int(kRow + kH)), black, 0)) << "no line along the top";
        EXPECT_TRUE(rgbNear(Pixel(int(kX) - 2, kRow), black, 0)) << "left of the linker";
        EXPECT_TRUE(rgbNear(Pixel(int(kX + kW) + 2, kRow), black, 0)) << "right of the linker";
    }
}

TEST_F(Linker, TheLayoutRequiresAColour) {
    struct Case {
        const char* attrs;
        bool ok;
        uint8_t r, g, b;
    };
    // The colour is a decimal number read as 0xRRGGBB with the top byte ignored: 1193046 is
    // 0x123456. The first value does not fit a signed 32-bit integer. A missing, empty or
    // non-numeric colour fails the layout and leaves the linker white.
    const Case cases[] = {
        {"color=\"4294901760\"", true, 255, 0, 0},   // 0xFFFF0000
        {"color=\"16777215\"", true, 255, 255, 255},
        {"color=\"1193046\"", true, 0x12, 0x34, 0x56},
        {"", false, 255, 255, 255},
        {"color=\"\"", false, 255, 255, 255},
        {"color=\"red\"", false, 255, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        auto* linker = static_cast<XLinker*>(XLinker::Create());
        ASSERT_NE(linker, nullptr);
        m_log.clear();
        // The place and size are valid in every case, so only the colour can make this fail.
        EXPECT_EQ(linker->InitByXml(Element(std::string("x=\"0\" y=\"0\" w=\"30\" h=\"12\" ") + c.attrs)), c.ok);
        EXPECT_TRUE(m_log.lines().empty()) << "a missing colour is not logged";
        EXPECT_EQ(linker->m_byColorR, c.r);
        EXPECT_EQ(linker->m_byColorG, c.g);
        EXPECT_EQ(linker->m_byColorB, c.b);
        linker->Cleanup();
    }
    auto* linker = static_cast<XLinker*>(XLinker::Create());
    tinyxml2::XMLElement* const noElement = nullptr;
    // Here the common part fails, once without an element and once without y, w and h, although
    // the second has a valid colour. The typed null is needed because a bare nullptr beside a
    // pointer would keep the list's type from being deduced.
    for (tinyxml2::XMLElement* element : {noElement, Element("x=\"0\" color=\"1\"")}) {
        m_log.clear();
        EXPECT_FALSE(linker->InitByXml(element));
        EXPECT_TRUE(m_log.contains("[ERROR]XBaseWindow::InitByXml is Faild!"));
    }
    linker->Cleanup();
}

TEST_F(Linker, TheLinkDataGoesWithTheLinkerToItsPool) {
    auto* linker = static_cast<XLinker*>(XLinker::Create());
    ASSERT_NE(linker, nullptr);
    EXPECT_STREQ(linker->getLinkData(), "");
    linker->setLinkData("first");
    linker->setLinkData(nullptr);
    EXPECT_STREQ(linker->getLinkData(), "first") << "null keeps the data";
    // 200 characters are more than a string's inner buffer holds, so the data takes heap storage
    // that the capacity check below can see.
    linker->setLinkData(std::string(200, 'x').c_str());
    linker->Cleanup();
    EXPECT_STREQ(linker->getLinkData(), "") << "emptied on the way back";
    // clear() alone would usually keep the capacity, so equality with a fresh string shows that a
    // pooled linker does not hold on to a long text.
    EXPECT_EQ(linker->m_strLinkData.capacity(), std::string().capacity()) << "its storage let go";
}

TEST_F(Linker, ScriptsSetTheDataAndTheColour) {
    XLinker* linker = Make(Screen());
    // Colour arguments are narrowed to a byte: 300 becomes 300 - 256 = 44 and 7.9 loses its
    // fraction, but -1 ends as 0 and not as 255.
    run("l:setLinkData('a') l:setTextColor(300, -1, 7.9) got = l:getLinkData()");
    EXPECT_EQ(eval("got"), "a");
    EXPECT_EQ(linker->m_byColorR, 44);
    EXPECT_EQ(linker->m_byColorG, 0);
    EXPECT_EQ(linker->m_byColorB, 7);
    run("plain = XBaseWindow:Create()");
    // Missing, surplus and wrongly typed arguments are refused, and so is a plain XBaseWindow as
    // self. A nil self passes the type check and is caught by the later null test, hence the
    // different message.
    const LuaRefusal refusals[] = {
        {"l:setLinkData()", "error in function 'setLinkData'."},
        {"l:setLinkData({})", "error in function 'setLinkData'."},
        {"l:setLinkData('a', 'b')", "error in function 'setLinkData'."},
        {"l:getLinkData(1)", "error in function 'getLinkData'."},
        {"l:setTextColor(1, 2)", "error in function 'setTextColor'."},
        {"l:setTextColor(1, 2, 'x')", "error in function 'setTextColor'."},
        {"XLinker.getLinkData(plain)", "error in function 'getLinkData'."},
        {"l.getLinkData(nil)", "invalid 'self' in function 'getLinkData'"},
        {"l.setTextColor(nil, 1, 2, 3)", "invalid 'self' in function 'setTextColor'"},
    };
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    EXPECT_STREQ(linker->getLinkData(), "a");
    // The script created this window and no layer holds it, so the test has to send it back
    // itself.
    run("plain:Cleanup()");
}

}  // namespace
}  // namespace xtest
