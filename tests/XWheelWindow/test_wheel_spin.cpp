// The spin: the target grows a whole step a tick until the degrees are used
// up, the pointer eases a fifth of the gap behind it, and WHELL_END is raised
// once, on the first tick the pointer starts within 0.01 degrees of the
// target; a step of 0 never ends, and a hidden wheel stands still.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WheelStage.h"

namespace xtest {
namespace {

using WheelSpin = WheelStage;

TEST_F(WheelSpin, TheTargetGrowsByWholeStepsAndThePointerSettlesOnItWithOneEvent) {
    ASSERT_NE(m_pWheel, nullptr);
    struct Case {
        const char* info;
        int stepTicks;  // ticks that move the target
        float target;
    };
    const Case cases[] = {
        {"2, 3, 12", 69, 828.0f},  // 828 degrees in steps of 12
        {"1, 1, 50", 8, 400.0f},   // 396 degrees: the last step passes them by 4
        {"258, 257, 268", 63, 756.0f},  // each cut to 8 bits: 2 turns and slot 1 in steps of 12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        run(std::string("hits.over = 0 w:SetWheelInfo(") + c.info + ") w:StartWheel(true)");
        for (int t = 1; t <= c.stepTicks; ++t) {
            const float before = m_pWheel->m_fPointAngle;
            Tick();
            ASSERT_FLOAT_EQ(m_pWheel->m_fTargetAngle, t == c.stepTicks ? c.target : float(t * m_pWheel->m_byStep));
            ASSERT_FLOAT_EQ(m_pWheel->m_fPointAngle, before + (m_pWheel->m_fTargetAngle - before) * 0.2f);
        }
        EXPECT_LE(m_pWheel->m_nDegreesLeft, 0);
        std::vector<float> settling;
        for (int t = 0; t < 200 && Over() == 0; ++t) {
            settling.push_back(m_pWheel->m_fPointAngle);
            Tick();
            ASSERT_FLOAT_EQ(m_pWheel->m_fTargetAngle, c.target) << "the target stays";
        }
        ASSERT_EQ(Over(), 1);
        ASSERT_GE(settling.size(), 2u);
        EXPECT_GT(settling.back() + 0.01f, c.target) << "within 0.01 as the ending tick began";
        EXPECT_LE(settling[settling.size() - 2] + 0.01f, c.target) << "not a tick earlier";
        EXPECT_EQ(m_pWheel->m_byIsWheel, 0);
        EXPECT_EQ(m_pWheel->m_nDegreesLeft, 0);
        Tick(10);
        EXPECT_EQ(Over(), 1) << "once";
        EXPECT_EQ(eval("heard == w:GetObjGuid()"), "true");
    }
}

TEST_F(WheelSpin, AStepOfZeroNeverEnds) {
    ASSERT_NE(m_pWheel, nullptr);
    run("w:SetWheelInfo(1, 0, 0) w:StartWheel(true)");
    Tick(500);
    EXPECT_EQ(Over(), 0);
    EXPECT_EQ(m_pWheel->m_byIsWheel, 1);
    EXPECT_EQ(m_pWheel->m_nDegreesLeft, 360);
    EXPECT_EQ(m_pWheel->m_fTargetAngle, 0.0f);
}

TEST_F(WheelSpin, NothingLeftEndsOnTheFirstTickAndStoppingRaisesNothing) {
    ASSERT_NE(m_pWheel, nullptr);
    run("w:SetWheelInfo(0, 0, 30) w:StartWheel(true)");
    Tick();
    EXPECT_EQ(Over(), 1);
    EXPECT_EQ(m_pWheel->m_byIsWheel, 0);
    struct Case {
        const char* stop;
        float pointer;
    };
    const Case cases[] = {{"w:StartWheel(false)", 0.0f}, {"w:SetPointAngle(15)", 15.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        run("hits.over = 0 w:SetWheelInfo(1, 2, 30) w:StartWheel(true)");
        Tick(3);
        run(c.stop);
        const float target = m_pWheel->m_fTargetAngle;
        Tick(50);
        EXPECT_EQ(Over(), 0);
        EXPECT_EQ(m_pWheel->m_byIsWheel, 0);
        EXPECT_EQ(m_pWheel->m_fTargetAngle, target) << "stands";
    }
    EXPECT_EQ(m_pWheel->m_fPointAngle, 15.0f);
    EXPECT_EQ(m_pWheel->m_fTargetAngle, 0.0f);
    EXPECT_EQ(m_pWheel->m_nDegreesLeft, 0);
}

TEST_F(WheelSpin, AHiddenWheelDoesNotAdvance) {
    ASSERT_NE(m_pWheel, nullptr);
    run("w:SetWheelInfo(0, 1, 6) w:StartWheel(true) w:ShowWindow(false)");
    Tick(20);
    EXPECT_EQ(m_pWheel->m_nDegreesLeft, 36);
    EXPECT_EQ(m_pWheel->m_fTargetAngle, 0.0f);
    run("w:ShowWindow(true)");
    Tick();
    EXPECT_EQ(m_pWheel->m_nDegreesLeft, 30);
}

}  // namespace
}  // namespace xtest
