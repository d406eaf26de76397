// Scripts driving both buttons through their Lua functions: what each sets,
// the kit's number rule, the casts, and the argument errors.
#include <gtest/gtest.h>

#include <string>

#include "ButtonStage.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

// Runs Lua chunks against one push button and one extended button and then reads the members of
// the C++ objects to see what arrived. The constructor publishes them as the globals b and ex, and
// the push button once more as plain, typed as its base class. Chunks go through Error, where an
// empty result means that the chunk ran to its end, so a failed Lua assert shows up as text as
// well. Both buttons cover the same area, so which one a tap reaches depends on their order in the
// layer.
class ButtonLua : public ButtonStage {
protected:
    ButtonLua() {
        m_pButton = Make<XButton>("b", 0, 0, 40, 30);
        // Made second on the same spot, so it lies over the push button until that is put on the
        // layer again.
        m_pEx = Make<XButtonEx>("ex", 0, 0, 40, 30);
        // The same object under its base type: the casts must find the real class behind it.
        tolua_pushusertype(L, m_pButton, "XBaseWindow");
        lua_setglobal(L, "plain");
    }
    // The error a chunk raises without the chunk's place before it; "" when it runs.
    std::string Error(const std::string& chunk) {
        // The message is copied into text before the stack is cut back, because Lua's own string
        // may be freed once it is off the stack.
        const int top = lua_gettop(L);
        std::string text;
        if (luaL_dostring(L, chunk.c_str()) != 0) text = lua_tostring(L, -1);
        lua_settop(L, top);
        // Lua writes the place as [string "chunk"]:1: before the message. The search for ": "
        // starts only after the quoted chunk, so a colon in the script itself is not taken for the
        // end of the place. A message without a place is returned whole.
        const size_t place = text.find("\"]:");
        if (place == std::string::npos) return text;
        const size_t start = text.find(": ", place);
        return start == std::string::npos ? text : text.substr(start + 2);
    }

    XButton* m_pButton;
    XButtonEx* m_pEx;
};

// rawget passes over the metatables, so a function merely inherited from a base class does not
// count: each name must be registered on the button's own table.
TEST_F(ButtonLua, EveryFunctionIsOnItsClassTable) {
    const char* const push[] = {
        "Create", "ToBaseWindow", "ToButton", "DelBtnSpr", "DelUpSpr", "DelDownSpr", "DelDiabledSpr",
        "SetUpSprFrameName", "SetUpSprByPath", "SetDownSprFrameName", "SetDownSprByPath",
        "SetDisabledSprFrameName", "SetDisabledSprByPath", "DelSpr", "SetSprByFrameName", "SetSprByPath", "setText",
        "setTextByGB2132", "setTextColor", "SetMoveInfo", "SetMostPreTouch", "RestInfo", "setFontSize",
        "SetTouchHeight", "SetAuto", "SetTouchEvent", "SetWERotationAnchor", "SetRotationInFo", "SetIsMB",
        "SetCheckMove"};
    const char* const ex[] = {
        "Create", "ToBaseWindow", "ToButtonEx", "DelBtnSpr", "DelUpSpr", "SetUpSprFrameName", "SetUpSprByPath",
        "SetUpScale9ByFrame", "DelSpr", "setText", "setTextByGB2132", "setTextColor", "SetMoveInfo", "RestInfo",
        "setFontSize", "SetTouchHeight", "SetAuto", "SetTouchEvent", "SetWERotationAnchor", "SetRotationInFo",
        "SetIsMB", "SetTouchScale"};
    for (const char* name : push) EXPECT_EQ(eval(std::string("type(rawget(XButton, '") + name + "'))"), "function") << name;
    for (const char* name : ex)
        EXPECT_EQ(eval(std::string("type(rawget(XButtonEx, '") + name + "'))"), "function") << name;
    // tostring turns a missing entry into the text "nil", which eval can hand back.
    EXPECT_EQ(eval("tostring(rawget(XButtonEx, 'SetCheckMove'))"), "nil") << "no move-out check";
    EXPECT_EQ(eval("tostring(rawget(XButtonEx, 'SetMostPreTouch'))"), "nil");
}

// Numbers for integer members lose their fraction, negative ones become 0, and the rest keep only
// the low bits that fit: 300 - 256 = 44, 7.9 becomes 7, -1 becomes 0. Float members take the value
// as it is.
TEST_F(ButtonLua, TheSettersStoreWhatTheScriptsGiveWithTheNumberRule) {
    ASSERT_EQ("", Error("b:SetTouchHeight(100, 7) b:SetAuto(300) b:SetTouchEvent(-1) b:SetCheckMove(2.9)\n"
                        "b:setFontSize(12) b:setTextColor(300, -1, 7.9) b:SetIsMB(false) b:SetMostPreTouch(true)\n"
                        "b:SetWERotationAnchor(0.5, 0.25) b:SetRotationInFo(90, 0) b:SetMoveInfo(4, 20, 10)"));
    XButton& b = *m_pButton;
    EXPECT_EQ(b.m_fTouchW, 100.0f);
    EXPECT_EQ(b.m_fTouchH, 7.0f);
    EXPECT_EQ(b.m_byAuto, 44);
    EXPECT_EQ(b.m_fUpScaleX, 1.0f) << "the scale waits for an up sprite";
    EXPECT_EQ(b.m_byTouchEvent, 0);
    EXPECT_EQ(b.m_byCheckMove, 2);
    EXPECT_EQ(b.m_byFontSize, 12);
    EXPECT_EQ(b.m_byRed, 44);
    EXPECT_EQ(b.m_byGreen, 0);
    EXPECT_EQ(b.m_byBlue, 7);
    EXPECT_EQ(b.m_byMB, 0);
    EXPECT_EQ(b.m_byMostPreTouch, 1);
    EXPECT_EQ(b.m_byWEScaleAnchor, 1);
    EXPECT_EQ(b.m_fWEAnchorX, 0.5f);
    EXPECT_EQ(b.m_fWEAnchorY, 0.25f);
    EXPECT_EQ(b.m_fRotation, 90.0f);
    EXPECT_EQ(b.m_byMoving, 255);
    // 20 / 4, with the button standing at x 0.
    EXPECT_EQ(b.m_fMoveStepX, 5.0f);
    ASSERT_EQ("", Error("b:RestInfo() b:SetRotationInFo(100, 65541)"));
    EXPECT_EQ(b.m_byMoving, 0);
    // 65541 - 65536 = 5.
    EXPECT_EQ(b.m_wRotationFrames, 5) << "frames cut to 16 bits";

    // The background comes last because it resizes the button to its own 4 x 4, which the width
    // check below relies on.
    ASSERT_EQ("", Error(std::string("b:SetUpSprFrameName('") + kUp + "') b:SetDownSprFrameName('" + kDown +
                        "') b:setText('Ok') b:SetSprByFrameName('" + kGreen + "')"));
    EXPECT_NE(b.m_pUpSpr, nullptr);
    EXPECT_NE(b.m_pDownSpr, nullptr);
    EXPECT_NE(b.m_pText, nullptr);
    EXPECT_NE(b.m_pBgSprite, nullptr);
    EXPECT_EQ(b.m_fW, 4.0f) << "the background's size";
    ASSERT_EQ("", Error("b:DelDownSpr() b:DelSpr()"));
    EXPECT_EQ(b.m_pDownSpr, nullptr);
    EXPECT_EQ(b.m_pBgSprite, nullptr);
    // The down sprite and the background are already gone, so this shows the effect on the up
    // sprite.
    ASSERT_EQ("", Error("b:DelBtnSpr()"));
    EXPECT_EQ(b.m_pUpSpr, nullptr);

    ASSERT_EQ("", Error(std::string("ex:SetUpSprFrameName('") + kUp + "') ex:SetUpScale9ByFrame('" + kFrame +
                        "', 3, 3, 6, 6) ex:SetTouchScale(-2.5)"));
    EXPECT_NE(m_pEx->m_pFrame, nullptr);
    EXPECT_EQ(m_pEx->m_fTouchScale, -2.5f) << "any value";
    // The frame goes with the up sprite, without a call of its own.
    ASSERT_EQ("", Error("ex:DelUpSpr()"));
    EXPECT_EQ(m_pEx->m_pFrame, nullptr);
    EXPECT_EQ(m_pEx->m_pUpSpr, nullptr);
}

// A cast to the wrong button class gives nil and raises no error, so scripts can use it as a test.
// The button made in the chunk is on no layer, so the chunk must clean it up itself.
TEST_F(ButtonLua, TheCastsTellTheButtonsApart) {
    ASSERT_EQ("", Error("assert(XButton:ToButton(plain) == b)\n"
                        "assert(XButton:ToButton(XButtonEx:ToBaseWindow(ex)) == nil)\n"
                        "assert(XButtonEx:ToButtonEx(plain) == nil)\n"
                        "local made = XButton:Create() assert(XButton:ToButton(made):GetControlName() == 'XButton')\n"
                        "made:Cleanup()"));
}

TEST_F(ButtonLua, WrongArgumentsAreRefusedByName) {
    // Covers a wrong type, too few and too many arguments, a button of the other class as self,
    // and nil as self. The nil passes the type check of the arguments and is refused by a check of
    // its own, hence the different text.
    const LuaRefusal refusals[] = {
        {"b:SetTouchHeight('a', 1)", "error in function 'SetTouchHeight'."},
        {"b:SetTouchHeight(1)", "error in function 'SetTouchHeight'."},
        {"b:SetMoveInfo(1, 2)", "error in function 'SetMoveInfo'."},
        {"b:SetIsMB(1)", "error in function 'SetIsMB'."},
        {"b:SetMostPreTouch(1)", "error in function 'SetMostPreTouch'."},
        {"b:DelBtnSpr(1)", "error in function 'DelBtnSpr'."},
        {"b:setTextColor(1, 2, 3, 4)", "error in function 'setTextColor'."},
        {"b:SetUpSprFrameName({})", "error in function 'SetUpSprFrameName'."},
        {"b:SetDisabledSprByPath()", "error in function 'SetDisabledSprByPath'."},
        {"XButton.SetAuto(ex, 1)", "error in function 'SetAuto'."},
        {"XButtonEx.SetTouchScale(b, 1)", "error in function 'SetTouchScale'."},
        {"ex:SetUpScale9ByFrame('a', 1, 2, 3)", "error in function 'SetUpScale9ByFrame'."},
        {"ex:SetTouchScale('x')", "error in function 'SetTouchScale'."},
        {"ex:setText(1, 2)", "error in function 'setText'."},
        {"b.setText(nil, 'a')", "invalid 'self' in function 'setText'"},
        {"ex.RestInfo(nil)", "invalid 'self' in function 'RestInfo'"},
    };
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    // Both members still hold their defaults, so no refused call got as far as its setter.
    EXPECT_EQ(m_pButton->m_byAuto, 0) << "nothing ran";
    EXPECT_EQ(m_pEx->m_fTouchScale, 0.9f);
}

// A script hears a button's events by its object id and gets the button typed as its class.
TEST_F(ButtonLua, HandlersGetTheButtonAsItsClass) {
    // Each handler is filtered by one button's id, so a tap adds a single name, and the order of
    // the names tells which button was hit first.
    run("got = ''\n"
        "RegEvent(BUTTON_CLICK, function(w) got = got .. tolua.type(w) .. ' ' end, b:GetObjGuid())\n"
        "RegEvent(BUTTON_CLICK, function(w) got = got .. tolua.type(w) .. ' ' end, ex:GetObjGuid())\n");
    EXPECT_TRUE(Tap(5, 5));
    m_pButton->SetLayer(0);  // on top of the extended button
    EXPECT_TRUE(Tap(5, 5));
    EXPECT_EQ(eval("got"), "XButtonEx XButton ");
}

}  // namespace
}  // namespace xtest
