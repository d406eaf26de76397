#pragma once
// The engine's texture cache: textures by key (a file name as the caller gives
// it), each held by one reference of the cache. Every engine image load by name
// (sprites, sheets, batch nodes) goes through the current instance, so that one
// file becomes one texture however many nodes show it.
//
// One instance is the engine's: getInstance() returns the installed one, and
// the engine's own when none is installed. The game installs its derived cache
// with setInstance(); the director's purge (PurgeStep::TextureCache, hooked up
// by the first getInstance()/setInstance()) empties the current instance.
// GL thread only.
#include <cstddef>
#include <map>
#include <string>

namespace eng {

class Texture2D;

class TextureCache {
public:
    // The installed cache, or the engine's own (made on first use, kept).
    static TextureCache* getInstance();
    // Installs a cache (not owned; it must outlive its installation); NULL goes
    // back to the engine's own. Also (re)registers the purge hook.
    static void setInstance(TextureCache* cache);
    // The director's purge step: removeAllTextures() on the current instance,
    // when one has been made.
    static void purgeSharedTextureCache();

    TextureCache() = default;
    // Releases every texture held; uninstalls itself.
    virtual ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture cached under `path`; otherwise the file is read through the
    // engine's file utility (packs first), decoded (PNG for ".png", JPEG for
    // ".jpg"/".jpeg", else by the data's signature), uploaded, and cached under
    // `path`. The cache holds the reference; retain it to keep it past a removal.
    // NULL, logged, for a NULL or empty path, a missing file or a failed decode
    // or upload; nothing is cached then.
    virtual Texture2D* addImage(const char* path);
    // Caches the texture under the key (retained); a different texture held
    // under that key before is released. False for a NULL or empty key or a
    // NULL texture.
    bool addTexture(const char* key, Texture2D* texture);
    // NULL when nothing is cached under the key.
    Texture2D* textureForKey(const char* key) const;
    // The key of a cached texture; NULL when it is not cached.
    const char* keyForTexture(const Texture2D* texture) const;

    // Lets go of the cache's reference (the texture is destroyed when nobody
    // else holds one).
    void removeTextureForKey(const char* key);
    // The same for every key that holds the texture.
    void removeTexture(Texture2D* texture);
    // Removes every texture that only the cache holds (reference count 1);
    // textures that nodes retain stay.
    void removeUnusedTextures();
    void removeAllTextures();

    size_t getTextureCount() const { return m_aTextures.size(); }

private:
    static void registerPurgeHook();
    // Removes, and releases once, every entry whose texture passes the test.
    template <typename Test>
    void removeIf(Test test);

    std::map<std::string, Texture2D*> m_aTextures;  // one reference each
};

}  // namespace eng
