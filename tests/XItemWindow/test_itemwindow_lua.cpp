// The item window's Lua functions on the real host: what each one sets with
// the kit's number rule, its events heard by the window's guid, and the
// argument errors.
#include <gtest/gtest.h>

#include <string>

#include "XUI/Control/XItemWindow.h"
#include "XUILua/UILuaStage.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

// Runs Lua chunks against one item window and checks the result from both sides. The script's
// global w and the C++ pointer m_pSlot name the same window, so a chunk can call a setter and the
// test can read the field it changed. Run gives back an empty text when the chunk succeeds, which
// is why script asserts are compared with "". Globals such as pos, heard and plain outlive their
// chunk and are read by later ones.
class ItemWindowLua : public UILuaStage {
protected:
    ItemWindowLua() {
        EXPECT_EQ("", Run("w = XItemWindow:ToItemWindow(XItemWindow:Create())"));
        // The static cast is not checked at run time; it relies on the script having made w with
        // XItemWindow:Create.
        m_pSlot = static_cast<XItemWindow*>(Window("w"));
    }
    ~ItemWindowLua() override {
        // A window still in no layer has to be cleaned up here.
        if (m_pSlot && m_pSlot->m_cLayer == XBaseWindow::NO_LAYER) m_pSlot->Cleanup();  // else the layers' clean-up
    }
    XItemWindow* m_pSlot = nullptr;
};

TEST_F(ItemWindowLua, TheSettersStoreWhatTheyAreGivenCutToTheirWidth) {
    ASSERT_NE(m_pSlot, nullptr);
    ASSERT_EQ("", Run("w:SetPos(70000) pos = w:GetPos()"));
    // The position is kept in 16 bits: 70000 - 65536 = 4464, and Lua reads back the cut value.
    EXPECT_EQ(m_pSlot->GetPos(), 4464);
    EXPECT_EQ("", Run("assert(pos == 4464, pos)"));
    ASSERT_EQ("", Run("w:SetTextColor(300, 7.9, -1) w:SetItemOffset(1.5, -2) w:SetCDTimer(2500.5, 259)"));
    // Bytes wrap above 255, so 300 becomes 300 - 256 = 44 and the cooldown type 259 becomes 3.
    // Fractions are dropped, 7.9 to 7, while -1 ends as 0 and not as 255. The offsets and the
    // cooldown time are floats and keep both sign and fraction.
    EXPECT_EQ(m_pSlot->m_byTextR, 44);
    EXPECT_EQ(m_pSlot->m_byTextG, 7);
    EXPECT_EQ(m_pSlot->m_byTextB, 0);
    EXPECT_EQ(m_pSlot->m_fItemOffX, 1.5f);
    EXPECT_EQ(m_pSlot->m_fItemOffY, -2.0f);
    EXPECT_EQ(m_pSlot->m_fCDTime, 2500.5f);
    EXPECT_EQ(m_pSlot->m_byCDType, 3);
    ASSERT_EQ("", Run("w:SetCDBegin()"));
    EXPECT_EQ(m_pSlot->m_byCDRunning, XItemWindow::CD_RUNNING);
    // ResetCD undoes the SetCDBegin above. The count calls use 0 or 1 without the x form and the
    // names are empty, so the count must still read 0 at the end.
    ASSERT_EQ("", Run("w:ResetCD() w:SetCount(1) w:SetCountEx(0, 2, 0) w:SetCountExByUnicode(1, 0, 0)"
                      " w:SetItemCenter() w:DelItem() w:SetItemImg('') w:SetItemImgByFrame('')"
                      " w:SetItemImgThread('', 0, 0) w:SetItemCDImg('') n = w:GetCount()"));
    EXPECT_EQ(m_pSlot->m_byCDRunning, 0);
    EXPECT_EQ(m_pSlot->m_fCDEnd, 0.0f);
    EXPECT_EQ("", Run("assert(n == 0, n)"));
    EXPECT_EQ(m_pSlot->m_fItemOffX, 1.5f);  // no icon: the centre changed nothing
}

TEST_F(ItemWindowLua, ItsEventsReachHandlersFilteredByItsGuid) {
    // The guid is given to RegEvent as the filter and compared again inside the handler, so heard
    // grows only for this window. Each id is appended with a space, which records the order as
    // well as the number of events.
    ASSERT_EQ("", Run(R"(
        w:SetPosition(10, 10) w:SetSize(40, 40) w:SetLayer(0) w:ShowWindow(true)
        heard = ''
        for _, id in ipairs({ITEMWINDOW_DOWN, ITEMWINDOW_UP, ITEMWINDOW_CLICK}) do
            RegEvent(id, function(window) if window:GetObjGuid() == w:GetObjGuid() then heard = heard .. id .. ' ' end end,
                     w:GetObjGuid())
        end
    )"));
    EXPECT_TRUE(TouchAt(30, 30));
    EXPECT_FALSE(TouchAt(60, 60));
    // Checked after both touches: the one inside the 40 x 40 window at (10, 10) gives the three
    // ids, and the miss at (60, 60) must add nothing.
    EXPECT_EQ("", Run("assert(heard == '160 161 162 ', heard)"));
}

TEST_F(ItemWindowLua, WrongArgumentsRaiseTheKitsErrorsAndLeaveTheStack) {
    // The rows cover missing, surplus and wrongly typed arguments, then wrong receivers. A nil
    // self has its own message, while an object or table of another class gets the general one.
    const LuaRefusal refusals[] = {
        {"w:SetItemImg()", "error in function 'SetItemImg'."},
        {"w:SetItemImg({})", "error in function 'SetItemImg'."},
        {"w:SetItemImgThread('a.png', 1)", "error in function 'SetItemImgThread'."},
        {"w:SetItemImgThread('a.png', 'w', 1)", "error in function 'SetItemImgThread'."},
        {"w:SetItemImgByFrame('a', 1)", "error in function 'SetItemImgByFrame'."},
        {"w:SetItemCDImg(true)", "error in function 'SetItemCDImg'."},
        {"w:SetCDTimer(1000)", "error in function 'SetCDTimer'."},
        {"w:SetCDBegin(1)", "error in function 'SetCDBegin'."},
        {"w:ResetCD(w)", "error in function 'ResetCD'."},
        {"w:SetItemCenter(0)", "error in function 'SetItemCenter'."},
        {"w:SetItemOffset(1)", "error in function 'SetItemOffset'."},
        {"w:SetCount('many')", "error in function 'SetCount'."},
        {"w:SetCountEx(5, 2)", "error in function 'SetCountEx'."},
        {"w:SetCountExByUnicode(5, 2, 1, 0)", "error in function 'SetCountExByUnicode'."},
        {"w:SetTextColor(1, 2)", "error in function 'SetTextColor'."},
        {"w:GetCount(1)", "error in function 'GetCount'."},
        {"w:SetPos()", "error in function 'SetPos'."},
        {"w:GetPos({})", "error in function 'GetPos'."},
        {"w:DelItem(1)", "error in function 'DelItem'."},
        {"w.SetCount(nil, 3)", "invalid 'self' in function 'SetCount'"},
        {"w.GetPos(nil)", "invalid 'self' in function 'GetPos'"},
        {"XItemWindow.SetCount(plain, 3)", "error in function 'SetCount'."},
        {"XItemWindow.SetCDBegin(XBaseWindow)", "error in function 'SetCDBegin'."},
    };
    // The chunks in the table are only texts until ExpectRefused runs them, so plain has to exist
    // by then and not earlier.
    ASSERT_EQ("", Run("plain = XBaseWindow:Create()"));
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    // The refused calls included SetCDBegin and the icon setters; a refusal must come before the
    // window is touched.
    EXPECT_EQ(m_pSlot->m_byCDRunning, 0);
    EXPECT_EQ(m_pSlot->m_pItemSpr, nullptr);
    // The fixture looks after w alone, so the test cleans up its second window.
    ASSERT_EQ("", Run("plain:Cleanup()"));
}

TEST_F(ItemWindowLua, TheClassTableHoldsEveryFunctionAndCastsOnlyItemWindows) {
    // The name is passed as the assert message, so a failure tells which function is absent.
    // Casting a plain base window must give nil and raise no error. The window p is local to the
    // chunk, so it is cleaned up there, where it can still be reached.
    EXPECT_EQ("", Run(R"(
        for _, name in ipairs({'Create', 'ToBaseWindow', 'ToItemWindow', 'SetItemImg', 'SetItemImgThread',
                               'SetItemImgByFrame', 'SetItemCDImg', 'SetCDTimer', 'SetCDBegin', 'ResetCD',
                               'SetItemCenter', 'SetItemOffset', 'SetCount', 'SetCountEx', 'SetCountExByUnicode',
                               'SetTextColor', 'GetCount', 'SetPos', 'GetPos', 'DelItem'}) do
            assert(type(XItemWindow[name]) == 'function', name)
        end
        local p = XBaseWindow:Create()
        assert(XItemWindow:ToItemWindow(p) == nil)
        p:Cleanup()
    )"));
}

}  // namespace
}  // namespace xtest
