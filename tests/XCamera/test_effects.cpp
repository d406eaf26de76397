// The camera's zoom and shake effects of the fixture table, run by the ticks:
// row 1 zooms {0, 20, 10, 30, 10}, row 2 {0, -20, 0, 5, 0}, rows 3 and 4 shake
// horizontally and vertically (B 20, C 8, D 4), row 5 has type 7.
#include <string>

#include "CameraStage.h"
#include "support/LogCapture.h"

namespace xtest {
namespace {

// Starts effects by table row and lets the follow layer's ticks advance them, comparing the
// recorded zoom and shake with values worked out from the row. The camera has two slots, each
// holding a pointer to the running row or null when free. Effect fills a slot at once, but zoom
// and shake change only when a tick runs, so the tests call Frames before reading them.
constexpr unsigned short kZoomIn = 1;
constexpr unsigned short kZoomFlip = 2;
constexpr unsigned short kShakeX = 3;
constexpr unsigned short kShakeY = 4;
constexpr unsigned short kOddType = 5;
constexpr unsigned short kMissing = 40;

class CameraEffectTest : public CameraStage {
protected:
    // Half the 1000 wide view is 500, so the target left edge is 500 - 500 = 0, where the camera
    // already stands.
    CameraEffectTest() { m_pFollow->m_fRoleX = 500; }  // the camera stays at 0

    static std::vector<float> Zooms(const std::vector<CameraTick>& ticks) {
        std::vector<float> zooms;
        for (const CameraTick& tick : ticks) zooms.push_back(tick.zoom);
        return zooms;
    }
    static const uint8_t* Slot(int n) { return XCamera::Instance()->m_apEffect[n]; }
};

TEST_F(CameraEffectTest, ZoomRisesHoldsAndFalls) {
    XCamera::Instance()->Effect(kZoomIn);
    const std::vector<float> zooms = Zooms(Frames(52));
    ASSERT_EQ(zooms.size(), 52u);
    // The row's 20 percent is spread over 10 ticks, 0.02 each: 1.02 on the first and 1.2 on the
    // tenth. The next 30 ticks hold it, and the fall starts at 1.18 on index 40 and reaches 1.0 on
    // index 49.
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(zooms[i], 1.0f + 0.02f * float(i + 1), 1e-5) << "step " << i;
    for (int i = 10; i < 40; ++i) EXPECT_NEAR(zooms[i], 1.2f, 1e-5) << "step " << i;
    for (int i = 40; i < 50; ++i) EXPECT_NEAR(zooms[i], 1.18f - 0.02f * float(i - 40), 1e-5) << "step " << i;
    EXPECT_FLOAT_EQ(zooms[50], 1.0f);
    EXPECT_EQ(Slot(0), nullptr) << "the slot is freed after the zoom-out";
    EXPECT_FLOAT_EQ(zooms[51], 1.0f);
    EXPECT_EQ(XScrSprite::m_fScrScale, XCamera::Instance()->m_fZoom);
}

TEST_F(CameraEffectTest, TheCapturedScreenFollowsEveryZoomStep) {
    XCamera::Instance()->Effect(kZoomIn);
    // One frame at a time, because the test above compares the two values only after the zoom has
    // ended. Twelve steps cover the whole rise and the first two ticks of the hold.
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        EXPECT_EQ(XScrSprite::m_fScrScale, XCamera::Instance()->m_fZoom) << "step " << i;
    }
}

TEST_F(CameraEffectTest, ANegativeZoomWithoutZoomInAlternates) {
    XCamera::Instance()->Effect(kZoomFlip);
    const std::vector<float> zooms = Zooms(Frames(7));
    // With no rise or fall, the five hold ticks switch between 1 + 0.2 and 1 - 0.2, starting high;
    // the sixth restores 1.0 and frees the slot.
    const float expected[] = {1.2f, 0.8f, 1.2f, 0.8f, 1.2f, 1.0f, 1.0f};
    for (size_t i = 0; i < zooms.size(); ++i) EXPECT_NEAR(zooms[i], expected[i], 1e-5) << "step " << i;
    EXPECT_EQ(Slot(0), nullptr);
}

TEST_F(CameraEffectTest, ShakesAlternateAndDecay) {
    struct Case {
        unsigned short id;
        float CameraTick::*axis;
        float CameraTick::*still;
        std::vector<float> offsets;
    };
    // Tick i gives 20 - 4 * i with the sign turned on odd ticks: 20, -16, 12. At i = 6 the amount
    // is already -4 on an even tick, hence the second negative in a row. The eighth tick ends the
    // shake at 0, and the last two entries check that it stays there. The vertical shake turns
    // positive offsets into 0.
    const Case cases[] = {
        {kShakeX, &CameraTick::shakeX, &CameraTick::shakeY, {20, -16, 12, -8, 4, 0, -4, 0, 0, 0}},
        {kShakeY, &CameraTick::shakeY, &CameraTick::shakeX, {0, -16, 0, -8, 0, 0, -4, 0, 0, 0}},  // never up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        XCamera::Instance()->Effect(c.id);
        const std::vector<CameraTick> ticks = Frames(int(c.offsets.size()));
        ASSERT_EQ(ticks.size(), c.offsets.size());
        for (size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_FLOAT_EQ(ticks[i].*c.axis, c.offsets[i]) << "step " << i;
            EXPECT_FLOAT_EQ(ticks[i].*c.still, 0.0f) << "step " << i;
        }
        EXPECT_EQ(Slot(0), nullptr);
    }
}

TEST_F(CameraEffectTest, AShakeDuringAZoomIsScaledByIt) {
    XCamera::Instance()->Effect(kZoomIn);
    XCamera::Instance()->Effect(kShakeX);
    const std::vector<CameraTick> ticks = Frames(2);
    // Slot 0 steps before slot 1, so the shake uses the zoom of the same tick: 20 * 1.02 = 20.4.
    // With the zoom of the tick before, it would be 20.
    EXPECT_NEAR(ticks[0].shakeX, 20 * 1.02f, 1e-4);
    EXPECT_NEAR(ticks[1].shakeX, -16 * 1.04f, 1e-4);
}

TEST_F(CameraEffectTest, TwoSlotsOneEffectOfATypeEach) {
    XCamera& camera = *XCamera::Instance();
    LogCapture log;
    camera.Effect(kZoomIn);
    // Dropped without a log line and without taking the free slot 1, as the log check further down
    // confirms.
    camera.Effect(kZoomFlip);  // a second zoom while a zoom runs in slot 0
    EXPECT_EQ(Slot(0), XTableFile::stTblCamera.GetRowData(kZoomIn, XCamera::kEffectRowSize));
    EXPECT_EQ(Slot(1), nullptr);
    camera.Effect(kShakeX);
    EXPECT_EQ(Slot(1), XTableFile::stTblCamera.GetRowData(kShakeX, XCamera::kEffectRowSize));
    camera.Effect(kShakeY);  // the same type as slot 1
    EXPECT_EQ(Slot(1), XTableFile::stTblCamera.GetRowData(kShakeX, XCamera::kEffectRowSize));
    EXPECT_TRUE(log.lines().empty());
    // Its type matches neither running effect, so it is not dropped silently: with both slots
    // taken, the refusal is logged.
    camera.Effect(kOddType);
    EXPECT_TRUE(log.contains("Xcamera effect 5 is not add, array is full."));
}

TEST_F(CameraEffectTest, TheSameTypeRunsTwiceWhenSlotZeroIsFree) {
    XCamera& camera = *XCamera::Instance();
    camera.Effect(kZoomFlip);  // slot 0; frees itself on its sixth step
    camera.Effect(kShakeX);    // slot 1, for eight steps
    // Six ticks end the zoom but leave the shake two of its eight steps, so slot 0 is free while
    // slot 1 is busy.
    Frames(6);
    ASSERT_EQ(Slot(0), nullptr);
    // The free slot 0 is taken before slot 1 is compared, so two effects of one type now run side
    // by side.
    camera.Effect(kShakeY);
    EXPECT_EQ(Slot(0), XTableFile::stTblCamera.GetRowData(kShakeY, XCamera::kEffectRowSize));
    EXPECT_EQ(Slot(1), XTableFile::stTblCamera.GetRowData(kShakeX, XCamera::kEffectRowSize));
}

TEST_F(CameraEffectTest, BadEffectsLogTheirLines) {
    struct Case {
        unsigned short id;
        std::string line;
    };
    const Case cases[] = {
        {kMissing, "XCamera effect 40 is not exist"},
        {kOddType, "XCamera effect type 7 is not defined!"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        XCamera::Instance()->Effect(c.id);
        // By the end of one tick both cases have logged their line and left slot 0 empty; an
        // unknown type does not keep the slot.
        Frames(1);
        EXPECT_TRUE(log.contains(c.line)) << c.line;
        EXPECT_EQ(Slot(0), nullptr);
    }
}

}  // namespace
}  // namespace xtest
