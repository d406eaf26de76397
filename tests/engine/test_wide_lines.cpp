// Single lines drawn as quads held with the sprites' quads: the pixels GL's own
// wide lines cover, a run of lines of many widths and colours in one draw call,
// in order with what is drawn around them. GL's lines are the reference.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "SpriteFixtures.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/2d/Sprite.h"
#include "engine/gl/GLProgramCache.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/RenderStats.h"

namespace {

using eng::Color4B;
using eng::DrawPrimitives;
using eng::Vec2;

struct Stroke {
    Vec2 from, to;
    float width;
    Color4B colour;
};

// A bolt: a zigzag down the frame with a side branch, each segment in four
// strokes from wide and faint to thin and white, narrower towards its end.
std::vector<Stroke> boltStrokes() {
    const Vec2 path[] = {Vec2(64, 126), Vec2(52, 104), Vec2(71, 83), Vec2(41, 62), Vec2(58, 37),
                         Vec2(30, 21),  Vec2(37, 3),   Vec2(71, 83), Vec2(118, 70), Vec2(125, 40)};
    const float widths[] = {3.0f, 2.6f, 2.2f, 1.7f, 1.3f, 0.8f, 0.0f, 1.5f, 0.9f};
    std::vector<Stroke> strokes;
    for (size_t i = 0; i + 1 < std::size(path); ++i) {
        const float w = widths[i];
        if (w == 0.0f) continue;  // the jump back to the branch
        strokes.push_back({path[i], path[i + 1], 4 * w, Color4B(0, 0, 255, 32)});
        strokes.push_back({path[i], path[i + 1], 2 * w, Color4B(128, 192, 255, 64)});
        strokes.push_back({path[i], path[i + 1], w, Color4B(128, 192, 255, 96)});
        strokes.push_back({path[i], path[i + 1], w / 2, Color4B(255, 255, 255, 255)});
    }
    return strokes;
}

void drawStrokes(const std::vector<Stroke>& strokes) {
    for (const Stroke& s : strokes) {
        DrawPrimitives::setLineWidth(s.width);
        DrawPrimitives::setDrawColor(s.colour);
        DrawPrimitives::drawLine(s.from, s.to);
    }
}

// The same strokes as GL's own wide lines, one draw each.
void drawGLLines(const std::vector<Stroke>& strokes) {
    eng::GLProgram* program = eng::GLProgramCache::getInstance()->programForKey(eng::GLProgramCache::kPositionUColor);
    ASSERT_TRUE(program && program->isLinked());
    eng::GLStateCache::flush();
    program->use();
    program->setUniformsForBuiltins();
    const eng::BlendFunc& blend = DrawPrimitives::getBlendFunc();
    eng::GLStateCache::blendFunc(blend.src, blend.dst);
    eng::GLStateCache::enableVertexAttribs(eng::GLStateCache::kVertexAttribFlagPosition);
    for (const Stroke& s : strokes) {
        const Vec2 ends[] = {s.from, s.to};
        const eng::Color4F c(s.colour);
        glLineWidth(s.width < 0.5f ? 1.0f : s.width);
        eng::GLProgram::setUniform4f(program->uniformLocation("u_color"), c.r, c.g, c.b, c.a);
        glVertexAttribPointer(eng::GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), ends);
        glDrawArrays(GL_LINES, 0, 2);
    }
    glLineWidth(1.0f);
}

bool isLit(const Color4B& c) { return c.r > 0 || c.g > 0 || c.b > 0; }

class WideLinesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.ok());
        DrawPrimitives::reset();
        eng::MatrixStack::modelView().loadIdentity();
    }
    void TearDown() override { DrawPrimitives::reset(); }

    std::vector<unsigned char> frame() {
        std::vector<unsigned char> rgba;
        m_gl->readPixels(rgba);
        return rgba;
    }

    // The largest red in the 3 x 3 box around (x, y) of a 128 x 128 frame.
    static int brightestAround(const std::vector<unsigned char>& rgba, int x, int y) {
        int brightest = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                brightest = std::max<int>(brightest, rgba[(size_t(127 - (y + dy)) * 128 + size_t(x + dx)) * 4]);
        return brightest;
    }

    xtest::GLTestView m_gl{128, 128};
};

TEST_F(WideLinesTest, ABoltIsOneDrawCallAndCoversWhatGLLinesCover) {
    const std::vector<Stroke> strokes = boltStrokes();
    DrawPrimitives::setBlendFunc(eng::kBlendFuncAdditive);
    const uint32_t before = eng::RenderStats::getDrawCalls();
    drawStrokes(strokes);
    eng::GLStateCache::flush();
    EXPECT_EQ(eng::RenderStats::getDrawCalls() - before, 1u) << strokes.size() << " lines";
    const std::vector<unsigned char> ours = frame();

    m_gl.clear(xtest::kBlack);
    drawGLLines(strokes);
    const std::vector<unsigned char> theirs = frame();

    // Pixels lit by either, and those whose colours differ: the edges of a few
    // strokes may fall a pixel apart, nothing more.
    int lit = 0;
    int differ = 0;
    for (size_t i = 0; i < ours.size(); i += 4) {
        const Color4B a(ours[i], ours[i + 1], ours[i + 2], 255);
        const Color4B b(theirs[i], theirs[i + 1], theirs[i + 2], 255);
        if (!isLit(a) && !isLit(b)) continue;
        ++lit;
        if (!xtest::rgbNear(a, b, 2)) ++differ;
    }
    EXPECT_GT(lit, 1000);
    EXPECT_LT(differ, lit / 100) << differ << " of " << lit << " pixels differ";
    // The white core along the way, in both.
    for (const std::vector<unsigned char>* picture : {&ours, &theirs})
        for (const Vec2& core : {Vec2(58, 115), Vec2(61.5f, 93.5f), Vec2(56, 72.5f), Vec2(94.5f, 76.5f)})
            EXPECT_GE(brightestAround(*picture, int(core.x), int(core.y)), 250)
                << core.x << "," << core.y << (picture == &ours ? "" : " (GL)");
}

TEST_F(WideLinesTest, ACrossSectionHasAsManyPixelsAsGLsWideLine) {
    struct Case {
        Vec2 from, to;
        float width;
        float scale;   // of the model-view: the width stays in pixels
        int across;    // the pixels a cross-section of the line covers
    };
    const Case cases[] = {
        {Vec2(10, 64.5f), Vec2(118, 64.5f), 1.0f, 1, 1},  {Vec2(10, 64), Vec2(118, 64), 2.0f, 1, 2},
        {Vec2(10, 64.5f), Vec2(118, 64.5f), 3.0f, 1, 3}, {Vec2(10, 64.5f), Vec2(118, 64.5f), 0.3f, 1, 1},
        {Vec2(10, 64.5f), Vec2(118, 64.5f), 4.6f, 1, 5}, {Vec2(64, 10), Vec2(64, 118), 8.0f, 1, 8},
        {Vec2(10, 10), Vec2(118, 80), 6.0f, 1, 6},        {Vec2(60, 10), Vec2(70, 118), 3.0f, 1, 3},
        {Vec2(5, 32.25f), Vec2(59, 32.25f), 3.0f, 2, 3},  {Vec2(30, 5), Vec2(40, 59), 5.0f, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " - " << c.to.x << "," << c.to.y << " w "
                                        << c.width << " x" << c.scale);
        eng::Mat4 scale;
        scale.m[0] = scale.m[5] = c.scale;
        eng::MatrixStack::modelView().load(scale);
        const Stroke stroke{c.from, c.to, c.width, Color4B(255, 255, 255, 255)};
        const bool bAcross = std::abs(c.to.x - c.from.x) >= std::abs(c.to.y - c.from.y);
        // The column (or row) through the line's middle on screen.
        const int mid = int(bAcross ? (c.from.x + c.to.x) * c.scale / 2 : (c.from.y + c.to.y) * c.scale / 2);
        const auto section = [&] {
            return bAcross ? m_gl.countPixels(mid, 0, mid + 1, 128, isLit) : m_gl.countPixels(0, mid, 128, mid + 1, isLit);
        };
        m_gl.clear(xtest::kBlack);
        drawStrokes({stroke});
        const int ours = section();
        const int oursAll = m_gl.countPixels(0, 0, 128, 128, isLit);
        m_gl.clear(xtest::kBlack);
        drawGLLines({stroke});
        EXPECT_EQ(ours, section());
        EXPECT_EQ(ours, c.across);
        EXPECT_NEAR(oursAll, m_gl.countPixels(0, 0, 128, 128, isLit), 2 * c.across + 2) << "the whole line";
    }
    DrawPrimitives::setLineWidth(3.0f);
    DrawPrimitives::setLineWidth(0.0f);
    DrawPrimitives::setLineWidth(-2.0f);
    EXPECT_EQ(DrawPrimitives::getLineWidth(), 3.0f) << "GL ignores widths that are not positive";
}

TEST_F(WideLinesTest, HeldLinesAreDrawnBeforeASpriteThatCoversThem) {
    xtest::Owned<eng::Texture2D> texture = xtest::makeTexture(1, 1, {xtest::kWhite});
    xtest::Owned<eng::Sprite> sprite(new eng::Sprite());
    ASSERT_TRUE(sprite->initWithTexture(texture.get(), eng::Rect(0, 0, 1, 1), false));
    sprite->setScale(20.0f);
    sprite->setPosition(64.0f, 64.0f);  // covers [54, 74) both ways

    const uint32_t before = eng::RenderStats::getDrawCalls();
    drawStrokes({{Vec2(10, 64), Vec2(118, 64), 6.0f, xtest::kRed}});
    sprite->visit();
    drawStrokes({{Vec2(64.5f, 10), Vec2(64.5f, 118), 1.0f, xtest::kGreen}});
    m_gl->swapBuffers();
    EXPECT_EQ(eng::RenderStats::getDrawCalls() - before, 3u);
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(30, 64), xtest::kRed)) << "the line beside the sprite";
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(60, 64), xtest::kWhite)) << "the sprite over the line";
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(64, 64), xtest::kGreen)) << "the line after the sprite";
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(64, 100), xtest::kGreen));
}

}  // namespace
