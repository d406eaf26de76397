#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "XBase/XMemLog.h"
#include "XBase/XScreenGlobals.h"
#include "XRenderStage.h"
#include "XRender/XSprite.h"
#include "XRender/XSpriteBatchNode.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/GLTestView.h"
#include "engine/gl/RenderStats.h"
#include "engine/text/LabelTTF.h"
#include "platform/JavaSide.h"
#include "support/LogCapture.h"

namespace {

using xtest::rgbNear;

const eng::Color4B kRed(255, 0, 0, 255);
const eng::Color4B kDimmedRed(153, 0, 0, 255);  // black at alpha 0.4 over red
const eng::Color4B kLabel(255, 255, 153, 255);

// A scene node that paints the whole design area red.
class RedNode : public eng::Node {
public:
    void draw() override {
        eng::DrawPrimitives::drawSolidRect(eng::Vec2(0, 0), eng::Vec2(float(SCR_W), float(SCR_H)),
                                           eng::Color4F(1.0f, 0.0f, 0.0f, 1.0f));
    }
};

// The stage's director drawing into a headless GL view of the design size.
class Overlay : public xtest::XRenderStage {
protected:
    Overlay() : m_oGL(SCR_W, SCR_H) {
        if (!m_oGL.ok()) return;
        director().setOpenGLView(m_oGL.view());
        XScene* scene = RunScene();
        RedNode* red = new RedNode;
        scene->addChild(red, -1);
        red->release();
    }
    ~Overlay() override { XDirector::ShowDebug(0); }

    // Label-coloured pixels in the lower-left corner, where the label's last lines are.
    int LabelPixels(int height) const {
        return m_oGL.countPixels(0, 0, SCR_W / 2, height, [](const eng::Color4B& p) {
            return p.r >= kLabel.r - 8 && p.g >= kLabel.g - 8 && std::abs(p.b - kLabel.b) <= 8;
        });
    }
    eng::Color4B FarCorner() const { return m_oGL.pixel(SCR_W - 3, SCR_H - 3); }

    xtest::GLTestView m_oGL;
};

TEST_F(Overlay, ModeTwoShowsTheRingOverTheDimmedScene) {
    ASSERT_TRUE(m_oGL.ok());
    XDirector::DebugLog("Overlay ring line one");
    XDirector::ShowDebug(2);
    EXPECT_TRUE(director().isDisplayStats());
    FrameAt(0);
    EXPECT_TRUE(rgbNear(FarCorner(), kDimmedRed, 2));
    ASSERT_NE(XDirector::m_pLabel, nullptr);
    EXPECT_NE(XDirector::m_pLabel->getString().find("Overlay ring line one"), std::string::npos);
    EXPECT_GT(LabelPixels(40), 40);

    // A new message shows from the next logic pass on.
    XDirector::DebugLog("Overlay ring line two");
    FrameAt(20);
    EXPECT_NE(XDirector::m_pLabel->getString().find("line two"), std::string::npos);
    EXPECT_EQ(XDirector::m_pLabel->getColor(), eng::Color3B(255, 255, 153));
    EXPECT_EQ(XDirector::m_pLabel->getFontSize(), 18.0f);
    EXPECT_EQ(XDirector::m_pLabel->getAnchorPoint(), eng::Vec2(0.0f, 0.0f));
    EXPECT_TRUE(rgbNear(FarCorner(), kDimmedRed, 2));
}

TEST_F(Overlay, ModeThreeReportsDeviceAndMemoryOnceASecond) {
    ASSERT_TRUE(m_oGL.ok());
    plat::desktopJavaSide().setDeviceName("Test Phone 7");
    XDirector::ShowDebug(3);
    FrameAt(0);     // the report clock starts
    FrameAt(1100);  // a pass reads the logic time of the passes before it
    XMemLog::m_dwUpdate = 1234;
    xtest::LogCapture log;
    auto deviceLines = [&] {
        int count = 0;
        for (const std::string& line : log.lines()) count += line.rfind("Device:                 ", 0) == 0;
        return count;
    };
    FrameAt(1120);
    ASSERT_NE(XDirector::m_pLabel, nullptr);
    const std::string report = XDirector::m_pLabel->getString();
    const std::string device = "Test Phone 7";  // the Java side's answer
    EXPECT_EQ(report.rfind("Device      : " + device + "\nGL_VENDOR   : ", 0), 0u) << report;
    EXPECT_NE(report.find("\nScr : 800 * 600\nScene : 800 * 600\nUpdate to gpu : 1234 Bytes\n"), std::string::npos)
        << report;
    // The two pools as the report found them: free objects over all blocks / capacity.
    const auto* batchNodes = XMemPool<XSpriteBatchNode>::GetMemPoolInst();
    const auto* sprites = XMemPool<XSprite>::GetMemPoolInst();
    const std::string pools = "\nXBN : " + std::to_string(batchNodes->GetFreeCount()) + " / " +
                              std::to_string(batchNodes->GetCapacity()) + "\nXSpr : " +
                              std::to_string(sprites->GetFreeCount()) + " / " + std::to_string(sprites->GetCapacity()) +
                              "\nCPU : ";
    EXPECT_NE(report.find(pools), std::string::npos) << report;
    EXPECT_EQ(sprites->GetCapacity() % 64, 0u);
    EXPECT_GE(sprites->GetCapacity(), 64u);
    EXPECT_NE(report.find("\nMemVtl : "), std::string::npos) << report;
    EXPECT_EQ(XMemLog::m_dwUpdate, 0u);
    EXPECT_EQ(deviceLines(), 1);
    EXPECT_TRUE(log.contains("Device:                 " + device));

    EXPECT_TRUE(rgbNear(FarCorner(), kDimmedRed, 2));
    EXPECT_GT(LabelPixels(SCR_H / 2), 200);

    FrameAt(1700);
    FrameAt(2300);  // sees 1.7 s: within the second, no new report
    EXPECT_EQ(deviceLines(), 1);
    FrameAt(2320);  // sees 2.3 s
    EXPECT_EQ(deviceLines(), 2);
    plat::desktopJavaSide().reset();
}

// The log overlay over a full ring of many short lines is the dimming and the
// label's one quad: its cost does not grow with the lines or glyphs it shows.
TEST_F(Overlay, ModeTwoCostsTwoDrawsWhateverTheRingHolds) {
    ASSERT_TRUE(m_oGL.ok());
    auto drawsOfFrameAt = [this](double ms) {
        const uint32_t before = eng::RenderStats::getDrawCalls();
        FrameAt(ms);
        return eng::RenderStats::getDrawCalls() - before;
    };
    XDirector::ShowDebug(0);
    FrameAt(0);
    const uint32_t scene = drawsOfFrameAt(20);
    for (int i = 0; i < 200; ++i) XDirector::DebugLog("line %d", i);
    XDirector::ShowDebug(2);
    FrameAt(40);
    ASSERT_NE(XDirector::m_pLabel, nullptr);
    EXPECT_NE(XDirector::m_pLabel->getString().find("line 199"), std::string::npos);
    EXPECT_EQ(drawsOfFrameAt(60), scene + 2);
    XDirector::DebugLog("one more line");
    EXPECT_EQ(drawsOfFrameAt(80), scene + 2) << "a changed ring costs no more";
}

TEST_F(Overlay, ModesZeroAndOneLeaveTheSceneUndimmed) {
    ASSERT_TRUE(m_oGL.ok());
    for (uint8_t mode : {0, 1}) {
        XDirector::ShowDebug(mode);
        EXPECT_EQ(director().isDisplayStats(), mode == 1);
        FrameAt(20.0 * (mode + 1));
        EXPECT_TRUE(rgbNear(FarCorner(), kRed, 2)) << int(mode);
        EXPECT_EQ(LabelPixels(SCR_H), 0) << int(mode);
    }
}

}  // namespace
