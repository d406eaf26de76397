// The pooled batch node's own rules: names it takes, the scale divisor, colour
// and opacity reaching the children, clean-up while loading and after a
// failure, and the queued records going back to their pool.
#include <gtest/gtest.h>

#include <vector>

#include "SpriteStage.h"
#include "engine/gl/Texture2D.h"
#include "engine/2d/TextureAtlas.h"

namespace {

using xtest::Picture;

// Takes batch nodes through a held load and its delivery, and checks what setters, clean-up and
// queued records do on either side of it. LoadingNode gives the common start, a shown node whose
// request cannot be decoded yet, and Deliver ends that state with one frame, in which the queued
// records become child sprites. Free counts of the pools are compared with values taken earlier in
// the same test, because the pools outlive a single test.
const char* const kSheet = "size 16 16\nblock 0 0 16 16 40 80 120\n";

class BatchRules : public xtest::SpriteStage {
protected:
    // A node of the sheet, loading, with two children queued.
    XSpriteBatchNode* LoadingNode() {
        // The picture has to be added before StartPacks, which writes only the entries collected
        // so far.
        const std::string path = AddPng("sheet.png", Picture(kSheet));
        StartPacks();
        // Stopped before the create, so the request stays queued and callers can rely on a node
        // that is still loading.
        HoldWorker();
        XSpriteBatchNode* node = Show(XSpriteBatchNode::create(path.c_str(), 4));
        EXPECT_NE(node, nullptr);
        if (!node) return nullptr;
        node->AddChildInfo(false, 0, 0, eng::Rect(0, 0, 8, 8));
        node->AddChildInfo(true, 8, 0, eng::Rect(8, 0, 8, 8));
        return node;
    }
    // The worker must run again first: FrameAfterDecode waits for one decoded resource and would
    // give up after its time limit with the worker still held.
    void Deliver() {
        ResumeWorker();
        FrameAfterDecode();
    }
    // The cast is unchecked and so is the index; callers make sure of the child count first.
    static XSprite* Child(XSpriteBatchNode* node, size_t i) { return static_cast<XSprite*>(node->getChildren()[i]); }
};

TEST_F(BatchRules, OnlyImageNamesAreTaken) {
    StartPacks();
    xtest::LogCapture log;
    const uint32_t free = FreeBatchNodes();
    for (const char* name : {"Role/role.xa8", "Core/bg.txt", "x.jp"}) {
        EXPECT_EQ(XSpriteBatchNode::create(name, 4), nullptr) << name;
        EXPECT_TRUE(log.contains(std::string("[ERROR]XSpriteBatchNode::initWithFile ") + name + " failed!")) << name;
    }
    // A refused name has to give its node back; a node lost in one of the three tries would show
    // as a lower free count.
    EXPECT_EQ(FreeBatchNodes(), free);
}

TEST_F(BatchRules, ScaleSetsAreDividedByTheScaleDivisor) {
    // With no file to load the node is ready at once, so the sets below apply directly. It is
    // never shown, hence the explicit cleanup at the end.
    XSpriteBatchNode* node = XSpriteBatchNode::createWithTexture(nullptr, 1);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->IsReady());
    // The given scale is multiplied by 100 / 50, so 1.0 becomes 2.0 and 0.25 becomes 0.5.
    node->m_byScaleDiv = 50;
    node->setScale(1.0f);
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getScaleY(), 2.0f);
    node->setScaleY(0.25f);
    EXPECT_EQ(node->getScaleY(), 0.5f);
    // Zero means no division: 3.0 is stored as given.
    node->m_byScaleDiv = 0;
    node->setScaleX(3.0f);
    EXPECT_EQ(node->getScaleX(), 3.0f);
    node->cleanup();
}

TEST_F(BatchRules, ColourWaitsForTheDeliveryAndReachesChildrenOnlyWhenItChanges) {
    XSpriteBatchNode* node = LoadingNode();
    ASSERT_NE(node, nullptr);
    const eng::Color3B tint(10, 20, 30);
    node->setColor(tint);
    EXPECT_EQ(node->GetColor(), eng::Color3B(255, 255, 255)) << "ignored while loading";
    node->setOpacity(100);
    EXPECT_EQ(node->GetOpacity(), 100) << "opacity applies while loading";

    Deliver();
    ASSERT_EQ(node->getChildrenCount(), 2u);
    EXPECT_EQ(Child(node, 0)->getOpacity(), 100) << "and holds for the children it brings";
    node->setColor(tint);
    EXPECT_EQ(Child(node, 0)->getColor(), tint);
    EXPECT_EQ(Child(node, 1)->getColor(), tint);

    // Changing the child directly makes a pass-on visible: if the node handed down its equal
    // colour, this value would be overwritten.
    Child(node, 0)->setColor(eng::Color3B(1, 1, 1));
    node->setColor(tint);
    EXPECT_EQ(Child(node, 0)->getColor(), eng::Color3B(1, 1, 1)) << "unchanged: not passed on";
    node->m_byForceColor = 255;
    node->setColor(tint);
    EXPECT_EQ(Child(node, 0)->getColor(), tint) << "forced";

    // The new colour differs from the node's own, so it is passed on, and only the lock can keep
    // this child at the old tint.
    Child(node, 1)->m_byLockColor = 1;
    node->setColor(eng::Color3B(5, 5, 5));
    EXPECT_EQ(Child(node, 1)->getColor(), tint) << "a locked child keeps its colour";
    node->setOpacity(100);
    Child(node, 1)->setOpacity(3);
    node->setOpacity(100);
    EXPECT_EQ(Child(node, 1)->getOpacity(), 3) << "unchanged opacity: not passed on";
}

TEST_F(BatchRules, CleanUpWhileLoadingBuildsTheChildrenThenLetsAllGo) {
    // Taken before LoadingNode, which uses one node and two records. The sprites are made later,
    // by the delivery.
    const uint32_t nodes = FreeBatchNodes(), sprites = FreeSprites(), records = FreeRecords();
    XSpriteBatchNode* node = LoadingNode();
    ASSERT_NE(node, nullptr);
    // The pending delivery still has to reach this node, so it cannot go back to the pool yet,
    // where it could be handed out again.
    node->cleanup();
    EXPECT_EQ(FreeBatchNodes(), nodes - 1) << "waits for its delivery";
    EXPECT_EQ(FreeRecords(), records - 2);

    Deliver();
    EXPECT_EQ(FreeBatchNodes(), nodes);
    EXPECT_EQ(FreeSprites(), sprites) << "the children it built went back too";
    EXPECT_EQ(FreeRecords(), records);
    EXPECT_EQ(m_pLayer->getChildrenCount(), 0u);
}

TEST_F(BatchRules, FailedDeliveryKeepsTheNodeOutOfSightUntilItsCleanUpReturnsIt) {
    StartPacks();
    xtest::LogCapture log;
    const uint32_t nodes = FreeBatchNodes(), records = FreeRecords();
    XSpriteBatchNode* node = Show(XSpriteBatchNode::create(Name("missing.png").c_str(), 4));
    ASSERT_NE(node, nullptr);
    node->AddChildInfo(false, 0, 0, eng::Rect(0, 0, 8, 8));
    // A failed load is handed over like a decoded one, so the usual wait works for it too.
    FrameAfterDecode();
    EXPECT_TRUE(log.contains("[ERROR]XSpriteBatchNode::ResHandle load res failed."));
    EXPECT_FALSE(node->IsReady());
    // The failure makes no children: the record stays queued and there is no atlas to draw from.
    EXPECT_EQ(node->GetQueuedChildren(), 1u);
    EXPECT_EQ(node->getTextureAtlas(), nullptr);
    EXPECT_EQ(DrawCallsOfFrame(), 0u);

    node->cleanup();
    EXPECT_EQ(FreeBatchNodes(), nodes);
    EXPECT_EQ(FreeRecords(), records) << "its queued record too";
    EXPECT_EQ(m_pLayer->getChildrenCount(), 0u);
}

TEST_F(BatchRules, RecordsQueuedAfterTheDeliveryGoBackWithTheNode) {
    const uint32_t records = FreeRecords();
    XSpriteBatchNode* node = LoadingNode();
    ASSERT_NE(node, nullptr);
    Deliver();
    node->AddChildInfo(false, 0, 8, eng::Rect(0, 8, 8, 8));
    EXPECT_EQ(node->GetQueuedChildren(), 1u) << "only a delivery turns records into children";
    EXPECT_EQ(node->getChildrenCount(), 2u);
    node->cleanup();
    // The delivery gave back two records, and the clean-up has to give back the third, which never
    // became a child.
    EXPECT_EQ(FreeRecords(), records);
}

TEST_F(BatchRules, SmoothNodeGivesItsChildrenSmoothingAndRoundsTheirCornersUp) {
    XSpriteBatchNode* node = LoadingNode();
    ASSERT_NE(node, nullptr);
    // Set before the delivery, because the children take the value when they are made.
    node->m_byAntiAlias = 255;
    // The left edge 0.3 goes up to 1 and the right edge 5.3 to 6; the bottom 4.6 goes up to 5 and
    // the top 9.6 to 10. Rounding to the nearest would give 0 and 5 across.
    node->AddChildInfo(false, 0.3f, 4.6f, eng::Rect(0, 0, 5, 5));
    Deliver();
    ASSERT_EQ(node->getChildrenCount(), 3u);
    EXPECT_EQ(Child(node, 2)->m_byAntiAlias, 255) << "given to the children it makes";
    const eng::TextureAtlas* atlas = node->getTextureAtlas();
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->getTotalQuads(), 3u);
    const eng::V3F_C4B_T2F_Quad& quad = atlas->getQuads()[2];
    EXPECT_EQ(quad.bl.vertices.x, 1.0f);
    EXPECT_EQ(quad.bl.vertices.y, 5.0f);
    EXPECT_EQ(quad.tr.vertices.x, 6.0f);
    EXPECT_EQ(quad.tr.vertices.y, 10.0f);
}

TEST_F(BatchRules, NodeOfATextureDrawsAllItsSpritesInOneCall) {
    const std::string path = AddPng("sheet.png", Picture(kSheet));
    StartPacks();
    eng::Texture2D* texture = m_oCache.addImage(path.c_str());
    ASSERT_NE(texture, nullptr);
    // Room for two quads, while three sprites are added below, so the atlas has to grow.
    XSpriteBatchNode* node = Show(XSpriteBatchNode::createWithTexture(texture, 2));
    ASSERT_NE(node, nullptr);
    for (int i = 0; i < 3; ++i) {
        XSprite* sprite = XSprite::createWithTexture(texture, eng::Rect(0, 0, 8, 8), 0);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(eng::Vec2(float(4 + 8 * i), 4.0f));
        node->addChild(sprite);
    }
    node->setPosition(1, 1);
    EXPECT_EQ(node->getPosition(), eng::Vec2(1, 1));
    EXPECT_EQ(DrawCallsOfFrame(), 1u);
    // The third sprite is centred at x = 4 + 16 = 20, y = 4, and the node's offset of (1, 1) moves
    // it to (21, 5). Its colour there shows that the sprite beyond the first capacity is drawn.
    EXPECT_TRUE(xtest::rgbNear(Pixel(21, 5), eng::Color4B(40, 80, 120, 255)));
}

TEST_F(BatchRules, HandOutResetsTheOpacityThroughZero) {
    // The opacity set skips an unchanged value: the reset sets another first.
    struct Recording : XSpriteBatchNode {
        void setOpacity(uint8_t opacity) override {
            m_aSeen.push_back(opacity);
            XSpriteBatchNode::setOpacity(opacity);
        }
        std::vector<int> m_aSeen;
    };
    // Lives on the stack rather than in the pool, so the test calls OnCreate, the hand-out step,
    // itself.
    Recording node;
    node.setOpacity(40);
    node.m_aSeen.clear();
    ASSERT_TRUE(node.OnCreate());
    EXPECT_EQ(node.m_aSeen, (std::vector<int>{0, 255}));
    EXPECT_EQ(node.GetOpacity(), 255);
}

TEST_F(BatchRules, RefusedCapacityLeavesNoDeliveryForTheNodeGoneBackToThePool) {
    const std::string path = AddPng("sheet.png", Picture(kSheet));
    StartPacks();
    HoldWorker();
    const uint32_t nodes = FreeBatchNodes();
    // The file is in the pack and the name is valid, so only the capacity, one above the limit,
    // makes this fail.
    EXPECT_EQ(XSpriteBatchNode::create(path.c_str(), eng::TextureAtlas::kMaxQuads + 1), nullptr);
    EXPECT_EQ(FreeBatchNodes(), nodes);
    // The next node of the pool is the one just given back.
    XSpriteBatchNode* other = Show(XSpriteBatchNode::createWithTexture(nullptr, 1));
    ASSERT_NE(other, nullptr);
    other->AddChildInfo(false, 0, 0, eng::Rect(0, 0, 8, 8));
    // This request gives Deliver something to wait for. A completion left over from the refused
    // node would arrive with it and turn the record of `other` into a child.
    ASSERT_NE(Show(XSprite::create(path.c_str(), true)), nullptr);  // the sheet is decoded all the same
    Deliver();
    EXPECT_EQ(other->GetQueuedChildren(), 1u) << "no completion of the refused request reaches it";
    EXPECT_TRUE(other->IsReady());
}

}  // namespace
