// The icon's scale from its image, the caller's size or the centre, sizes of
// zero that keep the scale at 1, failures that leave the slot usable, and
// what the slot lets go of when it goes back to its pool.
#include <gtest/gtest.h>

#include <functional>

#include "XEvent/XEventManger.h"
#include "XItemWindow/ItemWindowStage.h"

namespace xtest {
namespace {

class ItemWindowIcon : public ItemWindowStage {
protected:
    ItemWindowIcon() {
        m_szIcon = Solid("icon.png", 14, 9);
        StartPacks();
    }
    std::string m_szIcon;
};

TEST_F(ItemWindowIcon, TheIconFillsTheSlotInsideItsMarginOrSitsInTheCentre) {
    const std::string frame = FrameOf(m_szIcon, "icon");
    const std::function<void(XItemWindow&)> setters[] = {
        [&](XItemWindow& s) { s.SetItemImg(m_szIcon.c_str()); },
        [&](XItemWindow& s) { s.SetItemImgByFrame(frame.c_str()); },
        [&](XItemWindow& s) { s.SetItemImgThread(m_szIcon.c_str(), 14, 9); },  // the caller's size
    };
    XItemWindow* slot = Slot(0, 0, 40, 30);
    for (const auto& set : setters) {
        slot->SetItemOffset(1, 1);
        slot->SetItemImg(m_szIcon.c_str());  // a replaced icon puts the margin back
        set(*slot);
        ASSERT_NE(slot->m_pItemSpr, nullptr);
        EXPECT_EQ(slot->m_pItemSpr->getAnchorPoint(), eng::Vec2(0, 0));
        EXPECT_EQ(slot->m_fItemOffX, 6.0f);
        EXPECT_EQ(slot->m_fItemScaleX, 2.0f);  // (40 - 12) / 14
        EXPECT_EQ(slot->m_fItemScaleY, 2.0f);  // (30 - 12) / 9
    }
    Drain();
    slot->SetItemImgThread(m_szIcon.c_str(), 7, 3);  // trusted before the texture is there
    EXPECT_EQ(slot->m_fItemScaleX, 4.0f);
    EXPECT_EQ(slot->m_fItemScaleY, 6.0f);
    Drain();
    slot->SetItemCenter();
    EXPECT_EQ(slot->m_fItemScaleX, 1.0f);
    EXPECT_EQ(slot->m_fItemOffX, 13.0f);
    EXPECT_EQ(slot->m_fItemOffY, 10.5f);
    slot->SetItemOffset(3, 4);  // nothing recomputed
    EXPECT_EQ(slot->m_fItemScaleY, 1.0f);
    slot->SetItemSizeAutoScale();
    EXPECT_EQ(slot->m_fItemScaleX, 34.0f / 14.0f);
    EXPECT_EQ(slot->m_fItemScaleY, 22.0f / 9.0f);

    Frame();  // drawn inside the margin at the slot's scale
    EXPECT_EQ(slot->m_pItemSpr->getPosition(), eng::Vec2(3, 4));
    EXPECT_EQ(slot->m_pItemSpr->getScaleX(), 34.0f / 14.0f);
}

TEST_F(ItemWindowIcon, SizesOfZeroKeepTheScaleAtOne) {
    XItemWindow* slot = Slot(0, 0, 40, 30);
    struct Case {
        float w, h, sx, sy;
    };
    for (const Case& c : {Case{0, 0, 1, 1}, Case{0, 9, 1, 2}, Case{14, 0, 2, 1}}) {
        slot->SetItemImgThread(m_szIcon.c_str(), c.w, c.h);
        EXPECT_EQ(slot->m_fItemScaleX, c.sx) << c.w << " x " << c.h;
        EXPECT_EQ(slot->m_fItemScaleY, c.sy) << c.w << " x " << c.h;
    }
    Drain();
    // An icon, then an overlay alone, whose content has no size.
    slot->SetItemImg(m_szIcon.c_str());
    slot->m_pItemSpr->setContentSize(eng::Size(0, 9));
    slot->SetItemSizeAutoScale();
    EXPECT_EQ(slot->m_fItemScaleX, 1.0f);
    EXPECT_EQ(slot->m_fItemScaleY, 2.0f);
    slot->DelItem();
    slot->SetItemCDImg(m_szIcon.c_str());
    slot->m_pCDSpr->setContentSize(eng::Size(20, 0));
    slot->SetItemSizeAutoScale();
    EXPECT_EQ(slot->m_fItemScaleX, 2.0f);
    EXPECT_EQ(slot->m_fItemScaleY, 1.0f);
}

TEST_F(ItemWindowIcon, WhatCannotBeMadeIsLoggedAndTheSlotStaysUsable) {
    struct Case {
        std::function<void(XItemWindow&)> set;
        const char* log;
        bool icon;  // the icon is the one that failed
    };
    const Case cases[] = {
        {[](XItemWindow& s) { s.SetItemImg("no-such.png"); }, "[ERROR]XItemWindow::SetItemImg is faild!", true},
        {[](XItemWindow& s) { s.SetItemImgByFrame("no-such"); }, "[ERROR]XItemWindow::SetItemImgByFrame is faild!", true},
        {[](XItemWindow& s) { s.SetItemCDImg("no-such.png"); }, "[ERROR]XItemWindow::SetItemImgCD is faild!", false},
    };
    XItemWindow* slot = Slot(0, 0, 40, 30);
    for (const Case& c : cases) {
        LogCapture log;
        slot->SetItemImg(m_szIcon.c_str());
        c.set(*slot);
        EXPECT_TRUE(log.contains(c.log)) << c.log;
        EXPECT_EQ(slot->m_pItemSpr == nullptr, c.icon) << c.log;
        EXPECT_EQ(slot->m_pCDSpr, nullptr);
        Frame();
    }
    // A null name changes nothing; an empty overlay name only removes the overlay.
    slot->SetItemImg(m_szIcon.c_str());
    slot->SetItemCDImg(m_szIcon.c_str());
    slot->SetItemImg(nullptr);
    slot->SetItemCDImg(nullptr);
    EXPECT_NE(slot->m_pItemSpr, nullptr);
    EXPECT_NE(slot->m_pCDSpr, nullptr);
    slot->SetItemCDImg("");
    EXPECT_EQ(slot->m_pCDSpr, nullptr);
    EXPECT_NE(slot->m_pItemSpr, nullptr);
}

TEST_F(ItemWindowIcon, BackToItsPoolTheSlotLetsGoOfItsPicturesTextAndEveryHandler) {
    const uint32_t strings = InUse<XRenderString>(), sprites = InUse<XSprite>();
    for (bool overlay : {false, true}) {
        XItemWindow* slot = Slot(0, 0, 40, 30);
        slot->SetItemImg(m_szIcon.c_str());
        if (overlay) slot->SetItemCDImg(m_szIcon.c_str());
        slot->SetCount(4);
        Hear(slot, "s");
        for (int id : {160, 161, 162, 163}) EXPECT_EQ(XEventManger::GetCount(id), 1u) << id;
        slot->Cleanup();
        for (int id : {160, 161, 162, 163}) EXPECT_EQ(XEventManger::GetCount(id), 0u) << id << " overlay " << overlay;
        EXPECT_EQ(InUse<XRenderString>(), strings);
        EXPECT_EQ(InUse<XSprite>(), sprites);
    }
}

}  // namespace
}  // namespace xtest
