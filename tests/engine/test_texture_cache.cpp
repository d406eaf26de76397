// The texture cache: images by path through the file utility, one texture a
// key, removal of what nobody else holds, the replaceable instance and the
// director's purge.
#include <gtest/gtest.h>

#include "EngineStage.h"
#include "FakePacks.h"
#include "FileTestRoots.h"
#include "GLTestView.h"
#include "ImageFixtures.h"
#include "engine/gl/Texture2D.h"
#include "engine/gl/TextureCache.h"
#include "support/LogCapture.h"

namespace {

using xtest::Bytes;

// A texture that says when it is destroyed.
class WatchedTexture : public eng::Texture2D {
public:
    // The flag belongs to the test and is written when the texture dies, so it must outlive the
    // last reference, whoever holds it.
    explicit WatchedTexture(bool* destroyed) : m_pDestroyed(destroyed) { *destroyed = false; }
    ~WatchedTexture() override { *m_pDestroyed = true; }

private:
    bool* m_pDestroyed;
};

class TextureCacheTest : public xtest::EngineStage {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.ok());
        const xtest::Bytes red = xtest::encodeRgbaPng(2, 2, xtest::solid(2, 2, {255, 0, 0, 255}));
        m_roots.writePackage("pics/red.png", xtest::asString(red));
        // JPEG has no alpha channel, which makes this the file that should load as RGB888.
        m_roots.writePackage("pics/blue.jpg", xtest::asString(xtest::encodeJpeg(8, 4, xtest::solid(8, 4, {0, 0, 255}))));
        m_roots.writePackage("pics/broken.png", "not a png at all");
    }
    // Takes m_oCache out as the installed instance before it is destroyed with the fixture, so
    // that later tests get the default cache again.
    void TearDown() override { eng::TextureCache::setInstance(nullptr); }

    xtest::GLTestView m_gl{16, 16};
    xtest::FileTestRoots m_roots;
    // Declared last and therefore destroyed first, while the GL context that its textures belong
    // to still exists.
    eng::TextureCache m_oCache;
};

TEST_F(TextureCacheTest, AddImageLoadsAFileOnceForItsKey) {
    // The caller gets a borrowed pointer: the single reference belongs to the cache, so the test
    // must not release it.
    eng::Texture2D* red = m_oCache.addImage("pics/red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getContentSize(), eng::Size(2, 2));
    EXPECT_TRUE(red->hasPremultipliedAlpha());
    EXPECT_EQ(red->getReferenceCount(), 1u);  // the cache's
    EXPECT_EQ(m_oCache.addImage("pics/red.png"), red);
    EXPECT_EQ(m_oCache.textureForKey("pics/red.png"), red);
    EXPECT_STREQ(m_oCache.keyForTexture(red), "pics/red.png");

    eng::Texture2D* blue = m_oCache.addImage("pics/blue.jpg");
    ASSERT_NE(blue, nullptr);
    EXPECT_NE(blue, red);
    EXPECT_EQ(blue->getPixelFormat(), eng::Texture2D::PixelFormat::RGB888);
    EXPECT_EQ(m_oCache.getTextureCount(), 2u);

    // The packs are asked first; what is cached stays cached.
    xtest::FakePacks packs;
    // A different picture, 4 x 4 and black, under a path that is cached already. Getting the old
    // pointer back shows that the cache answers before any pack is asked.
    packs.add("pics/red.png", xtest::asString(xtest::encodeRgbaPng(4, 4, xtest::solid(4, 4, {0, 0, 0, 255}))));
    packs.add("packed/green.png", xtest::asString(xtest::encodeRgbaPng(3, 1, xtest::solid(3, 1, {0, 255, 0, 255}))));
    EXPECT_EQ(m_oCache.addImage("pics/red.png"), red);
    eng::Texture2D* green = m_oCache.addImage("packed/green.png");
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->getPixelsWide(), 3u);
    // One release for two addImage() calls: red came from the cache and took no pack data, so only
    // green had data to give back.
    EXPECT_EQ(packs.releases(), 1);  // its data went back to the pack utility
}

TEST_F(TextureCacheTest, FilesThatCannotBeShownAreLoggedAndNotCached) {
    // A missing file, a file that doesn't decode, an empty path and a null path all end the same
    // way: null, a log line and no entry. The messages replace null by a word because a null char
    // pointer must not be streamed.
    for (const char* path : {"pics/missing.png", "pics/broken.png", "", static_cast<const char*>(nullptr)}) {
        xtest::LogCapture log;
        EXPECT_EQ(m_oCache.addImage(path), nullptr) << (path ? path : "null");
        EXPECT_TRUE(log.contains("TextureCache: ")) << (path ? path : "null");
    }
    EXPECT_EQ(m_oCache.getTextureCount(), 0u);
    EXPECT_EQ(m_oCache.textureForKey("pics/broken.png"), nullptr);
}

TEST_F(TextureCacheTest, RemovalsLetGoOfTheCachesReferenceOnly) {
    eng::Texture2D* kept = m_oCache.addImage("pics/red.png");
    ASSERT_NE(kept, nullptr);
    kept->retain();  // a sprite shows it
    ASSERT_NE(m_oCache.addImage("pics/blue.jpg"), nullptr);
    bool unusedGone = false;
    auto* unused = new WatchedTexture(&unusedGone);
    ASSERT_TRUE(m_oCache.addTexture("made", unused));
    // The cache took its own reference in addTexture(), so this drops the count from 2 to 1 and
    // leaves the cache as the only holder.
    unused->release();

    // Only textures whose last reference is the cache's are removed. That is true of blue and
    // unused; kept has the test's reference as well and stays with a count of 2.
    m_oCache.removeUnusedTextures();
    EXPECT_TRUE(unusedGone);
    EXPECT_EQ(m_oCache.getTextureCount(), 1u);
    EXPECT_EQ(m_oCache.textureForKey("pics/red.png"), kept);
    EXPECT_EQ(m_oCache.textureForKey("pics/blue.jpg"), nullptr);
    EXPECT_EQ(kept->getReferenceCount(), 2u);

    m_oCache.removeTextureForKey("pics/red.png");
    m_oCache.removeTextureForKey("pics/red.png");  // gone already: nothing
    EXPECT_EQ(m_oCache.getTextureCount(), 0u);
    // The test's own reference from retain() is left, so the texture survives its removal until
    // the release below.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();

    // A texture under two keys goes from both; replacing a key lets the old one go.
    bool firstGone = false;
    auto* first = new WatchedTexture(&firstGone);
    auto* second = new eng::Texture2D();
    ASSERT_TRUE(m_oCache.addTexture("a", first));
    ASSERT_TRUE(m_oCache.addTexture("b", first));
    ASSERT_TRUE(m_oCache.addTexture("a", first));  // the same again: no second reference
    // One reference from creation and one for each of the keys "a" and "b".
    EXPECT_EQ(first->getReferenceCount(), 3u);
    // Drops both keys' references at once and leaves the one from creation, so first can be added
    // again under "c".
    m_oCache.removeTexture(first);
    EXPECT_EQ(m_oCache.getTextureCount(), 0u);
    ASSERT_TRUE(m_oCache.addTexture("c", first));
    first->release();
    // By now the cache holds the only reference to first, so replacing it under "c" destroys it on
    // the spot.
    ASSERT_TRUE(m_oCache.addTexture("c", second));
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(m_oCache.textureForKey("c"), second);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    // The cache still holds second under "c", so the pointer stays valid for the refused calls
    // that follow.
    second->release();
    EXPECT_FALSE(m_oCache.addTexture(nullptr, second));
    EXPECT_FALSE(m_oCache.addTexture("", second));
    EXPECT_FALSE(m_oCache.addTexture("d", nullptr));
    EXPECT_EQ(m_oCache.textureForKey(nullptr), nullptr);
    EXPECT_EQ(m_oCache.keyForTexture(nullptr), nullptr);
}

TEST_F(TextureCacheTest, TheInstanceIsReplaceable) {
    eng::TextureCache* own = eng::TextureCache::getInstance();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &m_oCache);
    eng::TextureCache::setInstance(&m_oCache);
    EXPECT_EQ(eng::TextureCache::getInstance(), &m_oCache);
    eng::TextureCache::setInstance(nullptr);
    // Setting null brings back the same default cache as before, not a new one.
    EXPECT_EQ(eng::TextureCache::getInstance(), own);
    {
        eng::TextureCache shortLived;
        // A cache that is destroyed while installed must take itself out, or getInstance() would
        // return a dangling pointer.
        eng::TextureCache::setInstance(&shortLived);
    }  // uninstalled by its destruction
    EXPECT_EQ(eng::TextureCache::getInstance(), own);
}

TEST_F(TextureCacheTest, TheDirectorsPurgeEmptiesTheInstalledCache) {
    eng::TextureCache::setInstance(&m_oCache);
    eng::Texture2D* shown = m_oCache.addImage("pics/red.png");
    ASSERT_NE(shown, nullptr);
    // Stands for a user of the texture outside the cache and brings the count to 2.
    shown->retain();
    ASSERT_NE(m_oCache.addImage("pics/blue.jpg"), nullptr);
    director().end();
    director().mainLoop();
    EXPECT_EQ(m_oView.m_nEnds, 1);
    // Unlike removeUnusedTextures(), the purge also drops entries that somebody else still holds:
    // shown had two references and its key is gone all the same.
    EXPECT_EQ(m_oCache.getTextureCount(), 0u);
    EXPECT_EQ(shown->getReferenceCount(), 1u);  // a holder keeps its texture
    // The GL texture lives as long as the object does, so the holder can go on drawing it after
    // the purge.
    EXPECT_NE(shown->getName(), 0u);
    shown->release();
}

}  // namespace
