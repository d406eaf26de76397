// Windows as event filters: GetObjGuid is the whole address, a handler
// filtered by it hears its window, and a window handed out again hears
// nothing of the one before it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "UILuaStage.h"
#include "XEvent/XEventManger.h"

namespace {

// The tests register Lua handlers with a window's GetObjGuid as the filter, then raise events by a
// simulated touch or by ExeEvent. Handlers only write to Lua globals, which later chunks assert
// on. The second test depends on the window pool returning the same address, since an address used
// again is what could revive old handlers.
class WindowEvents : public xtest::UILuaStage {};

TEST_F(WindowEvents, AHandlerFilteredByTheGuidHearsItsDisabledWindowTouched) {
    // The three handlers differ only in their filter: the whole address, its low 32 bits, or none.
    // Only the first may run, so `strayed` has to stay nil.
    ASSERT_EQ("", Run(R"(
        w = XBaseWindow:Create()
        w:SetPosition(10, 10) w:SetSize(100, 100) w:SetTouchEnable(false)
        w:SetLayer(0) w:ShowWindow(true)
        guid = w:GetObjGuid()
        heard = {}
        RegEvent(WINDOW_TOUCHENABLE, function(window) heard[#heard + 1] = window:GetObjGuid() end, guid)
        RegEvent(WINDOW_TOUCHENABLE, function() strayed = 'cut' end, guid % 4294967296)
        RegEvent(WINDOW_TOUCHENABLE, function() strayed = 'none' end)
    )"));
    const uintptr_t dwAddress = reinterpret_cast<uintptr_t>(Window("w"));
    EXPECT_EQ(static_cast<uintptr_t>(Global("guid")), dwAddress);
    ASSERT_GT(dwAddress, uintptr_t{0xFFFFFFFF}) << "the 32-bit filter below would be the same one";

    // The window spans 10 to 110 on both axes, so (50, 60) is inside. The touch is not taken, as
    // the window is disabled, but the event is still raised.
    EXPECT_FALSE(TouchAt(50, 60));
    EXPECT_EQ("", Run("assert(#heard == 1 and heard[1] == guid and strayed == nil)"));
    EXPECT_FALSE(TouchAt(200, 60));  // beside it: nothing
    EXPECT_EQ("", Run("assert(#heard == 1)"));
}

TEST_F(WindowEvents, AWindowHandedOutAgainHasNoneOfItsPredecessorsHandlersOrName) {
    const int kEvents[] = {150, 151, 155, 196, 197};
    // Two handlers per event make sure that cleaning up removes all of a window's handlers and not
    // just the first found.
    ASSERT_EQ("", Run(R"(
        old = XBaseWindow:Create()
        oldGuid = old:GetObjGuid()
        heard = 0
        for _, id in ipairs({EFFECT_END, WINDOW_TOUCHENABLE, BUTTON_CLICK, XWINDOW_SCALE, XWINDOW_FADE}) do
            RegEvent(id, function() heard = heard + 1 end, oldGuid)
            RegEvent(id, function() heard = heard + 1 end, oldGuid)
        end
    )"));
    Name(Window("old"), "shop");
    ASSERT_EQ("", Run("old:Cleanup(); new = XBaseWindow:Create()"));
    // Without the same address the checks below would prove nothing, so this stops the test.
    ASSERT_EQ("", Run("assert(new:GetObjGuid() == oldGuid, 'the pool hands the same window out')"));
    // These numbers must stay the same events as the names in the Lua lists.
    for (int nEvent : kEvents) EXPECT_EQ(XEventManger::GetCount(nEvent), 0u) << nEvent;
    EXPECT_EQ("", Run(R"(
        for _, id in ipairs({EFFECT_END, WINDOW_TOUCHENABLE, BUTTON_CLICK, XWINDOW_SCALE, XWINDOW_FADE}) do
            ExeEvent(id, new:GetObjGuid())
        end
        assert(heard == 0, heard)
        assert(new:GetInstName() == '' and XUIManger:GetWindow('shop') == nil)
    )"));
}

}  // namespace
