#pragma once
// The system's texture cache. Installed at launch as the engine's texture cache,
// so every engine image load (sprites, sheets, labels) lands here; the engine
// cache's own loading of files by name is used as it is. What it adds is the way
// an image decoded by the resource loader becomes a cached texture. GL thread
// only.
#include "XBase/XSingleton.h"
#include "engine/gl/TextureCache.h"

namespace eng {
class Image;
class Texture2D;
}  // namespace eng

class XTextureCache : public eng::TextureCache, public XSingleton<XTextureCache> {
public:
    XTextureCache();
    ~XTextureCache() override;

    // Uploads `image` into `texture` and, on success, enters the texture into the
    // cache (the XTextureCache singleton) under `name`; the cache takes its own
    // reference. 1 on success; 0 for a NULL argument or a failed upload, and
    // the texture then stays out of the cache. The texture is not handed to the
    // autorelease pool: its maker (the loader resource) keeps the reference it
    // was made with. The image stays the caller's. Called by the loader
    // completions of sprites and batch nodes on the first delivery of an image.
    static int InitTexture(const char* name, eng::Image* image, eng::Texture2D* texture);
};
