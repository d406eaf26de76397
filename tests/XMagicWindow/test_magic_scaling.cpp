// The magic window's scaling and hold over ticks: the scale a tick at a time,
// the anchor each alignment gives, and when MIGIC_STOP and MIGIC_END come for
// every kind of count and hold, as a script filtering by the window hears them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "MagicStage.h"
#include "XRender/XSprite.h"

namespace xtest {
namespace {

// Sets up a shown 32 x 16 window with a red picture and both event handlers. The order counts: the
// picture is added before StartPacks, and the window can load it only after that. The picture
// matters too, because without one SetInfo keeps the alignment and starts no scaling.
class MagicScaling : public MagicStage {
protected:
    MagicScaling() {
        const std::string picture = Solid("red.png", 255, 0, 0);
        StartPacks();
        m_pMagic = Magic(8.0f, 8.0f, 32.0f, 16.0f);
        if (!m_pMagic) return;
        m_pMagic->SetSprByPathAutoScale(picture.c_str());
        Hear(m_pMagic);
    }
    XMagicWindow* m_pMagic = nullptr;
};

TEST_F(MagicScaling, ThePictureShrinksAboutItsCentreAndEndsOnTheLastTick) {
    ASSERT_NE(m_pMagic, nullptr);
    ASSERT_NE(m_pMagic->m_pBgSprite, nullptr);
    // The step is (2 - 1) / 10 = 0.1 and is taken off once a tick, so tick 1 gives 1.9 and tick 10
    // gives 1.0. The checks allow 1e-5 because repeated subtraction of floats gathers rounding
    // error.
    m_pMagic->SetInfo(XMagicWindow::ALIGN_CENTRE, 10, 2.0f, 1.0f);
    EXPECT_EQ(m_pMagic->m_pBgSprite->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(m_pMagic->m_fCurScale, 2.0f);
    for (int tick = 1; tick <= 9; ++tick) {
        Ticks(m_pMagic, 1);
        EXPECT_NEAR(m_pMagic->m_fCurScale, 2.0f - 0.1f * tick, 1e-5f) << tick;
    }
    EXPECT_EQ(Heard(), "");
    Ticks(m_pMagic, 1);
    EXPECT_NEAR(m_pMagic->m_fCurScale, 1.0f, 1e-5f);
    EXPECT_EQ(Heard(), "10:179 ");
    // Ticks after the end must neither raise 179 again nor step the scale any further.
    Ticks(m_pMagic, 20);
    EXPECT_EQ(Heard(), "10:179 ") << "the window keeps its last scale";
    EXPECT_NEAR(m_pMagic->m_fCurScale, 1.0f, 1e-5f);
    EXPECT_EQ(m_pMagic->m_byAlign, XMagicWindow::ALIGN_CENTRE);
}

// One SetInfo count with one SetStayFrame hold, and the full text the handlers should have
// written. Both are int16_t, so -32768 is the lowest count there can be.
struct HoldCase {
    int16_t ticks, hold;
    const char* heard;  // in 50 ticks
};
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.ticks << " ticks, hold " << c.hold; }

class MagicHold : public MagicScaling, public testing::WithParamInterface<HoldCase> {};

TEST_P(MagicHold, TheEventsComeOnTheirTicks) {
    const HoldCase& c = GetParam();
    ASSERT_NE(m_pMagic, nullptr);
    m_pMagic->SetStayFrame(c.hold);
    m_pMagic->SetInfo(XMagicWindow::ALIGN_LEFT, c.ticks, 1.0f, 2.0f);
    // Fifty ticks outlast the longest row, which ends on tick 40, so an event raised twice or late
    // would show up in the text.
    Ticks(m_pMagic, 50);
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_EQ(m_pMagic->m_nTicksLeft, 0);
    EXPECT_EQ(m_pMagic->m_nHoldTicks, 0);
}

// With 10 and 30 the count ends on tick 10 with 180, and the hold runs 30 more ticks to 179 on
// tick 40. A negative hold is over at once, so both events share tick 10. A negative count is
// spent on tick 1 without a 180: with a hold of 4, ticks 2 to 5 use it up and 179 comes on tick 5.
// With no count the hold starts on tick 1, and with neither nothing is raised.
INSTANTIATE_TEST_SUITE_P(Counts, MagicHold,
                         testing::Values(HoldCase{10, 0, "10:179 "}, HoldCase{10, 30, "10:180 40:179 "},
                                         HoldCase{10, -2, "10:180 10:179 "}, HoldCase{-3, 0, "1:179 "},
                                         HoldCase{-3, 4, "5:179 "}, HoldCase{-3, -1, "1:179 "},
                                         HoldCase{0, 3, "3:179 "}, HoldCase{0, -2, "1:179 "},
                                         HoldCase{0, 0, ""}, HoldCase{1, 0, "1:179 "},
                                         HoldCase{-32768, 0, "1:179 "}));

TEST_F(MagicScaling, ANegativeCountStepsOnceBy) {
    ASSERT_NE(m_pMagic, nullptr);
    // The step is (1 - 2) / -4 = 0.25, and taking it off 1 gives 0.75, away from the target of 2.
    // The count is dropped after that tick, so the other two ticks leave the scale alone.
    m_pMagic->SetInfo(XMagicWindow::ALIGN_RIGHT, -4, 1.0f, 2.0f);
    EXPECT_EQ(m_pMagic->m_pBgSprite->getAnchorPoint(), eng::Vec2(1.0f, 0.5f));
    Ticks(m_pMagic, 3);
    EXPECT_NEAR(m_pMagic->m_fCurScale, 0.75f, 1e-5f) << "one step of (1 - 2) / -4";
}

TEST_F(MagicScaling, NoTicksSetsTheScaleAtOnceAndAPlainAlignmentChangesNothing) {
    ASSERT_NE(m_pMagic, nullptr);
    m_pMagic->SetInfo(XMagicWindow::ALIGN_LEFT, 0, 1.5f, 3.0f);
    EXPECT_EQ(m_pMagic->m_fCurScale, 1.5f);
    EXPECT_EQ(m_pMagic->m_fScaleStep, 1.0f) << "no step is worked out";
    EXPECT_EQ(m_pMagic->m_pBgSprite->getAnchorPoint(), eng::Vec2(0.0f, 0.5f));
    Ticks(m_pMagic, 5);
    EXPECT_EQ(m_pMagic->m_fCurScale, 1.5f);
    // Alignments above ALIGN_RIGHT make SetInfo return with the earlier alignment, scale and count
    // untouched, although the window has a picture and the count is valid.
    for (uint8_t align : {3, 4, 255}) {
        m_pMagic->SetInfo(align, 10, 4.0f, 1.0f);
        EXPECT_EQ(m_pMagic->m_byAlign, XMagicWindow::ALIGN_LEFT) << int(align);
        EXPECT_EQ(m_pMagic->m_fCurScale, 1.5f) << int(align);
        EXPECT_EQ(m_pMagic->m_nTicksLeft, 0) << int(align);
    }
    EXPECT_EQ(Heard(), "");
}

TEST_F(MagicScaling, WithoutAPictureOnlyTheAlignmentIsKeptAndAHiddenWindowWaits) {
    ASSERT_NE(m_pMagic, nullptr);
    XMagicWindow* bare = Magic(0.0f, 0.0f, 10.0f, 10.0f);
    ASSERT_NE(bare, nullptr);
    bare->SetInfo(XMagicWindow::ALIGN_RIGHT, 10, 3.0f, 1.0f);
    EXPECT_EQ(bare->m_byAlign, XMagicWindow::ALIGN_RIGHT);
    EXPECT_EQ(bare->m_fCurScale, 1.0f);
    EXPECT_EQ(bare->m_nTicksLeft, 0);

    m_pMagic->SetInfo(XMagicWindow::ALIGN_CENTRE, 2, 2.0f, 1.0f);
    // The script's tick number goes on while the window is hidden, but the window's own count does
    // not. Five hidden ticks and two shown ones therefore put 179 on tick 7.
    m_pMagic->ShowWindow(false);
    Ticks(m_pMagic, 5);
    EXPECT_EQ(m_pMagic->m_nTicksLeft, 2);
    EXPECT_EQ(Heard(), "");
    m_pMagic->ShowWindow(true);
    Ticks(m_pMagic, 2);
    EXPECT_EQ(Heard(), "7:179 ");
}

TEST_F(MagicScaling, ItsAddedSetPositionMovesTheWindow) {
    ASSERT_NE(m_pMagic, nullptr);
    XMagicWindow& magic = *m_pMagic;
    // Both numbers are exact in binary, so they can be compared without a tolerance.
    magic.SetPosition(12.5f, -3.0f);
    EXPECT_EQ(magic.m_fX, 12.5f);
    EXPECT_EQ(magic.m_fY, -3.0f);
}

}  // namespace
}  // namespace xtest
