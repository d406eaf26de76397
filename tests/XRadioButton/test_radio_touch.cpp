// The radio button's taps through the UI manager: a toggle without a group,
// the group's order of changes, the re-check flag, and the taps that change
// nothing.
#include <gtest/gtest.h>

#include "XRadioButton/RadioStage.h"

namespace xtest {
namespace {

// Adds nothing to the stage; it gives these tests their own suite name. In the expected strings
// "a+ " means that a was selected and "a- " that it was deselected, and reading them with Heard
// starts a new record.
class RadioTouch : public RadioStage {};

TEST_F(RadioTouch, WithoutAGroupTapsToggleAndEachChangeIsHeard) {
    XRadioButton* a = Radio("a", 10, 8, 20, 10);  // (10, 8)-(30, 18), edges inside
    struct Case {
        float bx, by, ex, ey;
        const char* heard;
        bool selected;
    };
    // The rows depend on their order, as the selection carries over: the second deselects what the
    // first selected, the three misses leave it off, and the last selects again.
    const Case cases[] = {
        {15, 12, 15, 12, "a+ ", true},
        {10, 8, 30, 18, "a- ", false},
        {15, 12, 31, 12, "", false},   // ends outside
        {15, 12, 15, 19, "", false},
        {9, 12, 15, 12, "", false},    // begins outside
        {30, 18, 10, 8, "a+ ", true},
    };
    for (const Case& c : cases) {
        TapFromTo(c.bx, c.by, c.ex, c.ey);
        EXPECT_EQ(Heard(), c.heard) << c.bx << ", " << c.by << " to " << c.ex << ", " << c.ey;
        EXPECT_EQ(a->GetIsSelect(), c.selected);
        EXPECT_EQ(a->m_byChildTouch, 0) << "the press ends with the touch";
    }
}

TEST_F(RadioTouch, InAGroupATapMovesTheSelectionOldChangeFirst) {
    XRadioButton* a = Radio("a", 0, 0, 20, 20);
    XRadioButton* b = Radio("b", 30, 0, 20, 20);
    // The two buttons join from opposite sides, a through the group's function and b through its
    // own, and must behave alike.
    run("g = XRadioButtonGroup:ToRadioButtonGroup(XRadioButtonGroup:Create()) g:AddRadioButton(a) b:SetGroup(g)");
    Tap(10, 10);
    EXPECT_EQ(Heard(), "a+ ");
    Tap(40, 10);
    EXPECT_EQ(Heard(), "a- b+ ");
    Tap(40, 10);
    EXPECT_EQ(Heard(), "b- b+ ") << "re-check: deselected, then selected again";
    EXPECT_FALSE(a->GetIsSelect());
    EXPECT_TRUE(b->GetIsSelect());
    run("b:SetCanRecheck(false)");
    Tap(40, 10);
    EXPECT_EQ(Heard(), "");
    // The flag has to be set again as well: with it off, a selected button would ignore the next
    // tap.
    run("b:SetGroup(nil) b:SetCanRecheck(true)");
    Tap(40, 10);
    EXPECT_EQ(Heard(), "b- ") << "out of the group it toggles";
    run("g:Cleanup()");
}

TEST_F(RadioTouch, WithoutReCheckASelectedButtonPassesTapsOnAndOnlyAScriptClearsIt) {
    // Made first so that a, made later over the same corner, is asked first.
    XRadioButton* under = Radio("under", 0, 0, 40, 40);
    XRadioButton* a = Radio("a", 0, 0, 20, 20);  // on top of `under`
    // The flag does not block the first tap, because the button is not yet selected.
    a->SetCanRecheck(false);
    Tap(10, 10);
    EXPECT_EQ(Heard(), "a+ ");
    Tap(10, 10);
    EXPECT_EQ(Heard(), "under+ ") << "not taken: the button below gets it";
    EXPECT_TRUE(a->GetIsSelect());
    run("a:SetSelect(false)");
    EXPECT_EQ(Heard(), "a- ");
    EXPECT_TRUE(under->GetIsSelect());
}

TEST_F(RadioTouch, AHiddenOrDisabledButtonTakesNoTap) {
    XRadioButton* a = Radio("a", 0, 0, 20, 20);
    a->SetTouchEnable(false);
    EXPECT_FALSE(Began(10, 10));
    Ended(10, 10);
    // Touch is enabled again so that the second refusal can come from hiding alone.
    a->SetTouchEnable(true);
    a->ShowWindow(false);
    EXPECT_FALSE(Began(10, 10));
    Ended(10, 10);
    EXPECT_EQ(Heard(), "");
    EXPECT_FALSE(a->GetIsSelect());
}

TEST_F(RadioTouch, AnEqualSelectRaisesNothing) {
    XRadioButton* a = Radio("a", 0, 0, 20, 20);
    run("a:SetSelect(true) a:SetSelect(true) a:SetSelect(false) a:SetSelect(false)");
    EXPECT_EQ(Heard(), "a+ a- ");
    a->SetSelect(true);
    // The direct call raises the event without comparing states, so a is heard twice though it
    // changed once.
    a->SendSelectChangedEvent();
    EXPECT_EQ(Heard(), "a+ a+ ");
}

}  // namespace
}  // namespace xtest
