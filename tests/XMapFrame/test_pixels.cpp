// The map drawn in director frames on the headless GL, read back: the light
// flash over the screen, and the hidden map that leaves the clear colour.
#include "XMap/MapStage.h"
#include "XSprite/SpriteStage.h"

namespace xtest {
namespace {

class MapPixels : public SpriteStage {
protected:
    MapPixels() : SpriteStage(32, 32) {
        m_stClear = eng::Color4B(10, 20, 30, 255);
        m_pMap = new XMap;
        m_pMap->init();
        m_pLayer->addChild(m_pMap);
        m_pMap->release();
    }
    ~MapPixels() override {
        XMapObj::m_byLight = 0;
        XMapObj::m_stLhtClr = eng::Color4B(0, 0, 0, 0);
        XMap::m_byIZMapState = 0;
    }

    XMap* m_pMap = nullptr;
};

TEST_F(MapPixels, TheLightFlashCoversTheScreenInItsColourOverItsOpacityAndFadesOneStepAFrame) {
    struct Case {
        uint8_t mapState;
        uint8_t light;
        eng::Color4B colour;
        eng::Color4B pixel;
        uint8_t lightAfter;
    };
    const eng::Color4B clear(10, 20, 30, 255);
    const Case cases[] = {
        {0, 2, {255, 0, 0, 255}, {255, 0, 0, 255}, 1},
        {0, 1, {0, 0, 255, 128}, {5, 10, 143, 255}, 0},  // blended over the clear colour
        {0, 0, {255, 0, 0, 255}, clear, 0},
        {238, 2, {255, 0, 0, 255}, clear, 2},            // a hidden map draws nothing and keeps the flash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.mapState) << " light " << int(c.light));
        XMap::m_byIZMapState = c.mapState;
        XMapObj::m_byLight = c.light;
        XMapObj::m_stLhtClr = c.colour;
        Frame();
        EXPECT_TRUE(rgbNear(Pixel(16, 16), c.pixel, 2));
        EXPECT_TRUE(rgbNear(Pixel(0, 31), c.pixel, 2));
        EXPECT_EQ(XMapObj::m_byLight, c.lightAfter);
    }
}

}  // namespace
}  // namespace xtest
