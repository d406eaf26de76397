/*
 * Maps file names or other keys to textures and holds one reference for each entry. addImage
 * answers from the map, or decodes the file, uploads it and stores the result; the removers
 * release what the map held. Pointers handed out carry no reference of their own, so a caller that
 * keeps one must retain it. The shared cache is the one set from outside, or else one made on
 * first use.
 */
#include "engine/gl/TextureCache.h"

#include "engine/base/Director.h"
#include "engine/io/Image.h"
#include "engine/base/Log.h"
#include "engine/gl/Texture2D.h"

namespace eng {
namespace {

TextureCache* s_pInstance = nullptr;
TextureCache* s_pOwn = nullptr;

}  // namespace

TextureCache* TextureCache::getInstance() {
    if (s_pInstance) return s_pInstance;
    if (!s_pOwn) {
        s_pOwn = new TextureCache();
        registerPurgeHook();
    }
    return s_pOwn;
}

void TextureCache::setInstance(TextureCache* cache) {
    s_pInstance = cache;
    registerPurgeHook();
}

void TextureCache::registerPurgeHook() {
    Director::setPurgeHook(PurgeStep::TextureCache, &TextureCache::purgeSharedTextureCache);
}

void TextureCache::purgeSharedTextureCache() {
    // Read directly, since getInstance() would make a cache only to empty it.
    TextureCache* current = s_pInstance ? s_pInstance : s_pOwn;
    if (current) current->removeAllTextures();
}

TextureCache::~TextureCache() {
    removeAllTextures();
    // Without this getInstance() would go on returning the destroyed cache.
    if (s_pInstance == this) s_pInstance = nullptr;
    if (s_pOwn == this) s_pOwn = nullptr;
}

Texture2D* TextureCache::addImage(const char* path) {
    if (!path || !*path) {
        log("TextureCache: addImage without a file name");
        return nullptr;
    }
    try {
        if (Texture2D* cached = textureForKey(path)) return cached;
        Image image;
        if (!image.initWithImageFile(path)) {
            log("TextureCache: %s could not be loaded", path);
            return nullptr;
        }
        auto* texture = new Texture2D();
        const bool cached = texture->initWithImage(&image) && addTexture(path, texture);
        texture->release();  // the cache's reference is the one left, if any
        if (!cached) log("TextureCache: %s could not be made a texture", path);
        // After a failure the release above may have freed the texture, so its pointer must not be
        // returned.
        return cached ? texture : nullptr;
    } catch (...) {
        log("TextureCache::addImage: Catch c++ exception");
    }
    return nullptr;
}

bool TextureCache::addTexture(const char* key, Texture2D* texture) {
    if (!key || !*key || !texture) return false;
    // A new key makes a null slot here, which is why the slot is tested before its release.
    Texture2D*& slot = m_aTextures[key];
    if (slot == texture) return true;
    texture->retain();
    if (slot) slot->release();
    slot = texture;
    return true;
}

Texture2D* TextureCache::textureForKey(const char* key) const {
    if (!key) return nullptr;
    const auto found = m_aTextures.find(key);
    return found == m_aTextures.end() ? nullptr : found->second;
}

const char* TextureCache::keyForTexture(const Texture2D* texture) const {
    for (const auto& entry : m_aTextures)
        if (entry.second == texture) return entry.first.c_str();
    return nullptr;
}

void TextureCache::removeTextureForKey(const char* key) {
    if (!key) return;
    const auto found = m_aTextures.find(key);
    if (found == m_aTextures.end()) return;
    Texture2D* texture = found->second;
    // Erased before the release, which may destroy the texture, so the map never holds a dead
    // pointer.
    m_aTextures.erase(found);
    texture->release();
}

template <typename Test>
void TextureCache::removeIf(Test test) {
    for (auto entry = m_aTextures.begin(); entry != m_aTextures.end();) {
        if (!test(entry->second)) {
            ++entry;
            continue;
        }
        Texture2D* texture = entry->second;
        // erase() gives the next entry, as the erased iterator is no longer valid.
        entry = m_aTextures.erase(entry);
        texture->release();
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    removeIf([texture](const Texture2D* held) { return held == texture; });
}

void TextureCache::removeUnusedTextures() {
    // A single reference is the cache's own, so nobody else has retained the texture.
    removeIf([](const Texture2D* held) { return held->isSingleReference(); });
}

void TextureCache::removeAllTextures() {
    removeIf([](const Texture2D*) { return true; });
}

}  // namespace eng
