// The count text: which counts show, the x form, where the text sits by
// alignment, and a new icon dropping it.
#include <gtest/gtest.h>

#include <functional>

#include "XItemWindow/ItemWindowStage.h"

namespace xtest {
namespace {

// Drives 40 x 40 slots through the count setters and reads back the stored count, the text object,
// its place and the pools' use. The fixture makes two pictures and starts the packs, and each test
// then builds one slot of its own. State carries over from call to call on that slot, so the order
// of the steps is part of what is tested.
class ItemWindowCount : public ItemWindowStage {
protected:
    ItemWindowCount() {
        m_szIcon = Solid("icon.png", 14, 9);
        m_szOther = Solid("other.png", 8, 8, 0, 255, 0);
        StartPacks();
    }
    std::string m_szIcon, m_szOther;
};

TEST_F(ItemWindowCount, OnlyCountsAboveOneOrTheXFormShowText) {
    struct Step {
        uint16_t n;
        uint8_t withX;
        uint16_t count;   // GetCount after the step
        const char* text; // "" for none
    };
    // In order on one slot: each step starts from the previous one's state.
    const Step steps[] = {
        {1, 0, 0, ""},      {1, 1, 1, "x1"},    {5, 0, 5, "5"},         {0, 0, 0, ""},
        {0, 1, 0, "x0"},    {2, 0, 2, "2"},     {65535, 1, 65535, "x65535"}, {1, 0, 0, ""},
    };
    XItemWindow* slot = Slot(0, 0, 40, 40);
    slot->SetItemImg(m_szIcon.c_str());
    for (const Step& s : steps) {
        // The stored count follows what is shown, not the argument: 1 without the x form reads
        // back as 0, and with it as 1. The last step goes from "x65535" to a plain 1, so it must
        // clear a text already there.
        slot->SetCountEx(s.n, 2, s.withX);
        EXPECT_EQ(slot->GetCount(), s.count) << s.n << " x " << int(s.withX);
        EXPECT_EQ(CountText(*slot), s.text) << s.n << " x " << int(s.withX);
        // The x flag is compared only for steps that show text; after the others its value is left
        // open.
        if (*s.text) {
            EXPECT_EQ(slot->m_byCountX != 0, *s.text == 'x') << s.n;
        }
    }
}

TEST_F(ItemWindowCount, TheCountAlreadyShownChangesNothingEvenInAnotherColour) {
    XItemWindow* slot = Slot(0, 0, 40, 40);
    slot->SetCount(5);
    // Kept to prove that the later calls leave the same text object in place, not an equal one
    // made anew.
    const XRenderString* shown = slot->m_pCountStr;
    ASSERT_NE(shown, nullptr);
    slot->SetTextColor(1, 2, 3);
    slot->SetCount(5);
    slot->SetCountEx(5, 0, 1);  // nor the x form
    EXPECT_EQ(slot->m_pCountStr, shown);
    EXPECT_EQ(CountText(*slot), "5");
    EXPECT_EQ(slot->m_byTextR, 1);
    EXPECT_EQ(slot->m_byTextB, 3);
}

TEST_F(ItemWindowCount, TheTextSitsByAlignmentOnlyWithAnIcon) {
    XItemWindow* slot = Slot(0, 0, 40, 40);
    slot->SetCount(5);  // no icon: the place after creation stays
    ASSERT_NE(slot->m_pCountStr, nullptr);
    EXPECT_EQ(slot->m_fTextX, 0.0f);
    EXPECT_EQ(slot->m_fTextY, 0.0f);

    slot->SetItemImg(m_szIcon.c_str());
    // Set after the icon, because replacing an icon puts the margin back.
    slot->SetItemOffset(4, 3);
    struct Case {
        uint8_t align;
        std::function<float(float w)> x;
    };
    const Case cases[] = {
        {0, [](float) { return 4.0f; }},
        {1, [](float w) { return (40 - w) * 0.5f; }},
        {2, [](float w) { return 40 - w - 4; }},
        {7, [](float w) { return 40 - w - 4; }},  // keeps the previous place
    };
    uint16_t n = 10;
    for (const Case& c : cases) {
        // The count grows from 11 to 14, since a count already shown would return with its old
        // alignment.
        slot->SetCountEx(++n, c.align, 0);
        ASSERT_NE(slot->m_pCountStr, nullptr);
        uint16_t w = 0, h = 0;
        slot->m_pCountStr->GetSize(w, h);
        EXPECT_GT(w, 0);
        // A text 20 wide would sit at 10 for alignment 1 and at 16 for 2. Alignment 7 keeps the
        // place worked out for "13", so the check needs "14" to be equally wide.
        EXPECT_EQ(slot->m_fTextX, c.x(float(w))) << int(c.align);
        EXPECT_EQ(slot->m_fTextY, 3.0f);
    }
}

TEST_F(ItemWindowCount, ANewIconDropsTheCountAndDelItemKeepsTheScale) {
    const std::string frame = FrameOf(m_szOther, "other");
    const std::function<void(XItemWindow&)> setters[] = {
        [&](XItemWindow& s) { s.SetItemImg(m_szOther.c_str()); },
        [&](XItemWindow& s) { s.SetItemImgByFrame(frame.c_str()); },
        [&](XItemWindow& s) { s.SetItemImgThread(m_szOther.c_str(), 8, 8); },
        [&](XItemWindow& s) { s.SetItemImg(""); },
    };
    // Taken before the slot has any picture or text, as the level to return to.
    const uint32_t strings = InUse<XRenderString>(), sprites = InUse<XSprite>();
    XItemWindow* slot = Slot(0, 0, 40, 40);
    int i = 0;
    for (const auto& set : setters) {
        slot->SetItemImg(m_szIcon.c_str());
        // The x form makes the count, the text and the flag all nonzero, so each check below can
        // fail.
        slot->SetCountEx(3, 2, 1);
        ASSERT_NE(slot->m_pCountStr, nullptr);
        set(*slot);
        EXPECT_EQ(slot->GetCount(), 0) << i;
        EXPECT_EQ(slot->m_pCountStr, nullptr) << i;
        EXPECT_EQ(slot->m_byCountX, 0) << i;
        ++i;
    }
    EXPECT_EQ(slot->m_pItemSpr, nullptr);  // the empty name leaves the slot empty

    slot->SetItemImg(m_szIcon.c_str());
    slot->SetItemOffset(2, 2);
    slot->SetItemSizeAutoScale();
    slot->SetCount(7);
    slot->DelItem();
    EXPECT_EQ(slot->m_pItemSpr, nullptr);
    EXPECT_EQ(slot->m_pCountStr, nullptr);
    EXPECT_EQ(slot->GetCount(), 0);
    EXPECT_EQ(slot->m_fItemOffX, 2.0f);
    // An offset of 2 on both sides leaves 40 - 4 = 36 for the 14 wide icon, and DelItem keeps that
    // result.
    EXPECT_EQ(slot->m_fItemScaleX, 36.0f / 14.0f);
    Drain();
    // The slot itself is still alive here, so its icon and text must have been given back without
    // a Cleanup.
    EXPECT_EQ(InUse<XRenderString>(), strings);
    EXPECT_EQ(InUse<XSprite>(), sprites);
}

}  // namespace
}  // namespace xtest
