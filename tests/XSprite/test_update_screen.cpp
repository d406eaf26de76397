// The update screen of the sample edition: its background and bar pictures,
// made from the text sources in assets/, drawn by the update layer through
// pooled sprites.
#include <gtest/gtest.h>

#include <string>

#include "SpriteStage.h"
#include "UpdateScene.h"
#include "XBase/XScreenGlobals.h"
#include "XToolFile.h"

namespace {

// A design area of SCR_W x SCR_H shown at a tenth of its size.
class UpdateScreen : public xtest::SpriteStage {
protected:
    UpdateScreen() : SpriteStage(SCR_W / 10, SCR_H / 10, eng::Size(SCR_W, SCR_H)) {}

    // The picture of the sample edition's source, written into the package.
    ximage::Image Install(const std::string& name) {
        std::string text, png, error;
        ximage::Image image;
        EXPECT_TRUE(xtool::readFile(std::string(XC_SOURCE_DIR) + "/assets/Core/" + name + ".img.txt", text, error))
            << error;
        EXPECT_TRUE(ximage::parseDescription(text, image, error)) << error;
        EXPECT_TRUE(ximage::encodePng(image, png, error)) << error;
        m_oRoots.writePackage("Core/" + name + ".png", png);
        return image;
    }

    // The frame pixel at a design point.
    eng::Color4B At(float x, float y) const { return Pixel(int(x / 10.0f), int(y / 10.0f)); }
};

eng::Color4B Shown(const ximage::Rgba& p) { return eng::Color4B(p.r, p.g, p.b, 255); }

TEST_F(UpdateScreen, BackgroundFillsTheScreenAndTheFullBarFillsItsGroove) {
    m_oRoots.writePackage("Core/XRFVer.ini", "[Config]\nchannel=0\ncharge=0\nappver=1\n[100000000]\n");
    const ximage::Image bg = Install("bg");
    const ximage::Image bar = Install("bar");
    UpdateScene* layer = UpdateScene::create();
    ASSERT_NE(layer, nullptr);
    m_pLayer->addChild(layer);
    const uint32_t calls = DrawCallsOfFrame();
    EXPECT_EQ(calls, 3u) << "background, bar and percentage";

    const float sx = float(SCR_W) / float(bg.width), sy = float(SCR_H) / float(bg.height);
    // A point of the sky, and the middle of the groove that the bar covers
    // when full (no percentage shown yet).
    const float skyX = 40.0f * sx, skyY = 300.0f * sy;
    EXPECT_TRUE(xtest::rgbNear(At(skyX, skyY), Shown(bg.at(40, bg.height - 300)), 12));
    EXPECT_TRUE(xtest::rgbNear(At(sx * (142 + 120), sy * (71 + 12)), Shown(bar.at(4, 12)), 12));
    EXPECT_FALSE(xtest::rgbNear(At(sx * (142 + 120), sy * (71 + 12)), Shown(bg.at(262, bg.height - 83)), 12))
        << "the groove itself is covered";
}

}  // namespace
