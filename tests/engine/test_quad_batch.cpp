// The quad batch: a run of sprite quads of one texture in one draw call, each
// placed, scaled, tinted and faded on its own, one sprite standing several
// times in a run, the order kept across runs of other textures, runs of one
// texture one after another sharing a call.
#include <gtest/gtest.h>

#include <vector>

#include "SpriteFixtures.h"
#include "engine/2d/QuadBatch.h"
#include "engine/2d/Sprite.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/RenderStats.h"

namespace {

using eng::Color3B;
using eng::Color4B;
using eng::QuadBatch;
using eng::Rect;
using eng::Sprite;
using eng::Vec2;
using xtest::kBlack;
using xtest::kBlue;
using xtest::kGreen;
using xtest::kRed;
using xtest::Owned;
using xtest::rgbNear;

// Where one quad of a run stands and how it looks.
struct Placement {
    Vec2 position;
    float scaleX, scaleY;
    Color3B color;
    uint8_t opacity;
};

class QuadBatchTest : public xtest::SpriteGLTest {
protected:
    // A sprite of the quadrant texture's rectangle; the caller owns it.
    Owned<Sprite> sprite(eng::Texture2D* texture, const Rect& rect) {
        Owned<Sprite> made(new Sprite());
        EXPECT_TRUE(made->initWithTexture(texture, rect));
        return made;
    }

    // The draw calls that `draw` makes, everything held drawn at its end.
    template <class Draw>
    static uint32_t CallsOf(Draw draw) {
        const uint32_t before = eng::RenderStats::getDrawCalls();
        draw();
        eng::GLStateCache::flush();
        return eng::RenderStats::getDrawCalls() - before;
    }

    Owned<eng::Texture2D> m_pTexture = xtest::quadrantTexture();
    // Texels of the quadrant texture (red, green) and of another (blue), each
    // anchored at its lower left.
    Owned<eng::Texture2D> m_pOther = xtest::makeTexture(1, 1, {kBlue});
    Owned<Sprite> m_pRed = texel(m_pTexture.get(), Rect(0, 0, 1, 1));
    Owned<Sprite> m_pGreen = texel(m_pTexture.get(), Rect(1, 0, 1, 1));
    Owned<Sprite> m_pBlue = texel(m_pOther.get(), Rect(0, 0, 1, 1));

private:
    Owned<Sprite> texel(eng::Texture2D* texture, const Rect& rect) {
        Owned<Sprite> made = sprite(texture, rect);
        made->setAnchorPoint(Vec2(0, 0));
        return made;
    }
};

TEST_F(QuadBatchTest, OneSpriteStandsSeveralTimesInARunEachInItsOwnLookInOneDrawCall) {
    Owned<Sprite> white = sprite(m_pTexture.get(), Rect(1, 1, 1, 1));  // the white texel
    white->setAnchorPoint(Vec2(0, 0));
    QuadBatch batch;
    const uint32_t calls = CallsOf([&] {
        EXPECT_TRUE(batch.add(*white, Vec2(2, 2), 4.0f, 4.0f, Color3B(255, 0, 0), 255));
        EXPECT_TRUE(batch.add(*white, Vec2(20, 2), 8.0f, 2.0f, Color3B(0, 255, 0), 255));
        EXPECT_TRUE(batch.add(*white, Vec2(40, 2), 4.0f, 4.0f, Color3B(255, 255, 255), 128));
        EXPECT_EQ(batch.getQuadCount(), 3u);
        batch.draw();
    });
    EXPECT_EQ(calls, 1u);
    EXPECT_EQ(batch.getQuadCount(), 0u);
    EXPECT_TRUE(rgbNear(m_gl.pixel(3, 3), kRed, 2));
    EXPECT_TRUE(rgbNear(m_gl.pixel(5, 5), kRed, 2));
    EXPECT_TRUE(rgbNear(m_gl.pixel(6, 3), kBlack, 2)) << "4 units wide";
    EXPECT_TRUE(rgbNear(m_gl.pixel(27, 3), kGreen, 2)) << "8 units wide";
    EXPECT_TRUE(rgbNear(m_gl.pixel(21, 5), kBlack, 2)) << "2 units high";
    EXPECT_TRUE(rgbNear(m_gl.pixel(41, 3), Color4B(128, 128, 128, 255), 2)) << "half faded over black";
    // The sprite itself is as it was.
    EXPECT_EQ(white->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(white->getScaleX(), 1.0f);
    EXPECT_EQ(white->getOpacity(), 255);
}

TEST_F(QuadBatchTest, TheRunLooksAsTheSpritesDrawnOneByOne) {
    // Flips and anchors of the sprite are its own; place, scale, colour and
    // opacity come with each quad.
    Owned<Sprite> whole = sprite(m_pTexture.get(), Rect(0, 0, 2, 2));
    whole->setFlipX(true);
    whole->setAnchorPoint(Vec2(0.5f, 0.25f));
    const std::vector<Placement> placements = {
        {Vec2(12, 12), 8, 8, Color3B(255, 255, 255), 255},
        {Vec2(30, 40), 6, 10, Color3B(200, 100, 50), 200},
        {Vec2(16, 16), 12, 4, Color3B(255, 255, 255), 90},  // over the first
        {Vec2(50, 20), 4, 4, Color3B(0, 128, 255), 255},
    };
    QuadBatch batch;
    for (const Placement& p : placements) batch.add(*whole, p.position, p.scaleX, p.scaleY, p.color, p.opacity);
    batch.draw();
    eng::GLStateCache::flush();
    const std::vector<unsigned char> batched = framePixels();

    m_gl.clear(kBlack);
    for (const Placement& p : placements) {
        whole->setPosition(p.position);
        whole->setScaleX(p.scaleX);
        whole->setScaleY(p.scaleY);
        whole->setColor(p.color);
        whole->setOpacity(p.opacity);
        whole->visit();
    }
    eng::GLStateCache::flush();
    EXPECT_TRUE(batched == framePixels());
}

TEST_F(QuadBatchTest, ASpriteOfAnotherTextureEndsTheRunAndTheOrderStays) {
    QuadBatch batch;
    // Overlapping squares, each over the one before it.
    const uint32_t calls = CallsOf([&] {
        batch.add(*m_pRed, Vec2(0, 0), 20, 255);
        batch.add(*m_pGreen, Vec2(10, 0), 20, 255);
        batch.add(*m_pBlue, Vec2(20, 0), 20, 255);
        batch.add(*m_pRed, Vec2(30, 0), 20, 255);
        batch.draw();
    });
    EXPECT_EQ(calls, 3u) << "two quads of the texture, one of the other, one of the texture";
    EXPECT_TRUE(rgbNear(m_gl.pixel(5, 5), kRed, 2));
    EXPECT_TRUE(rgbNear(m_gl.pixel(15, 5), kGreen, 2));
    EXPECT_TRUE(rgbNear(m_gl.pixel(25, 5), kBlue, 2));
    EXPECT_TRUE(rgbNear(m_gl.pixel(35, 5), kRed, 2));
    EXPECT_TRUE(rgbNear(m_gl.pixel(45, 5), kRed, 2));
}

TEST_F(QuadBatchTest, RunsOfOneTextureOneAfterAnotherShareADrawCallAndKeepTheirOrder) {
    // Three numbers of one glyph sheet, each its own run drawn at once, and a
    // sprite of the sheet drawn after them: one call. A sprite of another
    // texture between two runs splits them.
    QuadBatch batch;
    const uint32_t joined = CallsOf([&] {
        for (int i = 0; i < 3; ++i) {
            batch.add(*m_pRed, Vec2(float(16 * i), 0), 8, 255);
            batch.add(*m_pGreen, Vec2(float(16 * i + 8), 0), 8, 255);
            batch.draw();
        }
        m_pGreen->setPosition(Vec2(48, 0));
        m_pGreen->setScale(8);
        m_pGreen->visit();
    });
    EXPECT_EQ(joined, 1u);
    EXPECT_TRUE(rgbNear(m_gl.pixel(4, 4), kRed, 2));
    EXPECT_TRUE(rgbNear(m_gl.pixel(20, 4), kRed, 2));
    EXPECT_TRUE(rgbNear(m_gl.pixel(44, 4), kGreen, 2));
    EXPECT_TRUE(rgbNear(m_gl.pixel(52, 4), kGreen, 2)) << "the sprite after the runs";

    m_gl.clear(kBlack);
    const uint32_t split = CallsOf([&] {
        batch.add(*m_pRed, Vec2(0, 0), 20, 255);
        batch.draw();
        m_pBlue->setPosition(Vec2(10, 0));
        m_pBlue->setScale(20);
        m_pBlue->visit();
        batch.add(*m_pRed, Vec2(20, 0), 20, 255);
        batch.draw();
    });
    EXPECT_EQ(split, 3u);
    EXPECT_TRUE(rgbNear(m_gl.pixel(15, 5), kBlue, 2)) << "the other texture over the first run";
    EXPECT_TRUE(rgbNear(m_gl.pixel(25, 5), kRed, 2)) << "the second run over the other texture";
}

TEST_F(QuadBatchTest, ASpriteWithoutTextureAddsNothingAndAnEmptyRunDrawsNothing) {
    Owned<Sprite> bare(new Sprite());
    ASSERT_TRUE(bare->init());
    QuadBatch batch;
    const uint32_t calls = CallsOf([&] {
        EXPECT_FALSE(batch.add(*bare, Vec2(10, 10), 4, 255));
        batch.draw();
    });
    EXPECT_EQ(calls, 0u);
    EXPECT_TRUE(rgbNear(m_gl.pixel(10, 10), kBlack, 2));
}

}  // namespace
