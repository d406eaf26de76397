// The texture atlas: quads of one texture in one draw call, read back from the
// headless GL, and the bookkeeping of its quad array.
#include <gtest/gtest.h>

#include <vector>

#include "GLTestView.h"
#include "engine/gl/GLProgramCache.h"
#include "engine/gl/GLStateCache.h"
#include "engine/base/PoolManager.h"
#include "engine/gl/RenderStats.h"
#include "engine/gl/Texture2D.h"
#include "engine/2d/TextureAtlas.h"
#include "support/LogCapture.h"

namespace {

// Drives a texture atlas through a headless GL view and checks both the pixels it draws and the
// order of the quads it stores. Each quad shows one texel of a shared 2 x 2 texture, so one pixel
// read tells which quad landed there; in the editing tests the quads have no area and carry a
// number in z instead. The drawing tests clear and draw through one fixture helper, then compare
// pixels, draw calls and uploaded bytes. The last test follows the texture's reference count as
// atlases take it and let it go.
const eng::Color4B kBlack(0, 0, 0, 255);
// The 2 x 2 texture's texels in memory order: red, green / blue, white.
const eng::Color4B kTexels[] = {eng::Color4B(255, 0, 0, 255), eng::Color4B(0, 255, 0, 255),
                                eng::Color4B(0, 0, 255, 255), eng::Color4B(255, 255, 255, 255)};

// A quad over (x, y)-(x + w, y + h) showing texel `texel` of the 2 x 2
// texture; z carries a marker for order checks.
eng::V3F_C4B_T2F_Quad quad(float x, float y, float w, float h, int texel, float marker = 0.0f) {
    // All four corners get the same coordinate, the centre of the texel, so the whole quad has one
    // flat colour. Texel 3 has column 1 and row 1, which gives (0.75, 0.75).
    const eng::Tex2F uv{(float(texel % 2) + 0.5f) / 2.0f, (float(texel / 2) + 0.5f) / 2.0f};
    const eng::Color4B white;
    eng::V3F_C4B_T2F_Quad made;
    made.tl = {{x, y + h, marker}, white, uv};
    made.bl = {{x, y, marker}, white, uv};
    made.tr = {{x + w, y + h, marker}, white, uv};
    made.br = {{x + w, y, marker}, white, uv};
    return made;
}

// A quad that only carries its marker.
eng::V3F_C4B_T2F_Quad marked(int marker) { return quad(0, 0, 0, 0, 0, float(marker)); }

// Reads only the quads below the total, so slots between the total and the capacity never show up.
// A quad that has been zeroed reads as 0, which is why the tests number theirs from 1.
std::vector<int> markers(const eng::TextureAtlas& atlas) {
    std::vector<int> out;
    for (unsigned i = 0; i < atlas.getTotalQuads(); ++i) out.push_back(int(atlas.getQuads()[i].tl.vertices.z));
    return out;
}

class AtlasTest : public testing::Test {
protected:
    // A failed assertion here skips the test body, but TearDown still runs; the texture pointer
    // may then be null, hence the check there.
    void SetUp() override {
        ASSERT_TRUE(m_gl.ok());
        const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        // The fixture owns the reference that comes with `new`. Atlases add their own on top, so
        // the counts in the last test start from 1.
        m_pTexture = new eng::Texture2D();
        ASSERT_TRUE(m_pTexture->initWithData(pixels, eng::Texture2D::PixelFormat::RGBA8888, 2, 2, eng::Size(2, 2)));
        m_pTexture->setAliasTexParameters();
    }
    void TearDown() override {
        if (m_pTexture) m_pTexture->release();
    }

    // The atlas drawn on black as a batch node draws it: its program current
    // with the built-in uniforms, its blend function set.
    void draw(const eng::TextureAtlas& atlas, unsigned count = ~0u, unsigned start = 0) {
        // Clearing on each call means the pixels read afterwards come from this draw alone, not
        // from an earlier one in the same test.
        m_gl.clear(kBlack);
        const eng::GLProgram* program =
            eng::GLProgramCache::getInstance()->programForKey(eng::GLProgramCache::kPositionTextureColor);
        program->use();
        program->setUniformsForBuiltins();
        // With this blend an opaque texel replaces what is under it: the source is added whole and
        // the destination is multiplied by 1 - 1 = 0. That makes the later of two overlapping
        // quads win outright.
        eng::GLStateCache::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The largest unsigned value stands for "no count given" and selects the call that draws
        // every quad. Any other count takes the ranged call, where `start` matters.
        if (count == ~0u)
            atlas.drawQuads();
        else
            atlas.drawNumberOfQuads(count, start);
    }

    // TearDown runs before the fixture's members are destroyed, so the texture is released while
    // this view still exists.
    xtest::GLTestView m_gl{64, 32};
    eng::Texture2D* m_pTexture = nullptr;
};

TEST_F(AtlasTest, QuadsOfOneTextureDrawInOneCall) {
    eng::TextureAtlas atlas;
    ASSERT_TRUE(atlas.initWithTexture(m_pTexture, 8));
    // Eight 8 x 8 quads side by side fill the 64 pixel width from y = 8 to 16. No insert is needed
    // first: updating the slot at the total raises the total by one.
    for (unsigned i = 0; i < 8; ++i) atlas.updateQuad(quad(float(i) * 8, 8, 8, 8, int(i % 4)), i);
    ASSERT_EQ(atlas.getTotalQuads(), 8u);
    const uint32_t draws = eng::RenderStats::getDrawCalls();
    // Taking the byte count also resets it. This throws away what was counted before, so `eight`
    // holds the first draw only and `four` the second only.
    eng::RenderStats::takeUploadBytes();
    draw(atlas);
    EXPECT_EQ(eng::RenderStats::getDrawCalls(), draws + 1);
    const uint32_t eight = eng::RenderStats::takeUploadBytes();
    // Samples the middle of each quad: quad 5 covers x 40 to 48, so it is read at x = 44 and shows
    // texel 1, green.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(i * 8 + 4, 12), kTexels[i % 4])) << i;
    // None of the four texels is black, so the lit pixels must be exactly the quads' area, 8 x 64
    // = 512. A gap, an overlap or a spill outside the row would change the number.
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 32, [](const eng::Color4B& c) { return c.r || c.g || c.b; }), 8 * 64);
    draw(atlas, 4, 0);
    const uint32_t four = eng::RenderStats::takeUploadBytes();
    EXPECT_GT(four, 0u);
    EXPECT_EQ(eight, 2 * four) << "the bytes sent grow with the quads drawn";
}

TEST_F(AtlasTest, LaterQuadsCoverEarlierOnesAndARangeDrawsOnlyItsQuads) {
    eng::TextureAtlas atlas;
    ASSERT_TRUE(atlas.initWithTexture(m_pTexture, 4));
    // Quads 0 and 1 overlap in the square from 8 to 16, so (12, 12) shows which was drawn last,
    // while (4, 4) belongs to quad 0 alone. Quad 2 stands apart to show whether a range reached
    // it.
    atlas.updateQuad(quad(0, 0, 16, 16, 0), 0);
    atlas.updateQuad(quad(8, 8, 16, 16, 1), 1);
    atlas.updateQuad(quad(40, 0, 8, 8, 2), 2);
    draw(atlas);
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(12, 12), kTexels[1]));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(4, 4), kTexels[0]));
    draw(atlas, 1, 0);
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(12, 12), kTexels[0]));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(44, 4), kBlack));
    const uint32_t draws = eng::RenderStats::getDrawCalls();
    draw(atlas, 10, 2);  // cut to the total: quad 2 only
    EXPECT_EQ(eng::RenderStats::getDrawCalls(), draws + 1);
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(44, 4), kTexels[2]));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(12, 12), kBlack));
    draw(atlas, 1, 3);  // past the total: nothing, no call
    atlas.removeAllQuads();
    draw(atlas);
    // Still one more than before the ranged draw: neither the range starting at the total nor the
    // emptied atlas issued a call. Removing all quads leaves the capacity as it was.
    EXPECT_EQ(eng::RenderStats::getDrawCalls(), draws + 1);
    EXPECT_EQ(atlas.getCapacity(), 4u);
}

TEST_F(AtlasTest, EditsKeepTheQuadOrder) {
    using Edit = void (*)(eng::TextureAtlas&);
    // Every case starts from the markers 1, 2, 3, 4 in an atlas with room for 6. A move names the
    // index where the block ends up: moving two quads from 2 to 1 takes 3 and 4 out and puts them
    // after 1, giving 1, 3, 4, 2. Updating slot 5 raises the total to 6 and leaves the skipped
    // slot 4 zeroed.
    const struct {
        const char* name;
        Edit edit;
        std::vector<int> expected;
    } cases[] = {
        {"insert at the front", [](eng::TextureAtlas& a) { a.insertQuad(marked(9), 0); }, {9, 1, 2, 3, 4}},
        {"insert in the middle", [](eng::TextureAtlas& a) { a.insertQuad(marked(9), 2); }, {1, 2, 9, 3, 4}},
        {"insert at the end", [](eng::TextureAtlas& a) { a.insertQuad(marked(9), 4); }, {1, 2, 3, 4, 9}},
        {"one quad forward", [](eng::TextureAtlas& a) { a.insertQuadFromIndex(0, 2); }, {2, 3, 1, 4}},
        {"one quad back", [](eng::TextureAtlas& a) { a.insertQuadFromIndex(3, 1); }, {1, 4, 2, 3}},
        {"two quads forward", [](eng::TextureAtlas& a) { a.moveQuadsFromIndex(0, 2, 2); }, {3, 4, 1, 2}},
        {"two quads back", [](eng::TextureAtlas& a) { a.moveQuadsFromIndex(2, 2, 1); }, {1, 3, 4, 2}},
        {"remove one", [](eng::TextureAtlas& a) { a.removeQuadAtIndex(1); }, {1, 3, 4}},
        {"remove the last two", [](eng::TextureAtlas& a) { a.removeQuadsAtIndex(2, 2); }, {1, 2}},
        {"update past the total", [](eng::TextureAtlas& a) { a.updateQuad(marked(9), 5); }, {1, 2, 3, 4, 0, 9}},
        {"grow the total", [](eng::TextureAtlas& a) { EXPECT_TRUE(a.increaseTotalQuadsWith(2)); }, {1, 2, 3, 4, 0, 0}},
        {"shrink the capacity", [](eng::TextureAtlas& a) { EXPECT_TRUE(a.resizeCapacity(3)); }, {1, 2, 3}},
        {"grow the capacity", [](eng::TextureAtlas& a) { EXPECT_TRUE(a.resizeCapacity(10)); }, {1, 2, 3, 4}},
        {"clear two", [](eng::TextureAtlas& a) { a.fillWithEmptyQuadsFromIndex(1, 2); }, {1, 0, 0, 4}},
    };
    for (const auto& c : cases) {
        eng::TextureAtlas atlas;
        ASSERT_TRUE(atlas.initWithTexture(m_pTexture, 6));
        // Inserting at an index equal to the total appends, so the markers go in ascending.
        for (int i = 0; i < 4; ++i) atlas.insertQuad(marked(i + 1), unsigned(i));
        c.edit(atlas);
        EXPECT_EQ(markers(atlas), c.expected) << c.name;
    }
}

TEST_F(AtlasTest, EditsOutOfRangeAreLoggedAndChangeNothing) {
    using Edit = void (*)(eng::TextureAtlas&);
    const std::vector<int> untouched{1, 2, 3};
    // Most cases step just over a limit, with three quads in four slots: removing two from index 2
    // would end at 4, past the total of 3, and growing by two would need 5 slots. A refused edit
    // is dropped whole, not cut to fit.
    const struct {
        const char* name;
        Edit edit;
        std::vector<int> expected;
    } cases[] = {
        {"update at the capacity", [](eng::TextureAtlas& a) { a.updateQuad(marked(9), 4); }, untouched},
        {"insert into a full atlas",
         [](eng::TextureAtlas& a) {
             // This insert is legal and takes the last free slot, so marker 8 stays in the
             // expected list; only the next one is refused.
             a.insertQuad(marked(8), 3);
             a.insertQuad(marked(9), 0);
         },
         {1, 2, 3, 8}},
        {"insert past the total", [](eng::TextureAtlas& a) { a.insertQuad(marked(9), 4); }, untouched},
        {"remove past the total", [](eng::TextureAtlas& a) { a.removeQuadsAtIndex(2, 2); }, untouched},
        {"move from past the total", [](eng::TextureAtlas& a) { a.moveQuadsFromIndex(2, 2, 0); }, untouched},
        {"move to past the total", [](eng::TextureAtlas& a) { a.insertQuadFromIndex(0, 3); }, untouched},
        {"grow past the capacity", [](eng::TextureAtlas& a) { EXPECT_FALSE(a.increaseTotalQuadsWith(2)); },
         untouched},
        {"clear past the capacity", [](eng::TextureAtlas& a) { a.fillWithEmptyQuadsFromIndex(3, 2); }, untouched},
        {"no capacity", [](eng::TextureAtlas& a) { EXPECT_FALSE(a.resizeCapacity(0)); }, untouched},
        {"too much capacity",
         [](eng::TextureAtlas& a) { EXPECT_FALSE(a.resizeCapacity(eng::TextureAtlas::kMaxQuads + 1)); }, untouched},
    };
    for (const auto& c : cases) {
        eng::TextureAtlas atlas;
        ASSERT_TRUE(atlas.initWithTexture(m_pTexture, 4));
        for (int i = 0; i < 3; ++i) atlas.insertQuad(marked(i + 1), unsigned(i));
        // Capturing starts after the atlas is filled, so a message found below comes from the
        // edit.
        xtest::LogCapture log;
        c.edit(atlas);
        EXPECT_TRUE(log.contains("TextureAtlas: ")) << c.name;
        EXPECT_EQ(markers(atlas), c.expected) << c.name;
        EXPECT_EQ(atlas.getCapacity(), 4u) << c.name;
    }
}

TEST_F(AtlasTest, TheAtlasHoldsItsTexture) {
    // Never given any pixels, so it serves as the empty texture further down.
    auto* other = new eng::Texture2D();
    {
        eng::TextureAtlas atlas;
        ASSERT_TRUE(atlas.initWithTexture(m_pTexture, 0));  // room for one at least
        EXPECT_EQ(atlas.getCapacity(), 1u);
        EXPECT_EQ(m_pTexture->getReferenceCount(), 2u);
        // Swapping textures gives back the reference on the old one and takes one on the new.
        atlas.setTexture(other);
        EXPECT_EQ(m_pTexture->getReferenceCount(), 1u);
        EXPECT_EQ(other->getReferenceCount(), 2u);
        // An empty texture, or none, draws nothing.
        atlas.updateQuad(quad(0, 0, 8, 8, 0), 0);
        const uint32_t draws = eng::RenderStats::getDrawCalls();
        draw(atlas);
        atlas.setTexture(nullptr);
        draw(atlas);
        EXPECT_EQ(eng::RenderStats::getDrawCalls(), draws);
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(4, 4), kBlack));
        // Set again so that the atlas holds it when the block ends; the count of 1 afterwards
        // shows that the destructor releases it.
        atlas.setTexture(other);
    }
    EXPECT_EQ(other->getReferenceCount(), 1u);
    other->release();

    xtest::LogCapture log;
    // The limit is 16384 quads. One more returns null and leaves no reference on the texture
    // behind.
    EXPECT_EQ(eng::TextureAtlas::createWithTexture(m_pTexture, eng::TextureAtlas::kMaxQuads + 1), nullptr);
    EXPECT_TRUE(log.contains("TextureAtlas: a capacity of 16385 quads is refused"));
    EXPECT_EQ(m_pTexture->getReferenceCount(), 1u);
    eng::TextureAtlas* made = eng::TextureAtlas::createWithTexture(m_pTexture, eng::TextureAtlas::kMaxQuads);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getCapacity(), eng::TextureAtlas::kMaxQuads);
    EXPECT_EQ(m_pTexture->getReferenceCount(), 2u);
    // The created atlas belongs to the autorelease pool, so the test must not release it. Popping
    // destroys it, which drops its texture reference; `made` must not be used after this.
    eng::PoolManager::getInstance()->pop();  // the autorelease lets it go
    EXPECT_EQ(m_pTexture->getReferenceCount(), 1u);
}

}  // namespace
