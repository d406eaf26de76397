// The cooldown: advanced by the draws on the director's time, the overlay
// shrinking toward the edge of its type, 163 once at the end, and the rows
// the overlay covers read back from the headless GL.
#include <gtest/gtest.h>

#include <cmath>

#include "XItemWindow/ItemWindowStage.h"

namespace xtest {
namespace {

// The slot of these tests: (8, 4) to (48, 44), its overlay a red picture of its size.
constexpr float kX = 8, kY = 4, kSide = 40;

class ItemWindowCooldown : public ItemWindowStage {
protected:
    ItemWindowCooldown() {
        m_szOverlay = Solid("cd.png", 40, 40);
        StartPacks();
    }
    // A slot with its overlay and a cooldown of `ms` of `type` begun now.
    XItemWindow* Cooling(float ms, uint8_t type) {
        XItemWindow* slot = Slot(kX, kY, kSide, kSide);
        slot->SetItemCDImg(m_szOverlay.c_str());
        slot->SetCDTimer(ms, type);
        slot->SetCDBegin();
        return slot;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    bool Red(int x, int y) const { return Pixel(x, y).r > 200 && Pixel(x, y).g < 50; }

    std::string m_szOverlay;
};

TEST_F(ItemWindowCooldown, TypeOneShrinksTowardTheTopOverThreeSecondsOfDrawsAndRaises163Once) {
    XItemWindow* slot = Cooling(3000, 1);
    Hear(slot, "s");
    ASSERT_NE(slot->m_pCDSpr, nullptr);
    EXPECT_EQ(slot->m_pCDSpr->getAnchorPoint(), eng::Vec2(0, 1));
    float last = 1.01f;
    int frames = 0;
    while (slot->m_byCDRunning && frames < 400) {
        Frame();
        ++frames;
        if (!slot->m_byCDRunning) break;
        const float sy = slot->m_pCDSpr->getScaleY();
        EXPECT_LT(sy, last) << "frame " << frames;
        EXPECT_GT(sy, 0.0f);
        EXPECT_NEAR(sy, 1.0f - frames * 16.667f / 3000.0f, 0.002f) << "frame " << frames;
        EXPECT_EQ(slot->m_pCDSpr->getScaleX(), 1.0f);
        EXPECT_EQ(slot->m_pCDSpr->getPosition(), eng::Vec2(kX, kY + kSide));
        EXPECT_EQ(Heard("s"), "");
        last = sy;
    }
    EXPECT_NEAR(frames, 180, 1);
    EXPECT_EQ(Heard("s"), "163 ");
    EXPECT_EQ(slot->m_fCDEnd, 0.0f);
    Frames(30);
    EXPECT_EQ(Heard("s"), "");
}

TEST_F(ItemWindowCooldown, EachTypeKeepsItsEdgeAndShrinksOneSide) {
    struct Case {
        uint8_t type;
        eng::Vec2 anchor, at;
        bool shrinksX, shrinksY;
    };
    const Case cases[] = {
        {0, {0, 0}, {kX, kY}, false, true},
        {1, {0, 1}, {kX, kY + kSide}, false, true},
        {2, {0, 0}, {kX, kY}, true, false},
        {3, {1, 1}, {kX + kSide, kY + kSide}, true, false},
        {9, {0, 0}, {-1, -1}, false, false},  // above 3: full scale, left where it was
    };
    for (const Case& c : cases) {
        XItemWindow* slot = Cooling(3000, c.type);
        Frames(90);
        ASSERT_TRUE(slot->m_byCDRunning) << int(c.type);
        EXPECT_EQ(slot->m_pCDSpr->getAnchorPoint(), c.anchor) << int(c.type);
        if (c.at.x >= 0) {
            EXPECT_EQ(slot->m_pCDSpr->getPosition(), c.at) << int(c.type);
        }
        EXPECT_NEAR(slot->m_pCDSpr->getScaleX(), c.shrinksX ? 0.5f : 1.0f, 0.01f) << int(c.type);
        EXPECT_NEAR(slot->m_pCDSpr->getScaleY(), c.shrinksY ? 0.5f : 1.0f, 0.01f) << int(c.type);
        slot->Cleanup();
    }
}

TEST_F(ItemWindowCooldown, TheOverlayCoversTheRowsStillCoolingAndGoesAtTheEnd) {
    struct Case {
        uint8_t type;
        int x0, y0, x1, y1;  // the red half at half time
    };
    const Case cases[] = {
        {0, 8, 4, 48, 24}, {1, 8, 24, 48, 44}, {2, 8, 4, 28, 44}, {3, 28, 4, 48, 44},
    };
    for (const Case& c : cases) {
        XItemWindow* slot = Cooling(3000, c.type);
        Frames(90);
        const int mx = (c.x0 + c.x1) / 2, my = (c.y0 + c.y1) / 2;
        EXPECT_TRUE(Red(c.x0 + 2, c.y0 + 2)) << int(c.type);
        EXPECT_TRUE(Red(c.x1 - 3, c.y1 - 3)) << int(c.type);
        EXPECT_TRUE(Red(mx, my)) << int(c.type);
        // Just beyond the shrinking side, inside the slot: not covered.
        const int beyond[4][2] = {{mx, c.y1 + 2}, {mx, c.y0 - 3}, {c.x1 + 2, my}, {c.x0 - 3, my}};
        EXPECT_FALSE(Red(beyond[c.type][0], beyond[c.type][1])) << int(c.type);
        Frames(91);
        EXPECT_FALSE(slot->m_byCDRunning);
        EXPECT_FALSE(Red(mx, my)) << int(c.type);
        slot->Cleanup();
    }
}

TEST_F(ItemWindowCooldown, TheOverlaysEdgeOffsetAndScaleIgnoreTheSlotsScale) {
    XItemWindow* slot = Cooling(3000, 1);
    slot->SetItemImg(m_szOverlay.c_str());  // the icon's scale: (40 - 12) / 40
    slot->SetWEScaleAnchor(0.0f, 0.0f);
    slot->m_fWEScale = 0.5f;
    Frames(90);
    ASSERT_TRUE(slot->m_byCDRunning);
    EXPECT_EQ(slot->m_pItemSpr->getPosition(), eng::Vec2(kX + 6, kY + 6));
    EXPECT_EQ(slot->m_pItemSpr->getScaleX(), 0.7f * 0.5f);
    // The height is added whole and the scale is the item scale alone.
    EXPECT_EQ(slot->m_pCDSpr->getPosition(), eng::Vec2(kX * 0.5f, kY * 0.5f + kSide));
    EXPECT_EQ(slot->m_pCDSpr->getScaleX(), 0.7f);
    EXPECT_NEAR(slot->m_pCDSpr->getScaleY(), 0.7f * 0.5f, 0.01f);
}

TEST_F(ItemWindowCooldown, WithoutAnOverlayNothingRunsOutUntilOneIsSet) {
    XItemWindow* slot = Slot(kX, kY, kSide, kSide);
    Hear(slot, "s");
    slot->SetCDTimer(100, 0);
    slot->SetCDBegin();
    EXPECT_EQ(slot->m_byCDRunning, XItemWindow::CD_RUNNING);
    Frames(20);
    EXPECT_EQ(Heard("s"), "");
    EXPECT_EQ(slot->m_byCDRunning, XItemWindow::CD_RUNNING);
    slot->SetItemCDImg(m_szOverlay.c_str());  // the timer's end has passed
    Frame();
    EXPECT_EQ(Heard("s"), "163 ");
    EXPECT_EQ(slot->m_byCDRunning, 0);
}

TEST_F(ItemWindowCooldown, ResetStopsWithoutAnEventAndANewTimerRestartsFromNow) {
    XItemWindow* slot = Cooling(1000, 0);
    Hear(slot, "s");
    Frames(30);
    slot->SetCDTimer(1000, 0);  // while running: from now again
    Frames(40);
    EXPECT_TRUE(slot->m_byCDRunning);
    EXPECT_NEAR(slot->m_pCDSpr->getScaleY(), 1.0f - 40 * 16.667f / 1000.0f, 0.002f);
    slot->ResetCD();
    EXPECT_EQ(slot->m_fCDEnd, 0.0f);
    Frames(80);
    EXPECT_EQ(Heard("s"), "");
}

}  // namespace
}  // namespace xtest
