// The full-screen effects through the screen sprite in back-buffer mode: the
// bloom strength rule and what it does to a flat picture, and the heat haze
// moving an edge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "ScreenStage.h"
#include "XRender/XGLProgram.h"
#include "XRender/XShaderBloom.h"
#include "XRender/XShaderHeat.h"

namespace {

using xtest::rgbNear;

class ScreenEffects : public xtest::ScreenStage {};

struct BloomCase {
    uint8_t param;     // m_byShaderParam
    float strength;    // f_param drawn with
    uint8_t stored;    // m_byShaderParam after the draw
    uint8_t grey;      // a flat grey of 100 comes out as
};
void PrintTo(const BloomCase& c, std::ostream* os) { *os << "param" << int(c.param); }

class BloomStrength : public ScreenEffects, public testing::WithParamInterface<BloomCase> {};

// A flat area shows its colour times 2 * f_param: the blur equals the source.
TEST_P(BloomStrength, FollowsTheParameterRule) {
    const BloomCase& c = GetParam();
    XScrSprite screen;
    AddBlock(eng::Color4B(100, 100, 100, 255), 400, 300, 800);
    ShowMap(screen);
    XScrSprite::m_byShaderType = 1;
    XScrSprite::m_byShaderParam = c.param;
    Frame();
    EXPECT_FLOAT_EQ(XScrSprite::Bloom().m_fParam, c.strength);
    EXPECT_EQ(XScrSprite::m_byShaderParam, c.stored);
    EXPECT_EQ(XScrSprite::Bloom().m_fTexWidth, 80.0f) << "the physical screen";
    EXPECT_EQ(XScrSprite::Bloom().m_fTexHeight, 60.0f);
    EXPECT_TRUE(rgbNear(At(400, 300), eng::Color4B(c.grey, c.grey, c.grey, 255), 2));
}

INSTANTIATE_TEST_SUITE_P(Params, BloomStrength,
                         testing::Values(BloomCase{0, 0.5f, 0, 100}, BloomCase{40, 0.6f, 40, 120},
                                         BloomCase{150, 0.75f, 100, 150}));

TEST_F(ScreenEffects, BloomSpreadsABrightAreaIntoItsDarkSurroundings) {
    XScrSprite screen;
    const eng::Color4B white(255, 255, 255, 255);
    AddBlock(white, 400, 300, 200);  // 300..500 x 200..400
    ShowMap(screen);
    XScrSprite::m_byShaderType = 1;
    Frame();
    const eng::Color4B beside = At(295, 300);  // one screen pixel left of the area
    EXPECT_GT(beside.r, 20) << "a glow next to the area";
    EXPECT_LT(beside.r, 200);
    EXPECT_TRUE(rgbNear(At(400, 300), white)) << "the area itself stays white";
    EXPECT_TRUE(rgbNear(At(100, 100), m_stClear)) << "far away it stays dark";
}

TEST_F(ScreenEffects, HeatHazeShiftsAnEdgeSideways) {
    srand48(7);
    XScrSprite screen;
    const eng::Color4B marker(250, 0, 0, 255);
    AddBlock(marker, 960, 300, 1200);  // from x 360: the edge between screen columns 35 and 36
    ShowMap(screen);
    Frame();
    EXPECT_TRUE(rgbNear(Pixel(35, 30), m_stClear));
    EXPECT_TRUE(rgbNear(Pixel(36, 30), marker));

    XScrSprite::m_byShaderType = 2;
    XShaderHeat& heat = XScrSprite::Heat();
    heat.m_fTexOffsetX = 0.9f;  // well into the drift: about a third of a pixel here
    Frame();
    EXPECT_NEAR(heat.m_fTexOffsetX, 0.9f, 0.031f) << "one drift step per draw";
    EXPECT_GT(Pixel(35, 30).r, 30) << "the column left of the edge reads from the right";
    EXPECT_LT(Pixel(35, 30).r, 200);
    EXPECT_TRUE(rgbNear(Pixel(10, 30), m_stClear)) << "flat areas stay as they were";
}

TEST_F(ScreenEffects, WithoutAnEffectAOneDrawProgramDrawsOnce) {
    XScrSprite screen;
    AddBlock(eng::Color4B(100, 100, 100, 255), 400, 300, 800);
    ShowMap(screen);
    XScrSprite::m_fScrScale = 1.01f;  // a zoom: the copy is drawn
    XShaderBloom& bloom = XScrSprite::Bloom();
    bloom.m_fTexWidth = 80;
    bloom.m_fTexHeight = 60;
    bloom.m_fParam = 0.75f;
    screen.m_pDrawProgram = bloom.m_pProgram;
    Frame();
    EXPECT_EQ(screen.m_pDrawProgram, nullptr);
    EXPECT_TRUE(rgbNear(At(400, 300), eng::Color4B(150, 150, 150, 255), 2)) << "with its owner's values";
    Frame();
    EXPECT_TRUE(rgbNear(At(400, 300), eng::Color4B(100, 100, 100, 255))) << "then the sprite's own program";
}

}  // namespace
