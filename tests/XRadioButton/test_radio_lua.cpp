// The radio button's Lua functions on the real host: what each one does, the
// class table and its cast, and the argument errors.
#include <gtest/gtest.h>

#include <string>

#include "XUI/Control/XRadioButton.h"
#include "XUI/Control/XRadioButtonGroup.h"
#include "XUILua/UILuaStage.h"

namespace xtest {
namespace {

class RadioLua : public UILuaStage {
protected:
    // The objects live in Lua globals that the chunks below share. The handler is registered with
    // r's guid, so heard counts r's selection changes. Run gives an empty string on success and
    // the error text otherwise. EXPECT is used because gtest's ASSERT macros return from the
    // function, which a constructor can't do.
    RadioLua() {
        EXPECT_EQ("", Run("r = XRadioButton:ToRadioButton(XRadioButton:Create())\n"
                          "g = XRadioButtonGroup:ToRadioButtonGroup(XRadioButtonGroup:Create())\n"
                          "plain = XBaseWindow:Create()\n"
                          "heard = 0\n"
                          "RegEvent(SELECT_CHANGED, function(w) heard = heard + 1 end, r:GetObjGuid())"));
        // The cast is unchecked: r was made by XRadioButton:Create in the chunk above, and a null
        // window stays null for the tests to catch.
        m_pRadio = static_cast<XRadioButton*>(Window("r"));
    }
    // Runs before the base class's destructor, so the script can still reach the three windows
    // when it cleans them up.
    ~RadioLua() override { EXPECT_EQ("", Run("r:Cleanup() g:Cleanup() plain:Cleanup()")); }
    XRadioButton* m_pRadio = nullptr;
};

TEST_F(RadioLua, TheFunctionsSelectLinkAndSetTheReCheckFlag) {
    ASSERT_NE(m_pRadio, nullptr);
    // The second call selects an already selected button, so the count after both is 1.
    ASSERT_EQ("", Run("r:SetSelect(true) r:SetSelect(true) assert(r:GetIsSelect() == true)"));
    ASSERT_EQ("", Run("assert(heard == 1, heard)"));
    ASSERT_EQ("", Run("r:SetGroup(g)"));
    EXPECT_EQ(m_pRadio->GetGroup(), Window("g"));
    // SetSelect leaves the group's selection alone: the group names none.
    ASSERT_EQ("", Run("g:ClearSelectd() assert(r:GetIsSelect() == true)"));
    // nil is a valid argument here and unlinks the button, unlike the number or the radio button
    // that the refusal test passes.
    ASSERT_EQ("", Run("r:SetGroup(nil) r:SetSelect(false) assert(r:GetIsSelect() == false)"));
    EXPECT_EQ(m_pRadio->GetGroup(), nullptr);
    // One event for selecting and one for deselecting make 2; linking, clearing the group and
    // unlinking added none.
    ASSERT_EQ("", Run("assert(heard == 2, heard)"));
    ASSERT_EQ("", Run("r:SetCanRecheck(false)"));
    EXPECT_EQ(m_pRadio->m_byReCheck, 0);
    ASSERT_EQ("", Run("r:SetCanRecheck(true)"));
    EXPECT_EQ(m_pRadio->m_byReCheck, 1);
    // Names that are not there: logged, nothing made, nothing raised.
    ASSERT_EQ("", Run("r:SetSelSprByFrameName('none') r:SetSelSprByPath('none.png') r:SetSelSprByFrameNameAS('none')"
                      " r:SetSelSprByPathAS('none.png') r:SetSelSprScale9ByFrame('none', 1, 1, 1, 1)"
                      " r:DelSelectedSpr() assert(heard == 2)"));
    // Both kinds of selected picture, plain and scale-9, are still null after the failed setters,
    // and deleting a picture that does not exist raised no error.
    EXPECT_EQ(m_pRadio->m_pSelSpr, nullptr);
    EXPECT_EQ(m_pRadio->m_pSelScale9, nullptr);
}

TEST_F(RadioLua, TheClassTableHoldsEveryFunctionAndCastsOnlyRadioButtons) {
    // Each name is passed as the assert's message, so a failure says which function is absent. The
    // casts go both ways: a plain window gives nil, while the radio button survives the trip
    // through its base class. setText is looked up on the object r, which shows that inherited
    // functions are reachable too.
    EXPECT_EQ("", Run(R"(
        for _, name in ipairs({'Create', 'ToBaseWindow', 'ToRadioButton', 'SetGroup', 'GetIsSelect', 'SetSelect',
                               'SetSelSprByFrameName', 'SetSelSprByPath', 'SetSelSprScale9ByFrame',
                               'SetSelSprByFrameNameAS', 'SetSelSprByPathAS', 'DelSelectedSpr', 'SetCanRecheck'}) do
            assert(type(XRadioButton[name]) == 'function', name)
        end
        assert(XRadioButton:ToRadioButton(plain) == nil)
        assert(XRadioButton:ToRadioButton(XRadioButton:ToBaseWindow(r)) ~= nil)
        assert(type(r.setText) == 'function', 'the window base class')
    )"));
}

TEST_F(RadioLua, WrongArgumentsRaiseTheKitsErrorsAndLeaveTheStack) {
    struct Refusal {
        const char* chunk;
        const char* error;
    };
    // The rows cover a wrong class, a wrong type, a missing argument and one too many. The last
    // four use a dot in place of the colon to choose self by hand: an object of another class is
    // reported as an argument error, while nil gets the separate 'self' message.
    const Refusal refusals[] = {
        {"r:SetGroup(r)", "error in function 'SetGroup'."},
        {"r:SetGroup(g, g)", "error in function 'SetGroup'."},
        {"r:SetGroup(1)", "error in function 'SetGroup'."},
        {"r:GetIsSelect(1)", "error in function 'GetIsSelect'."},
        {"r:SetSelect()", "error in function 'SetSelect'."},
        {"r:SetSelect(1)", "error in function 'SetSelect'."},
        {"r:SetSelSprByFrameName()", "error in function 'SetSelSprByFrameName'."},
        {"r:SetSelSprByPath({})", "error in function 'SetSelSprByPath'."},
        {"r:SetSelSprScale9ByFrame('a', 1, 2, 3)", "error in function 'SetSelSprScale9ByFrame'."},
        {"r:SetSelSprScale9ByFrame('a', 1, 2, 3, 'w')", "error in function 'SetSelSprScale9ByFrame'."},
        {"r:SetSelSprByFrameNameAS('a', 1)", "error in function 'SetSelSprByFrameNameAS'."},
        {"r:SetSelSprByPathAS(true)", "error in function 'SetSelSprByPathAS'."},
        {"r:DelSelectedSpr(0)", "error in function 'DelSelectedSpr'."},
        {"r:SetCanRecheck('yes')", "error in function 'SetCanRecheck'."},
        {"XRadioButton.SetSelect(plain, true)", "error in function 'SetSelect'."},
        {"XRadioButton.SetGroup(g, g)", "error in function 'SetGroup'."},
        {"r.SetSelect(nil, true)", "invalid 'self' in function 'SetSelect'"},
        {"r.SetGroup(nil, g)", "invalid 'self' in function 'SetGroup'"},
    };
    for (const Refusal& r : refusals) {
        // Taken before the chunk, so that a value left behind by a refused call shows as a higher
        // top afterwards.
        const int top = lua_gettop(L);
        const std::string text = Error(r.chunk);
        // Position 0 means that the message must begin with the expected text; whatever follows it
        // is free.
        EXPECT_EQ(0u, text.find(r.error)) << r.chunk << " gave " << text;
        EXPECT_EQ(lua_gettop(L), top) << r.chunk;
    }
    // A refused call must have no partial effect: r:SetGroup(g, g) has a valid first argument, yet
    // the button stays without a group.
    EXPECT_FALSE(m_pRadio->GetIsSelect());
    EXPECT_EQ(m_pRadio->GetGroup(), nullptr);
    EXPECT_EQ("", Run("assert(heard == 0)"));
}

}  // namespace
}  // namespace xtest
