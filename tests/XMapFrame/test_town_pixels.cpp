// The fixture town drawn by the map's own visit in director frames, read
// back: each layer over the one before it, the hills at half the camera's
// pace, the ground and the front strip with it, and the light flash between
// the objects' layer and the front layer.
#include "XMapLoad/MapTownStage.h"

namespace xtest {
namespace {

const eng::Color4B kFlash(255, 0, 0, 255);

class TownPixels : public MapTownStage {
protected:
    TownPixels() {
        m_pMap = Load(kTownMap);
        DeliverPictures();
        m_fnDraw = [this] { m_pMap->visit(); };
    }
    ~TownPixels() override {
        m_fnDraw = nullptr;
        XMapObj::m_byLight = 0;
    }

    RecordingMapPtr m_pMap;
};

TEST_F(TownPixels, TheLayersStackInOrderAndScrollByTheirParallax) {
    struct Case {
        float cameraX;
        uint8_t light;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {0, 0, {{100, 300, kHills}, {300, 300, kSky}, {700, 400, kHills}, {800, 300, kSky},
                {50, 100, kGround}, {150, 100, kSky}, {300, 100, kGround},
                {50, 30, kFront}, {150, 30, kFront}, {300, 550, kSky}}},
        // The hills move 200 px, the ground and the front 400.
        {400, 0, {{100, 300, kSky}, {350, 300, kHills}, {550, 300, kHills},
                  {50, 100, kSky}, {150, 100, kGround}, {250, 100, kSky}, {50, 30, kFront}}},
        // The flash covers the layers up to the objects'; the front is drawn over it.
        {0, 1, {{100, 300, kFlash}, {300, 300, kFlash}, {50, 100, kFlash}, {300, 550, kFlash}, {50, 30, kFront}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.cameraX << " light " << int(c.light));
        XCamera::Instance()->m_fX = c.cameraX;
        XMapObj::m_byLight = c.light;
        XMapObj::m_stLhtClr = kFlash;
        Frame();
        for (const Probe& p : c.probes) EXPECT_TRUE(rgbNear(Pixel(p.x, p.y), p.colour, 2)) << p.x << ", " << p.y;
    }
}

}  // namespace
}  // namespace xtest
