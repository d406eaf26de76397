// Batch nodes: many sprites of one texture in one draw call, children added,
// removed and reordered (nested ones too), and what a batch node refuses.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "SpriteFixtures.h"
#include "engine/gl/RenderStats.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/TextureAtlas.h"
#include "support/LogCapture.h"

namespace {

using eng::Color4B;
using eng::Node;
using eng::Rect;
using eng::Sprite;
using eng::SpriteBatchNode;
using eng::Vec2;
using xtest::kBlack;
using xtest::kBlue;
using xtest::kGreen;
using xtest::kRed;
using xtest::kWhite;
using xtest::Owned;

// The members are created with the fixture object, before SetUp() runs; SetUp() then gives the
// batch node its atlas, so a test body starts with an empty batch node over the quadrant texture.
class BatchNodeTest : public xtest::SpriteGLTest {
protected:
    void SetUp() override {
        xtest::SpriteGLTest::SetUp();
        m_pBatch.reset(new SpriteBatchNode());
        // The small capacity makes the atlas grow as soon as a test adds more than four sprites. A
        // failed ASSERT in SetUp() also keeps the test body from running on a batch node without
        // an atlas.
        ASSERT_TRUE(m_pBatch->initWithTexture(m_pTexture.get(), 4));
    }

    // A sprite of one texel of the quadrant texture (0 red, 1 green, 2 blue,
    // 3 white), 4 x 4 units at the position; the caller owns it.
    Owned<Sprite> texelSprite(int texel, const Vec2& position) {
        Owned<Sprite> sprite(new Sprite());
        // The texel number splits into column (texel % 2) and row (texel / 2), so texel 2 takes
        // Rect(0, 1, 1, 1) and texel 3 takes Rect(1, 1, 1, 1). EXPECT is used because ASSERT needs
        // a function that returns void.
        EXPECT_TRUE(sprite->initWithTexture(m_pTexture.get(), Rect(float(texel % 2), float(texel / 2), 1, 1)));
        // The content is 1 x 1, so scale 4 gives the 4 x 4 units. With the anchor in the middle, a
        // sprite at (32, 32) covers 30 to 34 on both axes.
        sprite->setScale(4.0f);
        sprite->setPosition(position);
        return sprite;
    }

    // Adds a texel sprite to the parent (the batch node when none) and returns it.
    Sprite* add(int texel, const Vec2& position, int z = 0, Node* parent = nullptr) {
        // This local reference is dropped on return, so the returned pointer is valid only while
        // the parent keeps the child. Use it for children the parent accepts; a test that removes
        // the sprite and goes on using it must retain it first.
        Owned<Sprite> sprite = texelSprite(texel, position);
        (parent ? parent : m_pBatch.get())->addChild(sprite.get(), z);
        return sprite.get();  // the parent holds it
    }

    // Starts from a black frame, so that a pixel left by an earlier draw cannot satisfy a later
    // check. The visit also brings the atlas up to date, which is why the atlas checks below
    // follow a call of this.
    void drawBatch() {
        m_gl.clear(kBlack);
        m_pBatch->visit();
    }

    // The atlas quads are the sprites' quads, in descendant order.
    void expectAtlasMatchesDescendants() {
        const std::vector<Sprite*>& sprites = m_pBatch->getDescendants();
        eng::TextureAtlas* atlas = m_pBatch->getTextureAtlas();
        // The sizes must agree before the loop indexes the atlas quads by descendant; a mismatch
        // leaves this helper at once.
        ASSERT_EQ(atlas->getTotalQuads(), sprites.size());
        for (unsigned i = 0; i < sprites.size(); ++i) {
            EXPECT_EQ(sprites[i]->getAtlasIndex(), i);
            EXPECT_EQ(sprites[i]->getBatchNode(), m_pBatch.get());
            // One coordinate from each of two opposite corners is compared, and exactly: the atlas
            // has to hold the very values the sprite holds, not values close to them.
            EXPECT_EQ(atlas->getQuads()[i].bl.vertices.x, sprites[i]->getQuad().bl.vertices.x) << i;
            EXPECT_EQ(atlas->getQuads()[i].tr.vertices.y, sprites[i]->getQuad().tr.vertices.y) << i;
        }
    }

    // Declared before the batch node and therefore destroyed after it.
    Owned<eng::Texture2D> m_pTexture = xtest::quadrantTexture();
    Owned<SpriteBatchNode> m_pBatch;
};

TEST_F(BatchNodeTest, ManySpritesDrawInOneCallAsTheyWouldAlone) {
    // 100 sprites on a 10 x 10 grid, more than the atlas's first capacity.
    std::vector<Owned<Sprite>> alone;
    // A step of 6 between sprites 4 units wide leaves gaps of 2, so no sprite covers another.
    // Sprite 10 starts the second row at (4, 10), and sprite 99 sits at (58, 58), reaching 60 in a
    // frame of 64.
    for (int i = 0; i < 100; ++i) {
        const Vec2 position(4.0f + 6.0f * float(i % 10), 4.0f + 6.0f * float(i / 10));
        alone.push_back(texelSprite(i % 4, position));
        // The opacities run from 155 to 254, which fits uint8_t, and no two sprites share one. A
        // quad written to the wrong place in the atlas therefore changes the picture.
        alone.back()->setOpacity(uint8_t(155 + i));
        add(i % 4, position)->setOpacity(uint8_t(155 + i));
    }
    m_gl.clear(kBlack);
    // The reference picture: the same sprites visited one by one, outside the batch node.
    for (const Owned<Sprite>& sprite : alone) sprite->visit();
    const std::vector<unsigned char> separate = framePixels();

    // The counter keeps running across draws, so it is read after the separate visits and only the
    // difference is checked.
    const uint32_t calls = eng::RenderStats::getDrawCalls();
    drawBatch();
    EXPECT_EQ(eng::RenderStats::getDrawCalls() - calls, 1u);
    EXPECT_EQ(m_pBatch->getTextureAtlas()->getTotalQuads(), 100u);
    EXPECT_GE(m_pBatch->getTextureAtlas()->getCapacity(), 100u);
    // Comparing as a bool keeps a mismatch from printing both frames in full.
    EXPECT_TRUE(framePixels() == separate);
    // Over black the opacity becomes the brightness: full red at opacity 155 gives 155, and sprite
    // 1, green at 156, gives 156. The tolerance of 2 leaves room for rounding in the blend.
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(4, 4), Color4B(155, 0, 0, 255), 2));    // sprite 0, red
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(10, 4), Color4B(0, 156, 0, 255), 2));   // sprite 1, green
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(58, 58), Color4B(254, 254, 254, 255), 2));  // sprite 99, white
    expectAtlasMatchesDescendants();
}

TEST_F(BatchNodeTest, AtlasFollowsChildrenAddedRemovedAndReordered) {
    // The three sprites share one place, so the pixel there shows which of them was drawn last.
    const Vec2 centre(32, 32);
    Sprite* a = add(0, centre, 0);
    Sprite* b = add(1, centre, -1);
    Sprite* c = add(2, centre, 2);
    // The order follows z (-1, 0, 2), not the order of the calls, which was a, b, c.
    EXPECT_EQ(m_pBatch->getDescendants(), (std::vector<Sprite*>{b, a, c}));
    drawBatch();
    expectAtlasMatchesDescendants();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(32, 32), kBlue));  // c is drawn last

    a->retain();  // the test keeps a past its removal
    // Taking out the middle sprite closes the gap: c moves from atlas index 2 to 1, which the
    // check after the next draw confirms.
    m_pBatch->removeChild(a, true);
    EXPECT_EQ(m_pBatch->getDescendants(), (std::vector<Sprite*>{b, c}));
    EXPECT_EQ(a->getBatchNode(), nullptr);
    EXPECT_EQ(a->getAtlasIndex(), Sprite::kIndexNotInitialized);
    // While batched, this corner lay at 32 - 2 = 30 in the batch node's space. A removed sprite
    // must get its own untransformed corners back, or drawing it alone would apply its position
    // twice.
    EXPECT_FLOAT_EQ(a->getQuad().bl.vertices.x, 0.0f);  // back in node space
    drawBatch();
    expectAtlasMatchesDescendants();

    // From z -1 to 5, b passes c at 2, so green now covers blue.
    m_pBatch->reorderChild(b, 5);
    EXPECT_EQ(m_pBatch->getDescendants(), (std::vector<Sprite*>{c, b}));
    drawBatch();
    expectAtlasMatchesDescendants();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(32, 32), kGreen));

    // Let go of the batch node, a draws alone again.
    m_gl.clear(kBlack);
    // Shows that the removed sprite kept its position, scale and texture and can be drawn without
    // the atlas.
    a->visit();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(32, 32), kRed));
    a->release();

    m_pBatch->removeAllChildrenWithCleanup(true);
    EXPECT_TRUE(m_pBatch->getDescendants().empty());
    const uint32_t calls = eng::RenderStats::getDrawCalls();
    drawBatch();
    EXPECT_EQ(eng::RenderStats::getDrawCalls(), calls);  // no quads, no draw
}

TEST_F(BatchNodeTest, NestedSpritesFollowTheirParentInDrawOrder) {
    Sprite* parent = add(0, Vec2(16, 16));
    // Children in the parent's node space: its content is 1 x 1, scaled by 4.
    Sprite* below = add(1, Vec2(4, 0.5f), -1, parent);
    // The parent's corner is at (14, 14), so (0.5, 4) in its space lands at (14 + 2, 14 + 16) =
    // (16, 30).
    Sprite* above = add(3, Vec2(0.5f, 4), 1, parent);
    // The helper gave the children scale 4, which would multiply with the parent's 4 to 16. At
    // scale 1 they come out 4 units wide, like the parent.
    below->setScale(1.0f);
    above->setScale(1.0f);
    // A child with negative z goes before its parent and one with positive z after it, so a parent
    // sits among its children in the flat list rather than ahead of them.
    EXPECT_EQ(m_pBatch->getDescendants(), (std::vector<Sprite*>{below, parent, above}));
    drawBatch();
    expectAtlasMatchesDescendants();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(16, 16), kRed));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(30, 16), kGreen));  // (4, 0.5) x 4 from the parent's corner (14, 14)
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(16, 30), kWhite));

    // Only the parent is changed, yet the children's quads must be recomputed too. The corner
    // moves to (38, 38), which puts the green child at (54, 40) and the white one at (40, 54).
    parent->setPosition(40.0f, 40.0f);
    drawBatch();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(30, 16), kBlack));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(54, 40), kGreen));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(40, 54), kWhite));

    parent->setVisible(false);  // hides the children with it
    drawBatch();
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, [](const Color4B& p) { return p.r || p.g || p.b; }), 0);
    // While shown, this sprite covers 38 to 42 around x = 40, so its right edge was at 42. Hidden
    // through its parent, its quad no longer holds that place.
    EXPECT_FLOAT_EQ(above->getQuad().tr.vertices.x, 0.0f);
    // Showing the parent again has to restore the children's corners as well, although nothing was
    // changed on the children themselves.
    parent->setVisible(true);
    drawBatch();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(40, 54), kWhite));

    above->setZOrder(-2);  // before the parent, and before its other child
    // Read before any draw: the descendant list already has the new order at this point, while the
    // atlas is checked after the draw that follows.
    EXPECT_EQ(m_pBatch->getDescendants(), (std::vector<Sprite*>{above, below, parent}));
    drawBatch();
    expectAtlasMatchesDescendants();

    // The removal goes through the parent sprite, not the batch node, and must still take the quad
    // out of the batch node's atlas.
    parent->removeChild(below, true);
    EXPECT_EQ(m_pBatch->getDescendants(), (std::vector<Sprite*>{above, parent}));
    drawBatch();
    expectAtlasMatchesDescendants();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(54, 40), kBlack));
}

// A sprite drawn without children keeps no transform for them: its first
// child, added after draws and moves, still lands in its space.
TEST_F(BatchNodeTest, FirstChildOfADrawnSpriteFollowsIt) {
    Sprite* parent = add(0, Vec2(16, 16));
    // This draw and the one after the move happen while the parent has no child, which is the
    // state the test is about.
    drawBatch();
    parent->setPosition(40.0f, 40.0f);
    drawBatch();
    Sprite* child = add(1, Vec2(4, 0.5f), 1, parent);
    child->setScale(1.0f);
    drawBatch();
    expectAtlasMatchesDescendants();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(40, 40), kRed));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(54, 40), kGreen));  // (4, 0.5) x 4 from the parent's corner (38, 38)
    // Where the child would appear if it used the parent's first position: corner (14, 14) plus
    // (16, 2).
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(30, 16), kBlack));
}

TEST_F(BatchNodeTest, ColourAndOpacityOfAChildReachTheDrawnQuad) {
    // The texel is white, so the tint alone decides the colour. Drawing before any change means
    // that later changes must reach a quad already in the atlas.
    Sprite* sprite = add(3, Vec2(32, 32));
    drawBatch();
    sprite->setColor(eng::Color3B(255, 0, 0));
    drawBatch();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(32, 32), kRed));
    sprite->setOpacity(0);
    drawBatch();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(32, 32), kBlack));
    sprite->setOpacity(255);
    sprite->setFlipX(true);  // the rectangle is re-applied inside the batch node
    // Selects the blue texel while the red tint is still set.
    sprite->setTextureRect(Rect(0, 1, 1, 1));
    drawBatch();
    // Blue (0, 0, 255) times the tint (255, 0, 0) is 0 in each channel. This shows that the tint
    // survived the change of rectangle.
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(32, 32), Color4B(0, 0, 0, 255)));  // blue tinted red
    // With the default tint the texel appears in its own blue, so the black before came from the
    // tint and not from a missing quad.
    sprite->setColor(eng::Color3B());
    drawBatch();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(32, 32), kBlue));
}

TEST_F(BatchNodeTest, RefusesWhatIsNotASpriteOfItsTexture) {
    // A second texture object with the same pixels: what counts is the texture object, not what it
    // shows.
    Owned<eng::Texture2D> other = xtest::quadrantTexture();
    Owned<Sprite> foreign(new Sprite());
    ASSERT_TRUE(foreign->initWithTexture(other.get()));
    Owned<Node> plain(new Node());
    // This sprite has the right texture itself and only its child has the wrong one, so the check
    // has to look below the added sprite.
    Owned<Sprite> mixed = texelSprite(0, Vec2());
    mixed->addChild(foreign.get());  // allowed outside a batch node
    Sprite* member = add(0, Vec2(32, 32));

    struct Case {
        const char* what;
        Node* parent;
        Node* child;
    };
    const Case cases[] = {
        {"a sprite of another texture", m_pBatch.get(), foreign.get()},
        {"a node that is no sprite", m_pBatch.get(), plain.get()},
        {"a sprite with a child of another texture", m_pBatch.get(), mixed.get()},
        {"another texture under a member", member, foreign.get()},
        {"no child", m_pBatch.get(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A capture for each case, so that a message logged for an earlier case cannot satisfy
        // this one.
        xtest::LogCapture log;
        // The tag 7 is used for nothing else here, so finding no child with it afterwards shows
        // that the refused node was not kept.
        c.parent->addChild(c.child, 0, 7);
        EXPECT_TRUE(log.contains("SpriteBatchNode: refused child"));
        EXPECT_EQ(c.parent->getChildByTag(7), nullptr);
    }
    EXPECT_EQ(m_pBatch->getDescendants(), (std::vector<Sprite*>{member}));
    EXPECT_EQ(foreign->getBatchNode(), nullptr);

    // A member keeps the batch node's texture.
    xtest::LogCapture log;
    // The refused change is logged and leaves the texture as it was; initWithTexture() with
    // another texture reports its refusal by returning false.
    member->setTexture(other.get());
    EXPECT_TRUE(log.contains("a sprite of a batch node shows the batch node's texture"));
    EXPECT_EQ(member->getTexture(), m_pTexture.get());
    EXPECT_FALSE(member->initWithTexture(other.get()));
    member->ignoreAnchorPointForPosition(true);
    EXPECT_FALSE(member->isIgnoreAnchorPointForPosition());
    member->draw();  // drawn by the batch node only
    EXPECT_TRUE(log.contains("Sprite::draw: a sprite of a batch node is drawn by its batch node"));
}

TEST_F(BatchNodeTest, ReleasedBatchTakesNothingUntilInitialisedAgain) {
    Sprite* sprite = add(0, Vec2(32, 32));
    // The batch node holds the one other reference and drops it in releaseBatch(); without this
    // the pointer would dangle.
    sprite->retain();
    m_pBatch->releaseBatch();
    EXPECT_EQ(m_pBatch->getTextureAtlas(), nullptr);
    EXPECT_EQ(m_pBatch->getChildrenCount(), 0u);
    EXPECT_EQ(sprite->getBatchNode(), nullptr);
    {
        xtest::LogCapture log;
        // Refused for lack of an atlas, so the sprite stays free and can be added again further
        // down.
        m_pBatch->addChild(sprite);
        EXPECT_TRUE(log.contains("the batch node has no atlas"));
        drawBatch();  // nothing to draw, nothing breaks
    }
    {
        xtest::LogCapture log;
        EXPECT_EQ(SpriteBatchNode::create("ui/missing.png"), nullptr);
        EXPECT_TRUE(log.contains("SpriteBatchNode: no texture from file ui/missing.png"));
    }
    // A capacity of 0 selects the default capacity. Initialising again makes the same batch node
    // usable after its release.
    ASSERT_TRUE(m_pBatch->initWithTexture(m_pTexture.get(), 0));
    EXPECT_EQ(m_pBatch->getTextureAtlas()->getCapacity(), SpriteBatchNode::kDefaultCapacity);
    m_pBatch->addChild(sprite);
    drawBatch();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(32, 32), kRed));
    sprite->release();
}

TEST_F(BatchNodeTest, SpritesOutlivingTheirBatchNodeForgetIt) {
    Sprite* sprite = add(0, Vec2(32, 32));
    sprite->retain();
    // Destroying the batch node has to clear the sprite's links to it, since the sprite lives on
    // through the reference taken above.
    m_pBatch.reset();
    EXPECT_EQ(sprite->getBatchNode(), nullptr);
    EXPECT_EQ(sprite->getParent(), nullptr);
    m_gl.clear(kBlack);
    // The sprite draws alone at the place it had in the batch node.
    sprite->visit();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(32, 32), kRed));
    sprite->release();
}

// A move writes only the corners of a drawn sprite into the atlas; whatever
// else changed in the same frame, before or after the move, must still reach
// the atlas and the pixels: the sprite ends as a sprite given the same changes
// before it joined.
TEST_F(BatchNodeTest, EveryChangeAroundAMoveReachesTheAtlas) {
    using Change = std::function<void(Sprite&)>;
    const Vec2 to(30, 22);
    struct Case {
        const char* name;
        // Applied unchanged to two sprites: one already drawn by a batch node and one that has not
        // joined yet.
        Change change;
        bool withChild = false;  // a sprite child, there before the first draw
    };
    const Case cases[] = {
        {"moved", [&](Sprite& s) { s.setPosition(to); }},
        {"with a child: moved, then rectangle",
         [&](Sprite& s) {
             // The sprite turns from blue to green after the move, with a child whose place
             // depends on the moved parent.
             s.setPosition(to);
             s.setTextureRect(Rect(1, 0, 1, 1));
         },
         true},
        {"rectangle, then moved",
         [&](Sprite& s) {
             // The new texture coordinates are still unwritten when the move comes; if the move
             // replaced that pending update, the sprite would stay blue.
             s.setTextureRect(Rect(1, 1, 1, 1));
             s.setPosition(to);
         }},
        {"moved, then rectangle",
         [&](Sprite& s) {
             s.setPosition(to);
             // This is the rectangle the sprite starts with, texel 2. Applying it again must not
             // undo the move made just before.
             s.setTextureRect(Rect(0, 1, 1, 1));
         }},
        {"flipped, then moved and scaled",
         [&](Sprite& s) {
             s.setFlipX(true);
             s.setPosition(to);
             s.setScale(6.0f);
         }},
        {"moved, then coloured",
         [&](Sprite& s) {
             s.setPosition(to);
             s.setColor(eng::Color3B(40, 200, 90));
             s.setOpacity(180);
         }},
        {"anchor after the move, turned and back",
         [&](Sprite& s) {
             s.setPosition(to);
             s.setRotation(30.0f);
             // With the anchor at the lower left corner and the rotation back at 0, the sprite
             // ends covering (30, 22) to (34, 26), not centred on the target.
             s.setAnchorPoint(Vec2(0, 0));
             s.setRotation(0.0f);
         }},
        {"hidden and shown again around the move",
         [&](Sprite& s) {
             // The move happens while the sprite is hidden, so showing it again must bring up the
             // corners of the new place.
             s.setVisible(false);
             s.setPosition(to);
             s.setVisible(true);
         }},
    };
    // Draws the expected result. Its sprites join with their changes already made, so their quads
    // enter its atlas complete.
    Owned<SpriteBatchNode> reference(new SpriteBatchNode());
    ASSERT_TRUE(reference->initWithTexture(m_pTexture.get(), 4));
    for (const Case& c : cases) {
        Sprite* moved = add(2, Vec2(8, 8));
        if (c.withChild) add(3, Vec2(3, 3), 0, moved);
        // Puts the quad into the atlas first; without this draw the changes would be part of the
        // sprite's first write and the partial update would go untested.
        drawBatch();
        c.change(*moved);
        drawBatch();
        const std::vector<unsigned char> drawn = framePixels();

        Owned<Sprite> fresh = texelSprite(2, Vec2(8, 8));
        // The temporary reference ends with this statement, after which the child lives by its
        // parent's reference.
        if (c.withChild) fresh->addChild(texelSprite(3, Vec2(3, 3)).get());
        c.change(*fresh);
        reference->addChild(fresh.get());
        m_gl.clear(kBlack);
        reference->visit();
        EXPECT_TRUE(framePixels() == drawn) << c.name;
        const eng::V3F_C4B_T2F_Quad& got = m_pBatch->getTextureAtlas()->getQuads()[moved->getAtlasIndex()];
        const eng::V3F_C4B_T2F_Quad& want = reference->getTextureAtlas()->getQuads()[fresh->getAtlasIndex()];
        const eng::V3F_C4B_T2F* gotCorners[] = {&got.bl, &got.br, &got.tl, &got.tr};
        const eng::V3F_C4B_T2F* wantCorners[] = {&want.bl, &want.br, &want.tl, &want.tr};
        // Place, texture coordinates and colour are compared corner by corner and exactly, since
        // equal pixels alone could hide a stale value.
        for (int k = 0; k < 4; ++k) {
            const eng::V3F_C4B_T2F& g = *gotCorners[k];
            const eng::V3F_C4B_T2F& w = *wantCorners[k];
            EXPECT_TRUE(g.vertices.x == w.vertices.x && g.vertices.y == w.vertices.y) << c.name << " corner " << k;
            EXPECT_TRUE(g.texCoords.u == w.texCoords.u && g.texCoords.v == w.texCoords.v) << c.name << " corner " << k;
            EXPECT_TRUE(g.colors == w.colors) << c.name << " corner " << k;
        }
        // Both batch nodes are emptied, so the next case's frames and atlases hold nothing of this
        // one. The pointer to the moved sprite is invalid from here on.
        m_pBatch->removeChild(moved, true);
        reference->removeChild(fresh.get(), true);
    }
}

TEST_F(BatchNodeTest, BatchCornersAreTheNodeTransformOfTheQuad) {
    struct Case {
        const char* name;
        float scaleX, scaleY, rotation;
        Vec2 anchor;
        bool ignoreAnchor;
    };
    const Case cases[] = {
        {"plain", 4, 4, 0, Vec2(0.5f, 0.5f), false},
        {"stretched, anchored low", 3, 0.5f, 0, Vec2(0, 0), false},
        {"mirrored, anchor ignored", -2, 5, 0, Vec2(0.25f, 1), true},
        {"turned", 2, 3, 30, Vec2(0.5f, 0.5f), false},
    };
    for (const Case& c : cases) {
        Owned<Sprite> owned = texelSprite(1, Vec2(20.5f, 11.25f));
        Sprite* sprite = owned.get();
        // Before joining: a batch node's sprite may not change the anchor rule.
        sprite->ignoreAnchorPointForPosition(c.ignoreAnchor);
        m_pBatch->addChild(sprite);
        // These changes are made after joining, so the corners must follow changes to a batched
        // sprite.
        sprite->setScaleX(c.scaleX);
        sprite->setScaleY(c.scaleY);
        sprite->setRotation(c.rotation);
        sprite->setAnchorPoint(c.anchor);
        drawBatch();
        const eng::AffineTransform t = sprite->nodeToParentTransform();
        // The corners of the 1 x 1 content, in the order of the quad pointers below. In the plain
        // case the anchor takes 2 off each axis: (20.5, 11.25) gives a lower left corner of (18.5,
        // 9.25) and an upper right one of (22.5, 13.25).
        const Vec2 corners[] = {t.apply(Vec2(0, 0)), t.apply(Vec2(1, 0)), t.apply(Vec2(0, 1)), t.apply(Vec2(1, 1))};
        const eng::V3F_C4B_T2F_Quad& q = m_pBatch->getTextureAtlas()->getQuads()[sprite->getAtlasIndex()];
        const eng::V3F_C4B_T2F* vertices[] = {&q.bl, &q.br, &q.tl, &q.tr};
        for (int k = 0; k < 4; ++k) {
            // EXPECT_FLOAT_EQ allows differences in the last bits, which matters for the turned
            // case, where the two sides may round differently.
            EXPECT_FLOAT_EQ(vertices[k]->vertices.x, corners[k].x) << c.name << " corner " << k;
            EXPECT_FLOAT_EQ(vertices[k]->vertices.y, corners[k].y) << c.name << " corner " << k;
        }
        m_pBatch->removeChild(sprite, true);
    }
}

}  // namespace
