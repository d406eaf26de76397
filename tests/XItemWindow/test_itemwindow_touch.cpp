// The item window's touches through the UI manager: down, up and click, the
// closed rectangle, and what a hidden or disabled slot and its children get.
#include <gtest/gtest.h>

#include "XItemWindow/ItemWindowStage.h"

namespace xtest {
namespace {

class ItemWindowTouch : public ItemWindowStage {};

TEST_F(ItemWindowTouch, APressRaisesDownThenUpAndAClickOnlyWhenItEndsInside) {
    struct Case {
        float bx, by, ex, ey;
        bool taken;
        const char* heard;
    };
    // The slot covers (10, 8)-(40, 38); its edges count as inside.
    const Case cases[] = {
        {20, 20, 22, 21, true, "160 161 162 "},
        {10, 8, 40, 38, true, "160 161 162 "},
        {20, 20, 41, 20, true, "160 161 "},
        {20, 20, 20, 7, true, "160 161 "},
        {41, 20, 20, 20, false, ""},
        {9, 20, 20, 20, false, ""},
    };
    XItemWindow* slot = Slot(10, 8, 30, 30);
    Hear(slot, "s");
    for (const Case& c : cases) {
        EXPECT_EQ(Began(c.bx, c.by), c.taken) << c.bx << ", " << c.by;
        EXPECT_EQ(slot->m_byChildTouch, c.taken ? 1 : 0);
        Ended(c.ex, c.ey);
        EXPECT_EQ(Heard("s"), c.heard) << c.bx << ", " << c.by << " to " << c.ex << ", " << c.ey;
        EXPECT_EQ(slot->m_byChildTouch, 0);
    }
}

TEST_F(ItemWindowTouch, AHiddenOrDisabledSlotRaisesNothingAndChildrenAreNotOffered) {
    XItemWindow* slot = Slot(10, 8, 30, 30);
    ProbeWindow* child = Probe(0, 0, 30, 30, slot);
    Hear(slot, "s");
    Count(151, reinterpret_cast<uintptr_t>(slot), "disabled");
    ASSERT_TRUE(Began(20, 20));
    Ended(20, 20);
    EXPECT_EQ(Heard("s"), "160 161 162 ");
    EXPECT_EQ(child->m_nBegan, 0);
    EXPECT_EQ(child->m_nEnded, 0);

    slot->SetTouchEnable(false);
    EXPECT_FALSE(Began(20, 20));
    Ended(20, 20);
    slot->SetTouchEnable(true);
    slot->ShowWindow(false);
    EXPECT_FALSE(Began(20, 20));
    Ended(20, 20);
    EXPECT_EQ(Heard("s"), "");
    EXPECT_EQ(Hits("disabled"), 0);
}

}  // namespace
}  // namespace xtest
