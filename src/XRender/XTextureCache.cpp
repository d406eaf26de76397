/*
 * Books the cache's size in the memory counter while it lives, and makes decoded images into
 * cached textures: the upload comes first, so a failed one leaves no entry under the name.
 */
#include "XRender/XTextureCache.h"

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "engine/io/Image.h"
#include "engine/gl/Texture2D.h"

XTextureCache::XTextureCache() { XMemLog::m_dwNew += sizeof(*this); }

XTextureCache::~XTextureCache() { XMemLog::m_dwNew -= sizeof(*this); }

int XTextureCache::InitTexture(const char* name, eng::Image* image, eng::Texture2D* texture) {
    try {
        if (!name || !*name || !image || !texture) return 0;
        if (!texture->initWithImage(image)) return 0;
        return XSingleton<XTextureCache>::InstancePtr()->addTexture(name, texture) ? 1 : 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}
