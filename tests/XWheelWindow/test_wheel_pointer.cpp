// The pointer: made from a file or a frame (logged when it cannot be), drawn
// at the wheel's centre over the children, turned clockwise by its angle, and
// given back with the wheel.
#include <gtest/gtest.h>

#include <string>

#include "WheelStage.h"
#include "engine/2d/DrawPrimitives.h"

namespace xtest {
namespace {

const eng::Color4B kRed(255, 0, 0, 255);
const eng::Color4B kBlue(0, 0, 255, 255);

class WheelPointer : public WheelStage {
protected:
    WheelPointer() {
        m_szPointer = AddPng("pointer.png", Picture("size 2 10\nblock 0 0 2 10 255 0 0\n"));
        StartPacks();
    }

    // A child window under the whole wheel that fills it blue when drawn.
    void BlueChild() {
        ProbeWindow* child = Probe(0, 0, 40, 40, m_pWheel);
        child->m_fnOnDraw = [] {
            eng::DrawPrimitives::drawSolidRect(eng::Vec2(10, 4), eng::Vec2(50, 44), eng::Color4F(0, 0, 1, 1));
        };
    }

    std::string m_szPointer;
};

TEST_F(WheelPointer, ThePointerTurnsClockwiseAboutTheCentreOverTheChildren) {
    ASSERT_NE(m_pWheel, nullptr);
    BlueChild();
    run("w:SetPointImg('" + m_szPointer + "') w:SetPointAnchorPoint(0.5, 0)");
    ASSERT_NE(m_pWheel->m_pPointSprite, nullptr);
    struct Case {
        float angle;
        int x, y;  // a pixel on the pointer
        int offX, offY;  // one beside it, on the child
    };
    // The centre is (10 + 20, 4 + 20); up at 0, right at 90, down at 180.
    const Case cases[] = {{0, 30, 31, 33, 31}, {90, 37, 24, 37, 27}, {180, 29, 17, 32, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        run("w:SetPointAngle(" + std::to_string(c.angle) + ")");
        Frame();
        EXPECT_EQ(Pixel(c.x, c.y), kRed);
        EXPECT_EQ(Pixel(c.offX, c.offY), kBlue);
        EXPECT_EQ(Pixel(30, 36), kBlue) << "nothing past the pointer's end";
    }
}

TEST_F(WheelPointer, PicturesThatCannotBeMadeAreLoggedAndLeaveNoPointer) {
    ASSERT_NE(m_pWheel, nullptr);
    struct Case {
        const char* chunk;
        const char* log;
    };
    const Case cases[] = {
        {"w:SetPointImg('XWheelWindow/none.png')", "[ERROR]XWheelWindow::SetPointImg is faild!"},
        {"w:SetPointImgByFrame('none.png')", "[ERROR]XWheelWindow::SetPointImgByFrame is faild!"},
    };
    for (const Case& c : cases) {
        run("w:SetPointImg('" + m_szPointer + "')");
        ASSERT_NE(m_pWheel->m_pPointSprite, nullptr);
        LogCapture log;
        run(c.chunk);
        EXPECT_TRUE(log.contains(c.log)) << c.chunk;
        EXPECT_EQ(m_pWheel->m_pPointSprite, nullptr) << "the old pointer went first";
    }
    run("w:SetPointImg('" + m_szPointer + "')");
    LogCapture log;
    run("w:SetPointImgByFrame('')");
    EXPECT_EQ(m_pWheel->m_pPointSprite, nullptr) << "an empty name only drops it";
    EXPECT_FALSE(log.contains("faild"));
    run("w:SetPointAnchorPoint(0.5, 0.5)");  // no pointer: nothing to anchor
}

TEST_F(WheelPointer, TheWheelGivesItsPointerBackAndComesOutOfItsPoolAtRest) {
    ASSERT_NE(m_pWheel, nullptr);
    const uint32_t freeSprites = FreeSprites();
    run("w:SetPointImg('" + m_szPointer + "')");
    EXPECT_EQ(FreeSprites(), freeSprites - 1);
    run("w:SetWheelInfo(0, 0, 1) w:StartWheel(true)");
    XWheelWindow* wheel = m_pWheel;
    ClearLayers();
    EXPECT_EQ(FreeSprites(), freeSprites);
    EXPECT_EQ(wheel->m_pPointSprite, nullptr);
    XWheelWindow* again = static_cast<XWheelWindow*>(XWheelWindow::Create());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_byIsWheel, 0);
    EXPECT_EQ(again->m_nDegreesLeft, 0);
    EXPECT_EQ(again->m_pPointSprite, nullptr);
    again->Cleanup();
}

}  // namespace
}  // namespace xtest
