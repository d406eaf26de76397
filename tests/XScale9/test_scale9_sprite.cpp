// The nine-slice sprite: its nine pieces laid out for a size and drawn in one
// call, the creations that take nothing from the pools, and the setters that
// reach the batch.
#include <gtest/gtest.h>

#include "XRender/XScale9Sprite.h"
#include "XSprite/SpriteStage.h"
#include "engine/gl/Texture2D.h"

namespace {

using xtest::Picture;
using xtest::rgbNear;

// A 30 x 30 picture: a 3 x 3 grid of 10 x 10 blocks, each its own colour.
const char* const kGrid =
    "size 30 30\n"
    "block 0 0 10 10 255 0 0\nblock 10 0 10 10 0 255 0\nblock 20 0 10 10 0 0 255\n"
    "block 0 10 10 10 255 255 0\nblock 10 10 10 10 0 255 255\nblock 20 10 10 10 255 0 255\n"
    "block 0 20 10 10 128 0 0\nblock 10 20 10 10 0 128 0\nblock 20 20 10 10 0 0 128\n";

// The order is the grid's reading order, top row first, so a colour's index is also the tag of the
// piece cut from that block.
const eng::Color4B kColours[9] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                  {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255},
                                  {128, 0, 0, 255},   {0, 128, 0, 255},   {0, 0, 128, 255}};

const eng::Rect kCentre(10, 10, 10, 10);

class NineSlice : public xtest::SpriteStage {
protected:
    NineSlice() : SpriteStage(128, 64) {}

    // The grid picture's texture, loaded at once.
    eng::Texture2D* GridTexture() {
        const std::string path = AddPng("grid.png", Picture(kGrid));
        StartPacks();
        m_szPath = path;
        eng::Texture2D* texture = m_oCache.addImage(path.c_str());
        EXPECT_NE(texture, nullptr);
        return texture;
    }
    // The size is only applied at a later visit, not inside setSize, so a test must draw a frame
    // before it reads piece positions or scales. A failed creation is recorded and gives null, so
    // callers assert before use.
    XScale9Sprite* Frame100x50() {
        eng::Texture2D* texture = GridTexture();
        XScale9Sprite* frame = Show(XScale9Sprite::createWithTexture(texture, eng::Rect(0, 0, 30, 30), kCentre));
        EXPECT_NE(frame, nullptr);
        if (frame) frame->setSize(100, 50);
        return frame;
    }
    // The pieces are the batch's children, tagged 0 to 8 row by row from the top left. A tag
    // without a child gives null.
    static XSprite* Piece(XScale9Sprite* frame, int tag) {
        return static_cast<XSprite*>(frame->GetBatch()->getChildByTag(tag));
    }
    static uint32_t FreeFrames() { return XMemPool<XScale9Sprite>::GetMemPoolInst()->GetFreeCount(); }

    std::string m_szPath;
};

TEST_F(NineSlice, PiecesAreLaidOutForTheSizeAndDrawnInOneCall) {
    XScale9Sprite* frame = Frame100x50();
    ASSERT_NE(frame, nullptr);
    frame->setPosition(eng::Vec2(8, 4));
    EXPECT_EQ(DrawCallsOfFrame(), 1u) << "the nine pieces are one batch";

    struct Expected {
        int tag;
        eng::Vec2 position;
        float scaleX, scaleY;
    };
    // Positions are lower left corners with y pointing up. The borders keep their 10 pixels, so
    // the middle column is 100 - 10 - 10 = 80 wide, 8 times its source block, and the middle row
    // is 50 - 10 - 10 = 30 high, 3 times its block.
    const Expected layout[] = {{0, {0, 40}, 1, 1}, {1, {10, 40}, 8, 1}, {2, {90, 40}, 1, 1},
                               {3, {0, 10}, 1, 3}, {4, {10, 10}, 8, 3}, {5, {90, 10}, 1, 3},
                               {6, {0, 0}, 1, 1},  {7, {10, 0}, 8, 1},  {8, {90, 0}, 1, 1}};
    for (const Expected& e : layout) {
        XSprite* piece = Piece(frame, e.tag);
        ASSERT_NE(piece, nullptr) << e.tag;
        EXPECT_EQ(piece->getPosition(), e.position) << e.tag;
        EXPECT_FLOAT_EQ(piece->getScaleX(), e.scaleX) << e.tag;
        EXPECT_FLOAT_EQ(piece->getScaleY(), e.scaleY) << e.tag;
    }

    // Inside each cell of the 100 x 50 frame at (8, 4), away from the seams
    // that linear filtering blends: columns 0-10, 10-90, 90-100, rows (from
    // the top) 40-50, 10-40, 0-10.
    const int xs[3] = {8 + 5, 8 + 50, 8 + 95};
    // The first entry is the top row, to match the tags. Tag 5, for example, is column 2 and row
    // 1, read at pixel (103, 29).
    const int ys[3] = {4 + 45, 4 + 25, 4 + 5};
    for (int tag = 0; tag < 9; ++tag)
        EXPECT_TRUE(rgbNear(Pixel(xs[tag % 3], ys[tag / 3]), kColours[tag])) << "cell " << tag;
    // The frame covers columns 8 to 107 and rows 4 to 53, so column 109 and row 55 lie just
    // outside it.
    EXPECT_TRUE(rgbNear(Pixel(8 + 101, 4 + 25), m_stClear)) << "nothing past the frame's right edge";
    EXPECT_TRUE(rgbNear(Pixel(8 + 50, 4 + 51), m_stClear)) << "nor above its top";
}

TEST_F(NineSlice, AMissingPieceHoldsTheLayoutBackUntilItIsThere) {
    XScale9Sprite* frame = Frame100x50();
    ASSERT_NE(frame, nullptr);
    XSprite* centre = Piece(frame, 4);
    // The piece goes before the first draw, while the size is still waiting to be applied. It is
    // removed without cleanup because the same object is added back below.
    frame->GetBatch()->removeChild(centre, false);
    Frame();
    Frame();
    // A layout that merely skipped the missing piece would give scale 8 here and position (90, 40)
    // on the next line.
    EXPECT_EQ(Piece(frame, 1)->getScaleX(), 1.0f) << "no layout while a piece is missing";
    EXPECT_EQ(Piece(frame, 2)->getPosition(), eng::Vec2(0, 0));

    // Tag 4 must be given again, since Piece finds the centre by it. The size is still pending, so
    // no second setSize is needed.
    frame->GetBatch()->addChild(centre, 0, 4);
    Frame();
    EXPECT_FLOAT_EQ(centre->getScaleX(), 8.0f) << "tried again at every visit";
    EXPECT_EQ(Piece(frame, 2)->getPosition(), eng::Vec2(90, 40));
}

TEST_F(NineSlice, SettersReachTheBatchOnly) {
    XScale9Sprite* frame = Frame100x50();
    ASSERT_NE(frame, nullptr);
    XSpriteBatchNode* batch = frame->GetBatch();
    frame->setScale(2.0f);
    frame->setOpacity(100);
    EXPECT_EQ(batch->getScaleX(), 2.0f);
    EXPECT_EQ(frame->getScaleX(), 1.0f) << "the node's own scale stays";
    EXPECT_EQ(batch->GetOpacity(), 100);
    EXPECT_EQ(Piece(frame, 0)->getOpacity(), 100);

    frame->setPosition(eng::Vec2(3, 4));
    EXPECT_EQ(batch->getPosition(), eng::Vec2(3, 4));
    // Moving the batch directly tells a skipped call from a forwarded one: had the repeated (3, 4)
    // been passed on, the batch would have left (7, 7).
    batch->setPosition(eng::Vec2(7, 7));
    frame->setPosition(eng::Vec2(3, 4));
    EXPECT_EQ(batch->getPosition(), eng::Vec2(7, 7)) << "an unchanged position does not reach the batch";
}

TEST_F(NineSlice, FailedCreationsLeaveThePoolsAsTheyWere) {
    eng::Texture2D* texture = GridTexture();
    const eng::Rect whole(0, 0, 30, 30);
    // One frame is made and given back before counting, because a pool that grew during the
    // failing calls would change the free counts without any leak.
    XScale9Sprite::createWithTexture(texture, whole, kCentre)->cleanup();  // the pools' first blocks
    const uint32_t frames = FreeFrames(), sprites = FreeSprites(), batches = FreeBatchNodes();

    xtest::LogCapture log;
    EXPECT_EQ(XScale9Sprite::createWithTexture(nullptr, whole, kCentre), nullptr);
    EXPECT_EQ(XScale9Sprite::createWithTexture(texture, whole, eng::Rect(10, 10, 0, 10)), nullptr);
    // A height this close to zero is refused like zero itself; a plain comparison with 0 would let
    // it through.
    EXPECT_EQ(XScale9Sprite::createWithTexture(texture, whole, eng::Rect(10, 10, 10, 0.000001f)), nullptr);
    EXPECT_EQ(XScale9Sprite::createWithSpriteFrame(nullptr, kCentre), nullptr);
    EXPECT_EQ(XScale9Sprite::createWithSpritePath(nullptr, kCentre), nullptr);
    EXPECT_EQ(XScale9Sprite::createWithSpritePath(Name("missing.png").c_str(), kCentre), nullptr);
    EXPECT_EQ(XScale9Sprite::createWithSpriteFrameName("nosuchframe", kCentre), nullptr);
    EXPECT_TRUE(log.contains("nosuchframe is not exit!!!!"));
    EXPECT_TRUE(log.contains("Invalid spriteFrameName:nosuchframe"));
    EXPECT_EQ(FreeFrames(), frames);
    EXPECT_EQ(FreeSprites(), sprites) << "the path's temporary sprite is back too";
    EXPECT_EQ(FreeBatchNodes(), batches);
}

TEST_F(NineSlice, FromAPathTheFileIsLoadedAndTheCleanUpGivesEverythingBack) {
    // Called for its side effects: it adds the file, starts the packs and sets m_szPath.
    GridTexture();
    const uint32_t frames = FreeFrames(), sprites = FreeSprites(), batches = FreeBatchNodes();
    XScale9Sprite* frame = Show(XScale9Sprite::createWithSpritePath(m_szPath.c_str(), kCentre));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetOrgRect(), eng::Rect(0, 0, 30, 30));
    EXPECT_EQ(frame->GetBatch()->getChildrenCount(), 9u);
    frame->setSize(40, 40);
    Frame();
    EXPECT_TRUE(rgbNear(Pixel(20, 20), kColours[4]));
    // This also takes the frame out of the layer and returns it to its pool, so the pointer must
    // not be used afterwards.
    frame->cleanup();
    EXPECT_EQ(m_pLayer->getChildrenCount(), 0u);
    EXPECT_EQ(FreeFrames(), frames);
    EXPECT_EQ(FreeSprites(), sprites);
    EXPECT_EQ(FreeBatchNodes(), batches);
}

}  // namespace
