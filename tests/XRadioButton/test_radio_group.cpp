// The radio group over its least radio buttons, driven from scripts on the
// real host: the order of SELECT_CHANGED, the selection kept across a
// removal, and no link or selection left behind by either side's clean-up.
#include <gtest/gtest.h>

#include <tolua++.h>

#include <string>
#include <vector>

#include "XUI/Control/XRadioButton.h"
#include "XUI/Control/XRadioButtonGroup.h"
#include "XUILua/UILuaStage.h"
#include "support/LuaRefusal.h"

namespace {

using xtest::ExpectRefused;
using xtest::LuaRefusal;

// Buttons a, b, c and groups g, h as typed globals; every SELECT_CHANGED of a
// button appends "<name>+" or "<name>-" (its flag after the change) to `heard`.
class RadioGroup : public xtest::UILuaStage {
protected:
    // Order matters: IsSelect is registered before the handlers that call it can run, and Give
    // sets each global before Listen, because Hear looks the button up by name in _G to get its
    // guid.
    RadioGroup() {
        lua_register(L, "IsSelect", &IsSelect);
        EXPECT_EQ("", Run("heard = {}\n"
                          "function Hear(name)\n"
                          "  RegEvent(SELECT_CHANGED, function(w)\n"
                          "    heard[#heard + 1] = name .. (IsSelect(w) and '+' or '-')\n"
                          "  end, _G[name]:GetObjGuid())\n"
                          "end\n"));
        for (const char* name : {"a", "b", "c"}) {
            Give(name, MakeButton(), "XRadioButton");
            Listen(name);
        }
        for (const char* name : {"g", "h"}) Give(name, MakeGroup(), "XRadioButtonGroup");
    }
    ~RadioGroup() override {
        // Windows that a test has already cleaned up, or that came back from the pool, are still
        // in the list, so Cleanup has to bear repeated calls. This body runs before the base stage
        // is torn down.
        for (XBaseWindow* window : m_apMade) window->Cleanup();
    }

    XRadioButton* MakeButton() { return static_cast<XRadioButton*>(Made(XRadioButton::Create())); }
    XRadioButtonGroup* MakeGroup() { return static_cast<XRadioButtonGroup*>(Made(XRadioButtonGroup::Create())); }
    XRadioButton* Button(const char* name) { return static_cast<XRadioButton*>(Window(name)); }
    XRadioButtonGroup* Group(const char* name) { return static_cast<XRadioButtonGroup*>(Window(name)); }

    // What the handlers heard, space-separated.
    std::string Heard() {
        // Only joins the list and does not empty it; tests reset `heard` themselves. If the chunk
        // fails, its error text is returned, so the caller's comparison shows it.
        const std::string szError = Run("heard_text = table.concat(heard, ' ')");
        lua_getglobal(L, "heard_text");
        // Copied into a string before the pop, since Lua's pointer holds only while the value is
        // on the stack.
        std::string szHeard = szError.empty() ? lua_tostring(L, -1) : szError;
        lua_pop(L, 1);
        return szHeard;
    }

    // Registers the recording handler on the button the global `name` holds.
    void Listen(const char* name) { EXPECT_EQ("", Run(std::string("Hear('") + name + "')")); }

private:
    // Everything created goes through here, so that the destructor can find it even after its
    // global names something else.
    XBaseWindow* Made(XBaseWindow* window) {
        EXPECT_NE(window, nullptr);
        m_apMade.push_back(window);
        return window;
    }
    static int IsSelect(lua_State* S) {
        // An argument that is absent gives null and is then reported as not selected.
        const auto* pButton = static_cast<const XRadioButton*>(tolua_tousertype(S, 1, nullptr));
        lua_pushboolean(S, pButton && pButton->GetIsSelect());
        return 1;
    }

    std::vector<XBaseWindow*> m_apMade;
};

TEST_F(RadioGroup, SelectionsRaiseTheOldButtonsChangeBeforeTheNewOnes) {
    struct Case {
        const char* chunk;
        const char* heard;
        bool a, b;  // flags after the chunk
    };
    // The group first takes the flag from the button it remembers, even when the same one is
    // chosen again: "a+ a- a+". Taking a out of the group does not make the group forget it, so
    // choosing b afterwards still raises "a-" before "b+". That holds when h removes a as well: g
    // still clears it. A second clear in a row is silent, and nil is ignored by all three
    // functions.
    const Case cases[] = {
        {"g:OnSelected(a) g:OnSelected(b)", "a+ a- b+", false, true},
        {"g:OnSelected(a) g:OnSelected(a)", "a+ a- a+", true, false},
        {"g:ClearSelectd()", "", false, false},
        {"g:OnSelected(a) g:ClearSelectd() g:ClearSelectd() g:OnSelected(b)", "a+ a- b+", false, true},
        {"g:OnSelected(a) g:DelRadioButton(a) g:OnSelected(b)", "a+ a- b+", false, true},
        {"g:OnSelected(a) h:DelRadioButton(a) g:ClearSelectd()", "a+ a-", false, false},
        {"g:OnSelected(nil) g:AddRadioButton(nil) g:DelRadioButton(nil) g:OnSelected(a)", "a+", true, false},
    };
    for (const Case& c : cases) {
        // Both are added again each round because some chunks take a out.
        ASSERT_EQ("", Run("g:AddRadioButton(a) g:AddRadioButton(b)\n" + std::string(c.chunk))) << c.chunk;
        EXPECT_EQ(Heard(), c.heard) << c.chunk;
        EXPECT_EQ(Button("a")->GetIsSelect(), c.a) << c.chunk;
        EXPECT_EQ(Button("b")->GetIsSelect(), c.b) << c.chunk;
        // The group forgets its selection first, then the flags are cleared by hand, and the list
        // is emptied last because these resets can raise changes of their own.
        ASSERT_EQ("", Run("g:ClearSelectd()"));
        for (const char* name : {"a", "b"}) Button(name)->SetSelect(false);
        ASSERT_EQ("", Run("heard = {}"));
    }
}

TEST_F(RadioGroup, AButtonLinksToTheGroupThatAddedItLast) {
    XRadioButton* a = Button("a");
    ASSERT_EQ("", Run("g:AddRadioButton(a)"));
    EXPECT_EQ(a->GetGroup(), Group("g"));
    ASSERT_EQ("", Run("h:AddRadioButton(a)"));
    EXPECT_EQ(a->GetGroup(), Group("h"));
    ASSERT_EQ("", Run("g:DelRadioButton(a)"));
    EXPECT_EQ(a->GetGroup(), nullptr) << "whichever group it named";
}

// Either side going back to its pool leaves the other without a link to it.
TEST_F(RadioGroup, ACleanedUpGroupUnlinksItsMembersAndNoOtherGroups) {
    XRadioButton* a = Button("a");
    XRadioButton* b = Button("b");
    XRadioButton* c = Button("c");
    // c was added to g and then to h, so its link names h when g is cleaned up; g may clear only
    // links that still name itself.
    ASSERT_EQ("", Run("g:AddRadioButton(a) g:AddRadioButton(b) g:AddRadioButton(c) g:OnSelected(a)\n"
                      "h:AddRadioButton(c)"));
    Group("g")->Cleanup();
    EXPECT_EQ(a->GetGroup(), nullptr);
    EXPECT_EQ(b->GetGroup(), nullptr);
    EXPECT_EQ(c->GetGroup(), Group("h")) << "moved on before";
    EXPECT_TRUE(a->GetIsSelect()) << "forgotten, not deselected";
    Group("h")->Cleanup();
    EXPECT_EQ(c->GetGroup(), nullptr);
}

TEST_F(RadioGroup, ACleanedUpButtonIsNamedByNoGroup) {
    struct Case {
        const char* before;  // with a selected in g
        const char* note;
    };
    // Three ways in which a group can know a: as member and selection, as selection only after it
    // has left, and as the selection of g while its link names h.
    const Case cases[] = {
        {"", "a member"},
        {"g:DelRadioButton(a)", "a selected button that left"},
        {"h:AddRadioButton(a)", "a selected button of another group"},
    };
    for (const Case& k : cases) {
        ASSERT_EQ("", Run("g:AddRadioButton(a) g:AddRadioButton(b) g:OnSelected(a)\n" + std::string(k.before)));
        XRadioButton* a = Button("a");
        a->Cleanup();
        XRadioButton* reused = MakeButton();
        // What follows depends on this: only when the pool hands out the same object would a
        // pointer left in a group reach the new use.
        ASSERT_EQ(reused, a) << "the same button comes back";
        EXPECT_EQ(reused->GetGroup(), nullptr) << k.note;
        Give("a", reused, "XRadioButton");
        // Hear reads the guid when it is called, so the new use is bound to the name and listened
        // to again.
        Listen("a");
        // Selected on purpose: if g still remembered the old a, choosing b would clear this flag
        // and add "a-" to the list. Cleaning up both groups in the same chunk tests their member
        // lists too.
        reused->SetSelect(true);
        ASSERT_EQ("", Run("heard = {} g:OnSelected(b) h:AddRadioButton(b) g:Cleanup() h:Cleanup()"));
        EXPECT_EQ(Heard(), "b+") << k.note << ": the new use of the button is left alone";
        EXPECT_TRUE(reused->GetIsSelect()) << k.note;
        // The chunk above cleaned both groups up, so the next case needs new ones under the same
        // names.
        for (const char* name : {"g", "h"}) Give(name, MakeGroup(), "XRadioButtonGroup");
        Button("b")->SetSelect(false);
        reused->SetSelect(false);
        ASSERT_EQ("", Run("heard = {}"));
    }
}

TEST_F(RadioGroup, ItsFunctionsRefuseWrongArguments) {
    // A real radio button, but given to Lua as an XBaseWindow; the bindings go by that declared
    // type and refuse it.
    Give("plain", MakeButton(), "XBaseWindow");
    // Wrong types, surplus arguments and a wrong self fail the argument check and name the
    // function. A nil self passes that check and is caught by the later one, which has a different
    // message.
    const LuaRefusal refusals[] = {
        {"g:AddRadioButton(5)", "error in function 'AddRadioButton'."},
        {"g:AddRadioButton(a, b)", "error in function 'AddRadioButton'."},
        {"g:DelRadioButton(plain)", "error in function 'DelRadioButton'."},
        {"g:OnSelected(h)", "error in function 'OnSelected'."},
        {"g:OnSelected('a')", "error in function 'OnSelected'."},
        {"g:ClearSelectd(1)", "error in function 'ClearSelectd'."},
        {"g.AddRadioButton(a, a)", "error in function 'AddRadioButton'."},
        {"XRadioButtonGroup:OnSelected(a)", "error in function 'OnSelected'."},
        {"g.ClearSelectd(nil)", "invalid 'self' in function 'ClearSelectd'"},
        {"g.OnSelected(nil, a)", "invalid 'self' in function 'OnSelected'"},
    };
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    // A refused call must have no effect: a is in no group although several chunks named it, and
    // no handler ran.
    EXPECT_EQ(Button("a")->GetGroup(), nullptr);
    EXPECT_EQ(Heard(), "") << "nothing ran";
}

}  // namespace
