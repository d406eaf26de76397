#pragma once
// The stage of the update-screen tests: a 1,067 x 600 design screen shown one
// to one, the packaged edition ini and the screen's pictures written into the
// application package, each picture one solid colour so that a pixel read back
// says which piece covers it. The update layer is added under the stage's own
// layer, so it is drawn every frame but never ticked: the screen alone runs.
#include <gtest/gtest.h>

#include <string>

#include "UpdateScene.h"
#include "XBase/XScreenGlobals.h"
#include "XHelper/XTable/XEdition.h"
#include "XSprite/SpriteStage.h"

namespace xtest {

const eng::Color4B kBgColour(20, 30, 60, 255);
const eng::Color4B kBarColour(250, 200, 40, 255);
const eng::Color4B kFrameColour(90, 90, 90, 255);     // progress_bg
const eng::Color4B kLeftColour(200, 0, 0, 255);       // nm's left half
const eng::Color4B kRightHalfColour(0, 200, 0, 255);  // nm's right half
const eng::Color4B kDecoColour(200, 0, 200, 255);     // hm
const eng::Color4B kLoadColour(0, 200, 200, 255);     // loadlabel

class UpdateScreenStage : public SpriteStage {
protected:
    static constexpr int kWide = 1067, kHigh = 600;

    UpdateScreenStage() : SpriteStage(kWide, kHigh, eng::Size(kWide, kHigh)) {
        SCR_W = kWide;
        SCR_H = kHigh;
        SCRPIX_W = kWide;
        SCRPIX_H = kHigh;
        SCR_SCALE = 1.0f;
    }
    ~UpdateScreenStage() override {
        g_wChannelNum = 0;
        SCR_W = 800;
        SCR_H = 600;
        SCRPIX_W = 800;
        SCRPIX_H = 600;
        SCR_SCALE = 1.0f;
    }

    // The ini of the edition and every picture of both layouts, but `leftOut`.
    void Install(int channel, const std::string& leftOut = "") {
        m_oRoots.writePackage("Core/XRFVer.ini", "[Config]\nchannel=" + std::to_string(channel) +
                                                     "\ncharge=0\nappver=1\n[100000000]\n");
        const struct {
            const char* name;
            std::string description;
        } pictures[] = {
            {"bg", "size 480 320\n" + Block(0, 0, 480, 320, kBgColour)},
            {"bar", "size 8 24\n" + Block(0, 0, 8, 24, kBarColour)},
            {"progress_bg", "size 122 54\n" + Block(0, 0, 122, 54, kFrameColour)},
            {"nm", "size 60 40\n" + Block(0, 0, 30, 40, kLeftColour) + Block(30, 0, 30, 40, kRightHalfColour)},
            {"hm", "size 40 40\n" + Block(0, 0, 40, 40, kDecoColour)},
            {"loadlabel", "size 190 20\n" + Block(0, 0, 190, 20, kLoadColour)},
        };
        for (const auto& picture : pictures) {
            if (leftOut == picture.name) continue;
            std::string png, error;
            EXPECT_TRUE(ximage::encodePng(Picture(picture.description), png, error)) << error;
            m_oRoots.writePackage(std::string("Core/") + picture.name + ".png", png);
        }
    }

    // A new update layer of the installed edition, on the stage.
    UpdateScene* Show() {
        UpdateScene* layer = UpdateScene::create();
        EXPECT_NE(layer, nullptr) << UpdateScene::GetFailure();
        if (layer) m_pLayer->addChild(layer);
        return layer;
    }

    void Frames(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }

    // The pixel columns of row y that show the colour.
    int RunOf(const eng::Color4B& colour, int y) const {
        int count = 0;
        for (int x = 0; x < kWide; ++x)
            if (Shows(Pixel(x, y), colour)) ++count;
        return count;
    }

    static testing::AssertionResult Shows(const eng::Color4B& pixel, const eng::Color4B& colour) {
        return rgbNear(pixel, colour, 12);
    }

private:
    static std::string Block(int x, int y, int w, int h, const eng::Color4B& c) {
        return "block " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
               std::to_string(h) + " " + std::to_string(c.r) + " " + std::to_string(c.g) + " " +
               std::to_string(c.b) + "\n";
    }
};

}  // namespace xtest
