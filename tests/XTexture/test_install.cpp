// The launched application uses the system's caches, and going to the
// background drops the textures that nothing shows.
#include <gtest/gtest.h>

#include "App/AppLaunch.h"
#include "XAppEntry.h"
#include "XRender/XSpriteFrameCache.h"
#include "XRender/XTextureCache.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/Texture2D.h"
#include "engine/gl/TextureCache.h"

namespace {

eng::Texture2D* Cached(const char* key) {
    const unsigned char pixel[4] = {255, 255, 255, 255};
    eng::Texture2D* texture = new eng::Texture2D;
    EXPECT_TRUE(texture->initWithData(pixel, eng::Texture2D::PixelFormat::RGBA8888, 1, 1, eng::Size(1, 1)));
    EXPECT_TRUE(eng::TextureCache::getInstance()->addTexture(key, texture));
    texture->release();  // the cache's reference is the only one
    return texture;
}

TEST(XTextureInstall, LaunchInstallsTheCachesAndTheBackgroundDropsUnusedTextures) {
    xtest::LaunchApp(800, 480, 0);
    EXPECT_EQ(eng::TextureCache::getInstance(), XSingleton<XTextureCache>::InstancePtr());
    EXPECT_EQ(eng::SpriteFrameCache::getInstance(), XSingleton<XSpriteFrameCache>::InstancePtr());

    eng::Texture2D* shown = Cached("ui/shown.png");
    Cached("ui/unused.png");
    shown->retain();  // as a sprite holds it
    XAppEntry::OnPause();
    XAppEntry::OnResume();
    XTextureCache* cache = XSingleton<XTextureCache>::InstancePtr();
    EXPECT_EQ(cache->textureForKey("ui/shown.png"), shown);
    EXPECT_EQ(cache->textureForKey("ui/unused.png"), nullptr);
    cache->removeTextureForKey("ui/shown.png");
    shown->release();
}

}  // namespace
