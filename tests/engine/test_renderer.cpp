// The quad renderer and the scissor stack: quads of one program, texture, blend
// function and clip merge into one draw call and give the picture that drawing
// them one by one gives; whatever changes GL's state draws the held quads
// first; nested clips intersect and pops bring the outer clip back.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "SpriteFixtures.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/2d/Sprite.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/QuadRenderer.h"
#include "engine/gl/RenderStats.h"
#include "support/LogCapture.h"

namespace {

using eng::Color4B;
using eng::GLStateCache;
using eng::QuadRenderer;
using eng::Sprite;
using eng::Vec2;
using xtest::kBlack;
using xtest::kBlue;
using xtest::kGreen;
using xtest::kRed;
using xtest::Owned;
using Box = GLStateCache::ScissorBox;

// Adds the source, weighted by its alpha, to the full destination, so it only brightens. Being a
// different blend function, it also ends a run of normally blended quads.
const eng::BlendFunc kAdditive(GL_SRC_ALPHA, GL_ONE);

// Alpha is left out, so opaque black counts as unlit.
bool isLit(const Color4B& c) { return c.r || c.g || c.b; }

class RendererTest : public xtest::SpriteGLTest {
protected:
    void SetUp() override {
        xtest::SpriteGLTest::SetUp();
        QuadRenderer::setMerging(true);
    }
    // Merging and the clip stack are static state. A test that stops at a failed assertion may
    // leave merging off or clips pushed, and both would change the tests after it.
    void TearDown() override {
        QuadRenderer::setMerging(true);
        while (GLStateCache::scissorDepth()) GLStateCache::popScissor();
    }

    // A sprite the test owns, of the whole texture, scaled and placed.
    static Owned<Sprite> sprite(eng::Texture2D* texture, float x, float y, float scale, float rotation = 0.0f) {
        Owned<Sprite> s(new Sprite());
        EXPECT_TRUE(s->initWithTexture(texture));
        s->setScale(scale);
        s->setRotation(rotation);
        s->setPosition(x, y);
        return s;
    }

    // The whole frame filled in one colour, through the current clip.
    static void fill(const Color4B& color) {
        // Makes the corners below frame coordinates, whatever matrix an earlier drawing left
        // behind.
        eng::MatrixStack::modelView().loadIdentity();
        eng::DrawPrimitives::drawSolidRect(Vec2(0, 0), Vec2(64, 64), eng::Color4F(color));
    }

    // Counts pixels within 2 of the colour in each channel. The upper bounds are exclusive, so the
    // defaults cover the whole 64 by 64 frame.
    int countOf(const Color4B& color, int x0 = 0, int y0 = 0, int x1 = 64, int y1 = 64) const {
        return m_gl.countPixels(x0, y0, x1, y1, [&](const Color4B& c) { return xtest::rgbNear(c, color, 2); });
    }
};

// A scene of runs: sprites of a texture with a blend function, some inside a
// clip. Quads merge within a run; a run ends at any change.
struct SceneRun {
    // Index into the textures array of the merging test.
    int texture;  // 0 or 1
    bool additive;
    int count;
    // The clip is pushed once before the run's first sprite and popped after its last, not around
    // every sprite.
    bool clipped;
};

// Neighbouring entries differ in texture, blend function or clip, so no two runs can merge. That
// makes 8 draw calls for 45 sprites; a new entry must keep to this or the expected count no longer
// holds.
const SceneRun kScene[] = {
    {0, false, 12, false},  // opaque quarters
    {0, false, 8, true},    // the same, inside the clip
    {1, false, 12, false},  // half-transparent over them
    {0, true, 6, false},    // added on
    {1, false, 1, false},   // one each, alternating: nothing to merge
    {0, false, 1, false},
    {1, false, 1, false},
    {1, true, 4, false},
};

TEST_F(RendererTest, MergedQuadsGiveTheSamePixelsAsQuadsDrawnOneByOne) {
    Owned<eng::Texture2D> quarters = xtest::quadrantTexture();
    // Both colours of the second texture are translucent, so a change in drawing order shows in
    // the blended result.
    const Color4B half(255, 200, 0, 128);
    const Color4B clear(0, 120, 255, 64);
    Owned<eng::Texture2D> glass = xtest::makeTexture(2, 2, {half, clear, clear, half});
    eng::Texture2D* textures[] = {quarters.get(), glass.get()};
    std::vector<Owned<Sprite>> sprites;
    // Runs parallel to sprites. The pointers go into kScene, so two sprites belong to the same run
    // exactly when their pointers are equal.
    std::vector<const SceneRun*> runOf;
    // Counts across all runs, so the sprites keep spreading from one run to the next. The fourth
    // sprite, n = 3, stands at (11, 5) with scale 6 and is turned by 51 degrees.
    int n = 0;
    for (const SceneRun& run : kScene)
        for (int i = 0; i < run.count; ++i, ++n) {
            // Spread, turned and sized differently, overlapping each other.
            sprites.push_back(sprite(textures[run.texture], float(n * 23 % 60 + 2), float(n * 41 % 60 + 2),
                                     3.0f + float(n % 5), float(n * 17 % 90)));
            if (run.additive) sprites.back()->setBlendFunc(kAdditive);
            runOf.push_back(&run);
        }
    auto draw = [&] {
        m_gl.clear(kBlack);
        for (size_t i = 0; i < sprites.size(); ++i) {
            // True at the first sprite of a clipped run, where the pointer differs from the one
            // before; clipEnds finds the last sprite in the same way.
            const bool clipStarts = runOf[i]->clipped && (i == 0 || runOf[i - 1] != runOf[i]);
            if (clipStarts) GLStateCache::pushScissor(Box{16, 8, 30, 40});
            sprites[i]->visit();
            const bool clipEnds = runOf[i]->clipped && (i + 1 == sprites.size() || runOf[i + 1] != runOf[i]);
            if (clipEnds) GLStateCache::popScissor();
        }
        // The last run is still held at this point. Without the flush it would be missing from
        // both the call count and the pixels.
        GLStateCache::flush();
    };

    const uint32_t before = eng::RenderStats::getDrawCalls();
    draw();
    const uint32_t merged = eng::RenderStats::getDrawCalls() - before;
    const std::vector<unsigned char> mergedPixels = framePixels();

    // Switched off only after the merged frame has been read. The same lambda then draws the same
    // sprites, so merging is the one difference between the two frames.
    QuadRenderer::setMerging(false);
    const uint32_t start = eng::RenderStats::getDrawCalls();
    draw();
    const uint32_t single = eng::RenderStats::getDrawCalls() - start;
    const std::vector<unsigned char> singlePixels = framePixels();

    EXPECT_EQ(merged, std::size(kScene)) << "one draw call a run";
    EXPECT_EQ(single, sprites.size());
    ASSERT_EQ(mergedPixels.size(), singlePixels.size());
    EXPECT_TRUE(mergedPixels == singlePixels) << "merging changed the picture";
    // Guards the comparison above, which two empty frames would pass as well.
    EXPECT_GT(m_gl.countPixels(0, 0, 64, 64, isLit), 64 * 64 / 2) << "the scene covers most of the frame";
}

TEST_F(RendererTest, HeldQuadsAreDrawnBeforeAnythingThatComesAfterThem) {
    Owned<eng::Texture2D> red = xtest::makeTexture(1, 1, {kRed});
    Owned<Sprite> under = sprite(red.get(), 32, 32, 40);
    // Primitives (another program, a direct draw) over a held quad.
    under->visit();
    // No flush stands between the sprite and the fill. If the red quad were drawn late it would
    // cover part of the green, and the count would fall short of the full frame.
    fill(kGreen);
    EXPECT_EQ(countOf(kGreen), 64 * 64);

    // A changed projection: the held quad keeps the one it came under.
    m_gl.clear(kBlack);
    Owned<Sprite> left = sprite(red.get(), 8, 8, 8);
    left->visit();
    const eng::Mat4 projection = eng::MatrixStack::projection().top();
    // Clip space is 2 wide, so a shift of 0.5 is a quarter of the frame, 16 of its 64 pixels. The
    // second square is therefore centred at x = 24.
    eng::MatrixStack::projection().load(eng::Mat4::translation(0.5f, 0.0f, 0.0f) * projection);
    left->visit();
    // Put back before the flush, so the second quad must also be drawn with the projection it was
    // handed in under.
    eng::MatrixStack::projection().load(projection);
    GLStateCache::flush();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(8, 8), kRed)) << "the first quad where it was handed in";
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(8 + 16, 8), kRed)) << "the second a quarter frame to the right";
    // Two squares of 8 by 8 pixels that do not touch. Both drawn under the same projection would
    // fall on one another and give only 64.
    EXPECT_EQ(countOf(kRed), 2 * 64);
}

TEST_F(RendererTest, TextureFilterChangeDrawsTheQuadsHeldBeforeIt) {
    Owned<eng::Texture2D> quarters = xtest::quadrantTexture();  // nearest filtering
    Owned<Sprite> sharp = sprite(quarters.get(), 16, 32, 14);
    sharp->visit();
    // The filter belongs to the texture, not to the quad. Changing it while the first quad is
    // still held would smooth both, so the held one has to be drawn first.
    quarters->setAntiAliasTexParameters();
    Owned<Sprite> smooth = sprite(quarters.get(), 48, 32, 14);
    smooth->visit();
    GLStateCache::flush();
    // Near the middle of the quad nearest filtering keeps a quarter's own
    // colour where linear filtering mixes in its neighbours.
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(15, 33), kRed, 2)) << "the quad drawn before the change stays sharp";
    EXPECT_FALSE(xtest::rgbNear(m_gl.pixel(47, 33), kRed, 30)) << "the quad after it is smoothed";
}

TEST_F(RendererTest, FrameEndDrawsWhatIsHeldAndCountsTheFramesDrawCalls) {
    Owned<eng::Texture2D> red = xtest::makeTexture(1, 1, {kRed});
    Owned<eng::Texture2D> blue = xtest::makeTexture(1, 1, {kBlue});
    std::vector<Owned<Sprite>> sprites;
    // Sprites of one pixel centred on pixel centres: sprite i covers pixel i of row 4. None
    // overlap, so the colour counts below equal the numbers of sprites.
    for (int i = 0; i < 50; ++i) sprites.push_back(sprite(i < 30 ? red.get() : blue.get(), float(i) + 0.5f, 4.5f, 1));
    // Ends the frame so far, so that the per-frame count further down takes in only the sprites
    // that follow.
    m_gl->swapBuffers();
    for (const Owned<Sprite>& s : sprites) s->visit();
    EXPECT_EQ(QuadRenderer::getHeldQuads(), 20u) << "the red run was drawn when the blue one began";
    m_gl->swapBuffers();
    EXPECT_EQ(QuadRenderer::getHeldQuads(), 0u);
    // One call when the blue run pushed out the red one, and one for the blue quads at the swap.
    EXPECT_EQ(eng::RenderStats::getFrameDrawCalls(), 2u);
    EXPECT_EQ(countOf(kRed, 0, 0, 64, 8), 30);
    EXPECT_EQ(countOf(kBlue, 0, 0, 64, 8), 20);
    m_gl->swapBuffers();
    EXPECT_EQ(eng::RenderStats::getFrameDrawCalls(), 0u) << "a frame that draws nothing";
}

TEST_F(RendererTest, NestedClipsIntersectAndPopsBringTheOuterClipBack) {
    GLStateCache::pushScissor(Box{8, 8, 40, 40});
    // The boxes span 8 to 48 and 24 to 64 each way, which leaves 24 to 48, a square of 24 pixels.
    GLStateCache::pushScissor(Box{24, 24, 40, 40});
    fill(kGreen);
    EXPECT_EQ(countOf(kGreen), 24 * 24);
    // The same number in the whole frame and inside the shared square means that the square is
    // full and nothing lies outside it.
    EXPECT_EQ(countOf(kGreen, 24, 24, 48, 48), 24 * 24) << "inside both boxes only";

    GLStateCache::popScissor();
    fill(kRed);
    EXPECT_EQ(countOf(kRed), 40 * 40) << "the outer clip is back";
    EXPECT_EQ(countOf(kRed, 8, 8, 48, 48), 40 * 40);

    GLStateCache::popScissor();
    Box box;
    EXPECT_FALSE(GLStateCache::currentScissor(box));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    fill(kBlue);
    EXPECT_EQ(countOf(kBlue), 64 * 64) << "nothing clips with the stack empty";
}

TEST_F(RendererTest, ClipChangesDrawTheQuadsHeldUnderTheClipBefore) {
    Owned<eng::Texture2D> red = xtest::makeTexture(1, 1, {kRed});
    Owned<Sprite> whole = sprite(red.get(), 32, 32, 64);
    whole->visit();
    // Nothing is drawn under this clip. The held quad has to be drawn as the clip goes on; drawn
    // at the pop with the box still in force, it would be cut to 8 by 8.
    GLStateCache::pushScissor(Box{0, 0, 8, 8});
    GLStateCache::popScissor();
    GLStateCache::flush();
    EXPECT_EQ(countOf(kRed), 64 * 64) << "held before the clip, drawn unclipped";

    m_gl.clear(kBlack);
    GLStateCache::pushScissor(Box{0, 0, 8, 8});
    whole->visit();
    // The pop comes before the flush, so the pop itself has to draw the quad while its clip still
    // holds.
    GLStateCache::popScissor();
    GLStateCache::flush();
    EXPECT_EQ(countOf(kRed), 8 * 8) << "held inside the clip, drawn clipped";
}

TEST_F(RendererTest, ClipBoxesIntersectInPixels) {
    struct Case {
        const char* name;
        Box outer;
        Box inner;
        Box expected;
    };
    // An empty result keeps its corner and has a side of 0. In the overlapping case x runs from 24
    // to 48 and y from 8 to 30, giving 24 by 22. In the last case x plus width exceeds a 32-bit
    // int, and a wrapped sum would turn negative.
    const Case cases[] = {
        {"inside", {0, 0, 64, 64}, {10, 12, 5, 6}, {10, 12, 5, 6}},
        {"overlapping", {8, 8, 40, 40}, {24, 0, 40, 30}, {24, 8, 24, 22}},
        {"disjoint: empty", {0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}},
        {"negative size: empty", {0, 0, 64, 64}, {4, 4, -3, 7}, {4, 4, 0, 7}},
        {"far edges do not wrap", {0, 0, 64, 64}, {2147483000, 0, 2147483000, 10}, {2147483000, 0, 0, 10}},
    };
    for (const Case& c : cases) {
        GLStateCache::pushScissor(c.outer);
        GLStateCache::pushScissor(c.inner);
        Box box;
        ASSERT_TRUE(GLStateCache::currentScissor(box)) << c.name;
        EXPECT_TRUE(box == c.expected) << c.name << ": " << box.x << ", " << box.y << ", " << box.width << " x "
                                       << box.height;
        GLStateCache::popScissor();
        // The pop has to give back the outer box as it was pushed, not the intersection.
        ASSERT_TRUE(GLStateCache::currentScissor(box)) << c.name;
        EXPECT_TRUE(box == c.outer) << c.name;
        GLStateCache::popScissor();
        EXPECT_EQ(GLStateCache::scissorDepth(), 0u) << c.name;
    }
    xtest::LogCapture log;
    // The stack is empty here after the balanced cases. One more pop must leave the depth at 0
    // instead of counting below it.
    GLStateCache::popScissor();
    EXPECT_EQ(GLStateCache::scissorDepth(), 0u);
    EXPECT_FALSE(log.lines().empty()) << "an unbalanced pop is logged";
}

}  // namespace
