// Decoded images becoming cached textures, and the cache shared by name.
#include <gtest/gtest.h>

#include <memory>

#include "TextureStage.h"
#include "XBase/XMemLog.h"
#include "XRender/XTexture2D.h"
#include "XRender/XTextureCache.h"
#include "engine/io/Image.h"
#include "engine/gl/RenderStats.h"

namespace {

// Puts images decoded from in-memory PNGs into the texture cache through
// XTextureCache::InitTexture, and files of started packs through addImage, then looks them up by
// name. The tests follow the cache's entries and the reference counts through a refusal, a store,
// a replacement and a removal. An entry holds one reference beside the maker's, so a texture
// stored by InitTexture stands at 2.
const eng::Color4B kRed(255, 0, 0, 255);
const eng::Color4B kGreen(0, 255, 0, 255);

class XTextureCacheTest : public xtest::TextureStage {
protected:
    // A decoded w x h image of one colour.
    static std::unique_ptr<eng::Image> Decoded(unsigned w, unsigned h, const eng::Color4B& colour) {
        auto image = std::make_unique<eng::Image>();
        const std::string png = xtest::SolidPng(w, h, colour);
        // EXPECT, because gtest's ASSERT macros return without a value and so do not compile in a
        // function that returns one.
        EXPECT_TRUE(image->initWithImageData(png.data(), png.size(), eng::Image::Format::Png));
        return image;
    }
};

TEST_F(XTextureCacheTest, InitTextureRefusesMissingPartsAndFailedUploads) {
    std::unique_ptr<eng::Image> image = Decoded(2, 2, kRed);
    eng::Image empty;
    // On the stack, so nothing may keep a reference past the test; the count of 1 after each row
    // shows that the refused call retained nothing.
    XTexture2D texture;
    struct Case {
        const char* what;
        const char* name;
        eng::Image* image;
        eng::Texture2D* texture;
    } cases[] = {
        {"no name", nullptr, image.get(), &texture},
        {"empty name", "", image.get(), &texture},
        {"no image", "a.png", nullptr, &texture},
        {"no texture", "a.png", image.get(), nullptr},
        {"empty image", "a.png", &empty, &texture},
    };
    const uint32_t bytes = eng::RenderStats::getTextureBytes();
    for (const Case& c : cases) {
        xtest::LogCapture log;  // the failed upload's own line
        EXPECT_EQ(XTextureCache::InitTexture(c.name, c.image, c.texture), 0) << c.what;
        EXPECT_EQ(m_cache.getTextureCount(), 0u) << c.what;
        EXPECT_EQ(texture.getReferenceCount(), 1u) << c.what;
        EXPECT_EQ(eng::RenderStats::getTextureBytes(), bytes) << c.what;
    }
    EXPECT_FALSE(image->isEmpty());  // the image stays the caller's
}

TEST_F(XTextureCacheTest, LoaderTextureIsCachedUnderItsNameAndSharedWithLoadsByName) {
    // Both counters are shared, so the test compares with these readings: once the last reference
    // is gone they must be back here.
    const uint32_t objects = XMemLog::m_dwNew;
    const uint32_t bytes = eng::RenderStats::getTextureBytes();
    XTexture2D* texture = new XTexture2D;
    EXPECT_GT(XMemLog::m_dwNew, objects);
    EXPECT_EQ(texture->m_byReloading, 0);
    std::unique_ptr<eng::Image> image = Decoded(4, 2, kRed);

    ASSERT_EQ(XTextureCache::InitTexture("ui/a.png", image.get(), texture), 1);
    EXPECT_FALSE(image->isEmpty());
    EXPECT_EQ(m_cache.textureForKey("ui/a.png"), texture);
    EXPECT_EQ(texture->getPixelsWide(), 4u);
    EXPECT_TRUE(xtest::rgbNear(Shows(*texture), kRed));
    EXPECT_EQ(eng::RenderStats::getTextureBytes(), bytes + texture->getUploadedBytes());
    // The maker's reference and the cache's; none went to the autorelease pool.
    eng::PoolManager::getInstance()->pop();
    EXPECT_EQ(texture->getReferenceCount(), 2u);

    // A load by name finds it without any file of that name.
    EXPECT_EQ(eng::TextureCache::getInstance()->addImage("ui/a.png"), texture);

    // Takes the cache's reference away, 2 to 1; the maker's release below then destroys the
    // texture and brings both counters back.
    m_cache.removeTextureForKey("ui/a.png");
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    texture->release();
    EXPECT_EQ(XMemLog::m_dwNew, objects);
    EXPECT_EQ(eng::RenderStats::getTextureBytes(), bytes);
}

TEST_F(XTextureCacheTest, InitTextureOfANewImageReplacesTheEntryAndLetsTheOldTextureGo) {
    XTexture2D* first = new XTexture2D;
    XTexture2D* second = new XTexture2D;
    // The temporary image dies at the end of this statement, so the cached texture cannot lean on
    // it later.
    ASSERT_EQ(XTextureCache::InitTexture("ui/a.png", Decoded(2, 2, kRed).get(), first), 1);
    ASSERT_EQ(XTextureCache::InitTexture("ui/a.png", Decoded(2, 2, kGreen).get(), second), 1);
    EXPECT_EQ(m_cache.textureForKey("ui/a.png"), second);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    first->release();
    second->release();
}

TEST_F(XTextureCacheTest, FilesOfThePacksLoadOnceAndUnusedOnesAreDropped) {
    StartPacks({{"ui/b.png", xtest::SolidPng(2, 2, kGreen)}, {"ui/c.png", xtest::SolidPng(2, 2, kRed)}});
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    ASSERT_EQ(cache, &m_cache);
    eng::Texture2D* shown = cache->addImage("ui/b.png");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(cache->addImage("ui/b.png"), shown);
    ASSERT_NE(cache->addImage("ui/c.png"), nullptr);
    EXPECT_EQ(m_cache.getTextureCount(), 2u);
    EXPECT_TRUE(xtest::rgbNear(Shows(*shown), kGreen));

    shown->retain();  // as a sprite holds it
    // Both entries came from addImage; the retain above is what sets b.png apart, so it alone
    // decides which one stays.
    cache->removeUnusedTextures();
    EXPECT_EQ(m_cache.textureForKey("ui/b.png"), shown);
    // Looked up with textureForKey, since addImage would load the file from the pack again and
    // hide that the entry was dropped.
    EXPECT_EQ(m_cache.textureForKey("ui/c.png"), nullptr);
    shown->release();
}

}  // namespace
