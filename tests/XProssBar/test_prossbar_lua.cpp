// The progress bar's Lua functions on the real host: what each one sets with
// the kit's number rule, 195 heard by the bar's guid, the casts and the
// argument errors.
#include <gtest/gtest.h>

#include <string>

#include "XUI/Control/XProssBar.h"
#include "XUILua/UILuaStage.h"
#include "support/LogCapture.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

// Makes one bar through Lua as the global b and keeps the C++ pointer to the same object, so a
// test runs chunks on b and then reads the fields they changed. Fatal gtest assertions cannot be
// used in a constructor, so each test checks m_pBar itself before going on.
class ProssBarLua : public UILuaStage {
protected:
    ProssBarLua() {
        EXPECT_EQ("", Run("b = XProssBar:ToProssBar(XProssBar:Create())"));
        m_pBar = static_cast<XProssBar*>(Window("b"));
    }
    ~ProssBarLua() override {
        // This destructor runs before the stage's own, so the bar is cleaned up while the stage
        // still exists.
        if (m_pBar) m_pBar->Cleanup();
    }
    XProssBar* m_pBar = nullptr;
};

TEST_F(ProssBarLua, TheLayoutSettersCutTheirNumbersToTheirWidthAndKeepTheirLimits) {
    ASSERT_NE(m_pBar, nullptr);
    struct Case {
        const char* chunk;
        uint32_t maximum, per;
        uint8_t bands;
    };
    // The rows share one bar, so each starts from the state the row before left. A maximum of 0 or
    // below becomes 1, and the band value is the integer quotient: 1 / 10 gives 0, 500 / 4 gives
    // 125. A band count that is 0 as a byte is ignored, which is why the fourth row repeats the
    // third.
    const Case cases[] = {
        {"b:InitPross(300, 0)", 1, 0, 10},  // 300 is 44 as a byte: ten bands
        {"b:InitPross(5, 500)", 500, 100, 5},
        {"b:SetMaxNum(4)", 500, 125, 4},
        {"b:SetMaxNum(256)", 500, 125, 4},  // 0 as a byte
        {"b:SetMaxValue(-20)", 1, 0, 4},
        {"b:SetMaxValue(4294967297)", 4294967295u, 1073741823u, 4},  // held to 32 bits
        {"b:CalMuilPross(10, 3000.9, 3)", 3000, 1000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        ASSERT_EQ("", Run(c.chunk));
        EXPECT_EQ(m_pBar->m_dwMaxValue, c.maximum);
        EXPECT_EQ(m_pBar->m_dwPerValue, c.per);
        EXPECT_EQ(m_pBar->m_byBarCount, c.bands);
    }
    EXPECT_EQ(m_pBar->m_dwValue, 10u);
}

TEST_F(ProssBarLua, TheModeSettersStoreWhatTheyAreGiven) {
    ASSERT_NE(m_pBar, nullptr);
    // 250.7 loses its fraction and is kept although it exceeds the maximum of 200. The index stays
    // on the last of the two bands, and 250 mod 100 gives the fraction 0.5.
    ASSERT_EQ("", Run("b:InitPross(2, 200) b:CalPross(250.7)"));
    EXPECT_EQ(m_pBar->m_dwValue, 250u);
    EXPECT_EQ(m_pBar->m_byIndex, 1);
    EXPECT_FLOAT_EQ(m_pBar->m_fPer, 0.5f);
    // Style 2 is not accepted, so the left style set just before it stays. The mode is cut to a
    // byte: 259 - 256 = 3.
    ASSERT_EQ("", Run("b:SetStyle(0) b:SetStyle(2) b:SetDynEnabled(259) b:SetDynAddSpeed(0.5, 0.25)"));
    EXPECT_EQ(m_pBar->m_byStyle, XProssBar::STYLE_LEFT);
    EXPECT_EQ(m_pBar->m_byDynEnabled, 3);
    EXPECT_FLOAT_EQ(m_pBar->m_fDynSpeed, 0.5f);
    EXPECT_FLOAT_EQ(m_pBar->m_fAddSpeed, 0.25f);
    // Cycle counts add up, and the band fraction of the current value is noted as the cycles'
    // start.
    ASSERT_EQ("", Run("b:DynAddNum(2) b:DynAddNum(1)"));
    EXPECT_EQ(m_pBar->m_dwAddNum, 3u);
    EXPECT_FLOAT_EQ(m_pBar->m_fAddPer, 0.5f);
    ASSERT_EQ("", Run("b:CalPross(120)"));
    EXPECT_EQ(m_pBar->m_dwDynValue, 0u) << "cycles pending: the fill starts from 0";
    ASSERT_EQ("", Run("b:ResetAddInfo()"));
    EXPECT_EQ(m_pBar->m_dwAddNum, 0u);
    EXPECT_EQ(m_pBar->m_dwDynValue, 120u);
    EXPECT_FLOAT_EQ(m_pBar->m_fAddPer, 0.2f);
    LogCapture log;
    ASSERT_EQ("", Run("b:AddBar('no such frame')"));
    EXPECT_EQ(m_pBar->m_byImages, 0);
    EXPECT_TRUE(log.contains("[ERROR]XProssBar::AddBar create bar is faild, img is[no such frame]!"));
}

TEST_F(ProssBarLua, AValueOfZeroRaises195ToTheHandlerOfTheBarsGuidEveryTime) {
    ASSERT_NE(m_pBar, nullptr);
    // Three events are expected: two from CalPross(0) after the layout and one from the -4, which
    // is held to 0. The zero set before any band exists adds none, and the other bar's zero goes
    // to its own guid. A failing Lua assert comes back as Run's text.
    ASSERT_EQ("", Run(R"(
        other = XProssBar:ToProssBar(XProssBar:Create())
        heard = {}
        RegEvent(XPROSSBAR_DYNADDEND, function(bar)
            heard[#heard + 1] = tolua.type(bar) .. (bar:GetObjGuid() == b:GetObjGuid() and ' b' or ' other')
        end, b:GetObjGuid())
        b:CalPross(0)
        b:InitPross(1, 10)
        other:InitPross(1, 10)
        other:CalPross(0)
        b:CalPross(0)
        b:CalPross(0)
        b:CalMuilPross(4, 10, 1)
        b:CalMuilPross(-4, 10, 1)
        assert(#heard == 3, #heard)
        assert(heard[1] == 'XProssBar b', heard[1])
        assert(XPROSSBAR_DYNADDEND == 195 and XPROSSBAR_ADDNUMEND == 194)
        other:Cleanup()
    )"));
}

TEST_F(ProssBarLua, TheCastsGiveTheBarOrNil) {
    ASSERT_NE(m_pBar, nullptr);
    ASSERT_EQ("", Run(R"(
        w = XProssBar:ToBaseWindow(b)
        assert(w:GetObjGuid() == b:GetObjGuid())
        assert(XProssBar:ToProssBar(w):GetObjGuid() == b:GetObjGuid())
        plain = XBaseWindow:Create()
        assert(XProssBar:ToProssBar(plain) == nil)
        plain:Cleanup()
    )"));
}

TEST_F(ProssBarLua, WrongArgumentsRaiseTheKitsErrors) {
    ASSERT_NE(m_pBar, nullptr);
    const LuaRefusal refusals[] = {
        {"b:SetStyle()", "error in function 'SetStyle'."},
        {"b:InitPross(1)", "error in function 'InitPross'."},
        {"b:InitPross(1, 2, 3)", "error in function 'InitPross'."},
        {"b:SetMaxNum('x')", "error in function 'SetMaxNum'."},
        {"b:SetMaxValue()", "error in function 'SetMaxValue'."},
        {"b:CalMuilPross(1, 2)", "error in function 'CalMuilPross'."},
        {"b:CalPross(true)", "error in function 'CalPross'."},
        {"b:AddBar({})", "error in function 'AddBar'."},
        {"b:DynAddNum()", "error in function 'DynAddNum'."},
        {"b:SetDynAddSpeed(1)", "error in function 'SetDynAddSpeed'."},
        {"b:SetDynEnabled({})", "error in function 'SetDynEnabled'."},
        {"b:ResetAddInfo(1)", "error in function 'ResetAddInfo'."},
        {"XProssBar.CalPross(plain, 1)", "error in function 'CalPross'."},
        {"b.CalPross(nil, 1)", "invalid 'self' in function 'CalPross'"},
    };
    // One row passes this window as a self of the wrong class, so it must exist before the table
    // runs.
    ASSERT_EQ("", Run("plain = XBaseWindow:Create()"));
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    ASSERT_EQ("", Run("plain:Cleanup()"));
    // The refused calls must also have changed nothing: no value and no band count got through.
    EXPECT_EQ(m_pBar->m_dwValue, 0u);
    EXPECT_EQ(m_pBar->m_byBarCount, 0);
}

}  // namespace
}  // namespace xtest
