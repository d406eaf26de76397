// The scroll bar's Lua functions on the real host: what each one sets, the
// kit's number rule, the argument errors, and its events heard as numbers by
// a handler filtered by its object id.
#include <gtest/gtest.h>

#include <string>

#include "XUI/Control/XScrollBar.h"
#include "XUILua/UILuaStage.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

// Runs Lua chunks against one real scroll bar and checks the C++ fields they change. The bar is
// 300 by 300 with content 300 by 900, known to Lua as `s` and `content`, so the content can move
// between -600 and 0. Run executes a chunk and returns an empty string on success; Error serves
// the chunks that must fail. State carries over from one chunk to the next within a test, so the
// order of the calls matters for the expected numbers.
class ScrollBarLua : public UILuaStage {
protected:
    ScrollBarLua() {
        m_pBar = static_cast<XScrollBar*>(XScrollBar::Create());
        m_pBar->SetSize(300, 300);
        m_pContent = XBaseWindow::Create();
        m_pContent->SetSize(300, 900);
        m_pContent->ShowWindow(true);
        m_pBar->AddChild(m_pContent);
        Give("s", m_pBar, "XScrollBar");
        Give("content", m_pContent);
    }
    ~ScrollBarLua() override { m_pBar->Cleanup(); }

    XScrollBar* m_pBar;
    XBaseWindow* m_pContent;
};

TEST_F(ScrollBarLua, TheClassTableMakesAndCastsScrollBars) {
    ASSERT_EQ("", Run("made = XScrollBar:Create() plain = XBaseWindow:Create()"
                      " cast = XScrollBar:ToScrollBar(made) none = XScrollBar:ToScrollBar(plain)"
                      " back = XScrollBar:ToBaseWindow(cast)"));
    XBaseWindow* made = Window("made");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetControlName(), "XScrollBar");
    // ToScrollBar checks the class: the made bar comes back as the same window, while a plain
    // window gives nil and so null here.
    EXPECT_EQ(Window("cast"), made);
    EXPECT_EQ(Window("none"), nullptr);
    EXPECT_EQ(Window("back"), made);
    // `cast` and `back` are the same window as `made`, so one Cleanup covers all three names.
    ASSERT_EQ("", Run("made:Cleanup() plain:Cleanup()"));
}

TEST_F(ScrollBarLua, TheSettersAndTheMovesReachTheScrollBar) {
    ASSERT_EQ("", Run("s:InitScrollBar(300, 1) s:SetPageSize(40.5) s:SetMaxPage(3) s:SetLimitScale(2)"
                      " s:SetIsShowBar(false) s:SetStayWindow(content)"));
    // The direction is kept in one byte: 300 - 256 = 44. It matches no direction the bar knows, so
    // the next chunk sets 0, vertical, before it moves anything.
    EXPECT_EQ(m_pBar->m_byDirection, 44);
    EXPECT_EQ(m_pBar->m_byPageMode, 1);
    EXPECT_EQ(m_pBar->m_fPageSize, 40.5f);
    EXPECT_EQ(m_pBar->m_byMaxPage, 3);
    EXPECT_EQ(m_pBar->m_fLimitScale, 2.0f);
    EXPECT_EQ(m_pBar->m_byShowBar, 0);
    EXPECT_EQ(m_pBar->m_pStayWindow, m_pContent);
    ASSERT_EQ("", Run("s:InitScrollBar(0, 0) s:SetStayWindow(nil) s:SetCurrPage(2, 0) page = s:GetCurrPage()"));
    EXPECT_EQ(m_pBar->m_pStayWindow, nullptr);
    EXPECT_EQ(Run("assert(page == 2)"), "");
    // Page 2 times the page size of 40.5 set above. With 0 frames the content is placed at once,
    // even beyond its end at 0.
    EXPECT_EQ(m_pContent->m_fY, 81.0f);
    ASSERT_EQ("", Run("s:MoveTo(-100, 4)"));
    EXPECT_EQ(m_pBar->m_stTarget.y, -100.0f);
    // The way from 81 to -100 is 181, shared out over 4 frames. The speed is positive although y
    // falls.
    EXPECT_EQ(m_pBar->m_fSpeed, 181.0f / 4.0f);
    struct Lay {
        const char* call;
        uint8_t request;
    };
    for (const Lay& lay : {Lay{"s:LaytoTop()", 0}, Lay{"s:LaytoBottom()", 1}, Lay{"s:LaytoLeft()", 2},
                           Lay{"s:LaytoRight()", 3}}) {
        ASSERT_EQ("", Run(lay.call));
        EXPECT_EQ(m_pBar->m_byLayto, lay.request) << lay.call;
        // The glide started above still has its speed when the first lay-to is called, so that one
        // shows the motion being stopped.
        EXPECT_EQ(m_pBar->m_fSpeed, 0.0f) << lay.call;
    }
}

TEST_F(ScrollBarLua, NumbersThatAreNoneLeaveNoNoneBehind) {
    // In Lua 0/0 is not a number and 1/0 is infinite. Each arrives as 0; kept as they are, they
    // would spread through later sums of speed and position.
    ASSERT_EQ("", Run("s:SetPageSize(0/0) s:SetLimitScale(1/0) s:MoveTo(0/0, 2)"));
    EXPECT_EQ(m_pBar->m_fPageSize, 0.0f);
    EXPECT_EQ(m_pBar->m_fLimitScale, 0.0f);
    EXPECT_EQ(m_pBar->m_stTarget.y, 0.0f);
    EXPECT_EQ(m_pBar->m_fSpeed, 0.0f);  // the content lies at 0
}

TEST_F(ScrollBarLua, ItsEventsReachAHandlerFilteredByItsObjectIdAsNumbers) {
    // Joining type(p) to the value tells a number from a string with the same digits, which would
    // be heard as 'string2 '. The third argument limits the handler to events of this bar.
    ASSERT_EQ("", Run("heard = '' RegEvent(165, function(p) heard = heard .. type(p) .. p .. ' ' end, "
                      "s:GetObjGuid())"));
    // TurnOver reports the current page as it stands, so it is set first.
    m_pBar->m_byCurrPage = 2;
    m_pBar->TurnOver();
    EXPECT_EQ(Run("assert(heard == 'number2 ', heard)"), "");
}

TEST_F(ScrollBarLua, WrongArgumentsRaiseTheKitsErrorsAndLeaveTheStack) {
    // Covers too few and too many arguments, a wrong type, a nil self and a self of another class.
    // The last row uses the global `plain`, so that window must exist before the rows run.
    const LuaRefusal refusals[] = {
        {"s:InitScrollBar(1)", "error in function 'InitScrollBar'."},
        {"s:SetPageSize('a')", "error in function 'SetPageSize'."},
        {"s:SetMaxPage()", "error in function 'SetMaxPage'."},
        {"s:LaytoTop(1)", "error in function 'LaytoTop'."},
        {"s:LaytoBottom(1)", "error in function 'LaytoBottom'."},
        {"s:LaytoLeft(1)", "error in function 'LaytoLeft'."},
        {"s:LaytoRight(1)", "error in function 'LaytoRight'."},
        {"s:GetCurrPage(1)", "error in function 'GetCurrPage'."},
        {"s:SetCurrPage(1)", "error in function 'SetCurrPage'."},
        {"s:SetStayWindow(1)", "error in function 'SetStayWindow'."},
        {"s:MoveTo('x', 1)", "error in function 'MoveTo'."},
        {"s:SetLimitScale()", "error in function 'SetLimitScale'."},
        {"s:SetIsShowBar(1)", "error in function 'SetIsShowBar'."},
        {"s.MoveTo(nil, 1, 1)", "invalid 'self' in function 'MoveTo'"},
        {"XScrollBar.LaytoTop(plain)", "error in function 'LaytoTop'."},
    };
    ASSERT_EQ("", Run("plain = XBaseWindow:Create()"));
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    // Five of the refused chunks call a lay-to function; none of them may leave a request for the
    // next draw.
    EXPECT_EQ(m_pBar->m_byLayto, XScrollBar::LAYTO_NONE);
    ASSERT_EQ("", Run("plain:Cleanup()"));
}

}  // namespace
}  // namespace xtest
