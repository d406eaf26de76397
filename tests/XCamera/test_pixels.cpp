// Sprites placed through the camera, read back at their pixel columns.
#include <string>

#include "CameraStage.h"
#include "XRender/XSprite.h"

namespace xtest {
namespace {

const char* const kBlock = "size 4 4\nblock 0 0 4 4 250 200 100\n";

class CameraPixelTest : public CameraStage {
protected:
    CameraPixelTest() : CameraStage(1, 100, 20) {}

    // A 4 x 4 block at world point (x, 8) of the layer of `parallax`; its
    // screen column.
    int Place(float x, int parallax) {
        float y = 8;
        XCamera::Instance()->GetRenderPos(x, y, 4, 4, parallax);
        XSprite* sprite = Show(XSprite::createWithTexture(m_oCache.addImage(m_szBlock.c_str())));
        EXPECT_NE(sprite, nullptr);
        if (sprite) {
            sprite->setAnchorPoint(eng::Vec2(0, 0));
            sprite->setPosition(eng::Vec2(x, y));
        }
        return int(x);
    }
    bool Lit(int column) const { return bool(rgbNear(Pixel(column, 10), eng::Color4B(250, 200, 100, 255))); }

    std::string m_szBlock;
};

TEST_F(CameraPixelTest, ParallaxLayersAndTheShakeMoveTheColumn) {
    m_szBlock = AddPng("block.png", Picture(kBlock));
    StartPacks();
    XCamera& camera = *XCamera::Instance();
    camera.SetViewSize(100, 20);
    camera.m_fX = 20;
    camera.m_fShakeX = 3;  // world objects take it twice
    m_pFollow->m_fRoleX = 70;  // inside the dead zone: the camera stays
    struct Case {
        int parallax;
        int column;
    };
    const Case cases[] = {{1000, 36}, {500, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parallax);
        EXPECT_EQ(Place(50, c.parallax), c.column);
    }
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parallax);
        EXPECT_TRUE(Lit(c.column));
        EXPECT_TRUE(Lit(c.column + 3));
        EXPECT_FALSE(Lit(c.column - 1));
        EXPECT_FALSE(Lit(c.column + 4));
    }
}

}  // namespace
}  // namespace xtest
