// The image number's Lua functions: their defaults, what they read back, the
// casts, and the argument errors.
#include <gtest/gtest.h>

#include <string>

#include "ImageNumStage.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

// The constructor hands the script the same object as m_pNumber under the global name n, so a test
// can call through Lua and then read the members directly.
class ImageNumLua : public ImageNumStage {
protected:
    ImageNumLua() {
        // A null result would reach the script as nil, so each test asserts the pointer before it
        // runs a chunk.
        m_pNumber = Number();
        tolua_pushusertype(L, m_pNumber, "XImageNum");
        lua_setglobal(L, "n");
    }
    XImageNum* m_pNumber = nullptr;
};

TEST_F(ImageNumLua, LeftOutArgumentsTakeTheirDefaults) {
    ASSERT_NE(m_pNumber, nullptr);
    EXPECT_EQ(eval("tostring(XImageNum:InitImage('XImageNum/num'))"), "true");
    EXPECT_NE(XImageNum::m_apNumSprite[0], nullptr) << "set 0";
    EXPECT_EQ(eval("tostring(XImageNum:InitImage('XImageNum/none', 1))"), "false");
    EXPECT_EQ(eval("tostring(n:SetNum(30))"), "true");
    // No frame has been drawn yet, so with the default roll only the target is 30 while the shown
    // value is still 0.
    EXPECT_EQ(m_pNumber->m_nCurNum, 0) << "rolls";
    EXPECT_EQ(eval("n:GetNum()"), "30");
    EXPECT_EQ(eval("tostring(n:SetNum(-8, false))"), "true");
    EXPECT_EQ(Shown(*m_pNumber), "8");
    // SetStr answers false even when it takes the text, so the effect is read from the two
    // numbers: the target goes to 64 and the shown value keeps the 8 set just before.
    EXPECT_EQ(eval("tostring(n:SetStr('64'))"), "false");
    EXPECT_EQ(eval("n:GetNum()"), "64") << "to the target";
    EXPECT_EQ(m_pNumber->m_nCurNum, 8);
    EXPECT_EQ(eval("tostring(n:SetStr('5', false))"), "false");
    EXPECT_EQ(m_pNumber->m_nCurNum, 5);
    run("n:SetOffSetX(3) n:SetChangeSpeed(0.5)");
    EXPECT_EQ(m_pNumber->m_fOffSetX, 3.0f);
    EXPECT_EQ(m_pNumber->m_fChangeSpeed, 0.5f);
    // The reset puts back the default share over the 0.5 set above and empties both the target and
    // the shown digits.
    run("n:ReSetNum()");
    EXPECT_EQ(m_pNumber->m_fChangeSpeed, XImageNum::DEFAULT_CHANGE_SPEED);
    EXPECT_EQ(m_pNumber->m_nNum, 0);
    EXPECT_EQ(Shown(*m_pNumber), "");
    run("m = XImageNum:ToUIRole(XImageNum:ToBaseWindow(n))");
    EXPECT_EQ(eval("m:GetNum()"), "0");
}

TEST_F(ImageNumLua, WrongArgumentsRaiseTheKitsErrors) {
    ASSERT_NE(m_pNumber, nullptr);
    // The second argument of SetNum and SetStr must be a boolean, so a number there is refused, as
    // is one argument too many. A nil self gets its own message.
    const LuaRefusal refusals[] = {
        {"XImageNum:InitImage()", "error in function 'InitImage'."},
        {"XImageNum:InitImage('a', 'b')", "error in function 'InitImage'."},
        {"n:SetNum()", "error in function 'SetNum'."},
        {"n:SetNum(1, 2)", "error in function 'SetNum'."},
        {"n:SetNum(1, true, 0, 0)", "error in function 'SetNum'."},
        {"n:SetStr(true)", "error in function 'SetStr'."},
        {"n:SetStr('1', 1)", "error in function 'SetStr'."},
        {"n:SetOffSetX()", "error in function 'SetOffSetX'."},
        {"n:GetNum(1)", "error in function 'GetNum'."},
        {"n:ReSetNum(1)", "error in function 'ReSetNum'."},
        {"n:SetChangeSpeed('fast')", "error in function 'SetChangeSpeed'."},
        {"n.SetNum(nil, 3)", "invalid 'self' in function 'SetNum'"},
    };
    ExpectRefused(refusals, [this](const char* chunk) { return ErrorOf(chunk); });
    // A refused call must stop before it stores anything: n:SetNum(1, 2) may not leave a target of
    // 1.
    EXPECT_EQ(m_pNumber->m_nNum, 0);
}

}  // namespace
}  // namespace xtest
