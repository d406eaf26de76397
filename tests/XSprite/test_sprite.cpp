// The pooled sprite's own rules: setters while loading and after, the scale
// percentage, texture coordinates, clean-up and pool return, failures, the
// registration of files loaded at once, and what a draw counts.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "SpriteStage.h"
#include "XBase/XMemLog.h"
#include "XRender/XGLProgram.h"
#include "XRender/XLoader/XSprCallback.h"
#include "engine/gl/GLProgram.h"
#include "engine/gl/GLProgramCache.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/Shaders.h"
#include "engine/gl/Texture2D.h"

namespace {

using xtest::Picture;

// Checks XSprite in its two ways of getting a picture: queued for the worker, where HoldWorker and
// ResumeWorker frame the loading time, and at once, from a file or a finished texture. A queued
// sprite changes state only in the frame that delivers its load, so tests can act between the
// request and that frame. Sprites put on the layer are let go by the stage, while those never
// shown are cleaned up by the test itself. Pool counts before and after show whether a sprite came
// back.
const char* const kSolid = "size 16 16\nblock 0 0 16 16 250 200 100\n";

class SpriteRules : public xtest::SpriteStage {
protected:
    // A picture of the pack loaded once, for sprites made from a texture.
    eng::Texture2D* Texture(const std::string& path) { return m_oCache.addImage(path.c_str()); }
};

TEST_F(SpriteRules, SetsWhileLoadingAreDroppedExceptScale) {
    const std::string path = AddPng("solid.png", Picture(kSolid));
    StartPacks();
    // Without this the worker could finish early; held, it keeps the request queued while the sets
    // below are tried.
    HoldWorker();
    XSprite* sprite = Show(XSprite::create(path.c_str(), true));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(eng::Vec2(3, 4));
    sprite->setOpacity(7);
    sprite->setColor(eng::Color3B(1, 2, 3));
    sprite->setFlipX(true);
    // The scale is stored even now, unlike the four sets before it.
    sprite->setScale(2.0f);
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_FALSE(sprite->isFlipX());
    EXPECT_EQ(sprite->getScaleX(), 2.0f);

    ResumeWorker();
    // The worker may already be decoding, but delivery needs a frame, so this set still falls in
    // the loading time. The anchor is kept through the delivery.
    sprite->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    FrameAfterDecode();
    ASSERT_TRUE(sprite->IsReady());
    // Dropped sets are not saved up: the delivery does not replay (3, 4).
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(0, 0)) << "the pre-load position";
    EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0, 1)) << "the pre-load anchor";
    EXPECT_EQ(sprite->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(sprite->getScaleX(), 2.0f);

    sprite->setPosition(eng::Vec2(3, 4));
    sprite->setOpacity(7);
    sprite->setFlipX(true);
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(3, 4));
    EXPECT_EQ(sprite->getOpacity(), 7);
    EXPECT_TRUE(sprite->isFlipX());
    sprite->m_byLockColor = 1;
    sprite->setColor(eng::Color3B(1, 2, 3));
    EXPECT_EQ(sprite->getColor(), eng::Color3B(255, 255, 255)) << "locked";
    sprite->m_byLockColor = 0;
    sprite->setColor(eng::Color3B(1, 2, 3));
    EXPECT_EQ(sprite->getColor(), eng::Color3B(1, 2, 3));
}

TEST_F(SpriteRules, ScaleSetsAreTakenAtTheSpritesPercentage) {
    XSprite* sprite = XSprite::create();
    ASSERT_NE(sprite, nullptr);
    // Scales are stored as value * 50 / 100, so 3.0 becomes 1.5.
    sprite->m_byScalePer = 50;
    sprite->setScale(3.0f);
    EXPECT_EQ(sprite->getScaleX(), 1.5f);
    EXPECT_EQ(sprite->getScaleY(), 1.5f);
    // The percentage applies to the value given, not to the scale already stored: 2.0 gives 1.0
    // whatever came before.
    sprite->setScale(2.0f);
    EXPECT_EQ(sprite->getScaleX(), 1.0f);
    sprite->setScaleX(3.0f);
    sprite->setScaleY(0.5f);
    EXPECT_EQ(sprite->getScaleX(), 1.5f);
    EXPECT_EQ(sprite->getScaleY(), 0.25f);
    sprite->cleanup();
}

TEST_F(SpriteRules, SmoothingInsetsTheVerticalTextureCoordinatesByHalfATexel) {
    // The texture is twice as high as the 32-pixel rectangle used below, so the bottom edge falls
    // at 0.5, inside the picture, and an inset there can be told from the texture's border.
    const std::string path = AddPng("big.png", Picture("size 64 64\nblock 0 0 64 64 9 9 9\n"));
    StartPacks();
    eng::Texture2D* texture = Texture(path);
    ASSERT_NE(texture, nullptr);
    struct Case {
        uint8_t antiAlias;
        bool flipY;
        float top, bottom;
    };
    // Half a texel of 64 is 0.5 / 64 = 1/128, so the smoothed range runs from 1/128 to 31.5 / 64 =
    // 63/128. Without smoothing it is 0 to 0.5. The flip swaps the two inset ends and keeps the
    // inset.
    for (const Case& c : {Case{255, false, 1.0f / 128, 63.0f / 128}, Case{0, false, 0.0f, 0.5f},
                          Case{255, true, 63.0f / 128, 1.0f / 128}}) {
        XSprite* sprite = XSprite::createWithTexture(texture, eng::Rect(0, 0, 32, 32), c.antiAlias);
        ASSERT_NE(sprite, nullptr);
        sprite->setFlipY(c.flipY);
        const eng::V3F_C4B_T2F_Quad& quad = sprite->getQuad();
        EXPECT_FLOAT_EQ(quad.tl.texCoords.v, c.top) << int(c.antiAlias);
        EXPECT_FLOAT_EQ(quad.bl.texCoords.v, c.bottom) << int(c.antiAlias);
        EXPECT_FLOAT_EQ(quad.tl.texCoords.u, 0.0f) << "never inset across";
        EXPECT_FLOAT_EQ(quad.tr.texCoords.u, 0.5f);
        sprite->cleanup();
    }
}

TEST_F(SpriteRules, CleanUpWhileLoadingWaitsForTheDeliveryThenReturnsToThePool) {
    const std::string path = AddPng("solid.png", Picture(kSolid));
    StartPacks();
    HoldWorker();
    const uint32_t free = FreeSprites();
    XSprite* sprite = Show(XSprite::create(path.c_str(), true));
    ASSERT_NE(sprite, nullptr);
    // The sprite stays a child and out of the pool until its delivery, so the completion cannot
    // land on a sprite that has been handed out again.
    sprite->cleanup();
    EXPECT_EQ(FreeSprites(), free - 1) << "out of the pool while its load is pending";
    EXPECT_EQ(m_pLayer->getChildrenCount(), 1u);

    ResumeWorker();
    FrameAfterDecode();
    EXPECT_EQ(FreeSprites(), free) << "delivered, then let go at once";
    EXPECT_EQ(m_pLayer->getChildrenCount(), 0u) << "and off the stage";
}

TEST_F(SpriteRules, ReusedSpriteStartsLikeANewOne) {
    XSprite* sprite = XSprite::create();
    ASSERT_NE(sprite, nullptr);
    // Every value checked below, apart from the anchor and readiness, is first moved off its
    // default, so a reset that is left out shows up.
    sprite->setPosition(eng::Vec2(5, 5));
    sprite->setScale(3.0f);
    sprite->setRotation(45.0f);
    sprite->setOpacity(9);
    sprite->setVisible(false);
    sprite->m_byScalePer = 10;
    sprite->m_byAntiAlias = 255;
    sprite->m_byLockColor = 1;
    sprite->cleanup();

    XSprite* again = XSprite::create();
    // The same address proves that the defaults below come from a recycled object and not from a
    // fresh one.
    ASSERT_EQ(again, sprite) << "the pool hands the last one returned out first";
    EXPECT_EQ(again->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(again->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(again->getScaleX(), 1.0f);
    EXPECT_EQ(again->getRotation(), 0.0f);
    EXPECT_EQ(again->getOpacity(), 255);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->m_byScalePer, 100);
    EXPECT_EQ(again->m_byAntiAlias, 0);
    EXPECT_EQ(again->m_byLockColor, 0);
    EXPECT_TRUE(again->IsReady());
    again->cleanup();
}

TEST_F(SpriteRules, RefusedNamesGiveNullAndTheSpriteBackToThePool) {
    StartPacks();
    xtest::LogCapture log;
    const uint32_t free = FreeSprites();
    // An unsupported ending, an ending with no name before it, and a second unsupported ending.
    for (const char* name : {"Core/bg.txt", ".png", "Core/bg.ktx"}) {
        EXPECT_EQ(XSprite::create(name, true), nullptr) << name;
        EXPECT_TRUE(log.contains(std::string("[ERROR]XSprite::initWithFile ") + name + " failed!")) << name;
    }
    EXPECT_EQ(XSprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(XSprite::createWithXA8(".xa8", 0), nullptr) << "too short for an .xa8 name";
    // Covers all five refused creations, including the null frame and the short .xa8 name.
    EXPECT_EQ(FreeSprites(), free);
}

TEST_F(SpriteRules, FailedLoadStaysFailedAndItsSpriteStillGoesBackToThePool) {
    const std::string missing = Name("missing.png");
    // This file exists but cannot be decoded, while the other is not in the pack. Both failures
    // reach their sprites through a delivery, not through the create call.
    const std::string broken = AddFile("broken.png", "not a png");
    StartPacks();
    xtest::LogCapture log;
    const uint32_t free = FreeSprites();
    XSprite* lost = Show(XSprite::create(missing.c_str(), true));
    XSprite* early = Show(XSprite::create(broken.c_str(), true));
    ASSERT_NE(lost, nullptr);
    ASSERT_NE(early, nullptr);
    early->cleanup();  // before the failure
    // Waits for both results, so that one frame delivers the two failures together.
    FrameAfterDecode(2);
    EXPECT_TRUE(log.contains("[ERROR]XSprite::ResHandle load res failed."));
    EXPECT_FALSE(lost->IsReady());
    // Failed is a state of its own, neither ready nor loading.
    EXPECT_FALSE(lost->IsLoading());
    EXPECT_EQ(lost->getTexture(), nullptr);
    EXPECT_EQ(DrawCallsOfFrame(), 0u);
    // Only `early` has returned, as its clean-up was waiting for the result. `lost` stays out
    // until it is cleaned up itself.
    EXPECT_EQ(FreeSprites(), free - 1) << "the one cleaned up early is back";

    lost->cleanup();  // after the failure
    EXPECT_EQ(FreeSprites(), free);
    EXPECT_EQ(m_pLayer->getChildrenCount(), 0u);
    // The first create for this name returned a sprite and failed later. Now that the failure is
    // known, the call refuses at once and puts its sprite back.
    EXPECT_EQ(XSprite::create(missing.c_str(), true), nullptr) << "a failed name stays failed";
    EXPECT_EQ(FreeSprites(), free);
}

TEST_F(SpriteRules, FilesLoadedAtOnceShareOneRegistration) {
    const std::string path = AddPng("solid.png", Picture(kSolid));
    StartPacks();
    // With false the file is loaded during the call, so no frame is needed before the checks.
    XSprite* first = XSprite::create(path.c_str(), false);
    ASSERT_NE(first, nullptr);
    XSprCallback* record = first->GetSprCallback();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_pTexture, first->getTexture());
    EXPECT_EQ(first->getContentSize(), eng::Size(16, 16));

    // The cache forgets the texture; a second load makes a new one, but the
    // registration keeps the first, and the second sprite shows that.
    m_oCache.removeAllTextures();
    xtest::LogCapture log;
    // This overload also loads at once, and it finds the registration by the file name although
    // the cache is empty.
    XSprite* second = XSprite::create(path.c_str(), eng::Rect(0, 0, 8, 8));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetSprCallback(), record);
    // One reference for each of the two sprites; each clean-up takes one away.
    EXPECT_EQ(record->m_dwRef, 2u);
    EXPECT_TRUE(log.contains("file " + path + " reload!"));
    EXPECT_EQ(second->getTexture(), first->getTexture());

    second->cleanup();
    EXPECT_EQ(record->m_dwRef, 1u);
    // The last reference goes here, so the record must not be read after this line.
    first->cleanup();
    EXPECT_EQ(XSprite::create(Name("none.png").c_str(), false), nullptr);
}

TEST_F(SpriteRules, DrawBindsTheAlphaTextureAndCountsOneQuad) {
    const std::string path = AddPng("solid.png", Picture(kSolid));
    const std::string mask = AddPng("mask.png", Picture("size 16 16\nblock 0 0 16 16 128 128 128\n"));
    StartPacks();
    eng::Texture2D* texture = Texture(path);
    eng::Texture2D* alpha = Texture(mask);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(alpha, nullptr);
    XSprite* sprite = Show(XSprite::create());
    ASSERT_NE(sprite, nullptr);
    // Gives the pooled sprite a colour and an alpha texture directly, with no file load and no
    // registration.
    ASSERT_TRUE(sprite->initWithTexture(texture, alpha, nullptr));
    EXPECT_EQ(sprite->GetAlphaTexture(), alpha);
    XGLProgram program;  // no owner: nothing to upload
    ASSERT_TRUE(program.build(eng::shaders::kPositionTextureColorVert, eng::shaders::kPositionTextureColorFrag));
    // The program is a local of this test, so the sprite must drop the pointer after the draw and
    // not keep it past the program's life.
    sprite->m_pDrawProgram = &program;

    // The counter runs on for the whole process, so only differences are compared.
    uint32_t uploaded = XMemLog::m_dwUpdate;
    EXPECT_EQ(DrawCallsOfFrame(), 1u);
    const uint32_t one = XMemLog::m_dwUpdate - uploaded;
    EXPECT_GT(one, 0u);
    EXPECT_EQ(sprite->m_pDrawProgram, nullptr) << "for one draw only";
    GLint bound = 0;
    // The alpha texture is expected on unit 1, and the query reads the active unit.
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // The unit was switched by a direct GL call, which the state cache did not see. Without this
    // it could skip a switch that is needed in the next frame.
    eng::GLStateCache::invalidate();
    EXPECT_EQ(GLuint(bound), alpha->getName());

    Show(XSprite::createWithTexture(texture));
    uploaded = XMemLog::m_dwUpdate;
    Frame();
    // The first sprite draws without the one-draw program this time and still counts the same
    // amount, so two sprites give twice `one`.
    EXPECT_EQ(XMemLog::m_dwUpdate - uploaded, 2 * one) << "every drawn sprite counts its quad";
}

TEST_F(SpriteRules, DrawWithoutANodeProgramStillTakesTheOneDrawProgram) {
    const std::string path = AddPng("solid.png", Picture(kSolid));
    StartPacks();
    XSprite* sprite = Show(XSprite::createWithTexture(Texture(path)));
    ASSERT_NE(sprite, nullptr);
    // With the anchor in the corner the 16 x 16 picture starts at the origin, and pixel (8, 8)
    // lies in its middle.
    sprite->setAnchorPoint(eng::Vec2(0, 0));
    XGLProgram effect;
    ASSERT_TRUE(effect.build(eng::shaders::kPositionTextureColorVert, eng::shaders::kPositionTextureColorFrag));
    sprite->m_pDrawProgram = &effect;
    eng::GLProgramCache* programs = eng::GLProgramCache::getInstance();
    // Taken away after the sprite was made, so the frame below finds no program for the node and
    // only the one-draw program is left.
    programs->removeProgram(eng::GLProgramCache::kPositionTextureColor);
    {
        xtest::LogCapture log;
        Frame();
        EXPECT_TRUE(log.contains("No shader program set for this node"));
    }
    // The program cache is shared beyond this test, so later draws need the defaults back. The
    // pixel checked below still comes from the frame drawn without them.
    programs->reloadDefaultPrograms();
    EXPECT_EQ(sprite->m_pDrawProgram, nullptr) << "cleared though the sprite has no program of its own";
    EXPECT_TRUE(xtest::rgbNear(Pixel(8, 8), eng::Color4B(250, 200, 100, 255))) << "drawn with the one-draw program";
}

}  // namespace
